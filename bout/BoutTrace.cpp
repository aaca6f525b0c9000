/*
 * Formats a trace line on the stack, game time first, and passes it to the sink.
 */
#include "bout/BoutTrace.h"

#include <cstdarg>
#include <cstdio>

#include "platform/Time.h"

namespace tb {

void BoutTrace::Line(const char* fmt, ...) {
    if (!sink) return;
    char line[256];
    const int head = std::snprintf(line, sizeof line, "t=%.2f ", static_cast<double>(Time::time));
    va_list args;
    va_start(args, fmt);
    // Continues right after the time prefix; text that does not fit in the 256 bytes is cut off.
    std::vsnprintf(line + head, sizeof line - static_cast<size_t>(head), fmt, args);
    va_end(args);
    sink(line);
}

}  // namespace tb
