#pragma once
// The persistent key-value store of 32-bit integers and texts (the player's progress and
// choices). Reads are served from memory; every write goes straight to an SQLite database in
// write-ahead-log mode, so it survives the process being killed the moment the call returns.
// The browser build keeps the same values in local storage instead (platform/web/).
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tb {

class SettingsStore {
  public:
    // The store the game uses (PlayerPrefs below). Starts in memory until Open is called.
    static SettingsStore& Get();

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (creating if needed) `<dir>/settings.db`. A damaged or unreadable file is moved
    // aside as `settings.db.damaged-<timestamp>`, one line on stderr says so, and a fresh store
    // is used. Returns false only when no file store can be made at all; the store then keeps
    // working in memory and says so on stderr.
    bool Open(const std::filesystem::path& dir);
    // Drops any file and starts empty in memory (tests).
    void OpenInMemory();
    // Closes the file; the values stay readable and later writes live in memory only.
    void Close();

    int32_t GetInt(std::string_view key, int32_t fallback = 0) const {
        const auto it = ints_.find(key);
        return it == ints_.end() ? fallback : it->second;
    }
    void SetInt(std::string_view key, int32_t value);
    std::string GetString(std::string_view key) const {
        const auto it = texts_.find(key);
        return it == texts_.end() ? std::string() : it->second;
    }
    void SetString(std::string_view key, std::string_view value);

    // Every stored key as (key, value text), sorted by key (integers and texts together).
    std::vector<std::pair<std::string, std::string>> AllSorted() const;
    const std::filesystem::path& FilePath() const { return path_; }

  private:
    enum class FileState { Ok, Damaged, Unusable };

    // Opens, checks and loads one database file; on failure nothing stays open and `why` says
    // what went wrong.
    FileState OpenFile(const std::filesystem::path& file, std::string& why);
    // Runs a bound upsert as its own transaction; reports only the first failure per open.
    void Commit(sqlite3_stmt* stmt, std::string_view key, bool bound);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* putInt_ = nullptr;
    sqlite3_stmt* putText_ = nullptr;
    bool writeFailed_ = false;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::map<std::string, std::string, std::less<>> texts_;
};

// The five store operations the game uses.
struct PlayerPrefs {
    static int32_t GetInt(std::string_view key) { return SettingsStore::Get().GetInt(key, 0); }
    static int32_t GetInt(std::string_view key, int32_t fallback) {
        return SettingsStore::Get().GetInt(key, fallback);
    }
    static void SetInt(std::string_view key, int32_t value) {
        SettingsStore::Get().SetInt(key, value);
    }
    static std::string GetString(std::string_view key) {
        return SettingsStore::Get().GetString(key);
    }
    static void SetString(std::string_view key, std::string_view value) {
        SettingsStore::Get().SetString(key, value);
    }
};

// `$XDG_DATA_HOME/turnbuckle`, else `~/.local/share/turnbuckle`.
std::filesystem::path DefaultDataDir();

}  // namespace tb
