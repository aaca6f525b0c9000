// Scripted sequences in the real bout scene: the knock-out hands the bout over for good in
// every mode, and seeded autoplay bouts run combos for both sides and the round end to their
// end, with the fighters back where the combo models stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "attacks/ComboManager.h"
#include "attacks/StagingView.h"
#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "frontend/UI.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "scenes/ArenaBuilder.h"
#include "scenes/GamePlayScene.h"
#include "state/LevelManager.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

class ScriptedSequencesBoutTest : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        OpenTrace();
    }

    static void StartBout(int mode) {
        PlayerPrefs::SetInt("Mode", mode);
        LoadDirectBout();
    }

    // Trace lines from the last mark on.
    void MarkTrace() { traceFrom_ = TraceLines().size(); }
    int TraceCount(const std::string& event, const std::string& kind) const {
        const std::string part = "\"event\":\"" + event + "\",\"kind\":\"" + kind + "\"";
        int n = 0;
        const std::vector<std::string> lines = TraceLines();
        for (size_t i = traceFrom_; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) ++n;
        return n;
    }

  private:
    size_t traceFrom_ = 0;
};

TEST_F(ScriptedSequencesBoutTest, FromTheKnockOutNoBlowLandsNoHealthChangesAndOnePanelOpens) {
    struct Case {
        int mode;
        bool playerLoses;
    };
    const Case cases[] = {{1, false}, {1, true}, {2, false}, {3, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + (c.playerLoses ? " player down" : ""));
        Engine::Get().Reset();
        SettingsStore::Get().OpenInMemory();
        Random::InitState(5);
        StartBout(c.mode);
        Advance(8.0f);  // past the bell; the opponent fights
        User_Stats& loser = Fighter(c.playerLoses);
        User_Stats& winner = Fighter(!c.playerLoses);
        // Hard's regeneration lifts an opponent under 70 whose stamina is 60 or more.
        loser.Health = 4.9f;
        loser.Stamina = 100.0f;
        winner.Health = 60.0f;
        Frames(2);
        MarkTrace();
        const float loserAt = loser.Health;
        const float winnerAt = winner.Health;

        Advance(10.0f);  // staging, bell at 7 s, panel at 7.7 s, game stopped 1.8 s later
        EXPECT_EQ(TraceCount("blow", "landed"), 0);
        EXPECT_FLOAT_EQ(loser.Health, loserAt);
        EXPECT_FLOAT_EQ(winner.Health, winnerAt);
        EXPECT_FALSE(loser.Alive);
        EXPECT_TRUE(winner.Alive);
        const UI& screens = *UI::ui_Intance;
        EXPECT_NE(screens.winPanel->ActiveSelf(), screens.failPanel->ActiveSelf())
            << "exactly one result panel";
        EXPECT_EQ(screens.failPanel->ActiveSelf(), c.playerLoses);
        EXPECT_EQ(ComboManager::cm_Instance->winnerPerson, c.playerLoses ? "Enemy" : "Player");
        EXPECT_EQ(TraceCount("sequence_end", "round_end"), 1);
        // The loser ends lying on the mat, the winner celebrating over it.
        const LevelManager& roster = *LevelManager::level_Manager;
        const Ref<GameObject> loserModel =
            c.playerLoses ? roster.PlayerCombo() : roster.EnemyCombo();
        const Ref<GameObject> winnerModel =
            c.playerLoses ? roster.EnemyCombo() : roster.PlayerCombo();
        EXPECT_TRUE(
            loserModel->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Lose"));
        EXPECT_TRUE(
            winnerModel->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Win"));
        EXPECT_LT(Distance(loserModel->Position(), winnerModel->Position()), 1.0f);
    }
}

TEST_F(ScriptedSequencesBoutTest, SeededBoutsRunCombosForBothSidesAndTheRoundEndToTheirEnd) {
    int playerCombos = 0;
    int enemyCombos = 0;
    for (uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine::Get().Reset();
        SettingsStore::Get().OpenInMemory();
        MarkTrace();
        Random::InitState(seed);
        StartBout(1);
        AutoplayBot bot(true);
        bool fightersWereOut = true;
        int returns = 0;
        for (int frame = 0; frame < 200 * 60 && !bot.Finished(1); ++frame) {
            bot.BeforeFrame();
            Frames(1);
            const LevelManager* roster = LevelManager::level_Manager.Get();
            if (!roster) continue;
            const bool out = roster->PlayerFighter()->ActiveSelf();
            if (out && !fightersWereOut) {
                // Back from a sequence: where the combo models stopped, inside the ring.
                ++returns;
                for (const Ref<GameObject>& f : {roster->PlayerFighter(), roster->EnemyFighter()}) {
                    const Vector3 p = f->Position();
                    EXPECT_LT(std::abs(p.x), kRingHalf);
                    EXPECT_LT(std::abs(p.z), kRingHalf);
                    EXPECT_FLOAT_EQ(p.y, 0.0f);
                }
                EXPECT_EQ(roster->PlayerFighter()->Position(), roster->PlayerCombo()->Position());
            }
            fightersWereOut = out;
        }
        ASSERT_TRUE(bot.Finished(1));
        ASSERT_FALSE(bot.GaveUp());
        const BoutReport& r = bot.Reports().front();
        EXPECT_TRUE(r.winner == "Player" || r.winner == "Enemy");
        playerCombos += r.sequences.combos.player;
        enemyCombos += r.sequences.combos.enemy;
        // Every sequence that ended swapped the fighters back (a re-entry walk does too).
        const SequenceTally& t = r.sequences;
        EXPECT_GE(returns, t.combos.player + t.combos.enemy + t.hammer.player + t.hammer.enemy +
                               t.furniture.player + t.furniture.enemy + t.tags.player +
                               t.tags.enemy);
        EXPECT_EQ(TraceCount("sequence_start", "combo"),
                  r.sequences.combos.player + r.sequences.combos.enemy)
            << "every combo that started ended";
        EXPECT_EQ(TraceCount("sequence_end", "round_end"), 1);
    }
    EXPECT_GT(playerCombos, 0);
    EXPECT_GT(enemyCombos, 0);
}

// Wherever the knock-out falls, the round-end camera must see the winner and the lying loser:
// near a corner the shot from the winner's cine placement could sit behind a ring post.
TEST_F(ScriptedSequencesBoutTest, RoundEndCameraSeesTheWinnerAndTheLoserPastThePosts) {
    struct Case {
        const char* where;
        Vector3 player;
        Vector3 enemy;
        bool playerLoses;
    };
    const Case cases[] = {
        {"centre", {-0.6f, 0, 0.4f}, {0.6f, 0, 0.4f}, false},
        {"along the near ropes", {-1.0f, 0, 3.0f}, {0.2f, 0, 3.0f}, false},
        {"far left corner, player down", {-2.6f, 0, -2.6f}, {-3.3f, 0, -1.9f}, true},
        {"near left corner, player down", {-2.6f, 0, 2.6f}, {-1.9f, 0, 3.3f}, true},
        {"far right corner, player down", {2.6f, 0, -2.6f}, {3.3f, 0, -3.3f}, true},
        {"near right corner, player down", {2.6f, 0, 2.6f}, {3.3f, 0, 1.9f}, true},
        {"near right corner", {2.6f, 0, 2.6f}, {1.9f, 0, 1.9f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Engine::Get().Reset();
        SettingsStore::Get().OpenInMemory();
        Random::InitState(3);
        StartBout(1);
        Advance(8.0f);  // past the bell
        const LevelManager& roster = *LevelManager::level_Manager;
        roster.PlayerFighter()->SetPosition(c.player);
        roster.EnemyFighter()->SetPosition(c.enemy);
        roster.PlayerFighter()->LookAt(c.enemy);
        roster.EnemyFighter()->LookAt(c.player);
        Advance(1.0f);
        Fighter(c.playerLoses).Health = 4.9f;
        Fighter(!c.playerLoses).Health = 60.0f;
        Advance(9.0f);  // the walk, the meeting and the result poses

        std::vector<Vector3> posts;
        for (const auto& o : Engine::Get().Objects())
            if (o->name == "Post" && o->ActiveInHierarchy()) posts.push_back(o->Position());
        ASSERT_EQ(posts.size(), 4u);
        const Vector3 eye = ComboManager::cm_Instance->_Camera->Position();
        const Ref<GameObject> loserModel =
            c.playerLoses ? roster.PlayerCombo() : roster.EnemyCombo();
        const Ref<GameObject> winnerModel =
            c.playerLoses ? roster.EnemyCombo() : roster.PlayerCombo();
        ASSERT_TRUE(
            winnerModel->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Win"));
        EXPECT_TRUE(ClearOfPosts(eye, winnerModel->Position(), posts)) << "winner hidden";
        EXPECT_TRUE(ClearOfPosts(eye, loserModel->Position(), posts)) << "loser hidden";
    }
}

}  // namespace
}  // namespace tb::test
