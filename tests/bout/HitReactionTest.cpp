// Hit resolution: when a blow lands, is blocked or misses, what a landed blow does, the blow's
// damage from health and stamina, the impact effect, and the knock-out timeline.
#include <cmath>
#include <string>
#include <vector>

#include "bout/BoutFixture.h"
#include "bout/User_StateModifier.h"
#include "platform/ActiveRagdoll.h"
#include "platform/Time.h"

namespace tb::test {
namespace {

// Strikes blows between two fighters by calling the striker's hit component directly, then reads
// what changed. A blow is always two calls: SetDamage stores the amount, and HitReact delivers it
// to the other fighter. The results are spread over the target's stats and animator, the audio
// log, the rig's shake values and the shared reaction flags in combos, so the tests compare
// several of these together. Timed effects are checked by stepping game time to either side of the
// expected moment. The last test leaves blows aside and checks how a ragdoll follows the attack
// value and the Alive flag.
class HitReactionTest : public BoutFixture {
  protected:
    // Player strikes the opponent with a blow of `damage` (fresh fighters deal it in full).
    void PlayerStrikes(float damage, int hitId = 2) {
        // The amount has to be stored first, because HitReact takes a hit ID but no damage.
        player.hits->SetDamage(damage);
        player.hits->HitReact(hitId);
    }
    // Walks the whole log without stopping, so a later play of the same clip replaces an earlier
    // one. If the clip was never played, the result is a default AudioPlay.
    AudioPlay LastPlay(const std::string& clip) const {
        AudioPlay found;
        for (const AudioPlay& p : AudioLog::Entries())
            if (p.clip == clip) found = p;
        return found;
    }
};

// One situation and its outcome. The defaults describe an unblocked blow from close by, yet all
// expected results default to false, so a row that should land must say so. Landing and reacting
// are separate because a target in the middle of its own attack loses health without getting the
// Hit trigger.
struct BlowCase {
    const char* name;
    float distance = 0.3f;
    bool attackerBlocks = false;
    bool targetBlocks = false;
    const char* targetState = "Locomotion";
    bool targetAlive = true;
    // Expected:
    bool lands = false;
    bool reacts = false;
    bool blocked = false;
};

// Reach is exclusive: a target at 0.49 is hit, one at exactly 0.5 is not. Each of the other rows
// changes one condition from the InReach row, so a failure points at that condition.
const BlowCase kBlowCases[] = {
    {.name = "InReach", .lands = true, .reacts = true},
    {.name = "JustInReach", .distance = 0.49f, .lands = true, .reacts = true},
    {.name = "ExactlyAtReach", .distance = 0.5f},
    {.name = "AttackerBlocking", .attackerBlocks = true},
    {.name = "TargetBlocking", .targetBlocks = true, .blocked = true},
    {.name = "TargetFalling", .targetState = "Fall"},
    {.name = "TargetGettingUpProne", .targetState = "GetUpProne"},
    {.name = "TargetGettingUpSupine", .targetState = "GetUpSupine"},
    {.name = "TargetAttacking", .targetState = "Punch0", .lands = true},  // its curve: mid-attack
    {.name = "TargetDown", .targetAlive = false},
};

class BlowOutcome : public HitReactionTest, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(BlowOutcome, DecidesBetweenLandBlockAndMiss) {
    const BlowCase& c = GetParam();
    enemy.object->SetPosition({c.distance, 0.0f, 0.0f});
    StartBout();
    enemy.anim->Play(c.targetState);
    Frames(1);  // the attacker sees the target's state
    // These flags are set after the last frame and directly before the blow, so no update can
    // change them in between. Alive is cleared while health is still 100, which shows that the
    // flag alone is enough to refuse the blow.
    player.stats->Block = c.attackerBlocks;
    enemy.stats->Block = c.targetBlocks;
    enemy.stats->Alive = c.targetAlive;

    // Hit ID 3 differs from the helper's default of 2, so the HitID check below proves that the
    // passed value reached the animator.
    PlayerStrikes(4.0f, 3);

    EXPECT_FLOAT_EQ(enemy.stats->Health, c.lands ? 96.0f : 100.0f);
    // A blocked blow is paid for in stamina instead of health: this blow of 4 costs 12, leaving
    // 88. A plain miss costs neither.
    EXPECT_FLOAT_EQ(enemy.stats->Stamina, c.blocked ? 100.0f - 12.0f : 100.0f);
    EXPECT_EQ(enemy.anim->IsTriggerSet("Hit"), c.reacts);
    if (c.reacts) {
        EXPECT_FLOAT_EQ(enemy.anim->GetFloat("HitID"), 3.0f);
    }
    EXPECT_EQ(AudioLog::Count("block"), c.blocked ? 1 : 0);
    EXPECT_EQ(AudioLog::Count("hit"), c.lands ? 1 : 0);
    EXPECT_EQ(player.hits->hitHappend, c.lands);
    // The timer reads -1 as long as no landed blow has started a shake, so a blocked blow must
    // leave it there too.
    EXPECT_EQ(rig->ShakeTimer, c.lands ? 0.6f : -1.0f);
    EXPECT_EQ(combos->forPlayerReaction, c.lands);
    EXPECT_EQ(combos->tauntOfEnemy, c.lands);
}

// The case name becomes part of the test name, so each must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(HitReaction, BlowOutcome, ::testing::ValuesIn(kBlowCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WeightCase {
    float damage;
    bool hard;
};

class BlowWeight : public HitReactionTest, public ::testing::WithParamInterface<WeightCase> {};

// The limit lies just above 5: a blow of 5.0 still counts as light and 5.01 as hard. The boom is
// played in addition to the hit sound, which a hard blow raises from 0.7 to full volume.
TEST_P(BlowWeight, HardBlowsBoomAndShakeHarder) {
    StartBout();
    PlayerStrikes(GetParam().damage);
    const bool hard = GetParam().hard;
    EXPECT_EQ(AudioLog::Count("boom"), hard ? 1 : 0);
    EXPECT_FLOAT_EQ(LastPlay("hit").volume, hard ? 1.0f : 0.7f);
    EXPECT_FLOAT_EQ(rig->ShakeAmount, hard ? 0.03f : 0.02f);
    EXPECT_FLOAT_EQ(rig->ShakeTimer, hard ? 0.7f : 0.6f);
}

INSTANTIATE_TEST_SUITE_P(HitReaction, BlowWeight,
                         ::testing::Values(WeightCase{4.0f, false}, WeightCase{5.0f, false},
                                           WeightCase{5.01f, true}, WeightCase{9.0f, true}));

TEST_F(HitReactionTest, OnlineBlowsChangeNeitherHealthNorStamina) {
    StartBout();
    // With this flag set, the blow still triggers the target's animation but leaves the numbers
    // alone, and hitHappend stays false.
    player.hits->Online = true;
    PlayerStrikes(8.0f);
    EXPECT_FLOAT_EQ(enemy.stats->Health, 100.0f);
    EXPECT_FALSE(player.hits->hitHappend);
    EXPECT_TRUE(enemy.anim->IsTriggerSet("Hit"));
    // The second blow takes the blocking path, which would otherwise drain the target's stamina.
    enemy.stats->Block = true;
    PlayerStrikes(8.0f);
    EXPECT_FLOAT_EQ(enemy.stats->Stamina, 100.0f);
}

// The blow is scaled by the smaller of the striker's health and stamina divided by the larger.
// Health 40 with stamina 80 gives 10 * 40 / 80 = 5, and swapping the two gives the same. The row
// with both at zero guards against a division of zero by zero.
TEST_F(HitReactionTest, BlowDamageScalesWithTheHealthToStaminaRatio) {
    StartBout();
    struct Row {
        float health, stamina, hitDamage, damage;
    };
    const Row rows[] = {
        {100.0f, 100.0f, 10.0f, 10.0f},
        {40.0f, 80.0f, 10.0f, 5.0f},
        {80.0f, 40.0f, 10.0f, 5.0f},
        {50.0f, 0.0f, 10.0f, 0.0f},
        // Stamina pushed below zero by blocked blows: the blow is spent, it never heals.
        {50.0f, -10.0f, 10.0f, 0.0f},
        {0.0f, 0.0f, 10.0f, 0.0f},
    };
    for (const Row& r : rows) {
        // Both values must be in place before SetDamage, which works out the scaled damage at
        // once. No frame runs between rows.
        player.stats->Health = r.health;
        player.stats->Stamina = r.stamina;
        player.hits->SetDamage(r.hitDamage);
        EXPECT_FLOAT_EQ(player.hits->Damage, r.damage) << r.health << "/" << r.stamina;
    }
}

// The two flags are released one after the other: the player's within 1.55 s of the blow, the
// enemy's between 1.55 s and 2.05 s.
TEST_F(HitReactionTest, PlayerBlowHoldsReactionsLongerWhileTouchControlsAreShown) {
    StartBout();
    Advance(0.6f);  // past the first step's own clearing
    PlayerStrikes(4.0f);
    EXPECT_TRUE(combos->forPlayerReaction);
    EXPECT_TRUE(combos->forEnemyReaction);
    Advance(1.55f);
    EXPECT_FALSE(combos->forPlayerReaction);
    EXPECT_TRUE(combos->forEnemyReaction);
    Advance(0.5f);
    EXPECT_FALSE(combos->forEnemyReaction);

    // Without the on-screen controller nothing clears them after the blow.
    levelSetUp->mobileController->SetActive(false);
    enemy.object->SetPosition({0.3f, 0.0f, 0.0f});  // the first blow knocked it back
    PlayerStrikes(4.0f);
    // This wait is longer than the 2.05 s by which both flags were clear in the first half, so
    // flags that are still set were not merely late.
    Advance(2.5f);
    EXPECT_TRUE(combos->forPlayerReaction);
    EXPECT_TRUE(combos->forEnemyReaction);
}

// An opponent's blow raises the enemy reaction flag alone, whereas a player's blow raises both.
// The taunt flag is also the opposite one, tauntOfPlayer.
TEST_F(HitReactionTest, OpponentBlowCountsTowardItsComboAndHoldsApproachBriefly) {
    StartBout();
    Advance(0.6f);  // past the first step's own clearing
    enemy.hits->SetDamage(4.0f);
    enemy.hits->HitReact(1);
    EXPECT_FLOAT_EQ(player.stats->Health, 96.0f);
    EXPECT_EQ(combos->enemyComboCounter, 1);
    EXPECT_TRUE(combos->tauntOfPlayer);
    EXPECT_TRUE(combos->forEnemyReaction);
    EXPECT_FALSE(combos->forPlayerReaction);
    Advance(1.55f);
    EXPECT_FALSE(combos->forEnemyReaction);
}

// The flags are raised before the bout starts and no blow is struck, so the clearing must come
// from the start itself. It has to fall between 0.4 s and 0.6 s.
TEST_F(HitReactionTest, FirstStepClearsReactionFlagsHalfASecondIn) {
    combos->forEnemyReaction = true;
    combos->forPlayerReaction = true;
    StartBout();
    Advance(0.4f);
    EXPECT_TRUE(combos->forEnemyReaction);
    Advance(0.2f);
    EXPECT_FALSE(combos->forEnemyReaction);
    EXPECT_FALSE(combos->forPlayerReaction);
}

// A landed blow scores a hundred points per unit of damage, so 4.25 gives 425. The first blow,
// struck with the reward off, is not added later, or the total would be 850.
TEST_F(HitReactionTest, PlayerScoresLandedBlowsOnlyInARewardMode) {
    StartBout();
    PlayerStrikes(4.25f);
    EXPECT_EQ(director->LocalScore, 0);
    director->OfflineReward = true;
    PlayerStrikes(4.25f);
    EXPECT_EQ(director->LocalScore, 425);
    enemy.hits->SetDamage(4.0f);
    enemy.hits->HitReact(1);  // the opponent scores nothing
    EXPECT_EQ(director->LocalScore, 425);
}

// A landed blow arms one effect, and the next call to InitiationOfParticle uses it up whichever
// limb is named. A blocked blow arms nothing.
TEST_F(HitReactionTest, ImpactEffectAppearsAtTheStrikingLimbOnlyAfterALandedBlow) {
    StartBout();
    GameObject& punch = *effects->punch_VFX;
    GameObject& kick = *effects->kick_VFX;

    player.hits->InitiationOfParticle("RightHand");  // nothing landed yet
    EXPECT_FALSE(punch.ActiveSelf());

    PlayerStrikes(4.0f);
    player.hits->InitiationOfParticle("RightHand");
    EXPECT_TRUE(punch.ActiveSelf());
    // Kept as a reference so that playCount can be read again after later calls, while the count
    // saved below is a copy to compare with.
    const ParticleSystem& sparks = *punch.GetComponent<ParticleSystem>();
    EXPECT_TRUE(sparks.isPlaying());
    const int plays = sparks.playCount;
    const Vector3 fist = player.hits->rightPunchHit->Position();
    EXPECT_NEAR(glm::length(punch.Position() - fist), 0.0f, 1e-5f);

    player.hits->InitiationOfParticle("RightHand");  // consumed
    // The effect object may still be active from the first call, so the play count is what shows
    // that nothing was started again.
    EXPECT_EQ(sparks.playCount, plays);

    PlayerStrikes(4.0f);
    player.hits->InitiationOfParticle("Head");  // unknown limb: nothing, but consumed
    player.hits->InitiationOfParticle("LeftLeg");
    EXPECT_FALSE(kick.ActiveSelf());

    enemy.stats->Block = true;
    PlayerStrikes(4.0f);
    player.hits->InitiationOfParticle("LeftLeg");
    EXPECT_FALSE(kick.ActiveSelf());
}

// A fighter is beaten at a health of exactly 5, not at zero, so 5.01 still keeps the round going.
TEST_F(HitReactionTest, HealthAboveFiveKeepsTheFighterInTheBout) {
    StartBout();
    enemy.stats->Health = 5.01f;
    Frames(2);
    EXPECT_TRUE(enemy.stats->Alive);
    EXPECT_FALSE(combos->isRoundEned);
    enemy.stats->Health = 5.0f;
    Frames(1);
    EXPECT_TRUE(combos->isRoundEned);
    EXPECT_EQ(combos->winnerPerson, "Player");
}

struct KnockOutCase {
    const char* name;
    bool playerLoses;
    bool slowMotion;
};

class KnockOutTimeline : public HitReactionTest,
                         public ::testing::WithParamInterface<KnockOutCase> {};

// All times are measured in game time from the frame in which the round ended. The loser is marked
// down at 7.0 s and the panel appears at 7.7 s, with or without slow motion, because Time::time
// itself slows with the time scale.
TEST_P(KnockOutTimeline, MarksTheLoserDownAfterSevenSecondsAndShowsTheResultAt7_7) {
    const KnockOutCase& c = GetParam();
    Fighter& loser = c.playerLoses ? player : enemy;
    // The switch is read from the loser's own hit component, so it is set there and before the
    // bout starts.
    loser.hits->SlowmotionKO = c.slowMotion;
    StartBout();
    loser.stats->Health = 4.0f;
    Frames(1);
    ASSERT_TRUE(combos->isRoundEned);
    EXPECT_EQ(combos->winnerPerson, c.playerLoses ? "Enemy" : "Player");
    EXPECT_EQ(loser.hits->name, c.playerLoses ? "Player" : "Enemy");
    const double ko = Time::time;
    const double frame = kFrame;

    // An assertion, because the times and the scale checked next mean nothing if the loser was
    // never marked down.
    ASSERT_TRUE(RunUntil([&] { return !loser.stats->Alive; }, 8.0f));
    EXPECT_NEAR(Time::time - ko, 7.0, frame);
    EXPECT_FLOAT_EQ(Time::timeScale, c.slowMotion ? 0.5f : 1.0f);

    GameObject& shown = c.playerLoses ? *screens->failPanel : *screens->winPanel;
    GameObject& other = c.playerLoses ? *screens->winPanel : *screens->failPanel;
    ASSERT_TRUE(RunUntil([&] { return shown.ActiveSelf(); }, 3.0f));
    EXPECT_NEAR(Time::time - ko, 7.7, frame);
    EXPECT_FALSE(other.ActiveSelf());

    // Slow motion lasts 1.7 s of game time, once.
    RunUntil([&] { return Time::timeScale == 1.0f; }, 4.0f);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    if (c.slowMotion) {
        // Slow motion begins when the loser is marked down, so it ends at 7.0 + 1.7 = 8.7 s, a
        // second after the panel appeared.
        EXPECT_NEAR(Time::time - ko, 8.7, frame);
        EXPECT_TRUE(loser.hits->appliedSlowmo);
    }

    // The loser's model stays on here (no staging): the knock-out is still settled only once.
    // (Stop well before the match end leaves the bout scene.)
    shown.SetActive(false);
    // The panel was hidden by hand, so settling the knock-out a second time would show it again
    // within this wait.
    Advance(1.0f);
    EXPECT_FALSE(shown.ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(HitReaction, KnockOutTimeline,
                         ::testing::Values(KnockOutCase{"OpponentDown", false, false},
                                           KnockOutCase{"PlayerDown", true, false},
                                           KnockOutCase{"OpponentDownInSlowMotion", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

using UserStateModifierTest = BoutFixture;

// The attack value and the Alive flag act independently. Any attack value above zero in these rows
// turns on waking by static collisions and raises the knock-out distance from 5 to 15, while Alive
// alone decides the ragdoll state. The third row combines an attack with a dead fighter to show
// this.
TEST_F(UserStateModifierTest, RagdollFollowsAttackAndAliveState) {
    auto* ragdoll = player.object->AddComponent<ActiveRagdoll>();
    auto* modifier = player.object->AddComponent<User_StateModifier>();
    StartBout();
    // The modifier was never handed the ragdoll, so it must have found the one on its own object.
    ASSERT_EQ(modifier->Puppet, ragdoll);
    struct Row {
        float attacking;
        bool alive;
        bool wakes;
        float knockOut;
        RagdollState state;
    };
    const Row rows[] = {{0.0f, true, false, 5.0f, RagdollState::Alive},
                        {0.5f, true, true, 15.0f, RagdollState::Alive},
                        {1.0f, false, true, 15.0f, RagdollState::Dead},
                        {0.0f, false, false, 5.0f, RagdollState::Dead}};
    for (const Row& r : rows) {
        player.anim->SetFloat("Attacking", r.attacking);
        player.stats->Alive = r.alive;
        player.stats->Health = r.alive ? 100.0f : 0.0f;
        player.hits->SetEnabled(false);  // keep the health watch out of this
        Frames(1);
        EXPECT_EQ(ragdoll->normalMode, RagdollMode::Kinematic);
        EXPECT_EQ(ragdoll->wakeUpOnStaticCollisions, r.wakes) << r.attacking;
        EXPECT_FLOAT_EQ(ragdoll->knockOutDistance, r.knockOut);
        EXPECT_EQ(ragdoll->state, r.state);
    }
}

}  // namespace
}  // namespace tb::test
