// The bout scene's opening as a player meets it: the entrance choice by taps, each entrance
// played to its hand-over in a single and a tag-team bout, skipping, and the restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cutscenes/AllCutSceneManager.h"
#include "cutscenes/CutSceneManager.h"
#include "cutscenes/OnStart.h"
#include "cutscenes/SecondCutManager.h"
#include "cutscenes/ThirdCutManager.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Input.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "platform/UISystem.h"
#include "scenes/EntranceBuilder.h"
#include "scenes/GamePlayScene.h"
#include "state/LevelManager.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

// Plays the opening of the loaded bout scene through simulated touches and keys, and judges it by
// what is active and by the entrance lines in the trace. Open stores the settings and loads the
// scene, Choose taps through the selection, and the tests then run frames until BoutRoot shows or
// a time limit passes. ExpectOnlyTheBoutIsOn is the common check after a hand-over, whether the
// entrance ended by itself or was skipped. What builds the text searched for in a trace line,
// which matches only where both fields stand side by side in this order.
std::string What(const char* what, const char* entrance) {
    return std::string("\"what\":\"") + what + "\",\"entrance\":\"" + entrance + "\"";
}

class EntranceSceneTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Opened before a scene is loaded, so lines written while the opening starts are caught as
        // well, such as the one for a restart.
        OpenTrace();
    }

    // The entrance lines traced so far.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = TraceLines();
        std::erase_if(lines, [](const std::string& l) {
            return l.find("\"event\":\"entrance\"") == std::string::npos;
        });
        return lines;
    }
    // Matches the text anywhere in a line, so it takes a bare field name as well as a pair built
    // by What.
    size_t CountLines(std::string_view part) const {
        const std::vector<std::string> lines = Lines();
        return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(part) != std::string::npos;
        }));
    }

    void Open(bool tagTeam) {
        // All settings have to be stored before the load below, because the opening acts on them
        // as it starts. Tests that need further settings write them before calling Open.
        PrepareDirectBoutStart();
        PlayerPrefs::SetInt("PlayerID", 4);
        PlayerPrefs::SetString("Enemy1", "E3");
        if (tagTeam) {
            PlayerPrefs::SetInt("Players", 2);
            PlayerPrefs::SetString("Enemy2", "E7");
        }
        Engine::Get().LoadSceneImmediate("GamePlay");
        Frames(1);
    }

    // A thumb's tap on a control: down one frame, up the next.
    void Tap(const char* name) {
        GameObject* control = Engine::Get().Find(name);
        ASSERT_NE(control, nullptr) << name << " is not on the screen";
        const Vector2 at = Engine::Get().GetSystem<UISystem>().ScreenCenterOf(control);
        Input::Feed().TouchDown(1, at);
        Frames(1);
        Input::Feed().TouchUp(1, at);
        Frames(1);
    }

    // Entries count from 1 and the button table from 0, so Choose(2) taps kButtons[1], the car.
    // The order matters: pick, confirm, then fight.
    void Choose(int entry) {
        Tap(entrance::kButtons[entry - 1]);
        Tap(entrance::kConfirmButton);
        Tap(entrance::kFightButton);
    }

    // Goes through all objects instead of calling Find, because the roots asked for are often
    // inactive. The checks on the selection marks use Find for the opposite reason, to see whether
    // a mark is shown.
    static GameObject* Root(const char* name) {
        for (const auto& o : Engine::Get().Objects())
            if (o->name == name) return o.get();
        return nullptr;
    }
    static bool BoutShown() { return Root("BoutRoot")->ActiveInHierarchy(); }

    // Counts by the state in the hierarchy, so a model below a hidden root is not counted even if
    // its own switch is on.
    static int Shown(const std::vector<Ref<GameObject>>& models) {
        return static_cast<int>(std::count_if(
            models.begin(), models.end(), [](const auto& m) { return m->ActiveInHierarchy(); }));
    }

    // Nothing of the opening is left on: no entrance, no selection view, and every camera that
    // draws belongs to the bout.
    static void ExpectOnlyTheBoutIsOn() {
        for (const char* root : {entrance::kDanceRoot, entrance::kCarRoot, entrance::kRunRoot})
            EXPECT_FALSE(Root(root)->ActiveInHierarchy()) << root;
        EXPECT_FALSE(Root("SelectionView")->ActiveInHierarchy());
        // Only the bout's own music and crowd play.
        for (AudioSource* source : Engine::Get().FindObjectsOfType<AudioSource>()) {
            // Sources that are switched off or silent may sit anywhere; only those that can be
            // heard have to belong to the bout.
            if (!source->IsActiveAndEnabled() || !source->isPlaying()) continue;
            bool inBout = false;
            // Climbs the parents up to the top, so a source on BoutRoot itself or at any depth
            // below it counts as the bout's.
            for (GameObject* o = source->gameObject; o; o = o->Parent())
                inBout = inBout || o == Root("BoutRoot");
            EXPECT_TRUE(inBout) << source->gameObject->name << " still plays in the bout";
        }
        GameObject* bout = Root("BoutRoot");
        bool focusInBout = false;
        // The current event system takes the key and pad input, so it too must have passed to one
        // below BoutRoot.
        for (GameObject* o = EventSystem::Get().gameObject; o; o = o->Parent())
            focusInBout = focusInBout || o == bout;
        EXPECT_TRUE(focusInBout) << "the keys and the pad still steer the entrance screen";
        for (Camera* camera : Engine::Get().FindObjectsOfType<Camera>()) {
            bool inBout = false;
            for (GameObject* o = camera->gameObject; o; o = o->Parent())
                inBout = inBout || o == bout;
            EXPECT_TRUE(inBout) << camera->gameObject->name << " still draws in the bout";
        }
    }
};

struct EntranceCase {
    const char* label;
    int entry;
    bool tagTeam;
    const char* name;  // in the trace
    // Number of camera lines expected in the trace over both sides of the entrance.
    size_t cameraSteps;
    size_t fades;  // the run hands over through its opponent's runner, after one fade
};

class EachEntrance : public EntranceSceneTest,
                     public ::testing::WithParamInterface<EntranceCase> {};

TEST_P(EachEntrance, PlaysBothSidesAndHandsOverToTheBoutByItself) {
    const EntranceCase c = GetParam();
    Open(c.tagTeam);
    ASSERT_FALSE(BoutShown()) << "the bout waits for the entrance";
    Choose(c.entry);
    // Taken after the taps, so the time spent on the selection screen is not part of the measured
    // length.
    const double start = Time::time;
    EXPECT_EQ(CountLines(What("start", c.name)), 1u);

    const int sideModels = c.tagTeam ? 2 : 1;
    bool sawPlayerSide = false;
    bool sawOpponentSide = false;
    // The limit of 40 s of game time makes an entrance that never hands over fail instead of
    // looping on. It lies well above the 25 s accepted below.
    while (!BoutShown() && Time::time - start < 40.0) {
        Frames(1);
        // Looked up anew in each frame. A later hit replaces an earlier one, so this counts on the
        // lookup finding only the entrance that is running; a frame without a director is passed
        // over.
        const EntranceDirector* director = nullptr;
        if (auto* d = AllCutSceneManager::all_Instance->dance_Entry
                          ->GetComponentInChildren<SecondCutManager>())
            director = d;
        if (auto* d = AllCutSceneManager::all_Instance->car_PlayerEntry
                          ->GetComponentInChildren<CutSceneManager>())
            director = d;
        if (auto* d = AllCutSceneManager::all_Instance->run_Entry
                          ->GetComponentInChildren<ThirdCutManager>())
            director = d;
        if (!director) continue;
        const int players = Shown(director->Player);
        const int opponents = Shown(director->Enemy);
        // Frames with nobody on show are accepted, as between the two sides. What fails is half a
        // pair, or both sides visible in the same frame.
        if (players > 0) {
            EXPECT_EQ(players, sideModels);
            EXPECT_EQ(opponents, 0);
            sawPlayerSide = true;
        }
        if (opponents > 0) {
            EXPECT_EQ(opponents, sideModels);
            EXPECT_EQ(players, 0);
            sawOpponentSide = true;
        }
    }
    const double took = Time::time - start;
    ASSERT_TRUE(BoutShown()) << "no bout within 40 s";
    RecordProperty("seconds", std::to_string(took));
    std::printf("      %s took %.1f s\n", c.label, took);
    EXPECT_GE(took, 10.0);
    EXPECT_LE(took, 25.0);
    EXPECT_TRUE(sawPlayerSide);
    EXPECT_TRUE(sawOpponentSide);
    EXPECT_EQ(CountLines(What("fade", c.name)), c.fades);
    EXPECT_EQ(CountLines(What("camera", c.name)), c.cameraSteps);
    EXPECT_EQ(CountLines(What("handover", c.name)), 1u);
    EXPECT_EQ(CountLines("game_time"), Lines().size()) << "every line carries the game time";
    // Gives the bout that was just switched on two frames to start its components and the entrance
    // the same time to go quiet.
    Frames(2);
    ExpectOnlyTheBoutIsOn();
    EXPECT_NE(LevelManager::level_Manager, nullptr) << "the bout's components started";
}

// Single and tag-team rows expect equal numbers, 8 camera steps for the car and 4 for the run, so
// a partner must not add steps or fades of its own.
INSTANTIATE_TEST_SUITE_P(Entrances, EachEntrance,
                         ::testing::Values(EntranceCase{"DanceSingle", 1, false, "dance", 0, 2},
                                           EntranceCase{"DanceTagTeam", 1, true, "dance", 0, 2},
                                           EntranceCase{"CarSingle", 2, false, "car", 8, 2},
                                           EntranceCase{"CarTagTeam", 2, true, "car", 8, 2},
                                           EntranceCase{"RunSingle", 3, false, "run", 4, 1},
                                           EntranceCase{"RunTagTeam", 3, true, "run", 4, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

class SkippingEntrance : public EntranceSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(SkippingEntrance, ATapGoesToTheBoutAndNothingOfTheEntranceFollowsIntoIt) {
    Open(true);
    Choose(GetParam());
    // Well into the entrance, yet below the 10 s that EachEntrance sets as the shortest length, so
    // the bout cannot have opened by itself.
    Advance(8.0f);
    ASSERT_FALSE(BoutShown());
    const Vector2 anywhere{640.0f, 300.0f};
    Input::Feed().TouchDown(1, anywhere);
    Frames(1);
    Input::Feed().TouchUp(1, anywhere);
    Frames(1);
    ASSERT_TRUE(BoutShown());
    EXPECT_EQ(CountLines(What("handover", "skip")), 1u);
    // Lines up to here belong to the entrance and its skip. The 30 s that follow exceed the
    // longest accepted entrance, 25 s, so a delayed action that was still pending would come due
    // and be reported below with its text.
    const size_t linesAtSkip = Lines().size();
    // Everything the entrance had pending (fades, placements, hand-overs) was dropped.
    Advance(30.0f);
    const std::vector<std::string> lines = Lines();
    for (size_t i = linesAtSkip; i < lines.size(); ++i)
        ADD_FAILURE() << "after the skip: " << lines[i];
    ExpectOnlyTheBoutIsOn();
}

INSTANTIATE_TEST_SUITE_P(Entrances, SkippingEntrance, ::testing::Values(1, 2, 3));

TEST_F(EntranceSceneTest, TheTapThatStartsAnEntranceDoesNotSkipIt) {
    Open(false);
    // Choose ends with the finger lifted from the fight button, and a tap anywhere skips a running
    // entrance. The 30 frames without a touch would reveal a skip caused by that same tap.
    Choose(2);
    Frames(30);
    EXPECT_FALSE(BoutShown());
    EXPECT_TRUE(Root(entrance::kCarRoot)->ActiveInHierarchy());
}

TEST_F(EntranceSceneTest, ARestartOpensTheBoutAtOnceWithADrawnPartner) {
    PlayerPrefs::SetString("GamePlay", "Restart");
    Open(true);
    EXPECT_TRUE(BoutShown());
    EXPECT_FALSE(Root("PreBout")->ActiveInHierarchy());
    // The single line is the note that the entrances were skipped, checked by its content below.
    EXPECT_EQ(Lines().size(), 1u) << "no entrance ran";
    EXPECT_EQ(CountLines(What("skipped", "restart")), 1u);
    const int partner = PlayerPrefs::GetInt("S_Player");
    // Open stores 4 as the player's own model, so the partner drawn from 0 to 10 must be a
    // different one.
    EXPECT_NE(partner, 4);
    EXPECT_GE(partner, 0);
    EXPECT_LE(partner, 10);
}

TEST_F(EntranceSceneTest, TheSelectionScreenStartsOnTheDanceAndPlaysTheLastPick) {
    // A choice left from an earlier bout, here 3 for the run, must not survive the opening, which
    // sets it back to 1 for the dance.
    PlayerPrefs::SetInt("Entry", 3);
    Open(false);
    EXPECT_EQ(PlayerPrefs::GetInt("Entry"), 1);
    EXPECT_NE(Engine::Get().Find(entrance::kMarks[0]), nullptr) << "dance marked";
    Tap(entrance::kCarButton);
    EXPECT_NE(Engine::Get().Find(entrance::kMarks[1]), nullptr);
    EXPECT_EQ(Engine::Get().Find(entrance::kMarks[0]), nullptr);
    // The car was marked just before, so this second pick shows that the latest choice is the one
    // played.
    Choose(1);
    EXPECT_TRUE(Root(entrance::kDanceRoot)->ActiveInHierarchy());
    EXPECT_FALSE(Root(entrance::kCarRoot)->ActiveInHierarchy());
}

TEST_F(EntranceSceneTest, TheKeyboardFocusStartsOnAnEntranceAndReturnPicksIt) {
    Open(false);
    Frames(1);
    EXPECT_EQ(EventSystem::Get().selectedObject.Get(), Engine::Get().Find(entrance::kDanceButton))
        << EventSystem::Get().selectedObject->name;
    // Right, Return: the car is picked, not the back control pressed.
    for (const char* key : {ui_input::kRight, ui_input::kSubmit}) {
        // Each key is down for one frame and up for the next, so the focus has moved to the car
        // before Return is pressed.
        Input::Feed().PressButton(key);
        Frames(1);
        Input::Feed().ReleaseButton(key);
        Frames(1);
    }
    EXPECT_NE(Engine::Get().Find(entrance::kMarks[1]), nullptr) << "car marked";
}

}  // namespace
}  // namespace tb::test
