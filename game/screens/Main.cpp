/*
 * Hands the whole run to RunProgram and returns its exit code.
 */
#include "game/screens/Program.h"

int main() { return RunProgram(); }
