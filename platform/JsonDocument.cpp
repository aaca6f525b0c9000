#include "platform/JsonDocument.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tb {

const JsonValue JsonDocument::kNull;
static_assert(sizeof(JsonValue) == 32);

double JsonValue::Double() const {
    switch (kind_) {
        case Kind::Integer:
            return static_cast<double>(v_.i);
        case Kind::Unsigned:
            return static_cast<double>(v_.u);
        case Kind::Float:
            return v_.f;
        default:
            return 0.0;
    }
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (kind_ != Kind::Object) return nullptr;
    for (size_t i = count_; i-- > 0;)
        if (v_.children[i]->Key() == key) return v_.children[i];
    return nullptr;
}

// Iterative, so that nesting depth costs heap, not stack: a file of a million '[' is refused
// like any other broken file.
class JsonDocument::Parser {
  public:
    Parser(JsonDocument& doc, std::string_view text)
        : doc_(doc), p_(text.data()), end_(text.data() + text.size()) {}

    bool Run() {
        if (end_ - p_ >= 3 && p_[0] == '\xEF' && p_[1] == '\xBB' && p_[2] == '\xBF') p_ += 3;
        std::string_view key, text;
        for (;;) {
            // A value starts here: the document, an array element, or the member named `key`.
            SkipSpace();
            if (p_ == end_) return false;
            uint32_t done = static_cast<uint32_t>(doc_.values_.size());
            JsonValue& v = doc_.values_.emplace_back();
            v.key_ = key.data();
            v.keyLength_ = static_cast<uint32_t>(key.size());
            bool complete = true;
            switch (*p_) {
                case '{':
                case '[': {
                    const bool object = *p_++ == '{';
                    v.kind_ = object ? JsonValue::Kind::Object : JsonValue::Kind::Array;
                    open_.push_back({done, static_cast<uint32_t>(pending_.size()), object});
                    SkipSpace();
                    if (p_ != end_ && *p_ == (object ? '}' : ']')) {
                        ++p_;
                        done = Close();
                    } else {
                        complete = false;
                        if (object && !ReadKey(key)) return false;
                        if (!object) key = {};
                    }
                    break;
                }
                case '"':
                    ++p_;
                    v.kind_ = JsonValue::Kind::String;
                    if (!ReadString(text)) return false;
                    v.v_.text = text.data();
                    v.count_ = static_cast<uint32_t>(text.size());
                    break;
                case 't':
                    v.kind_ = JsonValue::Kind::Bool;
                    v.v_.b = true;
                    if (!Literal("true")) return false;
                    break;
                case 'f':
                    v.kind_ = JsonValue::Kind::Bool;
                    v.v_.b = false;
                    if (!Literal("false")) return false;
                    break;
                case 'n':
                    if (!Literal("null")) return false;
                    break;
                default:
                    if (!ReadNumber(v)) return false;
            }
            // A value is complete: hand it to its container, and close those that end here.
            while (complete) {
                if (open_.empty()) {
                    SkipSpace();
                    if (p_ != end_) return false;
                    Finish();
                    return true;
                }
                pending_.push_back(done);
                SkipSpace();
                if (p_ == end_) return false;
                const bool object = open_.back().object;
                if (*p_ == ',') {
                    ++p_;
                    if (object && !ReadKey(key)) return false;
                    if (!object) key = {};
                    complete = false;
                } else if (*p_ == (object ? '}' : ']')) {
                    ++p_;
                    done = Close();
                } else {
                    return false;
                }
            }
        }
    }

  private:
    void SkipSpace() {
        // Every structural byte is above the space: one comparison decides the usual case.
        while (p_ != end_ && static_cast<unsigned char>(*p_) <= ' ' &&
               (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t'))
            ++p_;
    }

    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() ||
            std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    // `"name"` then `:`, at the start of a member.
    bool ReadKey(std::string_view& key) {
        SkipSpace();
        if (p_ == end_ || *p_ != '"') return false;
        ++p_;
        if (!ReadString(key)) return false;
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        return true;
    }

    // Moves the innermost container's children out of pending_; returns its index.
    uint32_t Close() {
        const JsonDocument::Open o = open_.back();
        open_.pop_back();
        JsonValue& c = doc_.values_[o.value];
        c.first_ = static_cast<uint32_t>(childIndex_.size());
        c.count_ = static_cast<uint32_t>(pending_.size() - o.firstPending);
        childIndex_.insert(childIndex_.end(), pending_.begin() + o.firstPending, pending_.end());
        pending_.resize(o.firstPending);
        return o.value;
    }

    // The values no longer move: children become pointers.
    void Finish() {
        doc_.children_.resize(childIndex_.size());
        for (size_t i = 0; i < childIndex_.size(); ++i)
            doc_.children_[i] = &doc_.values_[childIndex_[i]];
        for (JsonValue& v : doc_.values_)
            if (v.kind_ == JsonValue::Kind::Array || v.kind_ == JsonValue::Kind::Object)
                v.v_.children = doc_.children_.data() + v.first_;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool ReadHex4(uint32_t& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<uint32_t>(h);
        }
        p_ += 4;
        return true;
    }

    // One UTF-8 sequence starting at p_ (a byte of 0x80 or more), as RFC 3629 allows it: no
    // overlong forms, no surrogates, nothing beyond U+10FFFF.
    bool SkipUtf8() {
        const auto b0 = static_cast<unsigned char>(*p_);
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            more = 1;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            more = 2;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            more = 3;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (end_ - p_ <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const auto b = static_cast<unsigned char>(p_[i]);
            if (b < (i == 1 ? lo : 0x80) || b > (i == 1 ? hi : 0xBF)) return false;
        }
        p_ += more + 1;
        return true;
    }

    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // After the opening quote. A string without escapes stays a view into the text.
    bool ReadString(std::string_view& out) {
        const char* start = p_;
        std::string* decoded = nullptr;
        for (;;) {
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                if (decoded)
                    out = *decoded;
                else
                    out = std::string_view(start, static_cast<size_t>(p_ - start));
                ++p_;
                return out.size() <= UINT32_MAX;  // lengths are kept in 32 bits
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                const char* from = p_;
                if (!SkipUtf8()) return false;
                if (decoded) decoded->append(from, p_);
                continue;
            }
            if (c != '\\') {
                if (decoded) *decoded += static_cast<char>(c);
                ++p_;
                continue;
            }
            if (!decoded) decoded = &doc_.decoded_.emplace_back(start, p_);
            ++p_;
            if (p_ == end_) return false;
            const char e = *p_++;
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    *decoded += e;
                    break;
                case 'b':
                    *decoded += '\b';
                    break;
                case 'f':
                    *decoded += '\f';
                    break;
                case 'n':
                    *decoded += '\n';
                    break;
                case 'r':
                    *decoded += '\r';
                    break;
                case 't':
                    *decoded += '\t';
                    break;
                case 'u': {
                    uint32_t cp = 0;
                    if (!ReadHex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low half alone
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(*decoded, cp);
                    break;
                }
                default:
                    return false;
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    bool ReadNumber(JsonValue& v) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        // The integer part is read as it is scanned: most numbers in the files are small
        // integers, and this spares them a second pass.
        uint64_t magnitude = 0;
        bool fits = true;
        if (*p_ == '0') {
            ++p_;
        } else {
            for (; p_ != end_ && Digit(*p_); ++p_) {
                const auto d = static_cast<uint64_t>(*p_ - '0');
                fits = fits && magnitude <= (UINT64_MAX - d) / 10;
                magnitude = magnitude * 10 + d;
            }
        }
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_))
                ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_))
                ++p_;
        }
        // Beyond 64 bits an integer is kept as the nearest double.
        constexpr uint64_t kMostNegative = uint64_t{1} << 63;
        if (integer && fits && !negative) {
            v.kind_ = JsonValue::Kind::Unsigned;
            v.v_.u = magnitude;
            return true;
        }
        if (integer && fits && magnitude <= kMostNegative) {
            v.kind_ = JsonValue::Kind::Integer;
            v.v_.i = magnitude == kMostNegative ? INT64_MIN : -static_cast<int64_t>(magnitude);
            return true;
        }
        v.kind_ = JsonValue::Kind::Float;
        return ReadDouble(start, p_, v.v_.f);
    }

    // The nearest double to a number in JSON's grammar; false when it is beyond the range of
    // a double (one too small reads as 0 or a subnormal).
    static bool ReadDouble(const char* first, const char* last, double& out) {
#if defined(__cpp_lib_to_chars)
        if (std::from_chars(first, last, out).ec == std::errc()) return true;
#endif
        // Out of range, or a library without floating-point from_chars (the browser build's):
        // strtod, with the decimal point of the C locale, the one the program reads files in.
        const std::string copy(first, last);
        out = std::strtod(copy.c_str(), nullptr);
        return std::isfinite(out);
    }

    JsonDocument& doc_;
    const char* p_;
    const char* end_;
    std::vector<JsonDocument::Open>& open_ = doc_.open_;
    std::vector<uint32_t>& pending_ = doc_.pending_;
    std::vector<uint32_t>& childIndex_ = doc_.childIndex_;
};

bool JsonDocument::Parse(std::string_view text) {
    values_.clear();
    children_.clear();
    decoded_.clear();
    open_.clear();
    pending_.clear();
    childIndex_.clear();
    // Shipped files spend 7 to 16 bytes a value: one growth at most.
    values_.reserve(text.size() / 8 + 16);
    if (Parser(*this, text).Run()) return true;
    values_.clear();
    children_.clear();
    decoded_.clear();
    return false;
}

}  // namespace tb
