// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/InputMapper.h"

#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/KeyBindings.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

using backend::InputAction;
using backend::InputMapper;

// The event starts zeroed and only the fields given here are filled in. `which` tells a real mouse
// (0 here) from the one SDL emulates for touches (SDL_TOUCH_MOUSEID); x and y are in window
// coordinates, not drawable pixels.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button state field stays zero, even for a motion in the middle of a drag, so the mapper has
// to remember from the earlier down event that a drag is going on.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window, 0 to 1, as SDL reports fingers. touchId stays 0, so the
// finger belongs to device 0 unless the caller overwrites it.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The key symbol is looked up from the scancode through SDL's current keymap, so the two agree.
// The modifier field stays zero; a test that needs Shift sets it on the returned event. A nonzero
// repeat marks the auto-repeat of a held key.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// Tests push hand-made SDL events into the mapper, run a frame, then read the result through
// Input's static queries. The frame in between matters: phases and the Down and Up queries
// describe what changed in the last frame sampled.
class InputMapperTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Window and drawable have the same size here, so mouse coordinates pass through unchanged
        // and finger fractions scale by 1280 and 720.
        mapper.SetWindowSize(1280, 720, 1280, 720);
    }
    // Drops the action Handle returns; tests that check the action call mapper.Handle themselves.
    void Send(const SDL_Event& e) { mapper.Handle(e); }
    // One engine frame samples what the mapper fed.
    void Frame() { Frames(1); }

    // Built together with the fixture object, so before SetUp runs and gives it a window size.
    // Each test gets a new mapper with nothing held.
    InputMapper mapper{Input::Feed()};
};

TEST_F(InputMapperTest, MouseDragIsOneTouchThroughItsPhases) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    Frame();
    // ASSERT rather than EXPECT: without a touch, GetTouch(0) below would have nothing to return,
    // so the test stops here.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // The delta is measured from the last position: 130 - 100 = 30 and 190 - 200 = -10.
    Send(MouseMotion(130, 190));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // No event arrives before this frame. The touch must stay, with its phase falling back from
    // Moved to Stationary.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The release also moves the pointer, from 130 to 140, yet the phase must be Ended and not
    // Moved. The ended touch is still listed for this one frame, so game code can see it lift, and
    // is gone in the next.
    Send(MouseButton(SDL_MOUSEBUTTONUP, 140, 190));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Motion with no button down updates the mouse position only; a touch needs a press to begin it.
TEST_F(InputMapperTest, HoverMovesTheMouseWithoutATouch) {
    Send(MouseMotion(50, 60));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::MousePosition(), Vector2(50, 60));
}

TEST_F(InputMapperTest, OtherMouseButtonsAreNotTouches) {
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(InputMapperTest, FingerEventsAreScaledToPixelsAndNotDoubledByEmulatedMouse) {
    // SDL sends a mouse event for every finger as well; only the finger may count.
    Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    // The same point as the finger: 0.5 * 1280 = 640 and 0.25 * 720 = 180. Only the
    // SDL_TOUCH_MOUSEID mark tells it from a real click, and counting it would give two touches.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 180, SDL_TOUCH_MOUSEID));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(640, 180));
    // A finger does not press mouse button 0, so code that reads both touches and the mouse does
    // not act twice on one tap.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    // 0.75 * 1280 = 960 and 0.5 * 720 = 360, again matched by the emulated motion that follows.
    Send(Finger(SDL_FINGERMOTION, 77, 0.75f, 0.5f));
    Send(MouseMotion(960, 360, SDL_TOUCH_MOUSEID));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(960, 360));

    Send(Finger(SDL_FINGERUP, 77, 0.75f, 0.5f));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 960, 360, SDL_TOUCH_MOUSEID));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputMapperTest, TwoFingersAreSeparateTouchesAndLiftSeparately) {
    Send(Finger(SDL_FINGERDOWN, 1001, 0.1f, 0.8f));  // joystick thumb
    Send(Finger(SDL_FINGERDOWN, 1002, 0.9f, 0.8f));  // punch thumb
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    // Only the difference is checked: the ids Input hands out need not be SDL's 1001 and 1002.
    EXPECT_NE(Input::GetTouch(0).fingerId, Input::GetTouch(1).fingerId);

    Send(Finger(SDL_FINGERUP, 1002, 0.9f, 0.8f));
    // Two frames: the first still lists the lifted finger as Ended, the second drops it. The
    // finger left must then be found at index 0, at 0.1 * 1280 = 128 and 0.8 * 720 = 576.
    Frame();
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(128, 576));

    // A finger SDL never reported down moves nothing.
    Send(Finger(SDL_FINGERMOTION, 4242, 0.5f, 0.5f));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputMapperTest, TouchpadFingersAreNotTouches) {
    constexpr SDL_TouchID kPad = 3;
    // The device check is a replaceable function, so the test can declare device 3 a touchpad with
    // no hardware attached.
    mapper.isTouchpad = [](SDL_TouchID id) { return id == kPad; };
    SDL_Event pad = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    pad.tfinger.touchId = kPad;
    Send(pad);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    Send(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f));  // the touch screen, device 0
    Frame();
    EXPECT_EQ(Input::TouchCount(), 1);
}

TEST_F(InputMapperTest, HighDensityWindowsScaleMouseToDrawablePixels) {
    // The first pair is the window size, the second the drawable size. The mouse is scaled by
    // their ratio, 2 on both axes, so (100, 50) becomes (200, 100).
    mapper.SetWindowSize(640, 360, 1280, 720);
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 100));
}

TEST_F(InputMapperTest, ArrowsAndWasdDriveTheAxes) {
    struct Case {
        std::vector<SDL_Scancode> held;
        float horizontal, vertical;
    };
    // Opposite keys cancel to 0. Two keys on different axes give a full 1 on each: a diagonal is
    // not shortened to length 1.
    const Case cases[] = {
        {{SDL_SCANCODE_RIGHT}, 1, 0},
        {{SDL_SCANCODE_D}, 1, 0},
        {{SDL_SCANCODE_LEFT}, -1, 0},
        {{SDL_SCANCODE_A}, -1, 0},
        {{SDL_SCANCODE_UP}, 0, 1},
        {{SDL_SCANCODE_W}, 0, 1},
        {{SDL_SCANCODE_DOWN}, 0, -1},
        {{SDL_SCANCODE_S}, 0, -1},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0},
        {{SDL_SCANCODE_D, SDL_SCANCODE_W}, 1, 1},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode k : c.held)
            Send(Key(SDL_KEYDOWN, k));
        Frame();
        // The axis jumps to its full value within one frame, with no easing in, which is why exact
        // comparison works. The failure message names only the first key held.
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << SDL_GetScancodeName(c.held[0]);
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << SDL_GetScancodeName(c.held[0]);
        for (SDL_Scancode k : c.held)
            Send(Key(SDL_KEYUP, k));
        // The axes must be back at exactly 0 one frame after the release, which also gives the
        // next case a clean start.
        Frame();
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    }
}

// Both keys walk right. Letting go of one must not zero the axis while the other is down, so a key
// up cannot simply clear it.
TEST_F(InputMapperTest, AxisStaysWhileAnotherKeyForItIsHeld) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputMapperTest, KeysPressAndReleaseTheNamedButtons) {
    const std::pair<SDL_Scancode, const char*> keys[] = {
        {SDL_SCANCODE_J, "Punch"},       {SDL_SCANCODE_K, "Kick"},  {SDL_SCANCODE_L, "Block"},
        {SDL_SCANCODE_SPACE, "Dodge"},   {SDL_SCANCODE_U, "Combo"}, {SDL_SCANCODE_T, "Tag"},
        {SDL_SCANCODE_RETURN, "Submit"},
    };
    for (const auto& [key, button] : keys) {
        Send(Key(SDL_KEYDOWN, key));
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(button)) << button;
        // Auto-repeat while held is not a new press.
        Send(Key(SDL_KEYDOWN, key, 1));
        // The repeat must leave the two queries apart: GetButtonDown is true only in the frame of
        // the press, GetButton for as long as the key is held.
        Frame();
        EXPECT_FALSE(Input::GetButtonDown(button)) << button;
        EXPECT_TRUE(Input::GetButton(button)) << button;
        Send(Key(SDL_KEYUP, key));
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(button)) << button;
        EXPECT_FALSE(Input::GetButton(button)) << button;
    }
}

// Fills in only the type and the button; the controller's id stays 0.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// The value is the raw stick reading, -32768 to 32767, before any dead zone or scaling.
SDL_Event PadAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// A game controller plays like the keys: the same named buttons and axes, fed from SDL's
// controller events (no device needed).
TEST_F(InputMapperTest, GamepadButtonsPressTheSameNamedButtonsAsKeys) {
    // B means Kick only while this is set. The flag belongs to Input and not to the mapper, and it
    // is read when the button goes down.
    Input::fightControls = true;  // in the fight
    // A is listed twice because one press sets off both Punch and the submit button; each row
    // checks one of the two names.
    const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "Punch"},
        {SDL_CONTROLLER_BUTTON_A, ui_input::kSubmit},
        {SDL_CONTROLLER_BUTTON_B, "Kick"},
        {SDL_CONTROLLER_BUTTON_X, "Block"},
        {SDL_CONTROLLER_BUTTON_Y, "Dodge"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Combo"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Tag"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, ui_input::kUp},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, ui_input::kLeft},
    };
    for (const auto& [button, name] : buttons) {
        Send(PadButton(SDL_CONTROLLERBUTTONDOWN, button));
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(name)) << name;
        // SDL's controller events carry no repeat flag, so the mapper must know for itself that
        // the button is already down.
        Send(PadButton(SDL_CONTROLLERBUTTONDOWN, button));  // no second press while held
        Frame();
        EXPECT_FALSE(Input::GetButtonDown(name)) << name;
        EXPECT_TRUE(Input::GetButton(name)) << name;
        Send(PadButton(SDL_CONTROLLERBUTTONUP, button));
        Frame();
        EXPECT_TRUE(Input::GetButtonUp(name)) << name;
    }
    Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    Frame();
    EXPECT_TRUE(Input::BackPressed()) << "Start pauses, as the back key does";
}

// A remapped pad button plays its new action at once, and every press is reported for the
// controls screen (Start excepted: it is the back key).
TEST_F(InputMapperTest, RemappedPadButtonsPlayTheirNewActions) {
    Input::fightControls = true;
    KeyBindings::Get().RebindPad(KeyAction::Punch, SDL_CONTROLLER_BUTTON_Y);  // Dodge gets A
    Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y));
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Punch"));
    EXPECT_FALSE(Input::GetButtonDown("Dodge"));
    // The report gives the physical button pressed, not the action bound to it.
    EXPECT_EQ(Input::PadPressed(), SDL_CONTROLLER_BUTTON_Y);
    // Y goes up and A goes down within the same frame; both events must be taken in.
    Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_Y));
    Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Dodge"));
    EXPECT_TRUE(Input::GetButtonDown(ui_input::kSubmit)) << "A still clicks";
    Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
    Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    Frame();
    // -1 means no button to report. It also shows that the press of A from the frame before is no
    // longer reported.
    EXPECT_EQ(Input::PadPressed(), -1);
    // The binding table is shared by the whole process, so the change would otherwise reach later
    // tests. The checks above are EXPECTs, which do not leave the test early, so this line is
    // reached even when one fails.
    KeyBindings::Get().ResetToDefaults();
}

// B kicks in the fight and goes back everywhere else; what a press meant holds to its release.
TEST_F(InputMapperTest, PadBIsBackOffTheFightAndKickInIt) {
    struct Case {
        const char* name;
        bool fightAtDown, fightAtUp;
        bool back, kick;
    };
    // The last two rows change the mode between press and release. If the release looked the
    // meaning up again, "kick held as a panel opens" would release Back and leave Kick held for
    // good.
    const Case cases[] = {
        {"menu", false, false, true, false},
        {"fight", true, true, false, true},
        {"kick held as a panel opens", true, false, false, true},
        {"back held as the fight resumes", false, true, true, false},
    };
    for (const Case& c : cases) {
        Input::fightControls = c.fightAtDown;
        Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B));
        Frame();
        EXPECT_EQ(Input::BackPressed(), c.back) << c.name;
        EXPECT_EQ(Input::GetButtonDown("Kick"), c.kick) << c.name;
        Input::fightControls = c.fightAtUp;
        Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B));
        Frame();
        EXPECT_FALSE(Input::BackPressed()) << c.name;
        EXPECT_FALSE(Input::GetButton("Kick")) << c.name << ": nothing stays held";
    }
    // A clicks and Start goes back wherever the player is.
    for (const bool fight : {false, true}) {
        Input::fightControls = fight;
        Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
        Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(ui_input::kSubmit)) << fight;
        EXPECT_TRUE(Input::BackPressed()) << fight;
        // Both are released and a frame is run so that the presses of the next round count as new
        // ones.
        Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A));
        Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START));
        Frame();
    }
}

TEST_F(InputMapperTest, LeftStickAndDpadWalkOnTheAxes) {
    struct Case {
        Sint16 x, y;
        float horizontal, vertical;
    };
    // SDL's stick y grows downwards while Vertical grows upwards, so the sign flips. -32768 /
    // 32767 is slightly beyond -1 and must be clamped. 5000 falls in the dead zone and gives 0,
    // but 16384 gives its plain share of 32767, about 0.5: the dead zone is not subtracted from
    // larger readings.
    const Case cases[] = {
        {32767, 0, 1.0f, 0.0f},
        {-32768, 0, -1.0f, 0.0f},
        {0, -32768, 0.0f, 1.0f},  // pushed up
        {0, 32767, 0.0f, -1.0f},
        {5000, -5000, 0.0f, 0.0f},  // resting wobble
        {16384, 0, 16384.0f / 32767.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // Both axes are sent for each case, so nothing of the previous case's stick position
        // remains.
        Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x));
        Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y));
        Frame();
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.x << "," << c.y;
    }
    // The stick is centred first, so that only the d-pad and the key below can move the axis.
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, 0));
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTY, 0));
    Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));  // a key for the same way adds nothing beyond 1
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    Send(PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "the key still holds it";
}

TEST_F(InputMapperTest, UnpluggedGamepadLetsGoOfEverythingAndAsksForAPause) {
    // A button and a stick are both held, because the removal has to clear both kinds of state. No
    // release event follows for either.
    Send(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X));
    Send(PadAxis(SDL_CONTROLLER_AXIS_LEFTX, -32768));
    Frame();
    ASSERT_TRUE(Input::GetButton("Block"));
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The earlier pad events carried id 0, not 7, and what they hold must be let go all the same.
    removed.cdevice.which = 7;
    // The returned action is how the caller learns that the pad has gone.
    EXPECT_EQ(mapper.Handle(removed), InputAction::PadRemoved);
    Frame();
    EXPECT_FALSE(Input::GetButton("Block"));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    EXPECT_EQ(mapper.Handle(added), InputAction::PadAdded);
    // Events of an unknown button are ignored, not a crash.
    SDL_Event odd = PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    // Set after the helper has built the event, since 250 lies outside SDL's button enum. The
    // mapper must check the range before using it to look anything up.
    odd.cbutton.button = 250;
    EXPECT_EQ(mapper.Handle(odd), InputAction::None);
}

// The mapper reads the one binding table: a rebound key plays its new action at once, the old
// key nothing, and every key that goes down is also reported for the controls screen.
TEST_F(InputMapperTest, ReboundKeysPlayTheirNewActions) {
    KeyBindings& bindings = KeyBindings::Get();
    // The second argument is the key's slot within the action: slot 0 of Punch held J, slot 1 of
    // WalkLeft held A. The other slot of WalkLeft is left as it was.
    bindings.Rebind(KeyAction::Punch, 0, SDL_SCANCODE_F);
    bindings.Rebind(KeyAction::WalkLeft, 1, SDL_SCANCODE_Q);
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_F));
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Punch"));
    EXPECT_EQ(Input::KeyPressed(), SDL_SCANCODE_F);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_F));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_J));
    Frame();
    EXPECT_FALSE(Input::GetButton("Punch")) << "J plays nothing now";
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_Q));
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
    // Q is released before A is pressed, so any walking seen below could come only from A.
    Send(Key(SDL_KEYUP, SDL_SCANCODE_Q));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "A is free again: it moves nothing";
    bindings.ResetToDefaults();
}

// Unlike the fight buttons, these count the auto-repeat of a held key as a new press, so holding
// an arrow walks through a menu.
TEST_F(InputMapperTest, ArrowsAndTabMoveTheFocusAndRepeatWhileHeld) {
    struct Case {
        SDL_Scancode key;
        Uint16 mod;
        const char* button;
    };
    const Case cases[] = {
        {SDL_SCANCODE_UP, 0, ui_input::kUp},
        {SDL_SCANCODE_DOWN, 0, ui_input::kDown},
        {SDL_SCANCODE_LEFT, 0, ui_input::kLeft},
        {SDL_SCANCODE_RIGHT, 0, ui_input::kRight},
        {SDL_SCANCODE_TAB, 0, ui_input::kNext},
        {SDL_SCANCODE_TAB, KMOD_LSHIFT, ui_input::kPrevious},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SDL_Event down = Key(SDL_KEYDOWN, c.key);
        down.key.keysym.mod = c.mod;
        Send(down);
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(c.button));
        // A frame without events: merely holding the key must not step the focus; only a repeat
        // event does.
        Frame();
        EXPECT_FALSE(Input::GetButtonDown(c.button));
        SDL_Event repeat = Key(SDL_KEYDOWN, c.key, 1);
        repeat.key.keysym.mod = c.mod;
        Send(repeat);
        Frame();
        EXPECT_TRUE(Input::GetButtonDown(c.button)) << "a held key steps on";
        // This release carries no modifier, even for the Shift+Tab case, as when Shift is let go
        // first. The button that was pressed, kPrevious, must still be released.
        Send(Key(SDL_KEYUP, c.key));
        Frame();
        EXPECT_FALSE(Input::GetButton(c.button));
    }
    // The arrows also drive the walking axes; with all of them up again nothing may be left on the
    // axis.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Dodge")) << "Tab is no fight key";
}

TEST_F(InputMapperTest, TheKeysNamesArePublishedForTheHints) {
    // No event is sent and no frame is run: the labels must be there from the setup alone. A name
    // without a key gives an empty string.
    EXPECT_EQ(Input::KeyLabel("Punch"), "J");
    EXPECT_EQ(Input::KeyLabel("Dodge"), "Space");
    EXPECT_EQ(Input::KeyLabel(ui_input::kSubmit), "Enter");
    EXPECT_EQ(Input::KeyLabel("Back"), "Esc");
    EXPECT_EQ(Input::KeyLabel("NoSuchButton"), "");
    // The labels are kept by Input and not by the mapper, so they are cleared here by hand.
    Input::ClearKeyLabels();
}

TEST_F(InputMapperTest, EscapeAndAndroidBackAreBack) {
    for (SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        Send(Key(SDL_KEYDOWN, key));
        Frame();
        EXPECT_TRUE(Input::BackPressed()) << SDL_GetScancodeName(key);
        Send(Key(SDL_KEYUP, key));
        Frame();
        // Back lasts for the frame of its press and does not carry on into the next.
        EXPECT_FALSE(Input::BackPressed());
    }
}

TEST_F(InputMapperTest, LosingFocusLetsGoOfEverythingHeld) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_L));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    Send(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    Frame();
    // The mouse drag and the finger are separate touches, so there are two to end.
    ASSERT_EQ(Input::TouchCount(), 2);

    EXPECT_EQ(mapper.Handle(Window(SDL_WINDOWEVENT_FOCUS_LOST)), InputAction::FocusLost);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Block"));
    // Both touches must be listed once more as Ended rather than vanish, so that code following a
    // touch sees it finish.
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    // The key's up event arrives in the other window; coming back later presses anew.
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_L));
    // No key up was sent for L. Only if the focus loss marked it as released can this event count
    // as a fresh press.
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Block"));
}

// Handle's return value is the whole result here, so no frame is run. A window event that needs no
// reaction, such as a move, gives None.
TEST_F(InputMapperTest, WindowEventsTellTheLoopWhatToDo) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(mapper.Handle(quit), InputAction::Quit);
    EXPECT_EQ(mapper.Handle(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), InputAction::Resized);
    EXPECT_EQ(mapper.Handle(Window(SDL_WINDOWEVENT_MOVED)), InputAction::None);
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
