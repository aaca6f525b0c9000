#include "platform/JsonDocument.h"

#include <nlohmann/json.hpp>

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

// nlohmann reads the grammar (and checks UTF-8, escapes, number ranges); this only keeps what
// it reports, in document order. Its parser keeps its nesting on the heap, so a file of a
// million '[' is refused like any other broken file.
class JsonDocument::Builder final : public nlohmann::json_sax<nlohmann::json> {
  public:
    explicit Builder(JsonDocument& doc) : doc_(doc) {}

    bool null() override {
        Add(JsonValue::Kind::Null);
        return true;
    }
    bool boolean(bool b) override {
        Add(JsonValue::Kind::Bool).v_.b = b;
        return true;
    }
    bool number_integer(number_integer_t i) override {
        Add(JsonValue::Kind::Integer).v_.i = i;
        return true;
    }
    bool number_unsigned(number_unsigned_t u) override {
        Add(JsonValue::Kind::Unsigned).v_.u = u;
        return true;
    }
    bool number_float(number_float_t f, const string_t&) override {
        Add(JsonValue::Kind::Float).v_.f = f;
        return true;
    }
    bool string(string_t& s) override {
        const std::string_view text = Keep(s);
        JsonValue& v = Add(JsonValue::Kind::String);
        v.v_.text = text.data();
        v.count_ = static_cast<uint32_t>(text.size());
        return true;
    }
    bool binary(binary_t&) override { return false; }  // not JSON text
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& k) override {
        key_ = Keep(k);
        keyPending_ = true;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        doc_.error_ = ex.what();
        // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
        if (auto pos = doc_.error_.find("] "); pos != std::string::npos)
            doc_.error_.erase(0, pos + 2);
        doc_.errorPath_ = PathOfError();
        return false;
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

    // A copy in the document's text store. Parse reserved the whole source's length, and no
    // string or key decodes longer than it is written, so the store never moves.
    std::string_view Keep(const std::string& s) {
        const size_t at = doc_.text_.size();
        doc_.text_ += s;
        return {doc_.text_.data() + at, s.size()};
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
    std::string_view key_;
    bool keyPending_ = false;  // a key was read and its member has not begun
};

bool JsonDocument::Parse(std::string_view text) {
    values_.clear();
    children_.clear();
    text_.clear();
    open_.clear();
    pending_.clear();
    childIndex_.clear();
    error_.clear();
    errorPath_.clear();
    // Shipped files spend 7 to 16 bytes a value: one growth at most.
    values_.reserve(text.size() / 8 + 16);
    text_.reserve(text.size());
    Builder builder(*this);
    if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) {
        builder.Finish();
        return true;
    }
    values_.clear();
    children_.clear();
    text_.clear();
    return false;
}

}  // namespace tb
