// Test programs never unload a shared library. The GL driver behind SDL's
// renderer keeps a few blocks to the end and is unloaded with the last
// window; once unloaded, the leak checker can no longer name it, and its
// entry in tests/lsan.supp could not match. Every dlclose in the process
// lands here (the test programs export this symbol).
#include <dlfcn.h>

extern "C" int dlclose(void*) { return 0; }
