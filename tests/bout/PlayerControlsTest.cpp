// Touch controls: the attack-button lockout, held block and dodge, the joystick under the thumb
// and the per-frame copy of its direction into the player's fighter.
#include <cmath>

#include "bout/BoutFixture.h"
#include "bout/LeftAndroidController.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace tb::test {
namespace {

// Drives the on-screen buttons and the joystick and checks the intents that arrive in the player's
// stats. Button tests call the director's functions directly and step time around the shared
// attack lockout. Joystick tests first build the widgets with BuildJoystick, then send pointer
// events to the controller, or real touches through the input feed. The joystick keeps its result
// in FinalDirection, and a later frame copies that into the player's Speed and Dir when the
// control scheme is Mobile.
class PlayerControlsTest : public BoutFixture {
  protected:
    // Joystick area on the left of a HUD canvas, with base ring, knob and home markers.
    void BuildJoystick(bool withTrigger = true) {
        GameObject* canvas = Make({.name = "HUD"});
        canvas->AddComponent<Canvas>();
        // Created inactive and switched on as the last step, so the controller's widget fields are
        // filled in before its area first becomes active.
        area = Make({.name = "JoystickArea", .parent = canvas, .active = false});
        area->AddComponent<UIRect>(
            UIRectDef{.anchor = Anchor::BottomLeft, .position = {250, -250}, .size = {400, 400}});
        area->AddComponent<Image>(ImageDef{.color = Color::Clear()});
        if (withTrigger) area->AddComponent<EventTrigger>();
        joystick = area->AddComponent<LeftAndroidController>();
        // The widgets hang from the canvas and not from the joystick area, so they do not depend
        // on the area being active.
        auto widget = [&](const char* name, Vector2 at, Vector2 size) {
            GameObject* o = Make({.name = name, .parent = canvas});
            o->AddComponent<UIRect>(
                UIRectDef{.anchor = Anchor::BottomLeft, .position = at, .size = size});
            return o;
        };
        GameObject* ring = widget("Ring", {250, -250}, {200, 200});
        GameObject* knob = widget("Knob", {250, -250}, {90, 90});
        // Ring and knob sit on top of the touch area, so they opt out of raycasts and leave
        // touches to the area.
        ring->AddComponent<Image>(ImageDef{.sprite = "joystick_base", .raycastTarget = false});
        knob->AddComponent<Image>(ImageDef{.sprite = "joystick_knob", .raycastTarget = false});
        joystick->JoyStickBackground = ring;
        joystick->JoyStick = knob;
        // The home markers start away from the ring and knob, so finding them at the same place
        // later proves that the controller moved them.
        joystick->JoyStickB = widget("RingHome", {0, 0}, {1, 1});
        joystick->joys = widget("KnobHome", {0, 0}, {1, 1});
        // A drag of this many pixels gives a direction of length 1, so 40 pixels give 0.5.
        joystick->MaxStickDistance = 80.0f;
        joystick->JoyStickBackgroundScaleFactor = 1.2f;
        joystick->JoyStickScaleFactor = 0.8f;
        area->SetActive(true);
    }
    static Vector2 At(const Ref<GameObject>& widget) {
        return widget->GetComponent<UIRect>()->ScreenPosition();
    }
    static PointerEventData Pointer(Vector2 p) {
        PointerEventData e;
        e.position = p;
        return e;
    }

    // Both stay null until BuildJoystick runs, so a test that uses them must call it first.
    GameObject* area = nullptr;
    LeftAndroidController* joystick = nullptr;
};

// The lockout counts from the release and not from the press. The release comes at 0.2 s, the kick
// at 0.5 s is refused, the lock still holds at 0.65 s and is gone at 0.75 s. Punch and kick share
// it, which is why a punch can refuse a kick.
TEST_F(PlayerControlsTest, AttackButtonsShareALockoutThatEndsHalfASecondAfterRelease) {
    StartBout();
    director->PunchFunc(1);
    EXPECT_TRUE(player.stats->Punch);
    EXPECT_TRUE(director->onHitClick);
    Advance(0.2f);
    director->PunchFunc(0);
    EXPECT_FALSE(player.stats->Punch);
    Advance(0.3f);
    director->KickFunc(1);  // refused: still locked
    EXPECT_FALSE(player.stats->Kick);
    Advance(0.15f);
    EXPECT_TRUE(director->onHitClick);
    Advance(0.1f);  // 0.55 s after the release
    EXPECT_FALSE(director->onHitClick);
    // The refused kick is let go first. That release must not start a new lockout, since the press
    // right after it has to be accepted.
    director->KickFunc(0);
    director->KickFunc(1);
    EXPECT_TRUE(player.stats->Kick);
    EXPECT_TRUE(director->onHitClick);
}

// A press that falls inside the lockout is refused; with hold to repeat the button, still
// held when the lockout ends, attacks then, as a tap at that moment would have.
struct HeldPressCase {
    const char* name;
    bool holdToRepeat;
    bool punch;  // else kick
    bool attacksAfterLockout;
};

const HeldPressCase kHeldPressCases[] = {
    {"PunchAsSpecified", false, true, false},
    {"KickAsSpecified", false, false, false},
    {"PunchRepeats", true, true, true},
    {"KickRepeats", true, false, true},
};

// Runs one scenario for either attack button, with Press and Intent choosing the button and the
// matching stat from the case.
class HeldAttackButton : public PlayerControlsTest,
                         public ::testing::WithParamInterface<HeldPressCase> {
  protected:
    void Press(int value) {
        GetParam().punch ? director->PunchFunc(value) : director->KickFunc(value);
    }
    bool Intent() const { return GetParam().punch ? player.stats->Punch : player.stats->Kick; }
};

// The release at 0.1 s keeps the lock until 0.6 s, the second press comes at 0.3 s, and the check
// is made at 0.7 s.
TEST_P(HeldAttackButton, AttacksOnceTheLockoutEndsOnlyWhenHoldToRepeatIsOn) {
    director->holdToRepeat = GetParam().holdToRepeat;
    StartBout();
    Press(1);
    Advance(0.1f);
    Press(0);  // lockout until 0.5 s after this release
    Advance(0.2f);
    Press(1);  // refused, and held from here on
    EXPECT_FALSE(Intent());
    Advance(0.4f);  // the first release's lockout has ended
    EXPECT_EQ(Intent(), GetParam().attacksAfterLockout);
    // An attack that starts on its own takes the lockout again, just as a tap would, so both flags
    // must agree.
    EXPECT_EQ(director->onHitClick, GetParam().attacksAfterLockout);

    // Letting go stops it, and the lockout that follows starts nothing on its own.
    Press(0);
    EXPECT_FALSE(Intent());
    // Longer than the half second of lockout that may follow the release, so a press wrongly
    // remembered as held would show up here.
    Advance(1.0f);
    EXPECT_FALSE(Intent());
    EXPECT_FALSE(player.stats->Punch || player.stats->Kick);
}

INSTANTIATE_TEST_SUITE_P(PlayerControls, HeldAttackButton, ::testing::ValuesIn(kHeldPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both buttons are held when the punch's lockout ends. The punch goes first and locks again, so
// the kick has to wait.
TEST_F(PlayerControlsTest, HoldToRepeatTakesTheHeldPunchBeforeAHeldKick) {
    director->holdToRepeat = true;
    StartBout();
    director->PunchFunc(1);
    director->PunchFunc(0);
    director->PunchFunc(1);  // refused, held
    director->KickFunc(1);   // refused, held
    Advance(0.55f);
    EXPECT_TRUE(player.stats->Punch);
    EXPECT_FALSE(player.stats->Kick);
}

TEST_F(PlayerControlsTest, HeldPressOfTheOtherAttackKeepsTheFirstOneGoing) {
    StartBout();
    director->KickFunc(1);
    director->PunchFunc(1);  // refused press, yet it drops the punch intent only
    EXPECT_TRUE(player.stats->Kick);
    EXPECT_FALSE(player.stats->Punch);
}

// Block is held for as long as the button is down, without timing out. For dodge, the value 2
// counts as a release just as 0 does elsewhere.
TEST_F(PlayerControlsTest, BlockAndDodgeFollowTheButton) {
    StartBout();
    director->BlockFunc(1);
    Advance(1.0f);
    EXPECT_TRUE(player.stats->Block);
    director->BlockFunc(0);
    EXPECT_FALSE(player.stats->Block);
    director->DodgeFunc(1);
    EXPECT_TRUE(player.stats->Dodge);
    director->DodgeFunc(2);
    EXPECT_FALSE(player.stats->Dodge);
    EXPECT_FALSE(director->onHitClick);  // neither touches the attack lockout
}

// The button functions write to the animator within the call itself, so no frame is stepped before
// the checks.
TEST_F(PlayerControlsTest, BlockAndDodgeButtonsShowOnTheFighterAtOnce) {
    StartBout();
    director->BlockButton(1);
    EXPECT_TRUE(player.stats->Block);
    EXPECT_TRUE(player.anim->GetBool("Block"));
    director->BlockButton(0);
    EXPECT_FALSE(player.stats->Block);
    EXPECT_FALSE(player.anim->GetBool("Block"));

    director->DodgeButton(1);
    EXPECT_TRUE(player.stats->Dodge);
    EXPECT_TRUE(player.anim->IsTriggerSet("DodgeStep"));
    // A trigger stays set until something consumes or resets it. Without this reset, the last
    // check would see the trigger from the press.
    player.anim->ResetTrigger("DodgeStep");
    director->DodgeButton(0);
    EXPECT_FALSE(player.stats->Dodge);
    EXPECT_FALSE(player.anim->IsTriggerSet("DodgeStep")) << "letting go steps nowhere";
}

// The joystick's y becomes Speed with its sign turned, and its x becomes Dir, so (0.5, 1) gives
// Speed -1 and Dir 0.5. This works before the round has started, and pushing the stick also
// cancels a taunt.
TEST_F(PlayerControlsTest, TouchStepCopiesTheJoystickAndTurnsThePlayerBeforeTheBell) {
    BuildJoystick();
    director->ControlScheme = ControlSetUp::Mobile;
    enemy.object->SetPosition({0.0f, 0.0f, 2.0f});  // straight ahead: yaw 0
    player.object->SetRotation(Euler(0.0f, 90.0f, 0.0f));
    StartBout();
    player.anim->SetInteger("PlayerTaunt", 2);
    joystick->FinalDirection = {0.5f, 1.0f, 0.0f};
    Frames(1);
    EXPECT_FALSE(director->RoundStarted);
    EXPECT_FLOAT_EQ(player.stats->Speed, -1.0f);
    EXPECT_FLOAT_EQ(player.stats->Dir, 0.5f);
    EXPECT_EQ(player.anim->GetInteger("PlayerTaunt"), 0);

    // Turning eases toward the opponent about the vertical axis only.
    const Vector3 before = player.object->Forward();
    Advance(3.0f);
    const Vector3 after = player.object->Forward();
    EXPECT_GT(after.z, before.z);
    EXPECT_NEAR(after.y, 0.0f, 1e-5f);
    // A forward z above 0.99 means that the player, who began a quarter turn away, now faces
    // within about 8 degrees of the opponent.
    EXPECT_GT(after.z, 0.99f);

    // A still joystick leaves an ongoing taunt alone.
    joystick->FinalDirection = Vec3::zero;
    player.anim->SetInteger("PlayerTaunt", 3);
    Frames(1);
    EXPECT_EQ(player.anim->GetInteger("PlayerTaunt"), 3);
}

TEST_F(PlayerControlsTest, JoystickPublishesItselfAndRecordsItsHomePositions) {
    BuildJoystick();
    EXPECT_EQ(LeftAndroidController::LeftController, joystick);
    StartBout();
    const Vector2 ringHome = At(joystick->JoyStickBackground);
    EXPECT_NEAR(glm::length(At(joystick->JoyStickB) - ringHome), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(At(joystick->joys) - At(joystick->JoyStick)), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(joystick->JoyStickBackground->LocalScale().x, 1.2f);
    EXPECT_FLOAT_EQ(joystick->JoyStick->LocalScale().y, 0.8f);
}

struct DragCase {
    const char* name;
    Vector2 drag;      // from the touch-down point, reference pixels (y down)
    Vector3 expected;  // FinalDirection (y up)
};

// The last row shows the clamp: (-300, 400) is 500 pixels long, so it is cut to a unit vector of
// (-0.6, 0.8). Screen y points down, which turns the result into (-0.6, -0.8).
const DragCase kDragCases[] = {
    {"Still", {0, 0}, {0, 0, 0}},
    {"HalfRight", {40, 0}, {0.5f, 0, 0}},
    {"HalfUp", {0, -40}, {0, 0.5f, 0}},
    {"ExactlyAtRadius", {80, 0}, {1, 0, 0}},
    {"BeyondRadiusDownLeft", {-300, 400}, {-0.6f, -0.8f, 0}},
};

class JoystickDrag : public PlayerControlsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(JoystickDrag, KnobFollowsWithinTheRadius) {
    BuildJoystick();
    // Drags are ignored when the fighters stand too close, so the opponent is moved well away
    // first.
    enemy.object->SetPosition({2.0f, 0.0f, 0.0f});
    StartBout();
    const Vector2 down{300, 500};
    joystick->OnPointerDown(Pointer(down));
    // Touching down brings ring and knob to the finger, so drags are measured from that point and
    // not from the home position.
    EXPECT_NEAR(glm::length(At(joystick->JoyStickBackground) - down), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(At(joystick->JoyStick) - down), 0.0f, 1e-3f);
    EXPECT_EQ(joystick->FinalDirection, Vec3::zero);

    joystick->OnDrag(Pointer(down + GetParam().drag));
    const Vector3 d = joystick->FinalDirection;
    const Vector3 e = GetParam().expected;
    EXPECT_NEAR(d.x, e.x, 1e-5f);
    EXPECT_NEAR(d.y, e.y, 1e-5f);
    EXPECT_LE(glm::length(d), 1.0f + 1e-6f);
    const Vector2 knob = At(joystick->JoyStick) - down;
    EXPECT_NEAR(knob.x, e.x * 80.0f, 1e-2f);
    // The knob moves in screen space, so its y offset has the opposite sign to the direction: -0.8
    // becomes 64 pixels downwards.
    EXPECT_NEAR(knob.y, -e.y * 80.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(PlayerControls, JoystickDrag, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControlsTest, DragIsIgnoredWhileTheFightersStandWithinPointFourAndUpResets) {
    BuildJoystick();
    enemy.object->SetPosition({2.0f, 0.0f, 0.0f});
    StartBout();
    // Must be read before the touch, because OnPointerDown moves the ring.
    const Vector2 home = At(joystick->JoyStickBackground);
    joystick->OnPointerDown(Pointer({300, 500}));
    joystick->OnDrag(Pointer({340, 500}));
    EXPECT_FLOAT_EQ(joystick->FinalDirection.x, 0.5f);

    enemy.object->SetPosition({0.4f, 0.0f, 0.0f});
    // This drag of 80 pixels straight up would give (0, 1), so the unchanged (0.5, 0) shows that
    // it was ignored. A distance of 0.4 itself already counts as too close.
    joystick->OnDrag(Pointer({300, 420}));
    EXPECT_FLOAT_EQ(joystick->FinalDirection.x, 0.5f);  // keeps the last direction
    EXPECT_FLOAT_EQ(joystick->FinalDirection.y, 0.0f);

    joystick->OnPointerUp(Pointer({300, 420}));
    EXPECT_EQ(joystick->FinalDirection, Vec3::zero);
    EXPECT_NEAR(glm::length(At(joystick->JoyStickBackground) - home), 0.0f, 1e-3f);
    EXPECT_TRUE(joystick->JoyStick->ActiveSelf());
    EXPECT_TRUE(joystick->JoyStickBackground->ActiveSelf());
}

TEST_F(PlayerControlsTest, JoystickTakesRealTouchesOnItsArea) {
    BuildJoystick();
    director->ControlScheme = ControlSetUp::Mobile;
    enemy.object->SetPosition({2.0f, 0.0f, 0.0f});
    StartBout();
    auto& ui = Engine::Get().GetSystem<UISystem>();
    const Vector2 tap = ui.ScreenCenterOf(area);
    // Touches are fed in screen pixels but the stick's radius is in reference pixels, so the move
    // is scaled. Its 200 reference pixels lie well beyond the radius of 80 and give a full push.
    const float scale = CanvasScaler::Scale();
    Input::Feed().TouchDown(1, tap);
    Frames(1);
    Input::Feed().TouchMove(1, tap + Vector2(0.0f, -200.0f) * scale);  // far up
    Frames(1);
    EXPECT_NEAR(joystick->FinalDirection.y, 1.0f, 1e-4f);
    EXPECT_NEAR(player.stats->Speed, -1.0f, 1e-4f);
    Input::Feed().TouchUp(1, tap);
    Frames(1);
    EXPECT_EQ(joystick->FinalDirection, Vec3::zero);
    // The release clears the joystick's direction in one frame, and the player's speed is checked
    // after one more, once the copy has run again.
    Frames(1);
    EXPECT_FLOAT_EQ(player.stats->Speed, 0.0f);
}

TEST_F(PlayerControlsTest, JoystickWithoutEventTriggerSwitchesItselfOffWithAWarning) {
    BuildJoystick(/*withTrigger=*/false);
    StartBout();
    EXPECT_FALSE(joystick->IsEnabled());
    // The handlers are called directly, past the disabled state. This drag of 80 pixels would
    // otherwise give a full push to the right.
    joystick->OnPointerDown(Pointer({300, 500}));
    joystick->OnDrag(Pointer({380, 500}));
    EXPECT_EQ(joystick->FinalDirection, Vec3::zero);
}

}  // namespace
}  // namespace tb::test
