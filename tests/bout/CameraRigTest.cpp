// Fight camera rig: which point it eases toward and what it turns with in free fighting and in
// each kind of scripted sequence, the two easings' order, the furniture turn pulse, and the
// holder shake with its re-centring.
#include <algorithm>
#include <string>

#include "attacks/ChairTarget.h"
#include "bout/BoutFixture.h"

namespace tb::test {
namespace {

// Places the fighting models and the combo models so that the rig's choice of target shows in its
// pose: the fighting midpoint is (0, 0, 1), the combo midpoint (0, 0, 2), and the combo models
// face opposite ways. Tests set director flags to pick a phase, step frames, and compare the rig
// or its holder with values worked out from the same objects. They settle first because the rig's
// first frame only picks up the fighters.
class CameraRigTest : public BoutFixture {
  protected:
    void SetUp() override {
        BoutFixture::SetUp();
        player.object->SetPosition({-1.0f, 0.0f, 0.0f});
        enemy.object->SetPosition({1.0f, 0.0f, 2.0f});
        player.combo->SetPosition({-2.0f, 0.0f, 1.0f});
        player.combo->SetRotation(Euler(0.0f, 60.0f, 0.0f));
        enemy.combo->SetPosition({2.0f, 0.0f, 3.0f});
        enemy.combo->SetRotation(Euler(0.0f, -120.0f, 0.0f));
        // Opponent AI, hits and the director's own camera work stay out of the way.
        player.hits->SetEnabled(false);
        enemy.hits->SetEnabled(false);
    }
    // Starts the bout and lets the rig pick up both fighters.
    void Settle() {
        // This runs one frame past the start, so the rig may already have eased when it returns;
        // tests read its pose afterwards instead of assuming the starting one.
        StartBout();
        Frames(1);
    }
    // The scripted-sequence look: fighting models off, combo models on.
    void SwapToCombos() {
        player.object->SetActive(false);
        enemy.object->SetActive(false);
        player.combo->SetActive(true);
        enemy.combo->SetActive(true);
    }
    // For (-1, 0, 0) and (1, 0, 2) the halved difference is (-1, 0, -1), and adding b gives (0, 0,
    // 1).
    static Vector3 Mid(const GameObject& a, const GameObject& b) {
        return (a.Position() - b.Position()) * 0.5f + b.Position();
    }
};

TEST_F(CameraRigTest, RigStaysPutWithoutAnEnabledDirector) {
    Settle();
    director->SetEnabled(false);
    const Vector3 at = rigObject->Position();
    const Quaternion facing = rigObject->Rotation();
    Advance(1.0f);
    EXPECT_EQ(rigObject->Position(), at);
    EXPECT_EQ(rigObject->Rotation(), facing);
}

TEST_F(CameraRigTest, FirstFramePicksUpTheFightersWithoutMoving) {
    StartBout();  // director's first step and the rig's first frame step
    EXPECT_EQ(rig->Player, player.object);
    EXPECT_EQ(rig->Enemy, enemy.object);
    EXPECT_EQ(rigObject->Position(), Vector3(0.0f, 0.0f, 10.0f));
}

enum class Phase { FreeFight, Taunt, Hammer, OpponentCombo, PlayerCombo };

struct EaseCase {
    const char* name;
    Phase phase;
};

class RigEasing : public CameraRigTest, public ::testing::WithParamInterface<EaseCase> {};

// Both easings use 0.2, so their order shows in the weights: 0.64 of the old position, 0.16 of the
// midpoint and 0.2 of the player. Swapped, the last two would trade places and move the free-fight
// result by 0.04 * (1, 0, 1), about 0.057, far beyond the 1e-4 tolerance.
TEST_P(RigEasing, EasesTowardTheMidpointThenThePlayerAndTurnsWithTheRightObject) {
    Settle();
    const Phase phase = GetParam().phase;
    switch (phase) {
        case Phase::FreeFight:
            break;
        case Phase::Taunt:
            combos->tauntDelay = true;
            break;
        case Phase::Hammer:
            combos->isHammerAttackHappend = true;
            SwapToCombos();
            break;
        case Phase::OpponentCombo:
            combos->comboPerson = "Enemy";
            SwapToCombos();
            break;
        case Phase::PlayerCombo:
            combos->comboPerson = "Player";
            SwapToCombos();
            break;
    }
    const Vector3 from = rigObject->Position();
    const Quaternion facing = rigObject->Rotation();
    Frames(1);

    const bool fighting = phase == Phase::FreeFight || phase == Phase::Taunt;
    Vector3 expected = from;
    // The taunt pause drops the midpoint easing but keeps the one toward the player.
    if (phase != Phase::Taunt) {
        const Vector3 mid =
            fighting ? Mid(*player.object, *enemy.object) : Mid(*player.combo, *enemy.combo);
        expected = Lerp(expected, mid, 0.2f);
    }
    // The fighting model stays the target even while it is switched off for a combo.
    expected = Lerp(expected, player.object->Position(), 0.2f);
    EXPECT_NEAR(glm::length(rigObject->Position() - expected), 0.0f, 1e-4f);

    Quaternion turned = facing;
    // Combo phases turn at half the free-fight rate, toward the combo model of the fighter who is
    // not performing. Taunt and hammer leave the expected rotation unchanged.
    if (phase == Phase::FreeFight) turned = NLerp(facing, player.cameraTracker->Rotation(), 0.03f);
    if (phase == Phase::OpponentCombo) turned = NLerp(facing, player.combo->Rotation(), 0.015f);
    if (phase == Phase::PlayerCombo) turned = NLerp(facing, enemy.combo->Rotation(), 0.015f);
    // A quaternion and its negative are the same rotation, hence the absolute value; the margin
    // allows about 0.16 degrees.
    EXPECT_GT(std::abs(glm::dot(rigObject->Rotation(), turned)), 1.0f - 1e-6f);
    if (phase == Phase::Taunt || phase == Phase::Hammer) {
        EXPECT_EQ(rigObject->Rotation(), facing);
    }
}

INSTANTIATE_TEST_SUITE_P(CameraRig, RigEasing,
                         ::testing::Values(EaseCase{"FreeFight", Phase::FreeFight},
                                           EaseCase{"TauntPause", Phase::Taunt},
                                           EaseCase{"Hammer", Phase::Hammer},
                                           EaseCase{"OpponentCombo", Phase::OpponentCombo},
                                           EaseCase{"PlayerCombo", Phase::PlayerCombo}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRigTest, FurnitureAttackTurnsTowardTheVictimsCameraTargetInPulses) {
    // The two targets' yaws are half a turn apart, so following the wrong fighter's target would
    // show.
    auto target = [&](GameObject* combo, float yaw) {
        auto* t = combo->AddComponent<ChairTarget>();
        t->cameraTarget = Make({.name = combo->name + "CamTarget", .euler = {0.0f, yaw, 0.0f}});
        return t;
    };
    ChairTarget* onPlayer = target(player.combo, 150.0f);
    target(enemy.combo, -30.0f);
    Settle();
    combos->comboPerson = "";
    combos->chairAttackPressed = true;
    combos->chairTablePerson = "Enemy";  // the opponent attacks: the player is the victim
    SwapToCombos();

    const Quaternion facing = rigObject->Rotation();
    Frames(1);
    const Quaternion toward = NLerp(facing, onPlayer->cameraTarget->Rotation(), 0.015f);
    EXPECT_GT(std::abs(glm::dot(rigObject->Rotation(), toward)), 1.0f - 1e-6f);
    EXPECT_FALSE(rig->isRotate);

    Advance(1.05f);
    // isRotate is true during the pause and false while turning. The first pulse is over by 1.05 s
    // plus a frame, the pause still holds a second later, and turning is back by about 4.05 s.
    EXPECT_TRUE(rig->isRotate);  // paused
    const Quaternion paused = rigObject->Rotation();
    Advance(1.0f);
    EXPECT_EQ(rigObject->Rotation(), paused);
    Advance(2.0f);  // 4 s after the first pulse began: turning again
    EXPECT_FALSE(rig->isRotate);
}

TEST_F(CameraRigTest, ShakeJittersTheHolderThenItSettlesBackToCentre) {
    Settle();
    rig->ShakeCamera(0.03f, 0.7f);
    EXPECT_FLOAT_EQ(rig->ShakeAmount, 0.03f);
    Frames(1);
    const float offset = glm::length(holder->LocalPosition());
    EXPECT_GT(offset, 0.0f);
    // The length of the offset may reach 0.03 * 1.5 = 0.045, so a jitter somewhat longer than
    // ShakeAmount still passes.
    EXPECT_LE(offset, 0.03f * 1.5f);
    Advance(0.7f);
    // One frame plus 0.7 s outlasts the shake, and the timer is expected to run past zero rather
    // than stop on it.
    EXPECT_LT(rig->ShakeTimer, 0.0f);
    Advance(1.0f);
    EXPECT_LT(glm::length(holder->LocalPosition()), 1e-4f);
}

struct ShakeSwitchCase {
    const char* name;
    bool shake;
    bool holderMoves;
};

class ShakeSwitch : public CameraRigTest, public ::testing::WithParamInterface<ShakeSwitchCase> {};

TEST_P(ShakeSwitch, ABlowJittersTheHolderOnlyWhileShakeIsOn) {
    rig->shakeEnabled = GetParam().shake;
    Settle();
    rig->ShakeCamera(0.03f, 0.7f);
    float largest = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        // Keeping the largest offset means the verdict does not hang on a single frame; with shake
        // off it has to stay exactly zero for all 30.
        largest = std::max(largest, glm::length(holder->LocalPosition()));
    }
    EXPECT_EQ(largest > 0.0f, GetParam().holderMoves) << largest;
    // The blow is still recorded as the fight's own bookkeeping.
    EXPECT_FLOAT_EQ(rig->ShakeAmount, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(CameraRig, ShakeSwitch,
                         ::testing::Values(ShakeSwitchCase{"On", true, true},
                                           ShakeSwitchCase{"Off", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb::test
