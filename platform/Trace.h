#pragma once
// A trace of what happens, for testers and bug reports: one JSON object a line, each with the
// frame number, the seconds since start (unscaled, so pauses and result screens keep counting)
// and an "event" field naming the kind, then the event's own fields:
//
//   {"frame":812,"time":13.52,"event":"scene","name":"MainMenu"}
//
// Off until Open. Lines are formatted into a fixed buffer and written out when it fills, at
// Close (and at exit) and from a crash signal, so tracing costs a few hundred nanoseconds a
// line and allocates nothing.
//
//   if (Trace::IsOn()) Trace::Line("store").Field("key", key).Field("value", value);
//
// The line is committed when the temporary goes away (end of the statement).
#include <string>
#include <string_view>

namespace tb {

class Trace {
  public:
    // One line under construction; does nothing while tracing is off.
    class LineBuilder {
      public:
        ~LineBuilder();
        LineBuilder(const LineBuilder&) = delete;
        LineBuilder& operator=(const LineBuilder&) = delete;

        LineBuilder& Field(std::string_view key, std::string_view text);
        LineBuilder& Field(std::string_view key, const char* text);
        LineBuilder& Field(std::string_view key, const std::string& text);
        LineBuilder& Field(std::string_view key, long long number);
        LineBuilder& Field(std::string_view key, int number) {
            return Field(key, static_cast<long long>(number));
        }
        LineBuilder& Field(std::string_view key, long number) {
            return Field(key, static_cast<long long>(number));
        }
        LineBuilder& Field(std::string_view key, double number);
        LineBuilder& Field(std::string_view key, float number) {
            return Field(key, static_cast<double>(number));
        }
        LineBuilder& Field(std::string_view key, bool flag);
        // Opens a nested object under `key`; its fields follow until End.
        LineBuilder& Object(std::string_view key);
        LineBuilder& End();

      private:
        friend class Trace;
        explicit LineBuilder(std::string_view event);
        bool on_ = false;
    };

    // Starts writing to `path` (truncating it). False with `error` set when it cannot be opened.
    static bool Open(const std::string& path, std::string& error);
    // Writes what is buffered and stops tracing.
    static void Close();
    // Writes what is buffered.
    static void Flush();
    static bool IsOn();

    // Starts a line of the given kind ("scene", "store", "ads", "analytics", "result", ...).
    static LineBuilder Line(std::string_view event) { return LineBuilder(event); }
};

}  // namespace tb
