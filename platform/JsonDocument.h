#pragma once
// A read-only JSON document, kept in flat arrays. The controller files are read at every start;
// a general-purpose tree (a map per object, a node per value on the heap) spent most of the
// start-up building and freeing itself. RapidJSON's event reader reads the text (a leading UTF-8
// byte-order mark allowed); the document keeps the values and one copy of the text, where the
// reader decodes the strings in place, and on a syntax error says what, at which line and column,
// and in which value ("states[2].clip").
//
//   JsonDocument doc;
//   if (!doc.Parse(text)) ...;
//   const JsonValue* v = doc.Root().Find("states");
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

class JsonValue {
  public:
    enum class Kind : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    // Integers without a fraction or exponent: negative ones are Integer, the rest Unsigned.
    // One beyond 64 bits reads as a Float.
    bool IsInteger() const { return kind_ == Kind::Integer || kind_ == Kind::Unsigned; }
    bool IsUnsigned() const { return kind_ == Kind::Unsigned; }
    bool IsNumber() const { return IsInteger() || kind_ == Kind::Float; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    bool Bool() const { return v_.b; }
    int64_t Int() const { return v_.i; }    // Integer
    uint64_t Uint() const { return v_.u; }  // Unsigned
    double Double() const;                  // any number
    std::string_view Text() const { return IsString() ? std::string_view(v_.text, count_) : ""; }

    // Elements of an array, members of an object (in the document's order); empty otherwise.
    size_t Size() const { return IsArray() || IsObject() ? count_ : 0; }
    bool Empty() const { return Size() == 0; }
    const JsonValue& operator[](size_t i) const { return *v_.children[i]; }
    std::span<const JsonValue* const> Children() const { return {v_.children, Size()}; }
    // A member's name (empty for array elements and the document itself).
    std::string_view Key() const { return {key_, keyLength_}; }
    // The member of an object with this name; of a name written twice, the last. Null when
    // absent or when this is no object.
    const JsonValue* Find(std::string_view key) const;

  private:
    friend class JsonDocument;
    // 32 bytes: the shipped files hold some 20,000 values, all alive until the file is read.
    Kind kind_ = Kind::Null;
    uint32_t keyLength_ = 0;
    uint32_t count_ = 0;  // elements or members; a string's length
    uint32_t first_ = 0;  // while parsing: where the children's indices start
    const char* key_ = nullptr;
    union {
        const JsonValue* const* children;  // array, object
        const char* text;                  // string
        bool b;
        int64_t i;
        uint64_t u;
        double f;
    } v_{};
};

class JsonDocument {
  public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;  // values point at each other
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Replaces the document with `text`; false (and an empty document) on any syntax error.
    bool Parse(std::string_view text);
    // After a failed Parse: the reader's message with its line and column, and the path of the
    // value it stopped in.
    const std::string& Error() const { return error_; }
    const std::string& ErrorPath() const { return errorPath_; }
    // The top-level value (null before a successful parse).
    const JsonValue& Root() const { return values_.empty() ? kNull : values_.front(); }

  private:
    class Builder;
    // Nesting the recursive reader is given (the shipped files nest 8 deep).
    static constexpr size_t kShallowDepth = 64;
    // One reading of `text` (its byte-order mark removed) with no more than `maxDepth` levels
    // (0: any, iteratively). Only a reading of any depth says what failed.
    bool Read(std::string_view text, bool ascii, size_t maxDepth);
    struct Open {
        uint32_t value;
        uint32_t firstPending;  // where its children's indices start in pending_
        bool object;
    };
    static const JsonValue kNull;
    std::vector<JsonValue> values_;  // in document order, the root first
    std::vector<const JsonValue*> children_;
    std::string error_, errorPath_;
    std::string text_;  // the text, its strings and keys decoded in place
    // The parser's scratch, kept so that a document parsed again reuses it.
    std::vector<Open> open_;
    std::vector<uint32_t> pending_;     // children of the open containers, innermost last
    std::vector<uint32_t> childIndex_;  // children of the closed containers, each in one run
};

}  // namespace tb
