#pragma once
// The game's own scenes on a fresh engine: every scene builder registered and the services as
// recording fakes (nothing reaches the desktop's analytics file or opener). Bout tests start the
// bout scene as after a restart, straight into the fight; files a test writes go to the temp
// folder under a name of its own.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "scenes/GamePlayScene.h"
#include "scenes/SceneRegistry.h"
#include "state/LevelManager.h"
#include "support/EngineFixture.h"

namespace tb::test {

class SceneFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Services::UseRecordingFakes();
        RegisterScenes();
    }
    void TearDown() override {
        if (!tracePath_.empty()) {
            Trace::Close();
            std::filesystem::remove(tracePath_);
        }
        EngineFixture::TearDown();
        Services::UseDesktop();
    }

    // A fresh engine and an empty store with the scenes registered again: the next case of a
    // table, or a replay that must start from nothing.
    static void StartOver() {
        Engine::Get().Reset();
        SettingsStore::Get().OpenInMemory();
        RegisterScenes();
    }

    // Builds the bout scene as a restart does (no entrance first) from the store as it is;
    // runs no frame.
    static void LoadBoutAfterRestart() {
        PlayerPrefs::SetString("GamePlay", "Restart");
        Engine::Get().LoadSceneImmediate("GamePlay");
    }
    // The same after filling in what a direct start needs (the first Easy level by default).
    static void LoadDirectBout() {
        PrepareDirectBoutStart();
        LoadBoutAfterRestart();
    }

    // The bout's match director.
    static FKManage& Director() {
        return *Engine::Get().FindWithTag("GameSettings")->GetComponent<FKManage>();
    }
    // The fighting model's record of the player's side or the opponent's, as the roster has it.
    static User_Stats& Fighter(bool player) {
        const LevelManager& roster = *LevelManager::level_Manager;
        return *(player ? roster.PlayerFighter() : roster.EnemyFighter())
                    ->GetComponent<User_Stats>();
    }

    // A path in the temp folder of this test and process alone: ctest runs tests, and both
    // builds, side by side.
    static std::filesystem::path TempFile(std::string_view suffix) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // a parameterised case's name
        return std::filesystem::temp_directory_path() /
               ("tb-" + name + "-" + std::to_string(::getpid()) + std::string(suffix));
    }

    // Opens the trace on a file of the test's own, closed and removed when the test ends.
    void OpenTrace() {
        tracePath_ = TempFile(".trace.jsonl");
        std::string why;
        ASSERT_TRUE(Trace::Open(tracePath_.string(), why)) << why;
    }
    const std::filesystem::path& TracePath() const { return tracePath_; }
    // Every line traced so far.
    std::vector<std::string> TraceLines() const {
        Trace::Flush();
        std::ifstream in(tracePath_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

  private:
    std::filesystem::path tracePath_;
};

}  // namespace tb::test
