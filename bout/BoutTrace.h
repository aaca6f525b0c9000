#pragma once
// One-line trace of what happens in a bout (scripted sequences starting and ending, blows,
// the knock-out) for testers. Off unless the program sets `sink`; a line is formatted into a
// fixed buffer, so tracing allocates nothing.
//
//   BoutTrace::Line("blow attacker=%s damage=%.1f victim_health=%.1f", ...);
//   -> sink("t=12.34 blow attacker=Player damage=6.0 victim_health=71.0")
namespace tb {

struct BoutTrace {
    // Receives each finished line (without a newline); nullptr switches tracing off.
    static inline void (*sink)(const char* line) = nullptr;
    static bool On() { return sink != nullptr; }
    // Prefixes the game time and hands the line to `sink`; does nothing while tracing is off.
    static void Line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
};

}  // namespace tb
