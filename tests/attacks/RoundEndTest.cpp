// Round-end staging on a bare bout: the staging spots, the swap with the winner and loser
// controllers, the camera view, the meeting and the result poses, each once.
#include <string>

#include "bout/FighterFixture.h"

namespace tb::test {
namespace {

// Each call gives a controller with the same content under its own name. The tests compare the
// pointers, not the content, to tell which model was given the winner's and which the loser's.
std::shared_ptr<const ControllerAsset> StagingController(const char* name) {
    return ControllerAssets::Parse(R"({
      "parameters": [{"name": "Idle", "type": "bool"}, {"name": "Win", "type": "bool"},
                     {"name": "Lose", "type": "bool"}],
      "defaultState": "Stand", "states": [{"name": "Stand", "clip": {"length": 1, "loop": true}}]
    })",
                                   name);
}

// Sets up everything RoundEnd uses: two controllers, the staging points and the countdown
// callback. The tests call RoundEnd themselves instead of knocking a fighter out.
class RoundEndTest : public FighterBoutFixture {
  protected:
    void SetUp() override {
        FighterBoutFixture::SetUp();
        BuildBout({.playerAt = {0.0f, 0.0f, 0.0f}, .enemyAt = {0.0f, 0.0f, 3.0f}});
        combos->winner = StagingController("test_winner.json");
        combos->loser = StagingController("test_loser.json");
        // Two points near the origin and one far off; child 0 loser's spot, child 1 winner's.
        for (float x : {0.5f, -0.5f, 8.0f}) {
            // The children's positions are relative to their point. The point at -0.5 therefore
            // puts the loser at x = -0.5 + 1 = 0.5 and the winner at x = -0.5 - 1 = -1.5, both at
            // z = 5 and 2 m apart.
            GameObject* point = Make({.name = "Point", .position = {x, 0.0f, 0.0f}});
            Make({.name = "Loser", .parent = point, .position = {1.0f, 0.0f, 5.0f}});
            Make({.name = "Winner", .parent = point, .position = {-1.0f, 0.0f, 5.0f}});
            combos->roundEndPoints.emplace_back(point);
        }
        // Counts the calls, so a test can tell one countdown from several.
        combos->lastCounter = [this] { ++countdowns; };
        Frames(1);
    }

    GameObject* PlayerCombo() const { return roster->comboPlayers[0].Get(); }
    GameObject* EnemyCombo() const { return roster->comboEnemy[0].Get(); }
    // Returns the Animator, not its controller asset; the asset is read with a further
    // Controller() call on the result.
    static Animator& Controller(GameObject* o) { return *o->GetComponent<Animator>(); }

    int countdowns = 0;
};

// The first two rows stand the player at the origin, 0.5 from each near point, and swap only the
// winner, so the two x values change places. In the last row the player is about 3.04 from the
// near points, beyond the reach of 1.5, and the models keep x = 0.
TEST_F(RoundEndTest, SpotsAreTakenFromTheLastPointInReachOrNotAtAll) {
    struct Case {
        const char* name;
        Vector3 playerAt;
        const char* winner;
        float playerX;  // world x of the player's combo model after the staging
        float enemyX;
    };
    const Case cases[] = {
        // Within 1.5 of both near points: the later one (-0.5) places them.
        {"player wins between two points", {0.0f, 0.0f, 0.0f}, "Player", -1.5f, 0.5f},
        {"player loses between two points", {0.0f, 0.0f, 0.0f}, "Enemy", 0.5f, -1.5f},
        {"no point in reach", {0.0f, 0.0f, -3.0f}, "Player", 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A round end is final for a bout, so each row needs a new one. The engine is emptied and
        // the settings opened in memory before SetUp builds the bout again, the first row
        // included.
        Engine::Get().Reset();
        SettingsStore::Get().OpenInMemory();
        SetUp();
        player->SetPosition(c.playerAt);
        combos->RoundEnd(c.winner);
        EXPECT_EQ(combos->winnerPerson, c.winner);
        EXPECT_TRUE(combos->isRoundEned);
        // The fighting models give way to the combo models at once, with no frame in between.
        EXPECT_FALSE(player->ActiveSelf());
        EXPECT_FALSE(enemy->ActiveSelf());
        EXPECT_TRUE(PlayerCombo()->ActiveSelf());
        EXPECT_TRUE(EnemyCombo()->ActiveSelf());
        EXPECT_FLOAT_EQ(PlayerCombo()->Position().x, c.playerX);
        EXPECT_FLOAT_EQ(EnemyCombo()->Position().x, c.enemyX);
        const bool playerWins = std::string(c.winner) == "Player";
        EXPECT_EQ(Controller(PlayerCombo()).Controller(),
                  playerWins ? combos->winner : combos->loser);
        EXPECT_EQ(Controller(EnemyCombo()).Controller(),
                  playerWins ? combos->loser : combos->winner);
        // The winner faces the loser.
        GameObject* w = playerWins ? PlayerCombo() : EnemyCombo();
        GameObject* l = playerWins ? EnemyCombo() : PlayerCombo();
        // Both vectors have length 1, so a dot product above 0.99 means the winner faces the loser
        // to within about 8 degrees.
        const Vector3 toLoser = glm::normalize(l->Position() - w->Position());
        EXPECT_GT(glm::dot(w->Forward(), toLoser), 0.99f);
        // Only the start of the camera move is checked: the tween is switched on and heads for
        // lastPos.
        auto* view = combos->_Camera->GetComponent<PositionTween>();
        EXPECT_TRUE(view->IsEnabled());
        EXPECT_EQ(view->to, combos->lastPos);
    }
}

// Goes through the phases in order: waiting while the models are apart, the meeting, a pause of
// three seconds, then the poses together with the countdown. isRoundEned is up only during the
// wait and drops at the meeting.
TEST_F(RoundEndTest, StagingRunsOnceAndPosesComeThreeSecondsAfterTheModelsMeet) {
    player->SetPosition({0.0f, 0.0f, -3.0f});  // no spot: they stay 3 m apart
    combos->RoundEnd("Enemy");
    // A second knock-out report (the other fighter's watch) changes nothing.
    combos->RoundEnd("Player");
    EXPECT_EQ(combos->winnerPerson, "Enemy");
    EXPECT_EQ(Controller(EnemyCombo()).Controller(), combos->winner);

    Advance(2.0f);
    EXPECT_TRUE(combos->isRoundEned) << "waits while the models are apart";
    // Moves the winner to 0.9 m from the loser by hand, since nothing brings the models together
    // here. One frame is then enough for the meeting to be noticed.
    EnemyCombo()->SetPosition(PlayerCombo()->Position() + Vector3(0.0f, 0.0f, 0.9f));
    Frames(1);
    EXPECT_FALSE(combos->isRoundEned);
    // At the meeting only the winner's controller gets Idle; the loser's must stay as it was.
    EXPECT_TRUE(Controller(EnemyCombo()).GetBool("Idle"));
    EXPECT_FALSE(Controller(PlayerCombo()).GetBool("Idle"));
    // 2.9 s is just short of the three-second pause and the 0.2 s below goes past it, so the poses
    // must come in between.
    Advance(2.9f);
    EXPECT_FALSE(Controller(EnemyCombo()).GetBool("Win"));
    EXPECT_EQ(countdowns, 0);
    Advance(0.2f);
    EXPECT_TRUE(Controller(EnemyCombo()).GetBool("Win"));
    EXPECT_TRUE(Controller(PlayerCombo()).GetBool("Lose"));
    // The music's source is switched off by the same step that sets the poses.
    EXPECT_FALSE(combos->boutMusic->GetComponent<AudioSource>()->IsEnabled());
    EXPECT_EQ(countdowns, 1);
    Advance(5.0f);
    EXPECT_EQ(countdowns, 1) << "the poses and the countdown come once";
}

// Both swaps are tried after the end, because each could undo the staging in its own way: one by
// bringing the fighters back, the other by running the change to the combo models again. The
// winner's controller must survive both.
TEST_F(RoundEndTest, NothingSwapsTheFightersBackAfterTheRoundEnd) {
    combos->RoundEnd("Player");
    combos->SwapToFightingModels();
    combos->SwapToComboModels();
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_FALSE(enemy->ActiveSelf());
    EXPECT_TRUE(PlayerCombo()->ActiveSelf());
    EXPECT_EQ(Controller(PlayerCombo()).Controller(), combos->winner);
}

}  // namespace
}  // namespace tb::test
