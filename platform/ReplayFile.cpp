/*
 * Streams a recorded run to a text file, one record a line, and reads such a file back into a
 * Replay. On the writing side every record passes through ReplayWriter::Line, which adds its bytes
 * to a running checksum; Open comes first, then the frame records in frame order, then Finish,
 * which appends the end and check lines. ReadReplay tests size, header line, format and checksum
 * before it hands the remaining lines to Parser, which moves from header records to frame records
 * to the end line. Both sides share the helpers for text, floats and hashes, so a change to one
 * record's form has to be made in both.
 */
#include "platform/ReplayFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace tb {

namespace {

constexpr std::string_view kMagic = "turnbuckle-replay";
// A bout of five minutes at 60 frames a second with both thumbs busy is a few megabytes; a file
// far beyond that is not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;
constexpr float kMaxFrameSeconds = 1.0f;
constexpr int kMaxFingerId = 1 << 20;

// FNV-1a. The running hash is passed in, so hashing line by line as the writer does gives the same
// result as hashing the whole text at once as ReadReplay does. The unsigned cast keeps a byte
// above 0x7F from being sign-extended over the high bits.
uint64_t Fnv(uint64_t h, std::string_view bytes) {
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}
constexpr uint64_t kFnvBasis = 0xCBF29CE484222325ull;

// Tokens are separated by single spaces: bytes that could break a line or a token are written
// as %XX, and the empty text as a lone "-".
std::string Escape(std::string_view text) {
    if (text.empty()) return "-";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Only a leading '-' is escaped, so that the text "-" cannot be read back as the empty
        // one: "-a-b" becomes "%2Da-b".
        if (c <= 0x20 || c >= 0x7F || c == '%' || (c == '-' && out.empty())) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

// Undoes Escape. Returns false on a cut or non-hexadecimal escape, and out then holds the part
// decoded so far.
bool Unescape(std::string_view token, std::string& out) {
    out.clear();
    if (token == "-") return true;
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] != '%') {
            out += token[i];
            continue;
        }
        unsigned value = 0;
        // Both digits must lie inside the token, or the range given to from_chars would run past
        // its end: in "a%4" i is 1 and 3 >= 3 fails it.
        if (i + 2 >= token.size()) return false;
        auto [p, ec] = std::from_chars(token.data() + i + 1, token.data() + i + 3, value, 16);
        // from_chars stops at the first character that is no digit, so "%4G" ends one short and is
        // refused.
        if (ec != std::errc() || p != token.data() + i + 3) return false;
        out += static_cast<char>(value);
        i += 2;
    }
    return true;
}

// Floats are written in hexadecimal, so that they read back to the very same bits.
std::string Hex(float v) {
    // The shortest exact form without a "0x" prefix: 0.5 is written as "1p-1". Float puts the
    // prefix back.
    char buf[48];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return ec == std::errc() ? std::string(buf, p) : std::string("nan");
}

// These words are the file's vocabulary: Parser::Event compares against the same spellings, so a
// word changed here alone makes new files unreadable.
const char* KindName(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    switch (k) {
        case K::Axis:
            return "axis";
        case K::ButtonDown:
            return "down";
        case K::ButtonUp:
            return "up";
        case K::TouchDown:
            return "touch-down";
        case K::TouchMove:
            return "touch-move";
        case K::TouchUp:
            return "touch-up";
        case K::MouseDown:
            return "mouse-down";
        case K::MouseMove:
            return "mouse-move";
        case K::MouseUp:
            return "mouse-up";
        case K::Back:
            return "back";
        case K::FocusLost:
            return "focus-lost";
        case K::Key:
            return "key";
        case K::PadButton:
            return "pad";
    }
    return "?";
}

// One line split at spaces.
std::vector<std::string_view> Tokens(std::string_view line) {
    // The tokens are views into the line and must not outlive its buffer.
    std::vector<std::string_view> out;
    size_t start = 0;
    // With <= a trailing space still yields an empty last token, and an empty line yields one
    // empty token. Doubled spaces give empty tokens too, so the callers' count checks refuse such
    // lines.
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        out.push_back(line.substr(start, end - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return out;
}

// The whole token has to be a number that fits T: "12x", "+5" and an overflowing value all fail.
// out may already be changed on failure, as "12x" stores 12.
template <class T>
bool Number(std::string_view t, T& out, int base = 10) {
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out, base);
    return ec == std::errc() && p == t.data() + t.size();
}

// Hex floats as to_chars writes them (no "0x"). strtof, not from_chars: the browser build's C++
// library has no floating-point from_chars. The digit check keeps out what strtof alone would
// take (spaces, '+', "inf", "nan").
bool Float(std::string_view t, float& out) {
    // The sign comes off first because the prefix belongs after it: "-1p-1" is parsed as
    // "-0x1p-1", which is -0.5.
    const bool negative = !t.empty() && t.front() == '-';
    if (negative) t.remove_prefix(1);
    if (t.empty() || t.size() > 40 || !std::isxdigit(static_cast<unsigned char>(t.front())))
        return false;
    const std::string text = std::string(negative ? "-0x" : "0x") + std::string(t);
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // An overflowing exponent makes strtof return infinity, which the finite check refuses.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Exactly 16 digits, the zero-padded width the writer prints.
bool Hash(std::string_view t, uint64_t& out) {
    return t.size() == 16 && Number(t, out, 16);
}

// The parser of the lines between the header line and the checksum.
class Parser {
  public:
    // Fills the caller's Replay in place, so that must outlive the parser. Lines accepted before a
    // bad one leave their values behind.
    explicit Parser(Replay& r) : r_(r) {}

    // Empty, or what is wrong with the line.
    std::string Line(std::string_view line) {
        const auto t = Tokens(line);
        if (t.empty() || t[0].empty()) return "empty line";
        if (ended_) return "text after the end line";
        // The mode decides how a line is read: "screen 1280 720" is the starting size in the
        // header, while after the events line a record begins with its frame, as in "12 screen
        // 1280 720".
        if (!inEvents_) return Header(t);
        if (t[0] == "end") return End(t);
        return Event(t);
    }
    bool Ended() const { return ended_; }

  private:
    // A line is accepted when keyword, token count and value all fit; otherwise it falls through
    // to the error at the bottom. A repeated single-value line overwrites the earlier one, while
    // int and text lines append.
    std::string Header(const std::vector<std::string_view>& t) {
        const std::string_view what = t[0];
        std::string text;
        if (what == "events" && t.size() == 1) {
            // The program is the one value a header must give; the others keep the defaults of
            // Replay when their line is absent.
            if (r_.program.empty()) return "no program line before the events";
            inEvents_ = true;
            return {};
        }
        if (what == "program" && t.size() == 2 && Unescape(t[1], r_.program) && !r_.program.empty())
            return {};
        if (what == "seed" && t.size() == 2 && Number(t[1], r_.seed)) return {};
        if (what == "scene" && t.size() == 2 && Unescape(t[1], r_.scene)) return {};
        if (what == "bouts" && t.size() == 2 && Number(t[1], r_.bouts) && r_.bouts >= 0 &&
            r_.bouts <= 1000000)
            return {};
        if (what == "career" && t.size() == 2 && (t[1] == "0" || t[1] == "1")) {
            r_.career = t[1] == "1";
            return {};
        }
        if (what == "screen" && t.size() == 3 && Number(t[1], r_.screenWidth) &&
            Number(t[2], r_.screenHeight) && r_.screenWidth >= 1 && r_.screenHeight >= 1 &&
            r_.screenWidth <= 16384 && r_.screenHeight <= 16384)
            return {};
        if ((what == "int" || what == "text") && t.size() == 3) {
            ReplaySetting s;
            s.isText = what == "text";
            if (!Unescape(t[1], s.key) || s.key.empty()) return "bad setting key";
            if (s.isText ? !Unescape(t[2], s.text) : !Number(t[2], s.number))
                return "bad setting value";
            r_.settings.push_back(std::move(s));
            return {};
        }
        return "unknown or malformed header line";
    }

    std::string End(const std::vector<std::string_view>& t) {
        if (t.size() != 3 || !Number(t[1], r_.frames) || r_.frames < 0 || !Hash(t[2], r_.finalHash))
            return "malformed end line";
        // Frames count from 0, so a last record in frame 9 needs at least 10 frames. anyEvent_
        // tells a run without records, where 0 frames is fine, from one with a record in frame 0,
        // which needs 1.
        if (r_.frames < lastFrame_ + (anyEvent_ ? 1 : 0))
            return "end comes before the last event's frame";
        ended_ = true;
        return {};
    }

    std::string Event(const std::vector<std::string_view>& t) {
        long frame = 0;
        if (t.size() < 2 || !Number(t[0], frame) || frame < 0) return "bad frame number";
        // Equal numbers are fine, since one frame can have several records. Refusing a step back
        // keeps each list sorted by frame.
        if (frame < lastFrame_) return "frame numbers go backwards";
        lastFrame_ = frame;
        anyEvent_ = true;
        const std::string_view what = t[1];
        using K = InputEvent::Kind;
        if (what == "dt") {
            float dt = 0;
            if (t.size() != 3 || !Float(t[2], dt) || dt < 0.0f || dt > kMaxFrameSeconds)
                return "bad frame time";
            r_.frameTimes.push_back({frame, dt});
            return {};
        }
        if (what == "screen") {
            ReplayScreen sc{frame, 0, 0};
            if (t.size() != 4 || !Number(t[2], sc.width) || !Number(t[3], sc.height) ||
                sc.width < 1 || sc.height < 1 || sc.width > 16384 || sc.height > 16384)
                return "bad screen size";
            r_.screens.push_back(sc);
            return {};
        }
        if (what == "state") {
            uint64_t h = 0;
            if (t.size() != 3 || !Hash(t[2], h)) return "bad state hash";
            r_.checkpoints.push_back({frame, h});
            return {};
        }
        // Only input records get this far; dt, screen and state went to their own lists above.
        ReplayEvent e;
        e.frame = frame;
        if (what == "axis" || what == "down" || what == "up") {
            const size_t want = what == "axis" ? 4 : 3;
            std::string name;
            if (t.size() != want || !Unescape(t[2], name) || name.empty()) return "bad name";
            e.event.kind = what == "axis" ? K::Axis : what == "down" ? K::ButtonDown : K::ButtonUp;
            if (e.event.kind == K::Axis && !Float(t[3], e.event.value)) return "bad axis value";
            // std::set does not move its elements as it grows, so what the event names point at
            // stays valid, and a repeated name reuses the stored string.
            e.event.name = *r_.names.insert(std::move(name)).first;
        } else if (what == "touch-down" || what == "touch-move" || what == "touch-up") {
            // Finger, x and y follow the kind: "12 touch-move 0 1p+8 1p+7" is finger 0 at (256,
            // 128) in frame 12.
            if (t.size() != 5 || !Number(t[2], e.event.fingerId) || e.event.fingerId < 0 ||
                e.event.fingerId > kMaxFingerId || !Float(t[3], e.event.position.x) ||
                !Float(t[4], e.event.position.y))
                return "bad touch";
            e.event.kind = what == "touch-down"   ? K::TouchDown
                           : what == "touch-move" ? K::TouchMove
                                                  : K::TouchUp;
        } else if (what == "mouse-down" || what == "mouse-move" || what == "mouse-up") {
            if (t.size() != 4 || !Float(t[2], e.event.position.x) ||
                !Float(t[3], e.event.position.y))
                return "bad mouse event";
            e.event.kind = what == "mouse-down"   ? K::MouseDown
                           : what == "mouse-move" ? K::MouseMove
                                                  : K::MouseUp;
        } else if (what == "key") {
            // Key and pad records carry their code in fingerId: 1 to 4095 for a key, 0 to 63 for a
            // pad button.
            if (t.size() != 3 || !Number(t[2], e.event.fingerId) || e.event.fingerId <= 0 ||
                e.event.fingerId >= 4096)
                return "bad key";
            e.event.kind = K::Key;
        } else if (what == "pad") {
            if (t.size() != 3 || !Number(t[2], e.event.fingerId) || e.event.fingerId < 0 ||
                e.event.fingerId >= 64)
                return "bad pad button";
            e.event.kind = K::PadButton;
        } else if ((what == "back" || what == "focus-lost") && t.size() == 2) {
            e.event.kind = what == "back" ? K::Back : K::FocusLost;
        } else {
            return "unknown event";
        }
        r_.events.push_back(e);
        return {};
    }

    Replay& r_;
    bool inEvents_ = false;
    bool ended_ = false;
    bool anyEvent_ = false;
    long lastFrame_ = 0;
};

}  // namespace

// Closing without Finish leaves no end and check lines, so ReadReplay refuses the file as
// truncated.
ReplayWriter::~ReplayWriter() {
    if (file_) std::fclose(file_);
}

void ReplayWriter::Line(const char* format, ...) {
    if (!file_) return;
    // Event lines fit the buffer; only a long stored text takes the heap.
    char buf[256];
    std::string big;
    va_list args, again;
    va_start(args, format);
    // The first vsnprintf uses up args, so a second pass needs a copy made beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    std::string_view text(buf, n > 0 ? static_cast<size_t>(n) : 0);
    // n is the full length without the terminating zero: 255 fits the buffer, 256 does not. In
    // that case text is pointed at the heap copy before its contents are read.
    if (n >= static_cast<int>(sizeof buf)) {
        big.resize(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, again);
        text = std::string_view(big.data(), static_cast<size_t>(n));
    }
    va_end(again);
    if (n < 0) {
        failed_ = true;
        return;
    }
    // The newline is summed too, because the reader hashes the raw bytes of the file.
    sum_ = Fnv(Fnv(sum_, text), "\n");
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        std::fputc('\n', file_) == EOF)
        failed_ = true;
}

bool ReplayWriter::Open(const std::filesystem::path& file, const Replay& h, std::string& why) {
    // Binary mode keeps each newline a single byte, as the checksum assumes. An existing file is
    // emptied.
    file_ = std::fopen(file.c_str(), "wb");
    if (!file_) {
        why = std::error_code(errno, std::generic_category()).message();
        return false;
    }
    path_ = file;
    sum_ = kFnvBasis;
    failed_ = false;
    // Passing data() to %s works because kMagic views a whole literal, with its terminating zero.
    Line("%s %d", kMagic.data(), kReplayFormat);
    Line("program %s", Escape(h.program).c_str());
    Line("seed %llu", static_cast<unsigned long long>(h.seed));
    Line("scene %s", Escape(h.scene).c_str());
    Line("bouts %d", h.bouts);
    Line("career %d", h.career ? 1 : 0);
    Line("screen %d %d", h.screenWidth, h.screenHeight);
    for (const ReplaySetting& s : h.settings) {
        if (s.isText)
            Line("text %s %s", Escape(s.key).c_str(), Escape(s.text).c_str());
        else
            Line("int %s %d", Escape(s.key).c_str(), s.number);
    }
    Line("events");
    return true;
}

void ReplayWriter::FrameTime(long frame, float seconds) {
    Line("%ld dt %s", frame, Hex(seconds).c_str());
}

void ReplayWriter::ScreenSize(long frame, int width, int height) {
    Line("%ld screen %d %d", frame, width, height);
}

// Writes just the fields Parser::Event expects for the kind, in the same order.
void ReplayWriter::Event(long frame, const InputEvent& e) {
    using K = InputEvent::Kind;
    const char* kind = KindName(e.kind);
    switch (e.kind) {
        case K::Axis:
            Line("%ld %s %s %s", frame, kind, Escape(e.name).c_str(), Hex(e.value).c_str());
            break;
        case K::ButtonDown:
        case K::ButtonUp:
            Line("%ld %s %s", frame, kind, Escape(e.name).c_str());
            break;
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
            Line("%ld %s %d %s %s", frame, kind, e.fingerId, Hex(e.position.x).c_str(),
                 Hex(e.position.y).c_str());
            break;
        case K::MouseDown:
        case K::MouseMove:
        case K::MouseUp:
            Line("%ld %s %s %s", frame, kind, Hex(e.position.x).c_str(), Hex(e.position.y).c_str());
            break;
        case K::Back:
        case K::FocusLost:
            Line("%ld %s", frame, kind);
            break;
        case K::Key:
        case K::PadButton:
            Line("%ld %s %d", frame, kind, e.fingerId);
            break;
    }
}

void ReplayWriter::Checkpoint(long frame, uint64_t hash) {
    Line("%ld state %016llx", frame, static_cast<unsigned long long>(hash));
}

bool ReplayWriter::Finish(long frames, uint64_t hash, std::string& why) {
    if (!file_) {
        why = "not open";
        return false;
    }
    Line("end %ld %016llx", frames, static_cast<unsigned long long>(hash));
    // The sum covers everything through the end line, but not the check line that carries it.
    const uint64_t sum = sum_;
    Line("check %016llx", static_cast<unsigned long long>(sum));
    // Output is buffered, so a full disk may show only here. Both calls run whatever the first
    // returns, and clearing file_ keeps the destructor from closing again.
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !flushed || !closed) {
        why = "the disk refused the write";
        return false;
    }
    return true;
}

std::string ReadReplay(const std::filesystem::path& path, Replay& out) {
    out = Replay{};
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return "cannot read it: " + ec.message();
    if (size > kMaxFileBytes) return "not a replay: far too large";
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open it";
    std::string data(static_cast<size_t>(size), '\0');
    if (!in.read(data.data(), static_cast<std::streamsize>(size))) return "cannot read it";

    const std::string_view all(data);
    const size_t firstEnd = all.find('\n');
    const std::string_view first = all.substr(0, firstEnd);
    const auto head = Tokens(first);
    // Tested before the checksum, so that a foreign file or another format gets its own message
    // instead of being called damaged.
    if (head.empty() || head[0] != kMagic) return "not a turnbuckle replay (no header line)";
    if (firstEnd == std::string_view::npos) return "truncated: the file ends mid-line";
    int format = 0;
    if (head.size() != 2) return "damaged: unreadable format version in line 1";
    if (!Number(head[1], format)) return "damaged: unreadable format version in line 1";
    if (format != kReplayFormat)
        return "replay format " + std::string(head[1]) + "; this program reads format " +
               std::to_string(kReplayFormat);

    // The last line is the checksum of everything before it; without it the file was cut.
    if (all.empty() || all.back() != '\n') return "truncated: the file ends mid-line";
    // The search starts just before the final newline: in "ab\ncd\n" it finds index 2 and last
    // becomes "cd". With a single line it returns npos, lastStart + 1 wraps to 0 and last is that
    // whole line.
    const size_t lastStart = all.rfind('\n', all.size() - 2);
    const std::string_view last = all.substr(lastStart + 1, all.size() - lastStart - 2);
    const auto check = Tokens(last);
    if (check.size() != 2 || check[0] != "check") return "truncated: no end and checksum lines";
    uint64_t sum = 0;
    if (!Hash(check[1], sum)) return "damaged: unreadable checksum";
    if (Fnv(kFnvBasis, all.substr(0, lastStart + 1)) != sum)
        return "damaged: the checksum does not match the contents";

    Parser parser(out);
    size_t start = firstEnd + 1;
    int lineNo = 2;
    // Runs up to the check line. Every line in this range ends in a newline, so the find succeeds.
    for (; start < lastStart + 1; ++lineNo) {
        const size_t end = all.find('\n', start);
        const std::string why = parser.Line(all.substr(start, end - start));
        if (!why.empty()) return "damaged: line " + std::to_string(lineNo) + ": " + why;
        start = end + 1;
    }
    if (!parser.Ended()) return "truncated: no end line";
    return {};
}

}  // namespace tb
