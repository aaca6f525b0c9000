#include "platform/JsonDocument.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <cstring>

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

// RapidJSON's reader reads the grammar (and checks UTF-8, escapes, number ranges); this only
// keeps what it reports, in document order. Past a few levels the reader runs iteratively,
// keeping its nesting on the heap, so a file of a million '[' is refused like any other broken
// file.
class JsonDocument::Builder {
  public:
    // `maxDepth` containers nested at most (0: any depth).
    Builder(JsonDocument& doc, size_t maxDepth) : doc_(doc), maxDepth_(maxDepth) {}

    bool Null() {
        Add(JsonValue::Kind::Null);
        return true;
    }
    bool Bool(bool b) {
        Add(JsonValue::Kind::Bool).v_.b = b;
        return true;
    }
    // The reader calls the signed ones for a written minus sign only (so "-0" is Integer).
    bool Int(int i) { return Int64(i); }
    bool Int64(int64_t i) {
        Add(JsonValue::Kind::Integer).v_.i = i;
        return true;
    }
    bool Uint(unsigned u) { return Uint64(u); }
    bool Uint64(uint64_t u) {
        Add(JsonValue::Kind::Unsigned).v_.u = u;
        return true;
    }
    bool Double(double f) {
        Add(JsonValue::Kind::Float).v_.f = f;
        return true;
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }  // not asked for
    // Strings and keys arrive decoded in place, in the document's copy of the text.
    bool String(const char* s, rapidjson::SizeType length, bool) {
        if (HasSurrogate(s, length)) return false;
        JsonValue& v = Add(JsonValue::Kind::String);
        v.v_.text = s;
        v.count_ = length;
        return true;
    }
    bool StartObject() { return Open(true); }
    bool Key(const char* s, rapidjson::SizeType length, bool) {
        if (HasSurrogate(s, length)) return false;
        key_ = std::string_view(s, length);
        keyPending_ = true;
        return true;
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool StartArray() { return Open(false); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool StoppedOnSurrogate() const { return surrogate_; }

    // After an error: where the reader stopped, and what it was reading there.
    void Fail(std::string_view text, size_t offset, std::string_view what) {
        size_t line = 1, lineStart = 0;
        for (size_t i = 0; i < offset && i < text.size(); ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        doc_.error_ = "parse error at line " + std::to_string(line) + ", column " +
                      std::to_string(offset - lineStart + 1) + ": " + std::string(what);
        doc_.errorPath_ = PathOfError();
    }

    // The values no longer move: children become pointers.
    void Finish() {
        doc_.children_.resize(doc_.childIndex_.size());
        for (size_t i = 0; i < doc_.childIndex_.size(); ++i)
            doc_.children_[i] = &doc_.values_[doc_.childIndex_[i]];
        for (JsonValue& v : doc_.values_)
            if (v.kind_ == JsonValue::Kind::Array || v.kind_ == JsonValue::Kind::Object)
                v.v_.children = doc_.children_.data() + v.first_;
    }

  private:
    // Where the parser stopped ("states[2].clip"): an array's element by how many it has
    // finished, an object's member by the key read last while that member is unfinished.
    std::string PathOfError() const {
        std::string p;
        const auto& open = doc_.open_;
        for (size_t i = 0; i < open.size(); ++i) {
            const bool innermost = i + 1 == open.size();
            // An open container is pending in its parent already, though not finished.
            const size_t pending =
                (i + 1 < open.size() ? open[i + 1].firstPending : doc_.pending_.size()) -
                open[i].firstPending;
            if (!open[i].object) {
                p += "[" + std::to_string(innermost ? pending : pending - 1) + "]";
            } else if (!innermost || keyPending_) {
                const std::string_view key =
                    innermost ? key_ : doc_.values_[open[i + 1].value].Key();
                if (!p.empty()) p += ".";
                p += key;
            }
        }
        return p.empty() ? "(top level)" : p;
    }

    // The reader checks the bytes written in the file, but 1.1 lets a lone "\\udc00" escape
    // through as the UTF-8 form of a surrogate, which no valid text holds.
    bool HasSurrogate(const char* s, size_t length) {
        for (const char* p = s; (p = static_cast<const char*>(
                                     std::memchr(p, '\xED', length - static_cast<size_t>(p - s))));
             ++p)
            if (p + 1 < s + length && (static_cast<unsigned char>(p[1]) & 0xE0) == 0xA0)
                return surrogate_ = true;
        return false;
    }

    // A new value: the document, an array element or the member named by the last key.
    JsonValue& Add(JsonValue::Kind kind) {
        const auto index = static_cast<uint32_t>(doc_.values_.size());
        JsonValue& v = doc_.values_.emplace_back();
        v.kind_ = kind;
        if (!doc_.open_.empty()) {
            if (doc_.open_.back().object) {
                v.key_ = key_.data();
                v.keyLength_ = static_cast<uint32_t>(key_.size());
                keyPending_ = false;
            }
            doc_.pending_.push_back(index);
        }
        return v;
    }

    bool Open(bool object) {
        if (maxDepth_ > 0 && doc_.open_.size() >= maxDepth_) return false;
        const auto index = static_cast<uint32_t>(doc_.values_.size());
        Add(object ? JsonValue::Kind::Object : JsonValue::Kind::Array);
        doc_.open_.push_back({index, static_cast<uint32_t>(doc_.pending_.size()), object});
        return true;
    }

    // Moves the innermost container's children out of pending_, into one run of childIndex_.
    bool Close() {
        const JsonDocument::Open o = doc_.open_.back();
        doc_.open_.pop_back();
        JsonValue& c = doc_.values_[o.value];
        c.first_ = static_cast<uint32_t>(doc_.childIndex_.size());
        c.count_ = static_cast<uint32_t>(doc_.pending_.size() - o.firstPending);
        doc_.childIndex_.insert(doc_.childIndex_.end(), doc_.pending_.begin() + o.firstPending,
                                doc_.pending_.end());
        doc_.pending_.resize(o.firstPending);
        return true;
    }

    JsonDocument& doc_;
    const size_t maxDepth_;
    std::string_view key_;
    bool keyPending_ = false;  // a key was read and its member has not begun
    bool surrogate_ = false;
};

namespace {

bool IsAscii(std::string_view text) {
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        high |= word;
    }
    for (; i < text.size(); ++i)
        high |= static_cast<unsigned char>(text[i]);
    return (high & 0x8080808080808080ull) == 0;
}

}  // namespace

bool JsonDocument::Parse(std::string_view text) {
    error_.clear();
    errorPath_.clear();
    // A leading byte-order mark is allowed; positions count from after it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    const bool ascii = IsAscii(text);
    // RapidJSON's recursive reader is the faster one; it is given text no deeper than
    // kShallowDepth (every shipped file), so its stack stays small in every build, and it gives
    // up past that depth. Deeper text, and text it finds a fault in, is read again by the
    // iterative reader, whose result and messages stand.
    if (Read(text, ascii, kShallowDepth) || Read(text, ascii, 0)) return true;
    values_.clear();
    children_.clear();
    text_.clear();
    return false;
}

bool JsonDocument::Read(std::string_view text, bool ascii, size_t maxDepth) {
    values_.clear();
    children_.clear();
    open_.clear();
    pending_.clear();
    childIndex_.clear();
    // Shipped files spend 7 to 16 bytes a value: one growth at most.
    values_.reserve(text.size() / 8 + 16);
    // The reader works on a copy and decodes each string where it is written (never longer
    // than written), so every string and key is a view into this one buffer, which the
    // string's own terminating zero ends for the reader.
    text_.assign(text);
    Builder builder(*this, maxDepth);
    rapidjson::InsituStringStream stream(text_.data());
    rapidjson::Reader reader;
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseFullPrecisionFlag;
    constexpr unsigned kIterative = rapidjson::kParseIterativeFlag;
    // Text of ASCII bytes alone has no UTF-8 to check (escapes are decoded, not checked).
    constexpr unsigned kCheck = rapidjson::kParseValidateEncodingFlag;
    rapidjson::ParseResult result;
    if (maxDepth > 0)
        result = ascii ? reader.Parse<kFlags>(stream, builder)
                       : reader.Parse<kFlags | kCheck>(stream, builder);
    else
        result = ascii ? reader.Parse<kFlags | kIterative>(stream, builder)
                       : reader.Parse<kFlags | kIterative | kCheck>(stream, builder);
    if (result && stream.Tell() == text.size()) {
        builder.Finish();
        return true;
    }
    if (maxDepth > 0) return false;
    if (result)  // the stream reads a NUL byte as its end
        builder.Fail(text, stream.Tell(), "a NUL byte in the text.");
    else if (builder.StoppedOnSurrogate())
        builder.Fail(text, result.Offset(), "a lone UTF-16 surrogate in a string.");
    else
        builder.Fail(text, result.Offset(), rapidjson::GetParseError_En(result.Code()));
    return false;
}

}  // namespace tb
