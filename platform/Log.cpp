/*
 * Formats printf-style lines to standard error, each ended with a newline, and drops those below
 * the shared threshold.
 */
#include "platform/Log.h"

#include <cstdio>

namespace tb {

LogLevel Log::threshold = LogLevel::Info;
int Log::debugCount = 0;

namespace {
void Write(LogLevel level, const char* fmt, va_list args) {
    // With the threshold at Silent (4) even Error (3) is dropped.
    if (level < Log::threshold) return;
    std::vfprintf(stderr, fmt, args);
    std::fputc('\n', stderr);
}
}  // namespace

// Needs the enclosing variadic method to name its last fixed parameter fmt.
#define TB_LOG_BODY(level)   \
    va_list args;            \
    va_start(args, fmt);     \
    Write(level, fmt, args); \
    va_end(args)

void Log::Debug(const char* fmt, ...) {
    ++debugCount;
    TB_LOG_BODY(LogLevel::Debug);
}
void Log::Info(const char* fmt, ...) {
    TB_LOG_BODY(LogLevel::Info);
}
void Log::Warning(const char* fmt, ...) {
    TB_LOG_BODY(LogLevel::Warning);
}
void Log::Error(const char* fmt, ...) {
    TB_LOG_BODY(LogLevel::Error);
}

}  // namespace tb
