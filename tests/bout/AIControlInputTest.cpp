// Opponent AI: which intents each situation produces, and the attack rhythm.
#include <string>

#include "bout/AIControlInput.h"
#include "bout/FighterFixture.h"

namespace tb::test {
namespace {

// The AI sits on the enemy, so in these tests "own" values are the enemy's and the target is the
// player. Results are read from the enemy's stats, where the AI writes its intents.
class AIControlInputTest : public FighterBoutFixture {
  protected:
    void SetUp() override {
        FighterBoutFixture::SetUp();
        BuildBout({});
        ai = enemy->AddComponent<AIControlInput>();
        Frames(1);
        // Switched off for both fighters, as the tests write Health and Stamina by hand and expect
        // results that follow from those numbers.
        Stats(player).SetStamina = false;
        Stats(enemy).SetStamina = false;
    }

    AIControlInput* ai = nullptr;
};

// The defaults describe a fit AI 1.5 from an idle target, so a row names only what differs from
// that.
struct Situation {
    const char* name;
    float distance = 1.5f;
    float ownHealth = 100.0f;
    float ownStamina = 100.0f;
    float ratio = 1.0f;  // the AI's stamina ratio from the previous frame
    bool targetPunch = false;
    bool targetKick = false;
    bool targetBlock = false;
    bool targetDodge = false;
    float targetAttacking = 0.0f;
    // Set once the AI has attacked and is waiting for its next turn; while it is set no new attack
    // starts.
    bool punched = false;
    float busy = 0.0f;
    bool held = false;  // forEnemyReaction
};

// What the stats must hold after one frame. punchOrKick accepts either attack; kick is set only
// where the situation demands a kick and rules out a punch.
struct Intent {
    float speed;
    float dir;
    bool punchOrKick;
    bool kick;
    bool dodge;
    bool punched;
};

// Before each case the intents hold these values, so "kept" is visible.
constexpr float kKeptSpeed = 0.25f;
// Steering writes only 0, 1 or -1 in these rows, so a quarter can only be a value that was left
// alone.
constexpr float kKeptDir = -0.25f;

TEST_F(AIControlInputTest, SteeringTurnsEachSituationIntoIntents) {
    struct Case {
        Situation s;
        Intent want;
    };
    const Case cases[] = {
        {{.name = "far: walk straight in", .distance = 3.0f}, {0, 1, false, false, false, false}},
        {{.name = "far with no stamina: ratio infinite, still walks in",
          .distance = 3.0f,
          .ownStamina = 0.0f},
         {0, 1, false, false, false, false}},
        {{.name = "far and worn out: axes kept", .distance = 3.0f, .ownHealth = 20.0f},
         {kKeptSpeed, kKeptDir, false, false, false, false}},
        {{.name = "exactly at DistanceToKeep: not approaching, attacks", .distance = 2.5f},
         {0, 0, true, false, false, true}},
        {{.name = "crowded and worn out: backs off only", .distance = 0.7f, .ratio = 0.3f},
         {0, -1, false, false, false, false}},
        {{.name = "crowded but fit: goes on to attack", .distance = 0.7f, .ratio = 0.31f},
         {0, 0, true, false, false, true}},
        {{.name = "target punches: side step", .targetPunch = true},
         {-1, 0, false, false, false, false}},
        {{.name = "target kicks: back step", .targetKick = true},
         {0, -1, false, false, true, false}},
        {{.name = "punch and kick: kick wins", .targetPunch = true, .targetKick = true},
         {0, -1, false, false, true, false}},
        {{.name = "target blocks idle: kick breaks guard", .targetBlock = true},
         {0, 0, true, true, false, true}},
        {{.name = "target dodges idle: kick", .targetDodge = true},
         {0, 0, true, true, false, true}},
        {{.name = "target blocks while waiting: nothing", .targetBlock = true, .punched = true},
         {0, 0, false, false, false, true}},
        {{.name = "target open and attacking: hold fire", .targetAttacking = 1.0f},
         {0, 0, false, false, false, false}},
        {{.name = "armed, waiting: hold fire", .punched = true}, {0, 0, false, false, false, true}},
        {{.name = "health 15: only kicks", .ownHealth = 15.0f}, {0, 0, true, true, false, true}},
        {{.name = "health 0: no steering", .ownHealth = 0.0f},
         {kKeptSpeed, kKeptDir, false, false, false, false}},
        {{.name = "busy: no steering", .busy = 1.0f},
         {kKeptSpeed, kKeptDir, false, false, false, false}},
        {{.name = "hit stun: no steering", .held = true},
         {kKeptSpeed, kKeptDir, false, false, false, false}},
    };
    for (const Case& c : cases) {
        const Situation& s = c.s;
        User_Stats& own = Stats(enemy);
        User_Stats& target = Stats(player);
        enemy->SetPosition({0.0f, 0.0f, s.distance});
        own.Health = s.ownHealth;
        own.Stamina = s.ownStamina;
        own.Speed = kKeptSpeed;
        own.Dir = kKeptDir;
        // Cleared so that an attack or dodge seen after the frame was asked for in that frame.
        own.Punch = own.Kick = own.Dodge = own.Block = false;
        // Steering uses the ratio left by the frame before. The crowded rows have full health and
        // stamina, which would give 1, so their 0.3 and 0.31 count only because they are written
        // here.
        ai->Stamina = s.ratio;
        ai->punched = s.punched;
        // Pinned to one value, since the AI changes it between 0 and -1 and a side step should not
        // depend on an earlier row.
        ai->DirDecision = 0;
        // An earlier row may have left a RegainAttack pending; firing later, it would clear
        // punched in the middle of another row.
        ai->CancelInvoke("RegainAttack");
        target.Punch = s.targetPunch;
        target.Kick = s.targetKick;
        target.Block = s.targetBlock;
        target.Dodge = s.targetDodge;
        Anim(player).SetFloat("Attacking", s.targetAttacking);
        Anim(enemy).SetFloat("Busy", s.busy);
        combos->forEnemyReaction = s.held;

        Frames(1);
        EXPECT_FLOAT_EQ(own.Speed, c.want.speed) << s.name;
        EXPECT_FLOAT_EQ(own.Dir, c.want.dir) << s.name;
        EXPECT_EQ(own.Punch || own.Kick, c.want.punchOrKick) << s.name;
        // A punch together with the kick would also satisfy the check above, so these rows rule it
        // out.
        if (c.want.kick) {
            EXPECT_TRUE(own.Kick && !own.Punch) << s.name;
        }
        EXPECT_EQ(own.Dodge, c.want.dodge) << s.name;
        EXPECT_FALSE(own.Block) << s.name;
        EXPECT_EQ(ai->punched, c.want.punched) << s.name;
    }
}

// Blocking while still attacking is a case of its own: the AI neither waits nor strikes but breaks
// off what it is doing.
TEST_F(AIControlInputTest, GuardedAttackingTargetResetsOwnController) {
    Stats(player).Block = true;
    Anim(player).SetFloat("Attacking", 1.0f);
    enemy->SetPosition({0.0f, 0.0f, 1.5f});
    // Starts an attack on the AI's own Animator, so there is something to break off.
    Anim(enemy).Play("Punch0");
    Frames(1);
    // "Reset" fired: the own attack is broken off toward the stance.
    EXPECT_TRUE(Anim(enemy).IsInTransition(0));
    EXPECT_TRUE(Anim(enemy).GetNextAnimatorStateInfo(0).IsName("Locomotion"));
    EXPECT_FALSE(Stats(enemy).Punch || Stats(enemy).Kick);
}

// The first two rows swap health and stamina and still give 40 / 80 = 0.5, so the order of the two
// does not matter. Equal values give 1, the largest ratio there can be.
TEST_F(AIControlInputTest, StaminaRatioIsSmallerOverLargerOfHealthAndStamina) {
    struct Case {
        float health;
        float stamina;
        float ratio;
    };
    const Case cases[] = {{80.0f, 40.0f, 0.5f}, {40.0f, 80.0f, 0.5f}, {50.0f, 50.0f, 1.0f}};
    for (const Case& c : cases) {
        Stats(enemy).Health = c.health;
        Stats(enemy).Stamina = c.stamina;
        Frames(1);
        EXPECT_FLOAT_EQ(ai->Stamina, c.ratio) << c.health << "/" << c.stamina;
    }
}

// Measures the rhythm from outside: it notes the frames on which an attack intent is up and
// compares the first two.
TEST_F(AIControlInputTest, NextAttackComesDelayTimeAfterTheFirstWaitingStep) {
    tuning->delayTime = 0.5f;
    enemy->SetPosition({0.0f, 0.0f, 1.5f});
    ai->punched = false;
    std::vector<long> attackFrames;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        if (Stats(enemy).Punch || Stats(enemy).Kick) attackFrames.push_back(Time::frameCount);
    }
    ASSERT_GE(attackFrames.size(), 2u);
    // Counting frames and multiplying by the frame length gives the gap in game time, whatever
    // time the test itself takes.
    const float gap = static_cast<float>(attackFrames[1] - attackFrames[0]) * kFrame;
    // Scheduled on the first waiting step (one frame after the attack), fired after delayTime,
    // and the attack follows on the next steering frame.
    EXPECT_GE(gap, 0.5f + kFrame);
    // Of the three frames allowed, one is the waiting step, one the steering step after the delay,
    // and one is spare for a delay that ends between two frames.
    EXPECT_LE(gap, 0.5f + 3.0f * kFrame);
    EXPECT_TRUE(ai->DirDecision == 0 || ai->DirDecision == -1);
}

// The halves written here are not values that steering produces, so any step of the AI over the
// five frames would show.
TEST_F(AIControlInputTest, DisabledAiLeavesIntentsAsTheyWere) {
    ai->SetEnabled(false);
    Stats(enemy).Speed = 0.5f;
    Stats(enemy).Dir = -0.5f;
    Frames(5);
    EXPECT_FLOAT_EQ(Stats(enemy).Speed, 0.5f);
    EXPECT_FLOAT_EQ(Stats(enemy).Dir, -0.5f);
}

}  // namespace
}  // namespace tb::test
