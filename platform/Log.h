#pragma once
// Tagged log lines ("ANIM: ...", "STORE: ...") on standard error.
#include <cstdarg>

namespace tb {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Silent = 4 };

struct Log {
    // Lines below this level are dropped; debug lines are off unless a test or --verbose asks.
    static LogLevel threshold;
    static void Debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Info(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Error(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    // Number of debug lines written or dropped since start; lets tests see that a step was caught.
    static int debugCount;
    // Number of steps the engine caught and stopped (a missing reference, a bad index).
    static inline int caughtCount = 0;
};

}  // namespace tb
