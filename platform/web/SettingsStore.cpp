// The browser build's settings store: the same values and first-run behaviour as the desktop's
// SQLite file, kept as one JSON document in the page's local storage under
// "<data dir>/settings". Every write rewrites the document synchronously, so a commit is
// durable when the call returns and nothing is left to flush when the tab is hidden or closed.
#include "platform/SettingsStore.h"

#include <emscripten/em_js.h>

#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace tb {

namespace fs = std::filesystem;

namespace {

// JavaScript inside: clang-format would split its arrows.
// clang-format off
// 1 when local storage can be written, 0 when the browser refuses (blocked storage, some
// private modes).
EM_JS(int, tb_store_usable, (), {
    try {
        const probe = '__turnbuckle_probe__';
        localStorage.setItem(probe, '1');
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// The stored text (malloc'd, the caller frees) or 0 when the key is absent.
EM_JS(char*, tb_store_read, (const char* key), {
    const v = localStorage.getItem(UTF8ToString(key));
    return v === null ? 0 : stringToNewUTF8(v);
});

// 1 on success, 0 when the browser refused (quota).
EM_JS(int, tb_store_write, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

constexpr int kFormat = 1;
constexpr const char* kProblemRefused =
    "Progress is not being saved: this browser does not allow this page to store data.";
constexpr const char* kProblemFull =
    "Progress cannot be saved: the browser's storage for this page is full.";

// Reads the document into the maps; false with `why` when it is not one this store wrote.
bool Parse(const std::string& text, std::map<std::string, int32_t, std::less<>>& ints,
           std::map<std::string, std::string, std::less<>>& texts, std::string& why) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not JSON";
        return false;
    }
    if (!doc.is_object() || doc.value("format", 0) != kFormat || !doc.contains("ints") ||
        !doc["ints"].is_object() || !doc.contains("texts") || !doc["texts"].is_object()) {
        why = "unexpected layout";
        return false;
    }
    for (const auto& [key, value] : doc["ints"].items()) {
        if (!value.is_number_integer() ||
            value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
            value.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
            why = "value of \"" + key + "\" is not a 32-bit integer";
            return false;
        }
        ints.insert_or_assign(key, value.get<int32_t>());
    }
    for (const auto& [key, value] : doc["texts"].items()) {
        if (!value.is_string()) {
            why = "value of \"" + key + "\" is not a text";
            return false;
        }
        texts.insert_or_assign(key, value.get<std::string>());
    }
    return true;
}

// Rewrites the whole document; false when the browser refused it.
bool WriteDocument(const fs::path& key, const std::map<std::string, int32_t, std::less<>>& ints,
                   const std::map<std::string, std::string, std::less<>>& texts) {
    if (key.empty()) return true;
    nlohmann::json doc = {{"format", kFormat},
                          {"ints", nlohmann::json::object()},
                          {"texts", nlohmann::json::object()}};
    for (const auto& [name, value] : ints)
        doc["ints"][name] = value;
    for (const auto& [name, value] : texts)
        doc["texts"][name] = value;
    // Invalid UTF-8 in a text is replaced rather than failing the whole save.
    const std::string text = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return tb_store_write(key.c_str(), text.c_str()) != 0;
}

// The saved document under `key`, when there is one: false with `why` when it is damaged.
bool Load(const fs::path& key, std::map<std::string, int32_t, std::less<>>& ints,
          std::map<std::string, std::string, std::less<>>& texts, std::string& text,
          std::string& why) {
    char* raw = tb_store_read(key.c_str());
    if (raw == nullptr) return true;  // first run
    text = raw;
    std::free(raw);
    return Parse(text, ints, texts, why);
}

}  // namespace

SettingsStore& SettingsStore::Get() {
    static SettingsStore store;
    return store;
}

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
    Close();
}

bool SettingsStore::Open(const fs::path& dir) {
    OpenInMemory();
    const fs::path key = dir / "settings";
    if (!tb_store_usable()) {
        problem_ = kProblemRefused;
        Log::Error(
            "STORE: this browser refuses local storage for %s; settings are kept in memory and "
            "will not be saved",
            key.c_str());
        return false;
    }
    path_ = key;
    std::string text, why;
    if (Load(key, ints_, texts_, text, why)) return true;

    // Kept aside (one copy, the latest) for a bug report, then a fresh, valid document.
    ints_.clear();
    texts_.clear();
    const std::string aside = key.string() + ".damaged";
    tb_store_write(aside.c_str(), text.c_str());
    Save(Kind::Int, "");
    Log::Warning(
        "STORE: saved settings %s were damaged (%s); kept them as %s and started with "
        "fresh settings",
        key.c_str(), why.c_str(), aside.c_str());
    return true;
}

bool SettingsStore::OpenForReading(const fs::path& dir) {
    OpenInMemory();
    const fs::path key = dir / "settings";
    std::string text, why;
    if (!tb_store_usable()) return true;  // nothing can have been saved
    if (Load(key, ints_, texts_, text, why)) return true;
    ints_.clear();
    texts_.clear();
    Log::Error("STORE: saved settings %s are damaged (%s); left as they are", key.c_str(),
               why.c_str());
    return false;
}

void SettingsStore::OpenInMemory() {
    Close();
    ints_.clear();
    texts_.clear();
    reportedIndexKeys_.clear();
}

void SettingsStore::Close() {
    EndScratch();  // what is saved from here on is the player's, not a watched bout's
    path_.clear();
    failureReported_ = false;
    problem_.clear();
    noticeTaken_ = false;
}

// Every write rewrites the document; a refusal (storage full) keeps the value in memory, says
// so once and leaves the player a notice, and the next write that gets through saves it all.
void SettingsStore::Save(Kind, std::string_view key) {
    if (path_.empty()) return;
    if (WriteDocument(path_, ints_, texts_)) {
        if (failureReported_) {
            failureReported_ = false;
            problem_.clear();
            noticeTaken_ = false;
        }
        return;
    }
    if (failureReported_) return;
    failureReported_ = true;
    problem_ = kProblemFull;
    Log::Error(
        "STORE: the browser refused to save \"%.*s\" to %s (storage full?); the game goes "
        "on with the values in memory",
        static_cast<int>(std::min<size_t>(key.size(), 200)), key.data(), path_.c_str());
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    if (auto it = ints_.find(key); it != ints_.end()) {
        it->second = value;
    } else {
        ints_.emplace(key, value);
    }
    if (!scratch_) Save(Kind::Int, key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.assign(value);
    } else {
        texts_.emplace(key, value);
    }
    if (!scratch_) Save(Kind::Text, key);
}

std::vector<std::pair<std::string, std::string>> SettingsStore::AllSorted() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(ints_.size() + texts_.size());
    for (const auto& [key, value] : ints_)
        out.emplace_back(key, std::to_string(value));
    for (const auto& [key, value] : texts_)
        out.emplace_back(key, value);
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

fs::path DefaultDataDir() {
    return fs::path("turnbuckle");
}

}  // namespace tb
