#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/Log.h"
#include "platform/Trace.h"

namespace tb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "settings.db";
constexpr const char* kLockName = "settings.lock";
constexpr int kBusyTimeoutMs = 1000;
constexpr int kKindInt = 0;
constexpr int kKindText = 1;

// One row per (key, kind): an integer and a text under the same name are separate keys.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT NOT NULL, kind INTEGER NOT NULL, ival INTEGER, "
    "sval TEXT, PRIMARY KEY(key, kind)) WITHOUT ROWID";
constexpr const char* kLoadAll = "SELECT key, kind, ival, sval FROM kv";
constexpr const char* kPutInt =
    "INSERT INTO kv(key, kind, ival) VALUES(?1, 0, ?2) "
    "ON CONFLICT(key, kind) DO UPDATE SET ival = excluded.ival";
constexpr const char* kPutText =
    "INSERT INTO kv(key, kind, sval) VALUES(?1, 1, ?2) "
    "ON CONFLICT(key, kind) DO UPDATE SET sval = excluded.sval";

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// NOT NULL columns must never see a null pointer from an empty view.
const char* TextOrEmpty(std::string_view v) {
    return v.data() ? v.data() : "";
}

fs::path WithSuffix(const fs::path& p, const char* suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

// A few dozen keys in two pages: SQLite's defaults (120 KB of small-allocation slots per
// connection, page caches that start at 20 pages) are sized for real databases and were a tenth
// of the game's heap. Global settings, so they are made once, before SQLite's first use (later
// they are refused, which only costs the memory).
void ConfigureSqliteMemory() {
    static const bool done = [] {
        sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        return true;
    }();
    (void)done;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The companion files SQLite keeps beside a database; a stale one would be replayed into a
// fresh file of the same name.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// Renames a damaged database and its companion files to `<name>.damaged-YYYYMMDD-HHMMSS`
// (plus "-2", "-3"... when that name is taken). Returns the new name of the main file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& why) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.filename().string() + ".damaged-" + stamp;
    fs::path target = file.parent_path() / base;
    for (int n = 2; Exists(target) || Exists(WithSuffix(target, "-wal")); ++n) {
        target = file.parent_path() / (base + "-" + std::to_string(n));
    }

    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        why = "rename failed: " + ec.message();
        return std::nullopt;
    }
    for (const char* suffix : kSideFiles) {
        const fs::path side = WithSuffix(file, suffix);
        if (!Exists(side)) continue;
        fs::rename(side, WithSuffix(target, suffix), ec);
        if (ec) fs::remove(side, ec);
        if (ec) {
            why = "cannot move or remove " + side.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

// SQLite's reports (an integrity check's findings) can span lines; the log says it in one.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return text;
}

bool IsFull(int rc) {
    return (rc & 0xff) == SQLITE_FULL;
}

// "file:" URI of a path, for opening with query parameters.
std::string FileUri(const fs::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || (c != 0 && std::strchr("/._-~", c));
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

enum class Lock { Held, Busy, Unavailable };

// Takes the advisory lock that keeps two running games off one data folder. A folder where
// the lock file cannot be made (read-only) has no lock; the database open then decides.
Lock TakeLock(const fs::path& dir, int& fd) {
    fd = ::open((dir / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Lock::Unavailable;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Held;
    const int err = errno;
    ::close(fd);
    fd = -1;
    return err == EWOULDBLOCK ? Lock::Busy : Lock::Unavailable;
}

constexpr const char* kProblemFull = "Progress cannot be saved until disk space is freed.";
constexpr const char* kProblemFailing =
    "Progress cannot be saved right now; the game keeps trying.";
constexpr const char* kProblemReadOnly = "Progress is not being saved: the save file is read-only.";
constexpr const char* kProblemOtherGame =
    "Progress is not being saved: another Turnbuckle is using the same save folder.";
constexpr const char* kProblemNoFile =
    "Progress is not being saved: the save folder cannot be used.";

int32_t ClampToInt32(sqlite3_int64 v) {
    return static_cast<int32_t>(std::clamp<sqlite3_int64>(v, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max()));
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

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        Log::Error(
            "STORE: cannot create data folder %s (%s); settings are kept in memory and will not "
            "be saved",
            dir.c_str(), ec.message().c_str());
        problem_ = kProblemNoFile;
        return false;
    }

    const fs::path file = dir / kFileName;
    if (TakeLock(dir, lockFd_) == Lock::Busy) {
        return OpenWithoutSaving(file, "another Turnbuckle is running on this data folder",
                                 kProblemOtherGame);
    }
    std::string why;
    const FileState state = OpenFile(file, Access::ReadWrite, why);
    if (state == FileState::Ok) return true;
    if (state == FileState::ReadOnly) {
        return OpenWithoutSaving(file, "the file is read-only", kProblemReadOnly);
    }
    if (state == FileState::Unusable) {
        // A file that can still be read (a read-only folder) keeps the player's career.
        std::string readWhy;
        if (Exists(file) && OpenFile(file, Access::ReadOnly, readWhy) == FileState::Ok) {
            Log::Error("STORE: cannot write %s (%s); progress is loaded but will not be saved",
                       file.c_str(), why.c_str());
            problem_ = kProblemReadOnly;
            return false;
        }
        Log::Error("STORE: cannot open %s (%s); settings are kept in memory and will not be saved",
                   file.c_str(), why.c_str());
        problem_ = kProblemNoFile;
        return false;
    }

    std::string moveWhy;
    const std::optional<fs::path> aside = MoveAside(file, moveWhy);
    if (!aside) {
        Log::Error(
            "STORE: %s is damaged (%s) and could not be moved aside (%s); settings are kept in "
            "memory and will not be saved",
            file.c_str(), why.c_str(), moveWhy.c_str());
        problem_ = kProblemNoFile;
        return false;
    }
    std::string freshWhy;
    if (OpenFile(file, Access::ReadWrite, freshWhy) != FileState::Ok) {
        Log::Error(
            "STORE: %s was damaged (%s) and moved to %s, but a fresh store cannot be created (%s); "
            "settings are kept in memory and will not be saved",
            file.c_str(), why.c_str(), aside->c_str(), freshWhy.c_str());
        problem_ = kProblemNoFile;
        return false;
    }
    Log::Warning("STORE: %s was damaged (%s); moved it to %s and started with fresh settings",
                 file.c_str(), why.c_str(), aside->c_str());
    return true;
}

bool SettingsStore::OpenWithoutSaving(const fs::path& file, const char* reason,
                                      std::string problem) {
    problem_ = std::move(problem);
    std::string why;
    if (!Exists(file)) {
        Log::Error("STORE: %s; this game starts with fresh settings and saves nothing", reason);
        return false;
    }
    if (OpenFile(file, Access::ReadOnly, why) != FileState::Ok) {
        Log::Error(
            "STORE: %s and %s cannot be read (%s); settings are kept in memory and will "
            "not be saved",
            reason, file.c_str(), why.c_str());
        return false;
    }
    Log::Error("STORE: %s: %s; progress is loaded but nothing will be saved", file.c_str(), reason);
    return false;
}

bool SettingsStore::OpenForReading(const fs::path& dir) {
    OpenInMemory();
    const fs::path file = dir / kFileName;
    if (!Exists(file)) return true;
    std::string why;
    switch (OpenFile(file, Access::ReadOnly, why)) {
        case FileState::Ok:
            return true;
        case FileState::Damaged:
            Log::Error("STORE: %s is damaged (%s); left as it is", file.c_str(), why.c_str());
            return false;
        default:
            Log::Error("STORE: cannot read %s (%s)", file.c_str(), why.c_str());
            return false;
    }
}

SettingsStore::FileState SettingsStore::OpenFile(const fs::path& file, Access access,
                                                 std::string& why) {
    const bool readOnly = access == Access::ReadOnly;
    std::error_code sizeError;
    const bool fresh =
        !readOnly && (!fs::exists(file, sizeError) || fs::file_size(file, sizeError) == 0);
    ConfigureSqliteMemory();
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    bool freshLog = false;
    if (readOnly) {
        // Without a log beside it the file says everything; immutable then keeps SQLite from
        // making its shared-memory file (or anything else) next to it.
        std::string uri = FileUri(file) + "?mode=ro";
        if (!Exists(WithSuffix(file, "-wal"))) uri += "&immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        // Looked at before SQLite opens (and makes) the log; the folder's lock keeps it so.
        freshLog = !Exists(WithSuffix(file, "-wal"));
        rc =
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    db_ = db;  // Also on failure, so that Close() releases the handle.

    // Classifies a failure: a file that is not a database, fails its check or has a layout we
    // do not know is damaged; anything else (permissions, I/O, locks) leaves the file alone.
    auto fail = [&](int code, const std::string& what) {
        const int primary = code & 0xff;
        const bool damaged =
            primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
        // Our SQL is fixed, so a plain SQL error means the tables are not the ones we made.
        why = OneLine(primary == SQLITE_ERROR ? "unexpected layout: " + what : what);
        CloseFile();
        ints_.clear();
        texts_.clear();
        return damaged ? FileState::Damaged : FileState::Unusable;
    };
    auto errText = [&](int code) {
        return std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    };

    if (rc != SQLITE_OK) return fail(rc, errText(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
        fail(SQLITE_READONLY, "file is read-only");
        return FileState::ReadOnly;
    }

    auto prepare = [&](const char* sql, Stmt& out) {
        sqlite3_stmt* s = nullptr;
        const int prc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        out.reset(s);
        return prc;
    };

    {
        Stmt check;
        rc = prepare("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return fail(rc, errText(rc));
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc, errText(rc));
        const char* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            return fail(SQLITE_CORRUPT,
                        std::string("integrity check failed: ") + (verdict ? verdict : "?"));
        }
    }

    // A fresh file is laid out without flushes (the flushing mode follows below): cut off
    // half-made, it fails its check at the next start and is replaced, and it held nothing.
    if (fresh) {
        rc = sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL", nullptr, nullptr,
                          nullptr);
        if (rc != SQLITE_OK) return fail(rc, errText(rc));
    }

    // Only a file that is not ours yet gets the table; one whose layout we do not know is
    // judged before anything (the journal mode below included) changes it.
    if (!readOnly) {
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc, errText(rc));
    }

    {
        Stmt load;
        rc = prepare(kLoadAll, load);
        if (rc != SQLITE_OK) return fail(rc, errText(rc));
        while ((rc = sqlite3_step(load.get())) == SQLITE_ROW) {
            sqlite3_stmt* s = load.get();
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (!key) continue;
            std::string name(key, static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            const int kind = sqlite3_column_int(s, 1);
            if (kind == kKindInt) {
                ints_.insert_or_assign(std::move(name), ClampToInt32(sqlite3_column_int64(s, 2)));
            } else if (kind == kKindText) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
                const auto n = static_cast<size_t>(sqlite3_column_bytes(s, 3));
                texts_.insert_or_assign(std::move(name),
                                        text ? std::string(text, n) : std::string());
            }
        }
        if (rc != SQLITE_DONE) return fail(rc, errText(rc));
    }
    if (readOnly) {
        sqlite3_close_v2(db);
        db_ = nullptr;
        path_ = file;
        return FileState::Ok;
    }

    Stmt putInt, putText;
    rc = prepare(kPutInt, putInt);
    if (rc != SQLITE_OK) return fail(rc, errText(rc));
    rc = prepare(kPutText, putText);
    if (rc != SQLITE_OK) return fail(rc, errText(rc));

    // WAL with synchronous=NORMAL: a commit is a write into the log, not a flush, so it
    // survives a killed process; a power cut can lose the last commits but not the file.
    // A log made by this open starts with synchronous=OFF until its first commit is written
    // (EndFreshLog).
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, errText(rc));
    rc = sqlite3_exec(db, freshLog ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, errText(rc));
    putInt_ = putInt.release();
    putText_ = putText.release();
    logFresh_ = freshLog;
    path_ = file;
    return FileState::Ok;
}

void SettingsStore::OpenInMemory() {
    Close();
    ints_.clear();
    texts_.clear();
    reportedIndexKeys_.clear();
}

void SettingsStore::Close() {
    EndScratch();  // what is saved from here on is the player's, not a watched bout's
    if (db_ && PendingWrites() > 0 && !SaveHeldBack()) {
        Log::Error("STORE: %zu changed settings could not be saved to %s before closing (%s)",
                   PendingWrites(), path_.c_str(), problem_.c_str());
    }
    CloseFile();
    if (lockFd_ >= 0) ::close(lockFd_);  // closing releases the lock
    lockFd_ = -1;
    path_.clear();
    failureReported_ = false;
    problem_.clear();
    noticeTaken_ = false;
    pendingInts_.clear();
    pendingTexts_.clear();
}

void SettingsStore::EndFreshLog() {
    if (!logFresh_) return;
    logFresh_ = false;
    if (db_) sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
}

void SettingsStore::CloseFile() {
    EndFreshLog();  // closing folds the log into the file: that is flushed as always
    sqlite3_finalize(putInt_);
    sqlite3_finalize(putText_);
    putInt_ = nullptr;
    putText_ = nullptr;
    // close_v2: statements still alive in a failed open are finalized after this and the
    // handle goes with the last of them.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SettingsStore::SetInt(std::string_view key, int32_t value) {
    if (Trace::IsOn()) Trace::Line("store").Field("key", key).Field("value", value);
    if (auto it = ints_.find(key); it != ints_.end()) {
        it->second = value;
    } else {
        ints_.emplace(key, value);
    }
    if (putInt_ && !scratch_) Save(Kind::Int, key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (Trace::IsOn()) Trace::Line("store").Field("key", key).Field("value", value);
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.assign(value);
    } else {
        texts_.emplace(key, value);
    }
    if (putText_ && !scratch_) Save(Kind::Text, key);
}

int SettingsStore::Put(Kind kind, std::string_view key) {
    sqlite3_stmt* stmt = kind == Kind::Int ? putInt_ : putText_;
    bool bound = sqlite3_bind_text64(stmt, 1, TextOrEmpty(key), key.size(), SQLITE_STATIC,
                                     SQLITE_UTF8) == SQLITE_OK;
    if (kind == Kind::Int) {
        bound = bound && sqlite3_bind_int(stmt, 2, GetInt(key)) == SQLITE_OK;
    } else {
        const auto it = texts_.find(key);
        const std::string_view value = it == texts_.end() ? std::string_view() : it->second;
        bound = bound && sqlite3_bind_text64(stmt, 2, TextOrEmpty(value), value.size(),
                                             SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
    }
    // A value that cannot be bound (too long for SQLite) is never stepped: a half-bound row
    // would store null in its place.
    int rc = SQLITE_TOOBIG;
    if (bound) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (bound && sqlite3_get_autocommit(db_)) EndFreshLog();
    return rc;
}

void SettingsStore::Save(Kind kind, std::string_view key) {
    auto& pending = kind == Kind::Int ? pendingInts_ : pendingTexts_;
    if (PendingWrites() == 0) {
        int rc = Put(kind, key);
        // A full disk is often only a log that has not been folded back into the file yet:
        // fold it, which empties the log, and try once more.
        if (IsFull(rc)) {
            EndFreshLog();
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            rc = Put(kind, key);
        }
        if (rc == SQLITE_OK) return;
        if (rc == SQLITE_TOOBIG) {
            ReportFailure(rc, key);  // can never be saved; holding it back would block the rest
            return;
        }
        pending.emplace(key);
        ReportFailure(rc, key);
        return;
    }
    pending.emplace(key);
    SaveHeldBack();
}

bool SettingsStore::SaveHeldBack() {
    EndFreshLog();  // the checkpoint below writes the file
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    std::string_view failedKey;
    auto putAll = [&](Kind kind, std::set<std::string, std::less<>>& keys) {
        for (auto it = keys.begin(); rc == SQLITE_OK && it != keys.end();) {
            rc = Put(kind, *it);
            if (rc == SQLITE_TOOBIG) {
                ReportFailure(rc, *it);
                it = keys.erase(it);
                rc = SQLITE_OK;
            } else if (rc != SQLITE_OK) {
                failedKey = *it;
            } else {
                ++it;
            }
        }
    };
    putAll(Kind::Int, pendingInts_);
    putAll(Kind::Text, pendingTexts_);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string what = sqlite3_errmsg(db_);
        // Nothing of a failed batch lands: the file keeps the progress it had.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (failedKey.empty() && !pendingInts_.empty()) failedKey = *pendingInts_.begin();
        if (failedKey.empty() && !pendingTexts_.empty()) failedKey = *pendingTexts_.begin();
        ReportFailure(rc, failedKey, what.c_str());
        return false;
    }
    const size_t saved = PendingWrites();
    pendingInts_.clear();
    pendingTexts_.clear();
    if (failureReported_) {
        Log::Warning("STORE: saving to %s works again; saved the %zu held-back value(s)",
                     path_.c_str(), saved);
    }
    failureReported_ = false;
    problem_.clear();
    noticeTaken_ = false;
    return true;
}

void SettingsStore::ReportFailure(int rc, std::string_view key, const char* what) {
    if (rc == SQLITE_TOOBIG) {
        Log::Error("STORE: cannot save \"%.*s\" to %s (%s); the value is kept in memory only",
                   static_cast<int>(std::min<size_t>(key.size(), 200)), key.data(), path_.c_str(),
                   sqlite3_errstr(rc));
        return;
    }
    problem_ = IsFull(rc) ? kProblemFull : kProblemFailing;
    if (failureReported_) return;
    failureReported_ = true;
    if (what == nullptr) what = sqlite3_errmsg(db_);
    Log::Error(
        "STORE: cannot save \"%.*s\" to %s (%s); the game goes on with the values in memory and "
        "saves them with the next change that the disk takes",
        static_cast<int>(std::min<size_t>(key.size(), 200)), key.data(), path_.c_str(), what);
}

std::vector<std::pair<std::string, std::string>> SettingsStore::AllSorted() const {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(ints_.size() + texts_.size());
    auto i = ints_.begin();
    auto t = texts_.begin();
    // Both maps are sorted; merge them, an integer before a text of the same name.
    while (i != ints_.end() || t != texts_.end()) {
        if (t == texts_.end() || (i != ints_.end() && i->first <= t->first)) {
            out.emplace_back(i->first, std::to_string(i->second));
            ++i;
        } else {
            out.emplace_back(t->first, t->second);
            ++t;
        }
    }
    return out;
}

fs::path DefaultDataDir() {
    // Relative values of XDG_DATA_HOME are invalid by the base-directory rules and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "turnbuckle";
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    if (home && *home) return fs::path(home) / ".local" / "share" / "turnbuckle";
    return fs::path("turnbuckle");
}

}  // namespace tb
