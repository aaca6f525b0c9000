// The settings store: typed, case-sensitive keys; values that outlive the process, a kill at any
// moment and a damaged file; a store that keeps the game going when the disk lets it down.
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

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

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    sqlite3_free(err);
    sqlite3_close(db);
}

std::string QuickCheck(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

// Runs `body` in a forked child that never returns into the test runner.
template <class Body>
pid_t Spawn(Body body) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        body();
        _exit(0);
    }
    return pid;
}

bool KilledBySigkill(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tb-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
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
    const std::vector<TextCase> texts = {
        {"Enemy1", "E7"},
        {"Empty", ""},
        {"Quote", "it's \"quoted\"\nand two lines"},
        {"Unicode", "Lucha \xC3\xB1 \xE2\x98\x85"},
        {std::string("nul\0key", 7), std::string("a\0b", 3)},
    };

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
    for (const auto& c : ints)
        EXPECT_EQ(store.GetInt(c.key, 99), c.value) << c.key;
    for (const auto& c : texts)
        EXPECT_EQ(store.GetString(c.key), c.value) << c.key;
    EXPECT_EQ(store.AllSorted().size(), ints.size() + texts.size());
    EXPECT_EQ(store.AllSorted().front(), (std::pair<std::string, std::string>{"", "42"}));
}

TEST_F(SettingsStoreTest, WriteSurvivesKillTheMomentItReturns) {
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
            for (int32_t i = 0;; ++i) {
                const std::string key = prefix + std::to_string(i);
                if (i % 2 == 0) {
                    store.SetInt(key, i);
                } else {
                    store.SetString(key, std::to_string(i));
                }
                if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        });
        close(pipeFds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        ASSERT_TRUE(KilledBySigkill(pid));
        int32_t lastReturned = -1;
        for (int32_t i; read(pipeFds[0], &i, sizeof i) == sizeof i;)
            lastReturned = i;
        close(pipeFds[0]);

        if (fs::exists(File())) {
            EXPECT_EQ(QuickCheck(File()), "ok");
        }
        SettingsStore store;
        OpenClean(store);
        int32_t present = 0;  // Length of the run of keys 0, 1, 2... that made it.
        for (;; ++present) {
            const std::string key = prefix + std::to_string(present);
            const bool found = present % 2 == 0 ? store.GetInt(key, -1) == present
                                                : store.GetString(key) == std::to_string(present);
            if (!found) break;
        }
        EXPECT_GT(present, lastReturned);
        int32_t ofRound = 0;
        for (const auto& [key, value] : store.AllSorted())
            ofRound += key.starts_with(prefix);
        EXPECT_EQ(ofRound, present) << "writes of this round are not a prefix";
    }
    EXPECT_TRUE(DamagedFiles().empty());
}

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
             Overwrite(File(), 0, std::string(100, '\x5A'));
         }},
        {"junk over the table page",
         [&] {
             validStore();
             Overwrite(File(), 4096, std::string(4096, '\xA5'));
         }},
        {"a database of another layout", [&] { Sql(File(), "CREATE TABLE kv(a);"); }},
    };

    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        d.apply();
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
        store.Close();
        SettingsStore again;
        OpenClean(again);
        EXPECT_EQ(again.GetInt("Coin"), 500);
    }
}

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

TEST_F(SettingsStoreTest, UnusableLocationKeepsWorkingInMemoryAndLeavesFilesAlone) {
    struct Case {
        const char* name;
        std::function<fs::path()> setup;  // Returns the folder to open.
    };
    const std::vector<Case> cases = {
        {"folder path runs through a file",
         [&] {
             std::ofstream(dir_ / "blocker") << "x";
             return dir_ / "blocker" / "data";
         }},
        {"store name taken by a folder",
         [&] {
             fs::create_directories(File() / "inside");
             return dir_;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = c.setup();
        SettingsStore store;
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

TEST(SettingsStoreDefaultDataDir, FollowsAbsoluteXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data/xdg", "/data/xdg/turnbuckle"},
        {std::nullopt, "/home/wrestler/.local/share/turnbuckle"},
        {"", "/home/wrestler/.local/share/turnbuckle"},
        {"relative/dir", "/home/wrestler/.local/share/turnbuckle"},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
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
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

}  // namespace
}  // namespace tb::test
