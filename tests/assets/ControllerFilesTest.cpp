// The bout's controller files: they load, carry the names the game logic uses, and their state
// machines go where the fighters expect.
#include <gtest/gtest.h>

#include <string>

#include "platform/Animator.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// The asset is looked up on the first call and kept in the static, so later calls in the same run
// give the same object.
const ControllerAsset& Fighter() {
    static const auto asset = ControllerAssets::Get("fighter");
    return *asset;
}

// Gives the first event of that name in the clip's stored order, or null if there is none; a
// second one of the same name goes unseen. The pointer leads into the clip and must not outlive
// it.
const ClipEvent* FindEvent(const ClipData& clip, const std::string& name) {
    for (const ClipEvent& e : clip.events)
        if (e.event.name == name) return &e;
    return nullptr;
}

// Works as FindEvent does, but on curves, matched by the parameter they drive; null means the clip
// leaves that parameter alone.
const ClipCurve* FindCurve(const ClipData& clip, const std::string& parameter) {
    for (const ClipCurve& c : clip.curves)
        if (c.parameter == parameter) return &c;
    return nullptr;
}

// Goes by prefix, so Punch0 to Punch4 and Kick0 to Kick4 match. A new state whose name begins with
// either word is held to the attack rules below and changes the expected count.
bool IsAttackState(const std::string& name) {
    return name.starts_with("Punch") || name.starts_with("Kick");
}

// The cache is emptied first so that LoadAll does not start from assets an earlier test fetched.
// Each error text becomes a failure of its own, so one run lists them all.
TEST(ControllerFilesTest, EveryControllerFileLoads) {
    ControllerAssets::ClearCache();
    const std::vector<std::string> errors = ControllerAssets::LoadAll();
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
}

TEST(ControllerFilesTest, FighterCarriesTheParametersAndStatesTheBoutUses) {
    const struct {
        const char* name;
        ParameterType type;
    } parameters[] = {
        {"X", ParameterType::Float},         {"Y", ParameterType::Float},
        {"Dodge", ParameterType::Bool},      {"Punch", ParameterType::Bool},
        {"Kick", ParameterType::Bool},       {"Style", ParameterType::Float},
        {"Attacking", ParameterType::Float}, {"Busy", ParameterType::Float},
        {"HitID", ParameterType::Float},     {"Hit", ParameterType::Trigger},
        {"Reset", ParameterType::Trigger},   {"Intro", ParameterType::Trigger},
        {"Intro2", ParameterType::Trigger},  {"PlayerTaunt", ParameterType::Int},
        {"EnemyTaunt", ParameterType::Int},
    };
    const ControllerAsset& fighter = Fighter();
    for (const auto& p : parameters) {
        const int i = fighter.FindParameter(p.name);
        // A name that is not found gives a negative index, which would turn into a huge one in the
        // cast below; hence the hard stop.
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(fighter.parameters[static_cast<size_t>(i)].type, p.type) << p.name;
    }
    for (const char* state : {"Locomotion", "Fall", "GetUpSupine", "GetUpProne"})
        EXPECT_GE(fighter.FindState(state), 0) << state;
    EXPECT_EQ(fighter.states[static_cast<size_t>(fighter.defaultState)].name, "Locomotion");
    // Walking comes from the locomotion clip, scaled by the two axes.
    const RootMotion& walk =
        fighter.states[static_cast<size_t>(fighter.FindState("Locomotion"))].clip.rootMotion;
    // The entries of scaleParameter are indices into the parameter list: entry 0 is tied to X,
    // entry 2 to Y. Both names were found above, so two failed lookups cannot pass here as equal.
    EXPECT_EQ(walk.scaleParameter[0], fighter.FindParameter("X"));
    EXPECT_EQ(walk.scaleParameter[2], fighter.FindParameter("Y"));
}

// Every attack: damage first, then the blow, then its impact effect, all while the clip counts
// as attacking; a swing sound before the blow; a limb the effects know.
TEST(ControllerFilesTest, EveryAttackSetsItsDamageThenLandsThenShowsTheImpact) {
    // Counted so that the test cannot pass by matching no state at all.
    int attacks = 0;
    for (const StateDef& state : Fighter().states) {
        if (!IsAttackState(state.name)) continue;
        ++attacks;
        SCOPED_TRACE(state.name);
        const ClipData& clip = state.clip;
        const ClipEvent* damage = FindEvent(clip, "SetDamage");
        const ClipEvent* blow = FindEvent(clip, "HitReact");
        const ClipEvent* impact = FindEvent(clip, "InitiationOfParticle");
        // The lines below read through all three pointers. A missing event ends the whole test
        // here, so attacks later in the list are then not looked at.
        ASSERT_TRUE(damage && blow && impact);
        EXPECT_LT(damage->time, blow->time);
        EXPECT_LT(blow->time, impact->time);
        EXPECT_GT(damage->event.floatParameter, 0.0f);
        EXPECT_LE(damage->event.floatParameter, 10.0f);
        EXPECT_TRUE(FindEvent(clip, "SwishSFX") || FindEvent(clip, "SwashSFX"));
        const std::string& limb = impact->event.stringParameter;
        EXPECT_TRUE(limb == "LeftHand" || limb == "RightHand" || limb == "LeftLeg" ||
                    limb == "RightLeg")
            << limb;
        const ClipCurve* attacking = FindCurve(clip, "Attacking");
        ASSERT_NE(attacking, nullptr);
        // The curve is sampled at the clip's start and at the three events only; a dip to zero
        // between them would not be noticed.
        for (float t : {0.0f, damage->time, blow->time, impact->time})
            EXPECT_GT(attacking->Sample(t), 0.0f) << "at " << t;
        EXPECT_FALSE(FindCurve(clip, "Busy")) << "the AI must be able to clear its own pulse";
    }
    EXPECT_EQ(attacks, 10) << "punch and kick in five styles";
}

// Runs the fighter controller on a bare object with nothing but an Animator added, so the
// parameters a test sets are what steer it. Root motion starts off, and a test that measures
// movement must switch it on itself.
class FighterMachineTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fighter = Make({.name = "Fighter"});
        anim = fighter->AddComponent<Animator>(
            AnimatorDef{.controller = ControllerAssets::Get("fighter"), .applyRootMotion = false});
        // Gives the animator one frame before a test sets its first parameter.
        Frames(1);
    }
    std::string State() const { return std::string(anim->GetCurrentAnimatorStateInfo(0).name); }
    // Frames until the state machine has settled into `state` (cross-fades included).
    bool ReachesWithin(const std::string& state, float seconds) {
        // Seconds become frames at 60 a second, so 0.5 allows 30. A frame is stepped before each
        // look, so a parameter set just before the call gets at least one update first. The wait
        // stops at the first match and does not show that the state lasts.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            Frames(1);
            // The name alone is not enough: during a cross-fade the fighter is still partly in
            // another state.
            if (State() == state && !anim->IsInTransition(0)) return true;
        }
        return false;
    }
    GameObject* fighter = nullptr;
    Animator* anim = nullptr;
};

TEST_F(FighterMachineTest, StyleSelectsTheAttackAndTheFighterReturnsToLocomotion) {
    const struct {
        const char* intent;
        int style;
        const char* state;
    } cases[] = {{"Punch", 0, "Punch0"}, {"Punch", 1, "Punch1"}, {"Punch", 2, "Punch2"},
                 {"Punch", 3, "Punch3"}, {"Punch", 4, "Punch4"}, {"Kick", 0, "Kick0"},
                 {"Kick", 1, "Kick1"},   {"Kick", 2, "Kick2"},   {"Kick", 3, "Kick3"},
                 {"Kick", 4, "Kick4"}};
    // All ten rows run on the same fighter, so each must end in Locomotion for the next to start
    // cleanly. With Style 3 and Kick set, for example, Kick3 must settle within half a second.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        anim->SetFloat("Style", static_cast<float>(c.style));
        anim->SetBool(c.intent, true);
        EXPECT_TRUE(ReachesWithin(c.state, 0.5f));
        EXPECT_GT(anim->GetFloat("Attacking"), 0.0f);
        // The intent is a bool and stays set until cleared; it is dropped while the attack plays,
        // so that it cannot start another one once the fighter is back.
        anim->SetBool(c.intent, false);
        EXPECT_TRUE(ReachesWithin("Locomotion", 2.0f));
        EXPECT_EQ(anim->GetFloat("Attacking"), 0.0f);
    }
}

TEST_F(FighterMachineTest, HitIdChoosesTheReactionAndKnockDownsGetUpAgain) {
    const struct {
        int hitId;
        const char* reaction;
        const char* then;
    } cases[] = {{1, "HitHead", "Locomotion"},
                 {2, "HitBody", "Locomotion"},
                 {3, "HitStagger", "Locomotion"},
                 {4, "Fall", "GetUpSupine"},
                 {5, "GetUpProne", "Locomotion"}};
    // HitID picks the reaction and the Hit trigger starts it. Row 4 goes through Fall, GetUpSupine
    // and Locomotion; where the middle step is Locomotion already, the last wait only confirms
    // that the fighter is still there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reaction);
        anim->SetFloat("HitID", static_cast<float>(c.hitId));
        anim->SetTrigger("Hit");
        EXPECT_TRUE(ReachesWithin(c.reaction, 0.3f));
        EXPECT_GT(anim->GetFloat("Busy"), 0.0f) << "the AI does not steer while hurt";
        EXPECT_TRUE(ReachesWithin(c.then, 3.0f));
        EXPECT_TRUE(ReachesWithin("Locomotion", 3.0f));
        EXPECT_EQ(anim->GetFloat("Busy"), 0.0f);
    }
}

TEST_F(FighterMachineTest, TauntsLastWhileTheirIntegerIsSet) {
    anim->SetInteger("EnemyTaunt", 2);
    EXPECT_TRUE(ReachesWithin("Taunt2", 0.5f));
    // Waits well past the time needed to enter the taunt, so a clip that ended by itself would
    // show up as another state.
    Advance(1.5f);
    EXPECT_EQ(State(), "Taunt2") << "a taunt holds until it is reset";
    anim->SetInteger("EnemyTaunt", 0);
    EXPECT_TRUE(ReachesWithin("Locomotion", 0.5f));
}

TEST_F(FighterMachineTest, AStaleResetDoesNotCancelTheNextAttack) {
    // Reset is raised in Locomotion, where there is no attack to cancel. If it were still pending
    // when Punch0 begins, it would throw the fighter out again, and the three frames after the
    // punch settles give it time to do so.
    anim->SetTrigger("Reset");
    Frames(2);
    anim->SetBool("Punch", true);
    EXPECT_TRUE(ReachesWithin("Punch0", 0.5f));
    anim->SetBool("Punch", false);
    Frames(3);
    EXPECT_EQ(State(), "Punch0");
}

TEST_F(FighterMachineTest, GuardHoldsWhileBlockIsSetAndTheDodgeHopsBack) {
    anim->SetBool("Block", true);
    EXPECT_TRUE(ReachesWithin("Block", 0.5f));
    Advance(1.0f);
    EXPECT_EQ(State(), "Block");
    anim->SetBool("Block", false);
    EXPECT_TRUE(ReachesWithin("Locomotion", 0.5f));

    // Needed for the dodge clip to move the object at all, since SetUp turned root motion off.
    anim->applyRootMotion = true;
    const Vector3 before = fighter->Position();
    anim->SetTrigger("DodgeStep");
    EXPECT_TRUE(ReachesWithin("Dodge", 0.3f));
    EXPECT_TRUE(ReachesWithin("Locomotion", 1.0f));
    // Backwards is negative z: from z = 0 the fighter must end below -0.6. It is measured after
    // the return to Locomotion, so the whole hop counts.
    EXPECT_LT(fighter->Position().z - before.z, -0.6f) << "out of a blow's reach";
}

// For the crowd, winner and loser controllers only the presence of the names is checked; Zoom must
// also be an Int. Winner and loser must each carry all three of Idle, Win and Lose.
TEST(ControllerFilesTest, CrowdAndZoomControllersCarryTheirParameters) {
    const auto crowd = ControllerAssets::Get("crowd");
    EXPECT_GE(crowd->FindParameter("Clap"), 0);
    EXPECT_GE(crowd->FindParameter("animID"), 0);
    EXPECT_GE(crowd->FindParameter("Celebrate"), 0);
    const auto zoom = ControllerAssets::Get("zoom");
    const int i = zoom->FindParameter("Zoom");
    ASSERT_GE(i, 0);
    EXPECT_EQ(zoom->parameters[static_cast<size_t>(i)].type, ParameterType::Int);
    for (const char* name : {"winner", "loser"}) {
        const auto asset = ControllerAssets::Get(name);
        for (const char* p : {"Idle", "Win", "Lose"})
            EXPECT_GE(asset->FindParameter(p), 0) << name << " " << p;
    }
}

}  // namespace
}  // namespace tb::test
