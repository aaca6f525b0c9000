// The bout scene's level set-up: controller switch, portraits, the level object shown, the
// level-start event and the opponent's one tag call in a tag-team bout.
#include "frontend/LevelSelection.h"

#include <string>
#include <vector>

#include "attacks/ComboManager.h"
#include "bout/User_Stats.h"
#include "frontend/FrontendFixture.h"
#include "platform/Image.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "state/LevelManager.h"

namespace tb::test {
namespace {

// Assembles a small bout by hand and checks what the level set-up does on activation, on its first
// step and on later frames. SetUp stores the choices a player would have made, and BuildBout then
// creates the roster, the director and the wired set-up object, whose activation starts the work.
// Stored settings must therefore be in place before BuildBout is called. Tests that build more
// than once empty the list of opponent records first, because BuildBout appends to it.
class LevelSelectionTest : public FrontendFixture {
  protected:
    void SetUp() override {
        FrontendFixture::SetUp();
        PlayerPrefs::SetInt("Mode", 1);
        PlayerPrefs::SetInt("Players", 1);
        PlayerPrefs::SetInt("PlayerID", 1);
        // PlayerID and S_Player index playerImages directly, so 1 and 2 give Face1 and Face2. The
        // opponents are stored by name instead and matched against enemyImages.
        PlayerPrefs::SetInt("S_Player", 2);
        PlayerPrefs::SetString("Enemy1", "E2");
        PlayerPrefs::SetString("Enemy2", "E3");
    }

    // Two player wrestlers and two opponents; the roster and the director stay switched off so
    // only the set-up under test acts. Player 0 and opponent 1 fight.
    void BuildBout() {
        GameObject* cast = Make({.name = "Cast"});
        GameObject* holders = Make({.name = "Holders", .active = false});
        roster = Make({.name = "Roster", .parent = holders})->AddComponent<LevelManager>();
        for (int i = 0; i < 2; ++i) {
            const std::string n = std::to_string(i);
            roster->players.push_back(Make({.name = "P" + n, .parent = cast}));
            roster->comboPlayers.push_back(
                Make({.name = "CP" + n, .parent = cast, .active = false}));
            GameObject* fighter = Make({.name = "En" + n, .parent = cast});
            opponentStats.push_back(fighter->AddComponent<User_Stats>());
            opponentStats.back()->SetEnabled(false);  // a record only: no fighter behaviour
            roster->enemy.push_back(fighter);
            roster->comboEnemy.push_back(Make({.name = "CE" + n, .parent = cast, .active = false}));
        }
        roster->playerRand = 0;
        roster->enemyRand_1 = 1;
        // The set-up is not handed the roster or the director; it reaches them through these
        // static pointers, so both are set before the root is activated.
        LevelManager::level_Manager = roster;
        director = Make({.name = "Director", .parent = holders})->AddComponent<ComboManager>();
        ComboManager::cm_Instance = director;

        // The root stays inactive while its fields are filled, because activation would otherwise
        // run against null references.
        GameObject* root = Make({.name = "Bout", .active = false});
        setup = root->AddComponent<LevelSelection>();
        for (int i = 0; i < 3; ++i)
            setup->levels.push_back(Make({.name = "Level" + std::to_string(i), .parent = root}));
        // The controller starts off and its dummy starts on, the reverse of what activation must
        // leave behind.
        setup->mobileController = controller =
            Make({.name = "Controller", .parent = root, .active = false});
        setup->mobileControllerDummy = dummy = Make({.name = "Dummy", .parent = root});
        setup->fade = fade = Make({.name = "Fade", .parent = root});
        GameObject* portraits = Make({.name = "Portraits", .parent = root});
        // Each portrait starts as "blank", so one that the set-up did not write can be told from
        // one that it did.
        for (Image** image : {&p1, &p2, &e1, &e2}) {
            *image = Make({.parent = portraits})->AddComponent<Image>();
            (*image)->sprite = "blank";
        }
        setup->p1 = p1;
        setup->p2 = p2;
        setup->E1 = e1;
        setup->E2 = e2;
        setup->playerImages = {"Face0", "Face1", "Face2"};
        setup->enemyImages = {"E1", "E2", "E3"};
        root->SetActive(true);  // activation
    }

    // Index 1 matches enemyRand_1, so this is the record of the opponent who is fighting.
    User_Stats& Opponent() { return *opponentStats.at(1); }

    LevelManager* roster = nullptr;
    ComboManager* director = nullptr;
    std::vector<User_Stats*> opponentStats;
    LevelSelection* setup = nullptr;
    GameObject* controller = nullptr;
    GameObject* dummy = nullptr;
    GameObject* fade = nullptr;
    Image* p1 = nullptr;
    Image* p2 = nullptr;
    Image* e1 = nullptr;
    Image* e2 = nullptr;
};

TEST_F(LevelSelectionTest, ActivationSwitchesToTheOnScreenControllerAndShowsThePortraits) {
    struct Case {
        int players;
        const char* enemy1;
        std::vector<std::string> sprites;  // p1, p2, E1, E2
        bool partnersShown;
    };
    const Case cases[] = {
        {1, "E2", {"Face1", "blank", "E2", "blank"}, false},
        {1, "Nobody", {"Face1", "blank", "blank", "blank"}, false},  // no match keeps the sprite
        {2, "E2", {"Face1", "Face2", "E2", "E3"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("players " + std::to_string(c.players) + " " + c.enemy1);
        Engine::Get().Reset();
        // The old pointers belong to the bout that Reset has just discarded. If they stayed, the
        // new records would land at indices 2 and 3 and Opponent() would still return an old one.
        opponentStats.clear();
        PlayerPrefs::SetInt("Players", c.players);
        PlayerPrefs::SetString("Enemy1", c.enemy1);
        // A stopped clock going in means that the 1 checked below must have been written by
        // activation.
        Time::timeScale = 0.0f;
        BuildBout();
        EXPECT_EQ(LevelSelection::levelSelection_Instance.Get(), setup);
        EXPECT_TRUE(controller->ActiveSelf());
        EXPECT_FALSE(dummy->ActiveSelf());
        EXPECT_EQ(Time::timeScale, 1.0f);
        EXPECT_EQ((std::vector<std::string>{p1->sprite, p2->sprite, e1->sprite, e2->sprite}),
                  c.sprites);
        EXPECT_EQ(p2->IsEnabled(), c.partnersShown);
        EXPECT_EQ(e2->IsEnabled(), c.partnersShown);
    }
}

TEST_F(LevelSelectionTest, FirstStepShowsOnlyTheFirstLevelObject) {
    // The stored 2 is replaced by 0 on the first step, which is why the first level object is the
    // one shown and not the third.
    PlayerPrefs::SetInt("levelNumber", 2);
    BuildBout();
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("levelNumber"), 0);
    EXPECT_TRUE(setup->levels[0]->ActiveSelf());
    EXPECT_FALSE(setup->levels[1]->ActiveSelf());
    EXPECT_FALSE(setup->levels[2]->ActiveSelf());
}

TEST_F(LevelSelectionTest, FirstStepRecordsTheModesLevelStart) {
    struct Case {
        int mode;
        const char* event;  // nullptr: none
        int level;
    };
    for (const Case& c : {Case{1, "E_LevelStart", 3}, Case{2, "M_LevelStart", 6},
                          Case{3, "H_LevelStart", 9}, Case{0, nullptr, 0}}) {
        SCOPED_TRACE(c.mode);
        Engine::Get().Reset();
        opponentStats.clear();
        // A new recorder for each case keeps the event count below free of events from earlier
        // cases.
        fakes = Services::UseRecordingFakes();
        PlayerPrefs::SetInt("Mode", c.mode);
        // The three keys hold different numbers, so an event that read another mode's key would
        // carry the wrong level.
        PlayerPrefs::SetInt("E_LevelNumber", 3);
        PlayerPrefs::SetInt("M_LevelNumber", 6);
        PlayerPrefs::SetInt("H_LevelNumber", 9);
        BuildBout();
        Frames(1);
        if (!c.event) {
            EXPECT_TRUE(fakes.analytics->events.empty());
            continue;
        }
        ASSERT_EQ(fakes.analytics->events.size(), 1u);
        EXPECT_EQ(fakes.analytics->events[0].name, c.event);
        EXPECT_EQ(fakes.analytics->events[0].values, (AnalyticsDict{{"GamePlay", c.level}}));
    }
}

TEST_F(LevelSelectionTest, EveryLoadOfTheBoutSceneRecordsTheLevelStartAndResetsTheTagCall) {
    Engine::Get().RegisterScene("GamePlay", 101, [this] {
        opponentStats.clear();
        BuildBout();
    });
    PlayerPrefs::SetInt("Players", 2);
    Engine::Get().LoadSceneImmediate("GamePlay");
    Frames(1);
    // 30 is below the halfway mark of 50, so the next frame makes the tag call, which gives the
    // reload something to reset.
    Opponent().Health = 30.0f;
    Frames(1);
    ASSERT_TRUE(setup->EnemyIsCalled());

    Engine::Get().LoadScene("GamePlay");  // restart
    // Two frames leave room for the load and for the first step of the new set-up.
    Frames(2);
    EXPECT_EQ(LevelSelection::levelSelection_Instance.Get(), setup);  // the new one took over
    EXPECT_FALSE(setup->EnemyIsCalled());
    EXPECT_EQ(fakes.analytics->Count("E_LevelStart"), 2);
}

TEST_F(LevelSelectionTest, FadeIsKeptOffDuringTheBout) {
    BuildBout();
    Frames(1);
    EXPECT_FALSE(fade->ActiveSelf());
    // Turning the fade on by hand shows that it is put out on later frames too, not just on the
    // first step.
    fade->SetActive(true);
    Frames(1);
    EXPECT_FALSE(fade->ActiveSelf());
}

TEST_F(LevelSelectionTest, OpponentTagsOnceOnTheFirstFrameAtHalfHealthWhileBothFightersAreIn) {
    // One step of a scripted bout: the first two values are applied before a frame runs and the
    // last two are expected after it. tagReady is read from the raycast flag of all four
    // portraits. Once called is true it stays true, even when tagReady drops again.
    struct Frame {
        float health;
        bool comboModelOn;  // a scripted sequence holds the fighters
        bool tagReady;
        bool called;
    };
    struct Case {
        const char* name;
        int players;
        std::vector<Frame> frames;
    };
    // Half health is inclusive: 50.5 does not call and 50 does. In the second case health is
    // already 40, but the call waits two frames until the sequence model is off. With one opponent
    // nothing is called even at 5, and the portraits stay unpressable.
    const Case cases[] = {
        {"tag bout",
         2,
         {{80, false, true, false},
          {50.5f, false, true, false},
          {50, false, true, true},
          // The call has started the tag: the fighters are swapped out, no further tag.
          {90, false, false, true}}},
        {"during a sequence",
         2,
         {{40, true, false, false}, {40, true, false, false}, {40, false, true, true}}},
        {"one-opponent bout", 1, {{40, false, false, false}, {5, false, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        opponentStats.clear();
        PlayerPrefs::SetInt("Players", c.players);
        BuildBout();
        // This frame gets the first step out of the way, so the scripted frames test the per-frame
        // behaviour alone.
        Frames(1);
        for (size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const Frame& f = c.frames[i];
            Opponent().Health = f.health;
            // Entry 1 is the sequence model of the fighting opponent; switching it on stands for a
            // sequence in progress.
            roster->comboEnemy[1]->SetActive(f.comboModelOn);
            Frames(1);
            EXPECT_EQ(setup->EnemyIsCalled(), f.called);
            for (Image* portrait : {p1, p2, e1, e2})
                EXPECT_EQ(portrait->raycastTarget, f.tagReady);
        }
    }
}

TEST_F(LevelSelectionTest, OpponentTagIsAttemptedOnlyOnceEvenWithoutTheDirector) {
    PlayerPrefs::SetInt("Players", 2);
    BuildBout();
    Frames(1);
    // Without a director the tag cannot be carried out: the call fails, is caught and is logged.
    // The called flag must be set all the same, or each of the five frames would try again.
    ComboManager::cm_Instance = nullptr;
    // Zeroed after the set-up has run, so that messages logged while building do not count.
    Log::debugCount = 0;
    Opponent().Health = 20.0f;
    Frames(5);
    EXPECT_TRUE(setup->EnemyIsCalled());
    EXPECT_EQ(Log::debugCount, 1);  // the one caught call; later frames do not retry
}

}  // namespace
}  // namespace tb::test
