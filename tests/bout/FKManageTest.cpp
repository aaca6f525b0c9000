// Match director: round clock, start delay and bell, opponent AI with the round, the match-end
// state machine, end-of-round camera, control scheme, HUD names, fist bump and intro shots.
#include <string>

#include "bout/BoutFixture.h"
#include "bout/LeftAndroidController.h"
#include "platform/Time.h"
#include "scenes/SceneRegistry.h"

namespace tb::test {
namespace {

// Drives the director by stepping frames and writing fighter stats, then reads back its flags, HUD
// labels, camera pose and the audio log. StartBout runs the director's first step and the round
// opens only five seconds later, so settings that shape the start are written before it, while
// tests of the fight itself wait on RoundStarted.
class FKManageTest : public BoutFixture {
  protected:
    // The tests below set Alive themselves; keep the health watch from overriding it.
    void FightersAsData() {
        player.hits->SetEnabled(false);
        enemy.hits->SetEnabled(false);
    }
    AIControlInput* GiveOpponentAI() { return enemy.object->AddComponent<AIControlInput>(); }
    static float Apart(const GameObject& a, const GameObject& b) {
        return glm::length(a.Position() - b.Position());
    }
    // Ignores the sign of the quaternions, since both signs mean one rotation, and allows about
    // half a degree.
    static bool SamePose(const GameObject& a, const GameObject& b) {
        return glm::length(a.Position() - b.Position()) < 1e-4f &&
               std::abs(glm::dot(a.Rotation(), b.Rotation())) > 1.0f - 1e-5f;
    }
};

TEST_F(FKManageTest, ClockRoundsHalvesToEvenWithoutLeadingZeros) {
    StartBout();
    struct Row {
        float minutes, seconds;
        const char* text;
    };
    // Halves go to the even neighbour: 57.5 and 58.5 both show 58, 1.5 and 2.5 both show 2.
    // Minutes follow the same rule, so 2.5 minutes with 10 seconds reads 2:10. Single digits get
    // no padding, as in 2:5.
    const Row rows[] = {{3, 0, "3:0"},      {2, 5, "2:5"},    {2, 58.5f, "2:58"},
                        {2, 57.5f, "2:58"}, {2, 0.5f, "2:0"}, {1, 0, "1:0"},
                        {2, 1.5f, "2:2"},   {2, 2.5f, "2:2"}, {1, 59.4f, "1:59"},
                        {2.5f, 10, "2:10"}, {0, 0, "0:0"}};
    for (const Row& r : rows) {
        director->minutes = r.minutes;
        director->seconds = r.seconds;
        // The round has not started, so the clock does not run the written values down before the
        // label is read.
        Frames(1);
        EXPECT_EQ(director->Timer->text, r.text) << r.minutes << ":" << r.seconds;
    }
}

TEST_F(FKManageTest, ClockLabelOverwrittenElsewhereIsPutBackWhileItsValueHolds) {
    StartBout();
    Frames(1);
    ASSERT_EQ(director->Timer->text, "3:0");
    // The time has not changed, so a director that rewrote the label only on a new value would
    // leave it blank.
    director->Timer->text = "";
    Frames(1);
    EXPECT_EQ(director->Timer->text, "3:0");
}

TEST_F(FKManageTest, ClockStartsAtRoundLengthAndCountsDownOnceTheRoundRuns) {
    StartBout();
    EXPECT_EQ(director->Timer->text, "3:0");
    ASSERT_TRUE(RunUntil([&] { return director->RoundStarted; }, 6.0f));
    // The frame that starts the round does not count yet. The next one takes the label straight to
    // 2:59, so the minute rolls over to 59 seconds and not to a rounded 60.
    EXPECT_EQ(director->Timer->text, "3:0");
    Frames(1);
    EXPECT_EQ(director->Timer->text, "2:59");
    Advance(1.0f);
    EXPECT_EQ(director->Timer->text, "2:58");
    Advance(10.0f);
    EXPECT_EQ(director->Timer->text, "2:48");
}

TEST_F(FKManageTest, RoundStartsAfterFiveSecondsWithBellAndOpponentAI) {
    AIControlInput* ai = GiveOpponentAI();
    StartBout();
    Advance(4.9f);
    EXPECT_FALSE(director->RoundStarted);
    EXPECT_FALSE(ai->IsEnabled());
    EXPECT_EQ(AudioLog::Count("bell"), 0);
    EXPECT_LT(Apart(*director->CamStore, *Make({.position = director->StartUp})), 0.2f);

    ASSERT_TRUE(RunUntil([&] { return director->RoundStarted; }, 0.3f));
    EXPECT_NEAR(Time::time, 5.0, 2.0 * kFrame);
    // The AI and the bell are checked a frame after the flag rises, which gives the director a
    // full step with the round running.
    Frames(1);
    EXPECT_TRUE(ai->IsEnabled());
    EXPECT_TRUE(director->bellplayed);
    Advance(8.0f);
    EXPECT_EQ(AudioLog::Count("bell"), 1);
    EXPECT_TRUE(ai->IsEnabled());
    // The holder has eased from the start-up pose to the in-game one.
    GameObject* game = Make({.position = director->GamePos});
    // The easing gets close rather than exact, so the limits are loose: 0.1 units here and about
    // five degrees for the rotation.
    EXPECT_LT(Apart(*director->CamStore, *game), 0.1f);
    EXPECT_GT(
        std::abs(glm::dot(director->CamStore->LocalRotation(), director->GameRot->LocalRotation())),
        0.999f);
}

TEST_F(FKManageTest, NoRoundsLeftMeansTheRoundNeverStarts) {
    AIControlInput* ai = GiveOpponentAI();
    director->NumberOfRounds = 0;
    StartBout();
    Advance(12.0f);
    EXPECT_FALSE(director->RoundStarted);
    EXPECT_FALSE(ai->IsEnabled());
    EXPECT_EQ(AudioLog::Count("bell"), 0);
    EXPECT_LT(Apart(*director->CamStore, *Make({.position = director->StartUp})), 0.01f);
    EXPECT_EQ(director->Timer->text, "3:0");
}

TEST_F(FKManageTest, KeyboardControlIsLiveBeforeTheBell) {
    StartBout();
    EXPECT_FALSE(director->RoundStarted);
    EXPECT_TRUE(player.stats->SetInput);
    EXPECT_TRUE(director->ControlSchemeOBJ->ActiveSelf());
    EXPECT_FALSE(director->MobileControlOBJ->ActiveSelf());
    EXPECT_TRUE(director->AppliedControlScheme);
}

TEST_F(FKManageTest, TouchSchemeSwitchesControlObjectsAndLeavesKeyboardOff) {
    director->ControlScheme = ControlSetUp::Mobile;
    // The controller and the scheme are in place before the bout starts, since the scheme is
    // applied once, at the start.
    LeftAndroidController::LeftController = Record<LeftAndroidController>("Joystick");
    StartBout();
    EXPECT_FALSE(player.stats->SetInput);
    EXPECT_FALSE(director->ControlSchemeOBJ->ActiveSelf());
    EXPECT_TRUE(director->MobileControlOBJ->ActiveSelf());
    // Applied once: a later switch by the scene is left alone.
    director->ControlSchemeOBJ->SetActive(true);
    Frames(1);
    EXPECT_TRUE(director->ControlSchemeOBJ->ActiveSelf());
}

// framesToMatchEnd leaves out the first frame with a fighter down, so it is rounds + 1: 3 rounds
// take 4 more frames.
struct MatchEndCase {
    int rounds;
    int framesToMatchEnd;
};

class MatchEnd : public FKManageTest, public ::testing::WithParamInterface<MatchEndCase> {};

TEST_P(MatchEnd, EachFrameWithAFighterDownUsesUpOneRound) {
    director->NumberOfRounds = GetParam().rounds;
    FightersAsData();
    StartBout();
    // With no rounds left RoundStarted never becomes true, and waiting for it would fail the test.
    if (GetParam().rounds > 0) {
        ASSERT_TRUE(RunUntil([&] { return director->RoundStarted; }, 6.0f));
    }
    enemy.stats->Alive = false;
    Frames(1);  // first frame with a fighter down
    EXPECT_TRUE(director->RoundEnded);
    int frames = 0;
    // Alive stays false, so the rounds are used up on successive frames. The cap of 20 turns a
    // match that never ends into a failed count instead of a hang.
    while (!director->MatchEnded && frames < 20) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, GetParam().framesToMatchEnd);
    EXPECT_EQ(director->NumberOfRounds, 0);
    EXPECT_FALSE(director->RoundStarted);
}

INSTANTIATE_TEST_SUITE_P(FKManage, MatchEnd,
                         ::testing::Values(MatchEndCase{0, 1}, MatchEndCase{1, 2},
                                           MatchEndCase{3, 4}));

TEST_F(FKManageTest, MatchOverLoadsTheStartUpSceneFiveSecondsLater) {
    // Takes over build index 0 with a marker object, so the load can be seen without building the
    // real start-up scene.
    Engine::Get().RegisterScene("Startup", 0, [] { CreateObject({.name = "StartupMarker"}); });
    director->NumberOfRounds = 0;
    FightersAsData();
    StartBout();
    player.stats->Alive = false;
    // One frame for the fighter going down and one more to end the match, as in the zero-round
    // case above.
    Frames(2);
    ASSERT_TRUE(director->MatchEnded);
    Advance(4.8f);
    EXPECT_EQ(Engine::Get().Find("StartupMarker"), nullptr);
    Advance(0.3f);  // the bout's objects are gone from here on
    EXPECT_EQ(Engine::Get().ActiveSceneBuildIndex(), 0);
    EXPECT_NE(Engine::Get().Find("StartupMarker"), nullptr);
    RegisterScenes();  // the game's own builders back for whoever runs next
}

TEST_F(FKManageTest, OnlineMatchOverSetsExitingInsteadOfLeaving) {
    director->NumberOfRounds = 0;
    director->OnlineReward = true;
    FightersAsData();
    StartBout();
    enemy.stats->Alive = false;
    Advance(5.2f);
    EXPECT_TRUE(director->exiting);
    EXPECT_TRUE(director->AddedReward);
    EXPECT_EQ(AudioLog::Count("bell"), 1);  // the win reward's bell; no round ever started
}

struct DownCase {
    const char* name;
    bool playerDown;
    bool enemyDown;
};

class EndOfRoundShot : public FKManageTest, public ::testing::WithParamInterface<DownCase> {};

TEST_P(EndOfRoundShot, ShowsTheEndScreenAndTheWinnersCamera) {
    const DownCase& c = GetParam();
    FightersAsData();
    StartBout();
    ASSERT_TRUE(RunUntil([&] { return director->RoundStarted; }, 6.0f));
    Frames(1);
    EXPECT_TRUE(director->GameScreenUI->ActiveSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 47.0f);  // the combo director's framing

    player.stats->Alive = !c.playerDown;
    enemy.stats->Alive = !c.enemyDown;
    Frames(1);
    EXPECT_TRUE(director->EndScreenUI->ActiveSelf());
    EXPECT_FALSE(director->GameScreenUI->ActiveSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
    // playerwon follows the opponent being down, so it is true as well when both are.
    EXPECT_EQ(director->playerwon, c.enemyDown);
    // The player's shot wins when both are down.
    const GameObject& shot = c.enemyDown ? *player.cineTracker : *enemy.cineTracker;
    EXPECT_TRUE(SamePose(*gameCamera, shot));
}

INSTANTIATE_TEST_SUITE_P(FKManage, EndOfRoundShot,
                         ::testing::Values(DownCase{"PlayerDown", true, false},
                                           DownCase{"OpponentDown", false, true},
                                           DownCase{"BothDown", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FKManageTest, HudNamesAreWrittenAfterTwoSecondsSpacedAndUpperCase) {
    GiveOpponentAI();
    // A single entry makes the random pick predictable.
    director->RandomPlayerName = {"Rex"};
    StartBout();
    EXPECT_EQ(director->Player1Name, "Player Name Offline");
    EXPECT_EQ(director->Player2Name, "Rex");
    Advance(1.9f);
    EXPECT_EQ(director->Player1NameUI->text, "");
    Advance(0.2f);
    EXPECT_TRUE(director->AppliedName);
    // Each character gets a space after it, so the space between words turns into three and the
    // text ends with one. That trailing space is what separates R E X from the (AI) suffix below;
    // the second label is upper case only.
    EXPECT_EQ(director->Player1NameUI->text, "P L A Y E R   N A M E   O F F L I N E ");
    EXPECT_EQ(director->Player1NameUI2->text, "PLAYER NAME OFFLINE");
    EXPECT_EQ(director->Player2NameUI->text, "R E X (AI)");
    EXPECT_EQ(director->Player2NameUI2->text, "REX");
}

TEST_F(FKManageTest, OnlineNamesComeFromTheFightersAndAuthoredNameStaysWithoutRandomList) {
    director->OnlineReward = true;
    director->Player1Name = "Ace";
    director->Player2Name = "Brute";
    StartBout();
    EXPECT_EQ(director->Player1Name, "Ace");
    EXPECT_EQ(director->Player2Name, "Brute");
    Advance(2.1f);
    // The HUD shows the fighters' own names, not the authored Ace and Brute that the director's
    // fields held at the start.
    EXPECT_EQ(director->Player1NameUI2->text, "PLAYERFIGHTER");
    EXPECT_EQ(director->Player2NameUI->text, "E N E M Y F I G H T E R ");
}

TEST_F(FKManageTest, FistBumpReachesForTheTargetsUntilSomeoneAttacks) {
    // Farther out than the 1.4 of the next test, so the bump stays open until the kick ends it.
    enemy.object->SetPosition({3.0f, 0.0f, 0.0f});
    director->fistTarget1 = Make({.name = "Fist1"});
    director->fistTarget2 = Make({.name = "Fist2"});
    FightersAsData();
    StartBout();
    EXPECT_EQ(player.ik->leftHandObj, nullptr);  // not before the round
    ASSERT_TRUE(RunUntil([&] { return director->RoundStarted; }, 6.0f));
    Frames(1);
    EXPECT_EQ(player.ik->leftHandObj, director->fistTarget1);
    EXPECT_EQ(enemy.ik->leftHandObj, director->fistTarget2);
    enemy.stats->Kick = true;
    Frames(1);
    // The attack marks the bump as done within one frame; the hand targets are checked as cleared
    // a frame later.
    EXPECT_TRUE(director->Fistbumped);
    Frames(1);
    EXPECT_EQ(player.ik->leftHandObj, nullptr);
    EXPECT_EQ(enemy.ik->leftHandObj, nullptr);
}

TEST_F(FKManageTest, FistBumpCountsAsDoneOnceTheFightersMeet) {
    enemy.object->SetPosition({1.4f, 0.0f, 0.0f});
    FightersAsData();
    StartBout();
    ASSERT_TRUE(RunUntil([&] { return director->RoundStarted; }, 6.0f));
    // No attack flag is set, so closeness alone has to complete the bump.
    Frames(1);
    EXPECT_TRUE(director->Fistbumped);
}

TEST_F(FKManageTest, IntroShotsShowPlayerThenOpponentThenTheRigThreeSecondsApart) {
    director->CinemeticStart = true;
    combos->cameraPivot->SetActive(false);
    StartBout();
    EXPECT_TRUE(director->ShowCam1);
    EXPECT_TRUE(SamePose(*gameCamera, *player.cineTracker));
    EXPECT_FALSE(director->GameScreenUI->ActiveSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35.0f);

    ASSERT_TRUE(RunUntil([&] { return director->ShowCam2; }, 3.5f));
    // Lateness can add up over the timed cuts, hence three frames of tolerance here and four at
    // the next one.
    EXPECT_NEAR(Time::time, 3.0, 3.0 * kFrame);
    EXPECT_TRUE(SamePose(*gameCamera, *enemy.cineTracker));

    ASSERT_TRUE(RunUntil([&] { return director->ShowCam3; }, 3.5f));
    EXPECT_NEAR(Time::time, 6.0, 4.0 * kFrame);
    EXPECT_TRUE(SamePose(*gameCamera, *holder));
    EXPECT_TRUE(director->GameScreenUI->ActiveSelf());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
    Advance(4.0f);
    // Neither call is left pending, so the shots do not schedule themselves again after the
    // sequence.
    EXPECT_FALSE(director->IsInvoking("Show2"));
    EXPECT_FALSE(director->IsInvoking("Show3"));
}

TEST_F(FKManageTest, BarsFollowBothFighters) {
    StartBout();
    player.stats->Health = 64.0f;
    player.stats->Stamina = 30.0f;
    enemy.stats->Health = 80.0f;
    enemy.stats->Stamina = 12.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(director->HealthBar->value, 64.0f);
    EXPECT_FLOAT_EQ(director->StaminaBar->value, 30.0f);
    EXPECT_FLOAT_EQ(director->StaminaBar->maxValue, 100.0f);
    // The fill image takes a fraction while the bar takes the raw value: 64 of 100 gives 0.64.
    EXPECT_FLOAT_EQ(director->playerHealth->fillAmount, 0.64f);
    EXPECT_FLOAT_EQ(director->EnemyHBar->value, 80.0f);
    EXPECT_FLOAT_EQ(director->EnemySBar->value, 12.0f);
    EXPECT_FLOAT_EQ(director->enemyHealth->fillAmount, 0.8f);
}

}  // namespace
}  // namespace tb::test
