/*
 * Builds JSON lines one at a time and collects them in memory, writing them to the trace file when
 * the buffer fills, on Flush or Close, or when a listed signal arrives. A LineBuilder starts the
 * line in its constructor, appends through Field and Object, and closes and commits it in its
 * destructor. The line under construction is static state, so two builders must not be alive at
 * once. While no file is open, builders do nothing.
 */
#include "platform/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Time.h"

namespace tb {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kLineSize = 2048;  // longer lines lose their last fields, never their shape

// Filled by the game thread; the crash handler writes out what is committed.
char g_buffer[kBufferSize];
// Volatile because the signal handler reads it in the middle of the game thread's work.
volatile size_t g_committed = 0;
volatile int g_fd = -1;

// The line being built (one at a time: everything traces from the game thread).
char g_line[kLineSize];
size_t g_lineLength = 0;
bool g_lineFull = false;
// Append keeps this many closing braces free, plus the line's own brace and newline: 2048 - 6
// leaves 2042 bytes for content.
constexpr int kMaxDepth = 4;
int g_depth = 0;            // nested objects open
int g_droppedDepth = 0;     // objects opened after the line filled up
bool g_firstField = false;  // right after an opening brace: no comma

// g_previous runs parallel to this list, index by index.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGHUP};
struct sigaction g_previous[std::size(kCrashSignals)];
bool g_handlersInstalled = false;
bool g_exitHookInstalled = false;

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            // A signal can interrupt the write before any byte went out; that is retried. Other
            // errors give up on the rest.
            if (errno == EINTR) continue;
            return;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
}

void WriteBuffered() {
    if (g_fd >= 0 && g_committed > 0) WriteAll(g_fd, g_buffer, g_committed);
    // Cleared even when the write failed, so the buffer has room again and the unwritten lines are
    // dropped.
    g_committed = 0;
}

// Writes what is committed, then hands the signal to whoever had it before (the default
// action, or a sanitizer's report).
void OnCrashSignal(int signal) {
    WriteBuffered();
    // The old action must be back before raise, or the signal would come straight here again. It
    // is blocked while this handler runs, so the raised one is delivered on return.
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
    raise(signal);
}

void InstallHandlers() {
    // A second installation would store OnCrashSignal itself as the previous action, and the
    // handler would then hand the signal back to itself.
    if (g_handlersInstalled) return;
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &action, &g_previous[i]);
    g_handlersInstalled = true;
}

void RemoveHandlers() {
    if (!g_handlersInstalled) return;
    for (size_t i = 0; i < std::size(kCrashSignals); ++i)
        sigaction(kCrashSignals[i], &g_previous[i], nullptr);
    g_handlersInstalled = false;
}

void Append(const char* data, size_t length) {
    // Once one piece did not fit, nothing more is added, so a short later field cannot slip in
    // behind a dropped one.
    if (g_lineFull) return;
    // Room stays for the closing braces and the newline.
    if (g_lineLength + length + kMaxDepth + 2 > kLineSize) {
        g_lineFull = true;
        return;
    }
    std::memcpy(g_line + g_lineLength, data, length);
    g_lineLength += length;
}

void Append(std::string_view text) {
    Append(text.data(), text.size());
}

// Length of the valid UTF-8 sequence at `s` (0 when it is not one).
size_t Utf8Length(const unsigned char* s, size_t left) {
    const unsigned char c = s[0];
    size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    else
        return 0;
    // The text ends in the middle of the sequence.
    if (n > left) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) return 0;
    return n;
}

// A JSON string; bytes that are not UTF-8 become '?', so every line stays valid JSON whatever a
// hand-edited store holds.
void AppendString(std::string_view text) {
    const size_t mark = g_lineLength;
    Append("\"", 1);
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    for (size_t i = 0; i < text.size() && !g_lineFull;) {
        const unsigned char c = s[i];
        if (c == '"' || c == '\\') {
            const char escaped[2] = {'\\', static_cast<char>(c)};
            Append(escaped, 2);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            // Six characters and the terminator fit in 8 bytes; a newline's escape ends in 000a.
            const int n = std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            Append(escaped, static_cast<size_t>(n));
            ++i;
        } else if (c < 0x80) {
            Append(reinterpret_cast<const char*>(s + i), 1);
            ++i;
        } else if (const size_t n = Utf8Length(s + i, text.size() - i); n > 0) {
            Append(reinterpret_cast<const char*>(s + i), n);
            i += n;
        } else {
            // One mark for each bad byte, then decoding resumes at the next: a three-byte sequence
            // cut to two bytes gives two.
            Append("?", 1);
            ++i;
        }
    }
    Append("\"", 1);
    if (g_lineFull) g_lineLength = mark;
}

// `,"key":` before a value; a field that does not fit is dropped whole.
size_t BeginField(std::string_view key) {
    // Taken before the comma, so rolling back to it removes comma, key and value together.
    const size_t mark = g_lineLength;
    if (!g_firstField) Append(",", 1);
    AppendString(key);
    Append(":", 1);
    return mark;
}

void EndField(size_t mark) {
    if (g_lineFull)
        g_lineLength = mark;
    else
        g_firstField = false;
}

void AppendNumber(double v) {
    // Six significant digits: 1234567 is written as 1.23457e+06.
    char text[40];
    // JSON has no infinities or NaN.
    const int n = std::isfinite(v) ? std::snprintf(text, sizeof text, "%.6g", v)
                                   : std::snprintf(text, sizeof text, "null");
    Append(text, static_cast<size_t>(n));
}

void CloseAtExit() {
    Trace::Close();
}

}  // namespace

bool Trace::Open(const std::string& path, std::string& error) {
    // An earlier trace is written out and its handlers removed first, so the file handle is not
    // lost.
    Close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    g_fd = fd;
    g_committed = 0;
    InstallHandlers();
    // atexit registrations cannot be withdrawn, so one serves every later Open; Close does nothing
    // if the trace is already closed.
    if (!g_exitHookInstalled) {
        std::atexit(CloseAtExit);
        g_exitHookInstalled = true;
    }
    return true;
}

void Trace::Close() {
    if (g_fd < 0) return;
    // The order matters: the buffer needs the open file, and the handlers must be gone before the
    // descriptor closes, or a signal could write to a closed one.
    WriteBuffered();
    RemoveHandlers();
    ::close(g_fd);
    g_fd = -1;
}

void Trace::Flush() {
    WriteBuffered();
}

bool Trace::IsOn() {
    return g_fd >= 0;
}

Trace::LineBuilder::LineBuilder(std::string_view event) : on_(IsOn()) {
    if (!on_) return;
    g_lineLength = 0;
    g_lineFull = false;
    g_depth = 0;
    g_droppedDepth = 0;
    g_firstField = false;
    char head[96];
    // Unscaled time keeps advancing through slow motion and freezes, so the stamps do too.
    const int n = std::snprintf(head, sizeof head,
                                "{\"frame\":%ld,\"time\":%.2f,\"event\":", Time::frameCount,
                                Time::unscaledTime);
    Append(head, static_cast<size_t>(n));
    AppendString(event);
}

Trace::LineBuilder::~LineBuilder() {
    // The trace may have been closed since the constructor ran, so the file is checked again.
    if (!on_ || g_fd < 0) return;
    // Closes objects the caller left open. These bytes bypass Append, which may already be
    // refusing, and use the room it kept free.
    for (; g_depth > 0; --g_depth)
        g_line[g_lineLength++] = '}';
    g_line[g_lineLength++] = '}';
    g_line[g_lineLength++] = '\n';
    // A line is at most 2048 bytes, so it fits once the buffer is emptied: 65000 committed plus
    // 600 exceeds 65536 and writes first.
    if (g_committed + g_lineLength > kBufferSize) WriteBuffered();
    std::memcpy(g_buffer + g_committed, g_line, g_lineLength);
    // Raised only after the copy, so the handler does not count a line still being copied.
    g_committed = g_committed + g_lineLength;
}

Trace::LineBuilder& Trace::LineBuilder::Field(std::string_view key, std::string_view text) {
    if (!on_) return *this;
    const size_t mark = BeginField(key);
    AppendString(text);
    EndField(mark);
    return *this;
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion. Null is written as an empty string.
Trace::LineBuilder& Trace::LineBuilder::Field(std::string_view key, const char* text) {
    return Field(key, std::string_view(text ? text : ""));
}

Trace::LineBuilder& Trace::LineBuilder::Field(std::string_view key, const std::string& text) {
    return Field(key, std::string_view(text));
}

Trace::LineBuilder& Trace::LineBuilder::Field(std::string_view key, long long number) {
    if (!on_) return *this;
    const size_t mark = BeginField(key);
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%lld", number);
    Append(text, static_cast<size_t>(n));
    EndField(mark);
    return *this;
}

Trace::LineBuilder& Trace::LineBuilder::Field(std::string_view key, double number) {
    if (!on_) return *this;
    const size_t mark = BeginField(key);
    AppendNumber(number);
    EndField(mark);
    return *this;
}

Trace::LineBuilder& Trace::LineBuilder::Field(std::string_view key, bool flag) {
    if (!on_) return *this;
    const size_t mark = BeginField(key);
    Append(flag ? std::string_view("true") : std::string_view("false"));
    EndField(mark);
    return *this;
}

Trace::LineBuilder& Trace::LineBuilder::Object(std::string_view key) {
    if (!on_) return *this;
    // Counted although not opened, so that the caller's matching End does not close an outer
    // object.
    if (g_lineFull || g_depth == kMaxDepth) {
        ++g_droppedDepth;
        return *this;
    }
    const size_t mark = BeginField(key);
    Append("{", 1);
    // The key may have fitted where the brace did not; the key goes too.
    if (g_lineFull) {
        g_lineLength = mark;
        ++g_droppedDepth;
        return *this;
    }
    ++g_depth;
    g_firstField = true;
    return *this;
}

Trace::LineBuilder& Trace::LineBuilder::End() {
    if (!on_) return *this;
    // Dropped objects always lie inside the open ones, so their End calls come first.
    if (g_droppedDepth > 0) {
        --g_droppedDepth;
        return *this;
    }
    // The outermost brace belongs to the destructor, so a surplus End is ignored.
    if (g_depth == 0) return *this;
    g_line[g_lineLength++] = '}';  // the room was kept free by Append
    --g_depth;
    // The enclosing object now holds at least this one, so its next field needs a comma.
    g_firstField = false;
    return *this;
}

}  // namespace tb
