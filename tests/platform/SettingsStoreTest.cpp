// The settings store: typed, case-sensitive keys; values that outlive the process, a kill at any
// moment and a damaged file; a store that keeps the game going when the disk lets it down.
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace tb::test {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Splits on newlines. Empty text gives no lines and a last line without a newline still counts, so
// the size of the result is the number of messages printed.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Reads the raw bytes. A file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for both reading and writing keeps the rest of the file as it is; opening for writing
// alone would empty it first. The file must already exist.
void Overwrite(const fs::path& p, std::streamoff offset, const std::string& bytes) {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f) << p;
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs statements on a database file through a connection of its own.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    // Freeing a null message is allowed, so the success path needs no check.
    sqlite3_free(err);
    sqlite3_close(db);
}

// Returns "ok" for a sound database and otherwise SQLite's complaint. The open flags leave out
// creation, so a missing file is an error instead of a new empty database, and write access lets
// SQLite recover a log left by a killed process.
std::string QuickCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            // Both texts belong to SQLite and may vanish with the statement or the connection, so
            // they are copied into the string before either is released.
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    // The handle has to be closed even when opening failed, since SQLite usually allocates one
    // anyway.
    sqlite3_close(db);
    return verdict;
}

// Runs `body` in a forked child that never returns into the test runner.
template <class Body>
pid_t Spawn(Body body) {
    // Empties all output buffers before the fork, so the child does not inherit pending text and
    // print it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        // Leaves without running exit handlers or static destructors, which belong to the parent's
        // test run.
        _exit(0);
    }
    return pid;
}

// Waits for the child, which also reaps it, and is true only if SIGKILL ended it. A child that
// gave up early with an exit code of its own, say because the store did not open, therefore fails
// the test.
bool KilledBySigkill(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A disk that can run full: a VFS over the default one whose writes fail with "database or
// disk is full" while `full` is set and the write would make a file longer. Overwriting what a
// file already holds and shortening it still work, as on a real full disk. It also notes each
// flush, 'L' for the log and 'F' for the database file, in order.
class FullDiskVfs {
  public:
    // Starts from a copy of the default VFS, so functions not replaced here, such as deleting a
    // file, stay the real ones. Registering with 1 makes this the default VFS, and a store that
    // names no VFS then uses it. An instance must therefore exist before the store opens and
    // outlive it.
    FullDiskVfs() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "tb-full-disk";
        // SQLite allocates this many bytes for each open file. The room covers our own record and,
        // directly behind it, the record of the real VFS.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Takes this VFS out and makes the real one the default again. Connections opened through it
    // must be closed by then, which the tests ensure by declaring the disk before the store, so
    // that it is destroyed after it.
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(base_, 1);
    }
    // SQLite holds the address of vfs_, and pAppData points back at this object, so a copy would
    // not be the registered one.
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    bool full = false;
    int refused = 0;      // writes refused so far
    std::string flushes;  // "LF...": the log's and the file's flushes, in order

  private:
    struct File {
        // Has to stay the first member: SQLite passes a pointer to it, and Of casts that pointer
        // straight back to the whole record.
        sqlite3_file base;
        FullDiskVfs* disk;
        char kind;  // 'L' log, 'F' database file, '?' anything else
        // The real file's record lies just past this struct, in the extra space asked for through
        // szOsFile.
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File* Of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                    int* outFlags) {
        auto* disk = static_cast<FullDiskVfs*>(vfs->pAppData);
        File* f = Of(file);
        f->disk = disk;
        f->kind = flags & SQLITE_OPEN_WAL ? 'L' : flags & SQLITE_OPEN_MAIN_DB ? 'F' : '?';
        // The real open function receives its own VFS, not ours, because ours carries a different
        // pAppData.
        const int rc = disk->base_->xOpen(disk->base_, name, f->real(), flags, outFlags);
        if (rc != SQLITE_OK || f->real()->pMethods == nullptr) {
            // A null method table tells SQLite that there is no open file here to close.
            f->base.pMethods = nullptr;
            return rc;
        }
        // Every method forwards to the real file; xWrite checks for room first.
        disk->methods_ = *f->real()->pMethods;
        // SQLite wants plain function pointers, so these lambdas capture nothing and find the disk
        // and the real file through the pointer they are given. One table serves all open files:
        // it is filled again at each open, and every forwarder looks up the real method through
        // its own file.
        disk->methods_.xClose = [](sqlite3_file* x) {
            return Of(x)->real()->pMethods->xClose(Of(x)->real());
        };
        disk->methods_.xRead = [](sqlite3_file* x, void* b, int n, sqlite3_int64 o) {
            return Of(x)->real()->pMethods->xRead(Of(x)->real(), b, n, o);
        };
        disk->methods_.xWrite = [](sqlite3_file* x, const void* b, int n, sqlite3_int64 o) {
            File* self = Of(x);
            sqlite3_int64 size = 0;
            self->real()->pMethods->xFileSize(self->real(), &size);
            // A write counts as growth when it ends past the current size. In a file of 4096
            // bytes, 4096 bytes written at offset 0 go through, while the same write at offset
            // 4096 is refused.
            if (self->disk->full && o + n > size) {
                ++self->disk->refused;
                return SQLITE_FULL;
            }
            return self->real()->pMethods->xWrite(self->real(), b, n, o);
        };
        disk->methods_.xTruncate = [](sqlite3_file* x, sqlite3_int64 n) {
            return Of(x)->real()->pMethods->xTruncate(Of(x)->real(), n);
        };
        disk->methods_.xSync = [](sqlite3_file* x, int fl) {
            // Noted before the real flush runs, so the order of the letters is the order in which
            // SQLite asked.
            Of(x)->disk->flushes += Of(x)->kind;
            return Of(x)->real()->pMethods->xSync(Of(x)->real(), fl);
        };
        disk->methods_.xFileSize = [](sqlite3_file* x, sqlite3_int64* n) {
            return Of(x)->real()->pMethods->xFileSize(Of(x)->real(), n);
        };
        disk->methods_.xLock = [](sqlite3_file* x, int l) {
            return Of(x)->real()->pMethods->xLock(Of(x)->real(), l);
        };
        disk->methods_.xUnlock = [](sqlite3_file* x, int l) {
            return Of(x)->real()->pMethods->xUnlock(Of(x)->real(), l);
        };
        disk->methods_.xCheckReservedLock = [](sqlite3_file* x, int* r) {
            return Of(x)->real()->pMethods->xCheckReservedLock(Of(x)->real(), r);
        };
        disk->methods_.xFileControl = [](sqlite3_file* x, int op, void* a) {
            return Of(x)->real()->pMethods->xFileControl(Of(x)->real(), op, a);
        };
        disk->methods_.xSectorSize = [](sqlite3_file* x) {
            return Of(x)->real()->pMethods->xSectorSize(Of(x)->real());
        };
        disk->methods_.xDeviceCharacteristics = [](sqlite3_file* x) {
            return Of(x)->real()->pMethods->xDeviceCharacteristics(Of(x)->real());
        };
        // In write-ahead mode SQLite coordinates its connections through shared memory, so these
        // calls have to reach the real file too.
        disk->methods_.xShmMap = [](sqlite3_file* x, int pg, int sz, int ext, void volatile** p) {
            return Of(x)->real()->pMethods->xShmMap(Of(x)->real(), pg, sz, ext, p);
        };
        disk->methods_.xShmLock = [](sqlite3_file* x, int off, int n, int fl) {
            return Of(x)->real()->pMethods->xShmLock(Of(x)->real(), off, n, fl);
        };
        disk->methods_.xShmBarrier = [](sqlite3_file* x) {
            Of(x)->real()->pMethods->xShmBarrier(Of(x)->real());
        };
        disk->methods_.xShmUnmap = [](sqlite3_file* x, int del) {
            return Of(x)->real()->pMethods->xShmUnmap(Of(x)->real(), del);
        };
        disk->methods_.xFetch = [](sqlite3_file* x, sqlite3_int64 o, int n, void** p) {
            return Of(x)->real()->pMethods->xFetch(Of(x)->real(), o, n, p);
        };
        disk->methods_.xUnfetch = [](sqlite3_file* x, sqlite3_int64 o, void* p) {
            return Of(x)->real()->pMethods->xUnfetch(Of(x)->real(), o, p);
        };
        f->base.pMethods = &disk->methods_;
        return SQLITE_OK;
    }

    // base_ is the real default VFS, used for opening files and restored at the end. methods_ must
    // live as long as any open file, since each file's record points at it.
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

// The integer stored in the file under `key` (as another program would read it), or nullopt.
std::optional<int64_t> StoredInt(const fs::path& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<int64_t> out;
    // Read-only and on a connection of its own, so the answer comes from what was committed and
    // not from the store's memory. A missing key, a key that holds only text and a file that will
    // not open all give nullopt.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ival FROM kv WHERE key = ?1 AND kind = 0", -1, &s,
                               nullptr) == SQLITE_OK) {
            // SQLITE_STATIC means SQLite does not copy the key; that is fine here, as it outlives
            // the statement.
            sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(s) == SQLITE_ROW) out = sqlite3_column_int64(s, 0);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// SQLite names its write-ahead log by adding this suffix to the full file name.
fs::path WithWal(const fs::path& file) {
    return fs::path(file.string() + "-wal");
}

// Names in a folder, sorted.
std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place and creates the folder, so it needs a
        // writable string, and concurrent runs get folders of their own.
        std::string tmpl = (fs::temp_directory_path() / "tb-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The log threshold is global. It is set to Info because the tests count the store's lines
        // on stderr, and it is put back afterwards.
        savedThreshold_ = Log::threshold;
        Log::threshold = LogLevel::Info;
    }
    void TearDown() override {
        Log::threshold = savedThreshold_;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path File() const { return dir_ / "settings.db"; }

    // Opens `store` on `dir` and returns what it printed on stderr.
    static std::string OpenCapturing(SettingsStore& store, const fs::path& dir, bool* opened) {
        testing::internal::CaptureStderr();
        *opened = store.Open(dir);
        return testing::internal::GetCapturedStderr();
    }

    // Opens `store` on the test folder and expects it to open cleanly and silently.
    void OpenClean(SettingsStore& store) {
        // The flag starts out false, so a true value can only have come from Open. Any output at
        // all fails the check, which makes this a test that no recovery or warning took place.
        bool opened = false;
        EXPECT_EQ(OpenCapturing(store, dir_, &opened), "");
        EXPECT_TRUE(opened);
    }

    // Main files moved aside (not their -wal / -shm companions).
    std::vector<fs::path> DamagedFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("settings.db.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm") && !name.ends_with("-journal")) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    fs::path dir_;
    LogLevel savedThreshold_ = LogLevel::Info;
};

TEST_F(SettingsStoreTest, UnsetKeysReadZeroOrEmptyAndFallbackAppliesOnlyWhileUnset) {
    SettingsStore store;
    OpenClean(store);
    EXPECT_EQ(store.GetInt("Coin"), 0);
    EXPECT_EQ(store.GetString("Enemy1"), "");
    EXPECT_EQ(store.GetInt("GAMEOVER_COUNT", 7), 7);

    store.SetInt("GAMEOVER_COUNT", 0);
    EXPECT_EQ(store.GetInt("GAMEOVER_COUNT", 7), 0);  // Written 0 is a value, not "unset".
    // A text under the same name does not count as set for the integer.
    store.SetString("Coin", "500");
    EXPECT_EQ(store.GetInt("Coin", -1), -1);
}

// A key is identified by its exact spelling together with its type, so "Music" can hold a number
// and a text at once. The inner block closes the first store, so what is read afterwards comes
// from the file. In the sorted list uppercase comes before lowercase, the number precedes the text
// of the same key, and numbers appear as text.
TEST_F(SettingsStoreTest, IntAndTextKeysAreSeparateAndCaseSensitiveAcrossReopen) {
    {
        SettingsStore store;
        OpenClean(store);
        store.SetString("Music", "On");
        store.SetInt("music", 1);
        store.SetInt("Music", 7);
    }
    SettingsStore store;
    OpenClean(store);
    EXPECT_EQ(store.GetString("Music"), "On");
    EXPECT_EQ(store.GetInt("Music"), 7);
    EXPECT_EQ(store.GetInt("music"), 1);
    EXPECT_EQ(store.GetString("music"), "");
    EXPECT_EQ(store.GetString("MUSIC"), "");
    EXPECT_EQ(store.GetInt("MUSIC", -1), -1);
    EXPECT_EQ(store.AllSorted(), (Entries{{"Music", "7"}, {"Music", "On"}, {"music", "1"}}));
}

TEST_F(SettingsStoreTest, ValuesSurviveCloseAndReopenExactly) {
    struct IntCase {
        std::string key;
        int32_t value;
    };
    struct TextCase {
        std::string key;
        std::string value;
    };
    const std::vector<IntCase> ints = {
        {"Coin", 500},
        {"Min", INT32_MIN},
        {"Max", INT32_MAX},
        {"Neg", -1},
        {"a'); DROP TABLE kv; --", 3},  // Keys are bound, never spliced into SQL.
        {"", 42},
    };
    // The last pair has zero bytes inside the key and the value. The explicit lengths keep them
    // whole; without a length the string would end at the zero.
    const std::vector<TextCase> texts = {
        {"Enemy1", "E7"},
        {"Empty", ""},
        {"Quote", "it's \"quoted\"\nand two lines"},
        {"Unicode", "Lucha \xC3\xB1 \xE2\x98\x85"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
    };

    // None of these folders exists yet, so opening has to create the whole chain.
    const fs::path nested = dir_ / "not" / "yet" / "there";
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(nested));
        EXPECT_EQ(store.FilePath(), nested / "settings.db");
        store.SetInt("Coin", 1);  // Overwritten below: the last write wins.
        for (const auto& c : ints)
            store.SetInt(c.key, c.value);
        for (const auto& c : texts)
            store.SetString(c.key, c.value);
        store.SetString("Enemy1", "E1");
        store.SetString("Enemy1", "E7");
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(nested));
    // The fallback 99 is not among the stored numbers, so a key that was lost cannot pass for one
    // that was kept.
    for (const auto& c : ints)
        EXPECT_EQ(store.GetInt(c.key, 99), c.value) << c.key;
    for (const auto& c : texts)
        EXPECT_EQ(store.GetString(c.key), c.value) << c.key;
    EXPECT_EQ(store.AllSorted().size(), ints.size() + texts.size());
    EXPECT_EQ(store.AllSorted().front(), (std::pair<std::string, std::string>{"", "42"}));
}

TEST_F(SettingsStoreTest, WriteSurvivesKillTheMomentItReturns) {
    // SIGKILL allows no destructor and no Close, so both values must already be with the operating
    // system when the setters return. The child never closes its store, yet the next open must
    // succeed without printing anything.
    const pid_t pid = Spawn([this] {
        SettingsStore store;
        if (!store.Open(dir_)) _exit(2);
        store.SetInt("Coin", 1234);
        store.SetString("Enemy1", "E7");
        raise(SIGKILL);
    });
    ASSERT_TRUE(KilledBySigkill(pid));

    SettingsStore store;
    OpenClean(store);
    EXPECT_EQ(store.GetInt("Coin"), 1234);
    EXPECT_EQ(store.GetString("Enemy1"), "E7");
}

TEST_F(SettingsStoreTest, KillDuringWritesKeepsFileIntactWithEveryReturnedWrite) {
    // The fixed seed repeats the same delays on each run, although where a kill lands among the
    // writes still depends on the machine. Delays of 0 to 30 ms include kills before the store is
    // even open. All rounds share one file, and the prefix tells their keys apart.
    std::mt19937 rng(20240607);
    std::uniform_int_distribution<int> delayUs(0, 30000);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string prefix = "r" + std::to_string(round) + ".";
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        // The child reports each write on the pipe once the call has returned.
        const pid_t pid = Spawn([&] {
            close(pipeFds[0]);
            SettingsStore store;
            if (!store.Open(dir_)) _exit(2);
            // Runs until it is killed. Even numbers are stored as integers and odd ones as text,
            // so both kinds of write are interrupted.
            for (int32_t i = 0;; ++i) {
                const std::string key = prefix + std::to_string(i);
                if (i % 2 == 0) {
                    store.SetInt(key, i);
                } else {
                    store.SetString(key, std::to_string(i));
                }
                // Sent only after the setter has returned, so a number on the pipe is a promise
                // that its write will be found later.
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        });
        // The parent has to close its copy of the writing end, otherwise the read loop below would
        // never see the end of the pipe.
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        ASSERT_TRUE(KilledBySigkill(pid));
        int32_t lastReturned = -1;
        for (int32_t i; read(pipeFds[0], &i, sizeof i) == sizeof i;)
            lastReturned = i;
        close(pipeFds[0]);

        // An early kill can come before the file was created, and there is nothing to check then.
        if (fs::exists(File())) {
            EXPECT_EQ(QuickCheck(File()), "ok");
        }
        SettingsStore store;
        OpenClean(store);
        int32_t present = 0;  // Length of the run of keys 0, 1, 2... that made it.
        // Counts upwards until a key is missing. An unset integer reads -1 and an unset text reads
        // empty, and neither can equal the expected number.
        for (;; ++present) {
            const std::string key = prefix + std::to_string(present);
            const bool found = present % 2 == 0 ? store.GetInt(key, -1) == present
                                                : store.GetString(key) == std::to_string(present);
            if (!found) break;
        }
        // If the child reported 0 to 4, lastReturned is 4 and at least five keys must be there. A
        // sixth is allowed, as the kill may fall between a finished write and its report. If
        // nothing was reported, lastReturned is -1 and zero keys will do.
        EXPECT_GT(present, lastReturned);
        int32_t ofRound = 0;
        for (const auto& [key, value] : store.AllSorted())
            ofRound += key.starts_with(prefix);
        // If the total is larger than the unbroken run, a later write survived while an earlier
        // one was lost.
        EXPECT_EQ(ofRound, present) << "writes of this round are not a prefix";
    }
    EXPECT_TRUE(DamagedFiles().empty());
}

// Each case damages the file differently, then expects the same result: the bytes are moved aside
// unchanged, one line names the new path, and an empty store that saves again takes the old one's
// place.
TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideWithOneLineAndFreshStoreIsUsable) {
    auto validStore = [this] {
        SettingsStore store;
        ASSERT_TRUE(store.Open(dir_));
        for (int i = 0; i < 50; ++i)
            store.SetInt("P" + std::to_string(i), i * 100);
    };
    struct Damage {
        const char* name;
        std::function<void()> apply;
    };
    const std::vector<Damage> damages = {
        {"junk over the whole file",
         [&] {
             std::ofstream(File(), std::ios::binary | std::ios::trunc)
                 << std::string(5000, 'J') << "not a database";
         }},
        {"junk over the header",
         [&] {
             validStore();
             // A SQLite file opens with a 100-byte header, and this overwrites exactly that and
             // leaves the pages behind it alone.
             Overwrite(File(), 0, std::string(100, '\x5A'));
         }},
        {"junk over the table page",
         [&] {
             validStore();
             // With pages of 4096 bytes this is the second page. The header stays valid, so the
             // damage shows only once the table itself is read.
             Overwrite(File(), 4096, std::string(4096, '\xA5'));
         }},
        {"a database of another layout", [&] { Sql(File(), "CREATE TABLE kv(a);"); }},
    };

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Clears the previous case's moved file and fresh store, as the count of files moved aside
        // must be one.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        d.apply();
        // Taken before the open, to prove later that the moved copy still holds every byte of the
        // damaged file.
        const std::string before = ReadAll(File());

        SettingsStore store;
        bool opened = false;
        const std::vector<std::string> lines = Lines(OpenCapturing(store, dir_, &opened));
        EXPECT_TRUE(opened);
        const std::vector<fs::path> aside = DamagedFiles();
        ASSERT_EQ(aside.size(), 1u);
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_TRUE(lines[0].starts_with("STORE: ")) << lines[0];
        EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
        EXPECT_TRUE(ReadAll(aside[0]) == before) << "moved copy differs from the damaged file";

        EXPECT_TRUE(store.AllSorted().empty());
        store.SetInt("Coin", 500);
        // Closing first lets the next store take the folder's lock and read what was really saved.
        store.Close();
        SettingsStore again;
        OpenClean(again);
        EXPECT_EQ(again.GetInt("Coin"), 500);
    }
}

// The two copies are moved within moments of each other, so their names must differ even then or
// the second would replace the first.
TEST_F(SettingsStoreTest, RepeatedDamageKeepsEveryDamagedCopy) {
    for (int i = 0; i < 2; ++i) {
        std::ofstream(File(), std::ios::binary | std::ios::trunc)
            << "damaged copy " << i << std::string(4000, '#');
        SettingsStore store;
        bool opened = false;
        EXPECT_EQ(Lines(OpenCapturing(store, dir_, &opened)).size(), 1u);
        EXPECT_TRUE(opened);
    }
    const std::vector<fs::path> aside = DamagedFiles();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> heads;
    for (const auto& p : aside)
        heads.push_back(ReadAll(p).substr(0, 14));
    std::sort(heads.begin(), heads.end());
    EXPECT_EQ(heads, (std::vector<std::string>{"damaged copy 0", "damaged copy 1"}));
}

// A location that cannot be used is not a damaged store. Open returns false, nothing is moved
// aside, and an empty file path shows that the values live only in memory, where reading and
// writing work as usual.
TEST_F(SettingsStoreTest, UnusableLocationKeepsWorkingInMemoryAndLeavesFilesAlone) {
    struct Case {
        const char* name;
        std::function<fs::path()> setup;  // Returns the folder to open.
    };
    const std::vector<Case> cases = {
        {"folder path runs through a file",
         [&] {
             // A plain file stands where a folder is needed, so the folder beneath it cannot be
             // created.
             std::ofstream(dir_ / "blocker") << "x";
             return dir_ / "blocker" / "data";
         }},
        {"store name taken by a folder",
         [&] {
             // Puts a folder that is not empty at the store's own file name. It must still be
             // there at the end.
             fs::create_directories(File() / "inside");
             return dir_;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = c.setup();
        SettingsStore store;
        // Starts as true, so the false expected below must have been set by Open.
        bool opened = true;
        const std::vector<std::string> lines = Lines(OpenCapturing(store, target, &opened));
        EXPECT_FALSE(opened);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].starts_with("STORE: ")) << lines[0];
        EXPECT_TRUE(store.FilePath().empty());
        EXPECT_TRUE(DamagedFiles().empty());

        store.SetInt("Coin", 500);
        store.SetString("Music", "On");
        EXPECT_EQ(store.GetInt("Coin"), 500);
        EXPECT_EQ(store.GetString("Music"), "On");
    }
    EXPECT_TRUE(fs::is_directory(File() / "inside"));
}

TEST_F(SettingsStoreTest, WriteFailureIsReportedOnceAndValueStaysInMemory) {
    SettingsStore store;
    OpenClean(store);
    store.SetInt("Coin", 1);
    // Another process makes the file refuse writes (as a full disk would).
    Sql(File(),
        "CREATE TRIGGER refuse_insert BEFORE INSERT ON kv BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END; CREATE TRIGGER refuse_update BEFORE UPDATE ON kv BEGIN SELECT RAISE(ABORT, "
        "'refused'); END;");

    // Three writes are refused in a row but only one line may appear, and it names Coin, the first
    // key affected. Memory takes the new values regardless, so Coin reads 3 although the file
    // still has 1.
    testing::internal::CaptureStderr();
    store.SetInt("Coin", 2);
    store.SetString("Music", "Off");
    store.SetInt("Coin", 3);
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("STORE: ")) << lines[0];
    EXPECT_NE(lines[0].find("Coin"), std::string::npos) << lines[0];
    EXPECT_EQ(store.GetInt("Coin"), 3);
    EXPECT_EQ(store.GetString("Music"), "Off");

    // Once the file takes writes again, the next write lands.
    Sql(File(), "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_update;");
    store.SetInt("Coin", 4);
    store.Close();
    SettingsStore again;
    OpenClean(again);
    EXPECT_EQ(again.GetInt("Coin"), 4);
}

TEST_F(SettingsStoreTest,
       FullDiskKeepsTheLastSavedProgressAndSavesTheHeldBackWritesOnceThereIsRoom) {
    // Declared before the store so that the store's files go through it, and so that it is
    // destroyed after the store has closed them.
    FullDiskVfs disk;
    SettingsStore store;
    OpenClean(store);
    store.SetInt("Coin", 100);
    store.SetString("Enemy1", "E1");
    for (int i = 0; i < 20; ++i)
        store.SetInt("P" + std::to_string(i), i);

    disk.full = true;
    testing::internal::CaptureStderr();
    // The wins raise Coin to 350, 600, 850, 1100 and 1350. The last value is what memory must
    // show, while the file keeps 100.
    for (int win = 1; win <= 5; ++win)
        store.SetInt("Coin", 100 + win * 250);  // wins the disk refuses
    store.SetString("Enemy1", "E7");
    store.SetInt("E_UnlockLevel", 3);  // a key the file has never held
    std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
    // Makes sure the scenario really took place; without a refused write the checks below would
    // prove nothing.
    ASSERT_GT(disk.refused, 0) << "the disk never ran full";
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("STORE: ")) << lines[0];
    EXPECT_NE(lines[0].find("full"), std::string::npos) << lines[0];
    EXPECT_EQ(store.GetInt("Coin"), 1350) << "the game goes on with the value in memory";
    // Pending writes are counted by key, not by call: seven calls were made, but only Coin, Enemy1
    // and E_UnlockLevel wait to be saved.
    EXPECT_EQ(store.PendingWrites(), 3u);
    // The player is told once; the file keeps the last progress saved whole.
    EXPECT_EQ(store.SaveProblem(), "Progress cannot be saved until disk space is freed.");
    // The notice is handed out once for each full spell, while the problem itself stays readable
    // until saving works again.
    EXPECT_EQ(store.TakeSaveNotice(), store.SaveProblem());
    EXPECT_EQ(store.TakeSaveNotice(), "");
    EXPECT_EQ(StoredInt(File(), "Coin"), 100);
    EXPECT_EQ(StoredInt(File(), "E_UnlockLevel"), std::nullopt);
    EXPECT_EQ(QuickCheck(File()), "ok");

    // Space is freed: the next write brings every held-back value with it.
    disk.full = false;
    testing::internal::CaptureStderr();
    // An unrelated key is enough to trigger the catch-up: the count of pending writes falls to
    // zero and Coin reaches the file at 1350 without being set again.
    store.SetInt("GAMEOVER_COUNT", 1);
    lines = Lines(testing::internal::GetCapturedStderr());
    EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(lines);  // saving works again
    EXPECT_EQ(store.PendingWrites(), 0u);
    EXPECT_EQ(store.SaveProblem(), "");
    EXPECT_EQ(StoredInt(File(), "Coin"), 1350);

    // A second full spell is told again, and one that clears before quitting is saved at close.
    disk.full = true;
    testing::internal::CaptureStderr();
    // This write is refused and stays pending. No other setter follows, so it is Close that has to
    // bring it to the file.
    store.SetInt("Coin", 1600);
    EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()).size(), 1u);
    EXPECT_NE(store.TakeSaveNotice(), "");
    disk.full = false;
    store.Close();

    SettingsStore again;
    OpenClean(again);
    EXPECT_EQ(again.GetInt("Coin"), 1600);
    EXPECT_EQ(again.GetString("Enemy1"), "E7");
    EXPECT_EQ(again.GetInt("E_UnlockLevel"), 3);
    EXPECT_EQ(again.GetInt("GAMEOVER_COUNT"), 1);
    EXPECT_EQ(again.GetInt("P19"), 19);
}

// The game's first frame writes; a commit into a log this run made needs no flush (the log holds
// nothing older to protect), while folding the log into the file at close flushes the log first.
TEST_F(SettingsStoreTest, FirstCommitsIntoAFreshLogFlushNothingAndClosingFlushesLogThenFile) {
    // The states the folder can be in before the run under test: absent, closed in good order, or
    // left with a log by a killed process.
    enum class Before { NoFolder, ClosedStore, KilledRun };
    const struct {
        const char* name;
        Before before;
        const char* flushesAtClose;
    } cases[] = {
        {"a folder made now", Before::NoFolder, "LF"},
        {"a store closed by the last run", Before::ClosedStore, "LF"},
        // Its log is replayed into the file at open; the new commits follow its frames.
        {"the log of a killed run", Before::KilledRun, "LF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        if (c.before == Before::ClosedStore) {
            // Destroyed at the end of this block, which closes it and folds its log into the file.
            SettingsStore earlier;
            ASSERT_TRUE(earlier.Open(dir_));
            earlier.SetInt("Coin", 10);
        }
        if (c.before == Before::KilledRun) {
            const pid_t pid = Spawn([this] {
                SettingsStore earlier;
                if (!earlier.Open(dir_)) _exit(2);
                earlier.SetInt("Coin", 10);
                raise(SIGKILL);
            });
            ASSERT_TRUE(KilledBySigkill(pid));
            ASSERT_TRUE(fs::exists(WithWal(File())));
        }

        // Created after the preparation, so the notes hold only the flushes of the run being
        // measured.
        FullDiskVfs disk;
        SettingsStore store;
        ASSERT_TRUE(store.Open(dir_));
        store.SetInt("S_Player", 8);
        store.SetInt("Entry", 1);
        store.SetString("Enemy1", "E3");
        // Covers the open and the three commits together, since nothing has cleared the notes in
        // between.
        EXPECT_EQ(disk.flushes, "") << "a commit on the way to the first frame waited for a flush";
        store.Close();
        // The log must reach the disk before the file is changed, because it is what an
        // interrupted fold would be repeated from. Afterwards the log is gone and the values are
        // in the file itself.
        EXPECT_EQ(disk.flushes, c.flushesAtClose);
        EXPECT_FALSE(fs::exists(WithWal(File())));
        EXPECT_EQ(StoredInt(File(), "S_Player"), 8);
        // Coin exists only if an earlier run wrote it, so its 10 shows that old progress came
        // through, above all from the replayed log.
        EXPECT_EQ(StoredInt(File(), "Coin"),
                  c.before == Before::NoFolder ? std::nullopt : std::optional<int64_t>(10));
    }
}

// The first store holds the folder's lock for as long as it is open. The second may read the
// progress and play on with it, but its writes stay in memory, and the player gets a notice saying
// so.
TEST_F(SettingsStoreTest, SecondStoreOnALockedFolderLoadsTheProgressAndSavesNothing) {
    SettingsStore first;
    OpenClean(first);
    first.SetInt("Coin", 500);

    SettingsStore second;
    bool opened = true;
    const std::vector<std::string> lines = Lines(OpenCapturing(second, dir_, &opened));
    EXPECT_FALSE(opened);
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_TRUE(lines[0].starts_with("STORE: ")) << lines[0];
    EXPECT_NE(lines[0].find("another Turnbuckle"), std::string::npos) << lines[0];
    EXPECT_EQ(second.GetInt("Coin"), 500);
    EXPECT_NE(second.TakeSaveNotice(), "");

    // Both play on; only the first one's progress reaches the file.
    for (int win = 1; win <= 20; ++win) {
        // The first store ends at 500 + 20 * 100 = 2500 and the second at 520, so the value in the
        // file tells which of them wrote it.
        first.SetInt("Coin", 500 + win * 100);
        second.SetInt("Coin", 500 + win);
    }
    // The store without the lock closes first, so the check also covers its close: that must not
    // write 520 over the first one's progress.
    second.Close();
    first.Close();
    SettingsStore after;
    OpenClean(after);  // the lock went with the first store
    EXPECT_EQ(after.GetInt("Coin"), 2500);
    EXPECT_TRUE(DamagedFiles().empty());
}

// Runs `body` as an unprivileged user when the tests run as root, where file modes do not
// stop writes; returns its exit status (0 when every check inside held).
template <class Body>
int RunUnprivileged(Body body) {
    const pid_t pid = Spawn([&] {
        // The group has to be dropped first, as a process that has given up root may no longer
        // change its group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(body());
    });
    int status = 0;
    waitpid(pid, &status, 0);
    // 99 stands for a child ended by a signal; it differs from the codes used for the other
    // failures.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

TEST_F(SettingsStoreTest, ReadOnlyStoreIsLoadedWithSavingOffAndSaidOnce) {
    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms file;
    };
    const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms x = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // In the first case the folder accepts new files but the store's file refuses writes. In the
    // second the file has its owner's write bit, yet nothing can be created beside it. The execute
    // bits are kept there because without them the folder could not be entered.
    const Case cases[] = {
        {"read-only file", fs::perms::all, r},
        {"read-only folder", r | x, r | fs::perms::owner_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Full rights are restored before clearing, since entries cannot be deleted from a folder
        // that is not writable.
        fs::permissions(dir_, fs::perms::all);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        {
            SettingsStore store;
            OpenClean(store);
            store.SetInt("Coin", 12100);
            store.SetString("Enemy1", "E7");
        }
        std::error_code ec;
        // The lock file goes too, so opening cannot depend on one left by the writer.
        fs::remove(dir_ / "settings.lock", ec);
        fs::permissions(File(), c.file);
        fs::permissions(dir_, c.folder);
        const std::string before = ReadAll(File());
        // The child's messages go to a file outside the folder under test, which may be read-only.
        // The process number keeps parallel runs apart.
        const fs::path log =
            fs::temp_directory_path() / ("tb-store-ro-" + std::to_string(getpid()));

        const int status = RunUnprivileged([&] {
            // The return values 80 to 83 say which check failed in the child, whose own test
            // assertions would not reach the parent.
            if (!freopen(log.c_str(), "w", stderr)) return 80;
            SettingsStore store;
            if (store.Open(dir_)) return 81;  // saving must be off
            if (store.GetInt("Coin") != 12100 || store.GetString("Enemy1") != "E7") return 82;
            // The first call must return the notice and the second must find it already taken.
            if (store.TakeSaveNotice().empty() || !store.TakeSaveNotice().empty()) return 83;
            store.SetInt("Coin", 1);
            store.SetString("Enemy1", "E2");
            store.Close();
            // The child leaves through _exit, which does not flush stdio, so its log line is
            // pushed out here.
            std::fflush(stderr);
            return 0;
        });
        // Restored before any assertion that could end the test, so that the folder can be
        // removed.
        fs::permissions(dir_, fs::perms::all);
        EXPECT_EQ(status, 0);
        const std::vector<std::string> lines = Lines(ReadAll(log));
        fs::remove(log, ec);
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_TRUE(lines[0].starts_with("STORE: ")) << lines[0];
        EXPECT_NE(lines[0].find("read-only"), std::string::npos) << lines[0];
        EXPECT_TRUE(ReadAll(File()) == before) << "the read-only file was changed";
        EXPECT_TRUE(DamagedFiles().empty());
    }
}

TEST_F(SettingsStoreTest, OpenForReadingChangesNothingOnDisk) {
    // A missing folder stays missing.
    SettingsStore reader;
    // An absent store counts as a successful, empty read, not as a failure.
    EXPECT_TRUE(reader.OpenForReading(dir_ / "absent"));
    EXPECT_TRUE(reader.AllSorted().empty());
    EXPECT_FALSE(fs::exists(dir_ / "absent"));

    // A good store is read as it stands, without companions or a lock appearing.
    {
        SettingsStore store;
        OpenClean(store);
        store.SetInt("Coin", 700);
    }
    std::error_code ec;
    // Any lock file in the later listing must then have been made by the reader.
    fs::remove(dir_ / "settings.lock", ec);
    std::vector<std::string> files = Listing(dir_);
    std::string before = ReadAll(File());
    testing::internal::CaptureStderr();
    EXPECT_TRUE(reader.OpenForReading(dir_));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(reader.AllSorted(), (Entries{{"Coin", "700"}}));
    // The write is accepted but must not reach the disk, not even when the reader closes.
    reader.SetInt("Coin", 1);
    reader.Close();
    EXPECT_EQ(Listing(dir_), files);
    EXPECT_TRUE(ReadAll(File()) == before);

    // A damaged store is reported in one line and left where it is.
    Overwrite(File(), 0, std::string(100, '\x5A'));
    // Both snapshots are taken again after the damage, as the comparison is now with the damaged
    // state. Unlike a normal open, a reading one neither moves the file aside nor starts a new
    // one.
    files = Listing(dir_);
    before = ReadAll(File());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(reader.OpenForReading(dir_));
    const std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("STORE: ")) << lines[0];
    EXPECT_EQ(Listing(dir_), files);
    EXPECT_TRUE(ReadAll(File()) == before);
}

// Valid indices run from 0 to count - 1, so 10 of 11 is kept while 11 becomes 0. An empty array
// also gives 0, with a log line, although it has no first entry. An unset key reads 0 in silence,
// since 0 lies within its array of three.
TEST_F(SettingsStoreTest, IndexOutsideItsArrayReadsAsTheFirstEntryWithOneLinePerKey) {
    SettingsStore store;
    store.OpenInMemory();
    struct Case {
        const char* key;
        int32_t stored;
        size_t count;
        int32_t expected;
    };
    const Case cases[] = {
        {"InRange", 10, 11, 10}, {"First", 0, 11, 0},        {"PastEnd", 11, 11, 0},
        {"Negative", -1, 11, 0}, {"Huge", INT32_MAX, 11, 0}, {"Lowest", INT32_MIN, 11, 0},
        {"EmptyArray", 0, 0, 0}, {"Unset", 0, 3, 0},
    };
    for (const Case& c : cases) {
        if (std::string_view(c.key) != "Unset") store.SetInt(c.key, c.stored);
        testing::internal::CaptureStderr();
        EXPECT_EQ(store.GetIndex(c.key, c.count), c.expected) << c.key;
        // The repeated call shows that the line is printed once for each key and not on every
        // read.
        EXPECT_EQ(store.GetIndex(c.key, c.count), c.expected) << c.key;
        const bool outside = c.stored < 0 || static_cast<size_t>(c.stored) >= c.count;
        EXPECT_EQ(Lines(testing::internal::GetCapturedStderr()).size(), outside ? 1u : 0u) << c.key;
        // The fallback -7 reveals two things: a bad value is not corrected in the store, and
        // asking for an index does not create an unset key.
        EXPECT_EQ(store.GetInt(c.key, -7), std::string_view(c.key) == "Unset" ? -7 : c.stored)
            << "the stored value is left as it is";
    }
}

// Sums beyond the 32-bit range stop at its nearest end instead of wrapping: the maximum less 10,
// plus 250, stays at the maximum. The two extremes added together give -1, which fits and must not
// be clamped.
TEST(SaturatingAdd, HoldsAtTheLimitsOfTheStoredIntegers) {
    struct Case {
        int32_t a, b, sum;
    };
    const Case cases[] = {
        {500, 250, 750},
        {INT32_MAX - 10, 250, INT32_MAX},
        {INT32_MAX, 1, INT32_MAX},
        {INT32_MIN, -1, INT32_MIN},
        {INT32_MIN, INT32_MAX, -1},
        {-5, 3, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(SettingsStoreDefaultDataDir, FollowsAbsoluteXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    // Only an absolute XDG path is used. Unset, empty and relative values all fall back to the
    // folder beneath HOME.
    const std::vector<Case> cases = {
        {"/data/xdg", "/data/xdg/turnbuckle"},
        {std::nullopt, "/home/wrestler/.local/share/turnbuckle"},
        {"", "/home/wrestler/.local/share/turnbuckle"},
        {"relative/dir", "/home/wrestler/.local/share/turnbuckle"},
    };
    // Copies the value, as the pointer from getenv may no longer be valid after a later setenv. An
    // unset variable stays distinct from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    // Also sets up each case, with nullopt meaning that the variable is removed.
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            setenv(name, v->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
    setenv("HOME", "/home/wrestler", 1);
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DefaultDataDir(), fs::path(c.expected)) << c.xdg.value_or("(unset)");
    }
    // The environment belongs to the whole process, so both variables are put back for later
    // tests. The checks above do not end the test when they fail, so this is still reached.
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

}  // namespace
}  // namespace tb::test
