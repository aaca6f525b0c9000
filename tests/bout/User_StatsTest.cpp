// Fighter record: animation parameters, playback speed bands, keyboard acceptance, the stamina
// economy, regeneration, lunge and spacing steps, and target refresh.
#include <cmath>
#include <string>

#include "bout/FighterFixture.h"
#include "platform/Input.h"
#include "platform/SettingsStore.h"

namespace tb::test {
namespace {

// One physics step per frame, so "one step" reads the same in frames and physics steps.
constexpr float kStep = 0.02f;

// Sets up a bout that has already run its first steps and has stamina changes switched off for
// both fighters. Tests can then set a stamina value and rely on it during the frame they check,
// and those about the stamina economy switch it back on.
class User_StatsTest : public FighterBoutFixture {
  protected:
    void SetUp() override {
        FighterBoutFixture::SetUp();
        BuildBout({});
        Frames(1, kStep);  // first steps
        Stats(player).SetStamina = false;
        Stats(enemy).SetStamina = false;
    }
};

// Each band includes its lower edge: 10 already plays at 0.7 while 9.99 plays at 0.65. The last
// two rows jump from one end of the scale to the other, so a speed must not depend on the band
// before it.
TEST_F(User_StatsTest, PlaybackSpeedFollowsStaminaBandsAtTheirEdges) {
    struct Case {
        float stamina;
        float speed;
    };
    const Case cases[] = {{9.99f, 0.65f}, {10.0f, 0.7f}, {19.99f, 0.7f}, {20.0f, 0.9f},
                          {39.99f, 0.9f}, {40.0f, 1.0f}, {59.99f, 1.0f}, {60.0f, 1.2f},
                          {0.0f, 0.65f},  {100.0f, 1.2f}};
    for (const Case& c : cases) {
        Stats(player).Stamina = c.stamina;
        Frames(1, kStep);
        EXPECT_FLOAT_EQ(Anim(player).speed, c.speed) << "stamina " << c.stamina;
    }
}

// Speed feeds the parameter X and Dir feeds Y. The Dodge parameter changes with the animator state
// and not with an intent: it is true in Locomotion and false in Block, though this test never sets
// a dodge.
TEST_F(User_StatsTest, ParametersMirrorIntentsAndInvertBothAxesOnRequest) {
    User_Stats& s = Stats(player);
    s.Speed = 0.5f;
    s.Dir = -1.0f;
    s.Punch = true;
    s.styleID = 3;
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(Anim(player).GetFloat("X"), 0.5f);
    EXPECT_FLOAT_EQ(Anim(player).GetFloat("Y"), -1.0f);
    EXPECT_TRUE(Anim(player).GetBool("Punch"));
    EXPECT_FLOAT_EQ(Anim(player).GetFloat("Style"), 3.0f);
    EXPECT_TRUE(Anim(player).GetBool("Dodge"));  // in "Locomotion"

    s.InvertedControl = true;
    Anim(player).Play("Block");
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(Anim(player).GetFloat("X"), -0.5f);
    EXPECT_FLOAT_EQ(Anim(player).GetFloat("Y"), 1.0f);
    EXPECT_FALSE(Anim(player).GetBool("Dodge"));
}

// Keyboard acceptance of a freshly pressed attack button.
struct KeyCase {
    const char* name;
    float stamina;
    float attacking;
    bool block;
    const char* button;
    bool punch;
    bool kick;
};

// Stamina must be above 10 and the attack value below 1 for a press to count. Blocking stops a
// punch but not a kick.
TEST_F(User_StatsTest, KeyboardAcceptsAttacksOnlyAboveTenStaminaAndOutsideFullAttack) {
    const KeyCase cases[] = {
        {"stamina exactly 10 refuses", 10.0f, 0.0f, false, "Punch", false, false},
        {"stamina 10.01 accepts", 10.01f, 0.0f, false, "Punch", true, false},
        {"kick at stamina 10 refused", 10.0f, 0.0f, false, "Kick", false, false},
        {"attacking exactly 1 refuses", 100.0f, 1.0f, false, "Punch", false, false},
        {"attacking 0.5 accepts", 100.0f, 0.5f, false, "Punch", true, false},
        {"blocking refuses a punch", 100.0f, 0.0f, true, "Punch", false, false},
        {"blocking still kicks", 100.0f, 0.0f, true, "Kick", false, true},
    };
    for (const KeyCase& c : cases) {
        User_Stats& s = Stats(player);
        s.SetInput = true;
        // The same fighter serves all rows, so intents left from the row before are cleared first.
        s.Punch = s.Kick = false;
        s.Stamina = c.stamina;
        s.Block = c.block;
        Anim(player).SetFloat("Attacking", c.attacking);
        Input::Feed().TapButton(c.button);
        Frames(1, kStep);
        EXPECT_EQ(s.Punch, c.punch) << c.name;
        EXPECT_EQ(s.Kick, c.kick) << c.name;
        if (c.punch || c.kick) {
            // An accepted attack picks a style, and whichever one is picked has to lie between 0
            // and 4.
            EXPECT_GE(s.styleID, 0) << c.name;
            EXPECT_LE(s.styleID, 4) << c.name;
        }
        // Without a fresh press the intent drops again.
        Frames(1, kStep);
        EXPECT_FALSE(s.Punch || s.Kick) << c.name;
    }
}

// With several physics steps in one frame, a later step could drop the intent before the animator
// has seen it. Each press must therefore show in the animator after its frame and be gone after
// the next, at each of the frame lengths.
TEST_F(User_StatsTest, EveryKeyboardPunchReachesTheFighterWhateverTheFrameRate) {
    // Frames of two and three physics steps, and 30 frames a second (one or two steps).
    for (const float frame : {0.04f, 0.06f, 1.0f / 30.0f}) {
        User_Stats& s = Stats(player);
        s.SetInput = true;
        s.Stamina = 100.0f;
        int punches = 0;
        for (int i = 0; i < 30; ++i) {
            // Out of reach, so no blow lands and no taunt or combo takes the fighter over.
            enemy->SetPosition(Vector3(0.0f, 0.0f, 50.0f));
            s.Stamina = 100.0f;
            Input::Feed().TapButton("Punch");
            Frames(1, frame);
            punches += Anim(player).GetBool("Punch") ? 1 : 0;
            Frames(1, frame);  // released
            EXPECT_FALSE(Anim(player).GetBool("Punch")) << "frame " << frame;
            // The shipped punch clip refuses a new blow while it plays.
            for (int f = 0; f < 200 && Anim(player).GetFloat("Attacking") != 0.0f; ++f)
                Frames(1, frame);
        }
        // One count for each of the 30 presses: fewer would mean that a press was lost.
        EXPECT_EQ(punches, 30) << "frame " << frame;
    }
}

// The tap happens while the time scale is zero, and its press is long over when time runs again.
// An intent that was stored during the pause would come out in one of the five frames that follow.
TEST_F(User_StatsTest, PunchPressedDuringAPauseDoesNotLandAfterTheResume) {
    User_Stats& s = Stats(player);
    s.SetInput = true;
    s.Stamina = 100.0f;
    Time::timeScale = 0.0f;
    Input::Feed().TapButton("Punch");
    Frames(5, kStep);
    Time::timeScale = 1.0f;
    for (int i = 0; i < 5; ++i) {
        Frames(1, kStep);
        EXPECT_FALSE(s.Punch) << "frame " << i;
        EXPECT_FALSE(Anim(player).GetBool("Punch")) << "frame " << i;
    }
}

TEST_F(User_StatsTest, KeyboardAxesMapVerticalToSpeedNegatedAndHorizontalToDir) {
    Stats(player).SetInput = true;
    Input::Feed().SetAxis("Vertical", 0.75f);
    Input::Feed().SetAxis("Horizontal", -0.25f);
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(Stats(player).Speed, -0.75f);
    EXPECT_FLOAT_EQ(Stats(player).Dir, -0.25f);
}

// The limits are exclusive: damage above 3 drains at 35, above 2 at 20, and anything lower at 5.
// The second half shows that a kick is remembered in actionID, so the rate stays at 35 with no
// damage until a punch sets it back to 0.
TEST_F(User_StatsTest, DrainRateFollowsBlowDamageAndStaysHighAfterAKick) {
    struct Case {
        float damage;
        float rate;
    };
    const Case cases[] = {
        {3.01f, 35.0f}, {3.0f, 20.0f}, {2.01f, 20.0f}, {2.0f, 5.0f}, {0.0f, 5.0f}};
    HitReaction& hits = *player->GetComponent<HitReaction>();
    for (const Case& c : cases) {
        hits.Damage = c.damage;
        Frames(1, kStep);
        EXPECT_FLOAT_EQ(Stats(player).staminaReductionValue, c.rate) << "damage " << c.damage;
    }

    // The controller stays put: its attack clips would set the blow damage themselves.
    Anim(player).SetEnabled(false);
    Stats(player).Kick = true;
    Frames(1, kStep);
    EXPECT_EQ(Stats(player).actionID, 1);
    Stats(player).Kick = false;
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(Stats(player).staminaReductionValue, 35.0f);  // damage 0, but a kick was seen
    Stats(player).Punch = true;
    Frames(1, kStep);
    EXPECT_EQ(Stats(player).actionID, 0);
    EXPECT_FLOAT_EQ(Stats(player).staminaReductionValue, 5.0f);
}

TEST_F(User_StatsTest, AttackDrainsStaminaOnceBelowZeroThenStops) {
    User_Stats& s = Stats(player);
    player->GetComponent<HitReaction>()->Damage = 4.0f;  // rate 35
    // This frame lets the rate reach 35 while stamina changes are still off, so the next one
    // drains at the full rate.
    Frames(1, kStep);
    s.SetStamina = true;
    s.Stamina = 0.1f;
    // Held mid-attack: the controller's curves would otherwise end the attack after a frame.
    Anim(player).SetEnabled(false);
    Anim(player).SetFloat("Attacking", 1.0f);
    Frames(1, kStep);
    // One step takes 35 * 0.02 = 0.7 in full, even from 0.1, and leaves -0.6 without clamping at
    // zero. The next three frames take nothing, because draining needs stamina left.
    EXPECT_NEAR(s.Stamina, 0.1f - 0.7f, 1e-5f);
    Frames(3, kStep);
    EXPECT_NEAR(s.Stamina, 0.1f - 0.7f, 1e-5f);
}

// Recovery is checked before the step and not capped after it: 39.9 is below the health of 40, so
// a whole step is added and stamina ends above health, where it stays.
TEST_F(User_StatsTest, RecoveryStopsOnceStaminaPassesHealth) {
    User_Stats& s = Stats(player);
    Frames(1, kStep);  // rate 5 (no damage yet)
    s.SetStamina = true;
    s.Health = 40.0f;
    s.Stamina = 39.9f;
    Frames(1, kStep);
    EXPECT_NEAR(s.Stamina, 40.4f, 1e-4f);  // 0.02 * 5 * 5 = 0.5 more
    Frames(5, kStep);
    EXPECT_NEAR(s.Stamina, 40.4f, 1e-4f);
}

// Health grows by 0.01 a frame only if all conditions hold: mode 3, the enemy side, stamina of at
// least 60 and health below 70. The limit is tested before adding, so 69.995 still rises to
// 70.005.
TEST_F(User_StatsTest, HardModeOpponentRegeneratesOnlyWhenFreshAndBelowSeventy) {
    struct Case {
        const char* name;
        int mode;
        bool enemySide;
        float stamina;
        float health;
        float expected;
    };
    const Case cases[] = {
        {"fresh hard opponent", 3, true, 60.0f, 50.0f, 50.01f},
        {"one more increment past 70", 3, true, 60.0f, 69.995f, 70.005f},
        {"at 70 it stops", 3, true, 100.0f, 70.0f, 70.0f},
        {"stamina 59.99 too tired", 3, true, 59.99f, 50.0f, 50.0f},
        {"medium mode", 2, true, 100.0f, 50.0f, 50.0f},
        {"player side never", 3, false, 100.0f, 50.0f, 50.0f},
    };
    for (const Case& c : cases) {
        // The mode is changed between rows without rebuilding the bout, so it has to take effect
        // within the next frame.
        PlayerPrefs::SetInt("Mode", c.mode);
        User_Stats& s = Stats(c.enemySide ? enemy : player);
        s.Stamina = c.stamina;
        s.Health = c.health;
        Frames(1, kStep);
        EXPECT_NEAR(s.Health, c.expected, 1e-4f) << c.name;
    }
}

// The lunge speed falls with stamina: 0.6 when fresh, 0.4 at 79 and 0.2 at 39, each multiplied by
// the 0.02 s step. The player's reaction flag cancels it altogether, even at full stamina.
TEST_F(User_StatsTest, LungeCarriesAnAttackTowardAnOutOfReachTarget) {
    struct Case {
        const char* name;
        float attacking;
        float stamina;
        bool held;
        float advance;
    };
    const Case cases[] = {
        {"no attack, no lunge", 0.0f, 100.0f, false, 0.0f},
        {"fresh lunge", 0.5f, 100.0f, false, 0.02f * 0.6f},
        {"mid stamina", 1.0f, 79.0f, false, 0.02f * 0.4f},
        {"tired", 1.0f, 39.0f, false, 0.02f * 0.2f},
        {"held by the player's reaction flag", 1.0f, 100.0f, true, 0.0f},
    };
    for (const Case& c : cases) {
        User_Stats& s = Stats(player);
        s.SetInput = true;
        s.Stamina = c.stamina;
        combos->forPlayerReaction = c.held;
        Anim(player).SetFloat("Attacking", c.attacking);
        // Measured anew for each row, because the player keeps the ground gained in earlier ones.
        const float before = player->Position().z;
        Frames(1, kStep);
        EXPECT_NEAR(player->Position().z - before, c.advance, 1e-5f) << c.name;
    }
}

// At a distance of 0.5 both fighters want more room. The enemy reaction flag holds the player in
// place but not the opponent, who still moves back by 0.02. Once the flag is cleared, the player
// takes the same step the other way.
TEST_F(User_StatsTest, BackwardStepIsHeldByEnemyReactionButOpponentSpacingIsNot) {
    enemy->SetPosition({0.0f, 0.0f, 0.5f});
    Stats(player).SetInput = true;
    combos->forEnemyReaction = true;
    Frames(1, kStep);
    EXPECT_FLOAT_EQ(player->Position().z, 0.0f);
    EXPECT_NEAR(enemy->Position().z, 0.52f, 1e-5f);  // pushed straight back in its own frame

    combos->forEnemyReaction = false;
    Frames(1, kStep);
    EXPECT_NEAR(player->Position().z, -0.02f, 1e-5f);
}

TEST_F(User_StatsTest, FreeFighterTurnsTowardTargetOnlyInLocomotion) {
    enemy->SetPosition({3.0f, 0.0f, 0.0f});
    Anim(player).Play("Block");
    Frames(1, kStep);
    EXPECT_NEAR(EulerAngles(player->Rotation()).y, 0.0f, 1e-3f);

    Anim(player).Play("Locomotion");
    Frames(1, kStep);
    // The target lies at a yaw of 90 degrees, and one step covers 0.02 * 1.5 = 3% of that, about
    // 2.7 degrees.
    EXPECT_NEAR(EulerAngles(player->Rotation()).y, 90.0f * 0.02f * 1.5f, 0.05f);
}

// Changing the roster index alone does not change the target, which is looked up again in the next
// physics step. The opponent's own target has to stay the player.
TEST_F(User_StatsTest, TargetFollowsTheRosterIndicesAtTheNextPhysicsStep) {
    GameObject* partner = MakeFighter("E2", "Enemy", {2.0f, 0.0f, 2.0f}, Vec3::zero);
    roster->enemy.push_back(partner);
    EXPECT_EQ(Stats(player).Target.Get(), enemy);
    roster->enemyRand_1 = 1;
    Frames(1, kStep);
    EXPECT_EQ(Stats(player).Target.Get(), partner);
    EXPECT_EQ(Stats(enemy).Target.Get(), player);
}

}  // namespace
}  // namespace tb::test
