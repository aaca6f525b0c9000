#pragma once
// The persistent key-value store of 32-bit integers and texts (the player's progress and
// choices). Reads are served from memory; every write goes straight to an SQLite database in
// write-ahead-log mode, so it survives the process being killed the moment the call returns.
// A write the disk refuses (full, failing) stays in memory and is saved with the next write
// that gets through; the file keeps the last progress that was saved whole.
// The browser build keeps the same values in local storage instead (platform/web/).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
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

    // Opens (creating if needed) `<dir>/settings.db` for this process alone (an advisory lock
    // on `<dir>/settings.lock`). A damaged file is moved aside as
    // `settings.db.damaged-<timestamp>`, one line on stderr says so, and a fresh store is used.
    // A file that can be read but not written (read-only, or locked by another running game)
    // is loaded and nothing is saved, said in one line. Returns whether writes will be saved;
    // when not, the store keeps working in memory and SaveProblem() says why.
    bool Open(const std::filesystem::path& dir);
    // Loads `<dir>/settings.db` without changing anything on disk: no folder or file is made,
    // a damaged file stays where it is, nothing is written later. False (with one line) when
    // the file exists but cannot be read; a missing file reads as an empty store.
    bool OpenForReading(const std::filesystem::path& dir);
    // Drops any file and starts empty in memory (tests).
    void OpenInMemory();
    // Saves what the disk refused so far if it can, then closes the file; the values stay
    // readable and later writes live in memory only.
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
    // An integer that indexes an authored array of `count` entries. A value outside
    // 0..count-1 (a hand-edited store) reads as 0, the first entry, and one line per key says
    // so; the stored value is left as it is.
    int32_t GetIndex(std::string_view key, size_t count);

    // A sentence for the player while progress is not being saved (empty while it is), e.g.
    // "Progress cannot be saved until disk space is freed."
    const std::string& SaveProblem() const { return problem_; }
    // SaveProblem() the first time it is asked for each problem, empty after, so that the
    // player is told once.
    std::string TakeSaveNotice();
    // Keys whose latest value is in memory only, waiting for the disk.
    size_t PendingWrites() const { return pendingInts_.size() + pendingTexts_.size(); }

    // Every stored key as (key, value text), sorted by key (integers and texts together).
    std::vector<std::pair<std::string, std::string>> AllSorted() const;
    // Every stored key with its type, integers first, each sorted by key.
    const std::map<std::string, int32_t, std::less<>>& Ints() const { return ints_; }
    const std::map<std::string, std::string, std::less<>>& Texts() const { return texts_; }
    const std::filesystem::path& FilePath() const { return path_; }

    using IntValues = std::map<std::string, int32_t, std::less<>>;
    using TextValues = std::map<std::string, std::string, std::less<>>;
    // Until EndScratch the store holds `ints` and `texts` and writes change them in memory
    // only: a bout watched back runs on the values it started from and saves nothing.
    // EndScratch puts back the values the store had before.
    void BeginScratch(IntValues ints, TextValues texts);
    void EndScratch();
    bool InScratch() const { return scratch_ != nullptr; }

  private:
    enum class FileState { Ok, ReadOnly, Damaged, Unusable };
    enum class Access { ReadWrite, ReadOnly };
    enum class Kind { Int, Text };

    // Opens, checks and loads one database file; on failure nothing stays open and `why` says
    // what went wrong. Read-only access loads the values and closes the file again.
    FileState OpenFile(const std::filesystem::path& file, Access access, std::string& why);
    // Finalizes the statements and closes the database handle (nothing else).
    void CloseFile();
    // Loads the file read-only after `reason` kept it from being opened for writing.
    bool OpenWithoutSaving(const std::filesystem::path& file, const char* reason,
                           std::string problem);
    // Writes one key's memory value to the file, first with everything still held back.
    void Save(Kind kind, std::string_view key);
    // Binds and steps one upsert; an SQLite result code.
    int Put(Kind kind, std::string_view key);
    // Writes every held-back key in one transaction after checkpointing the log; true when
    // nothing is held back any more.
    bool SaveHeldBack();
    // One line for the first failure of a run of them; `what` defaults to SQLite's message.
    void ReportFailure(int rc, std::string_view key, const char* what = nullptr);
    // Flushes from here on (synchronous=NORMAL), after the first commit into a fresh log or
    // before anything folds the log into the file.
    void EndFreshLog();

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* putInt_ = nullptr;
    sqlite3_stmt* putText_ = nullptr;
    int lockFd_ = -1;
    // The log did not exist when the file was opened, and no commit has been written into it
    // yet. It then holds no frames of an earlier run, so its first header is written without a
    // flush: that flush keeps a restarted log's new header from being torn over older frames,
    // and a power cut before it may lose the commit anyway. The first flush (the log's, at the
    // checkpoint) then also records its directory entry. Set by OpenFile, cleared by
    // EndFreshLog.
    bool logFresh_ = false;
    bool failureReported_ = false;
    std::string problem_;
    bool noticeTaken_ = false;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::map<std::string, std::string, std::less<>> texts_;
    std::set<std::string, std::less<>> pendingInts_;
    std::set<std::string, std::less<>> pendingTexts_;
    std::set<std::string, std::less<>> reportedIndexKeys_;
    struct Saved {
        IntValues ints;
        TextValues texts;
    };
    std::unique_ptr<Saved> scratch_;  // the real values while a scratch run holds the store
};

// a + b, held at the int32 limits instead of wrapping: stored counters (coins, wins) near the
// top of the range stay there.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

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
    // A stored index into an authored array of `count` entries, brought into range.
    static int32_t GetIndex(std::string_view key, size_t count) {
        return SettingsStore::Get().GetIndex(key, count);
    }
};

// `$XDG_DATA_HOME/turnbuckle`, else `~/.local/share/turnbuckle`.
std::filesystem::path DefaultDataDir();

}  // namespace tb
