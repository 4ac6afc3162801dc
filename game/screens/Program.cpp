#include "game/screens/Program.h"

#include "framework/Log.h"

int RunProgram() {
  InitializeLog(u"Lorvane Games", u"Zemriku");
  Log(LogInfo, u"RunProgram: nothing to show yet");
  return 0;
}
