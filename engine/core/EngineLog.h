#pragma once
// The engine's own messages ("Init done.", "Can't create texture", ...):
// formatted by the installed sink with the wide printf rules ("%s" takes a
// const char16_t*). Without a sink they are dropped.
#include "engine/GameEngine.h"

void SetEngineLogSink(EngineLogSink sink);
void EngineLog(const char16_t* format, ...);
void EngineLogV(const char16_t* format, va_list args);
