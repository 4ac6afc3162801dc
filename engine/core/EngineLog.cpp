/*
 * Hands each message to the current sink, loaded once so it can't turn null between the test and
 * the call.
 */
#include "engine/core/EngineLog.h"

#include <atomic>

namespace {
std::atomic<EngineLogSink> Sink{nullptr};
}

void SetEngineLogSink(EngineLogSink sink) { Sink.store(sink); }

void EngineLogV(const char16_t* format, va_list args) {
  if (EngineLogSink sink = Sink.load()) sink(format, args);
}

void EngineLog(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  EngineLogV(format, args);
  va_end(args);
}
