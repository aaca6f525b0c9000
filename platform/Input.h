#pragma once
// Per-frame input snapshot. The window backend, the autoplay bot and tests write into the
// InputFeed at any time; the engine samples it once at the start of every frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace tb {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Input buttons the user interface itself listens to: Enter presses the focused button, the
// arrows and Tab move the focus.
namespace ui_input {
inline constexpr const char* kSubmit = "Submit";
inline constexpr const char* kUp = "NavigateUp";
inline constexpr const char* kDown = "NavigateDown";
inline constexpr const char* kLeft = "NavigateLeft";
inline constexpr const char* kRight = "NavigateRight";
inline constexpr const char* kNext = "NavigateNext";          // Tab
inline constexpr const char* kPrevious = "NavigatePrevious";  // Shift+Tab
}  // namespace ui_input

// Screen positions are window pixels with the origin at the top-left corner, y down.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// One input event as a frame samples it: what a recording keeps and a replay feeds back.
// Mouse events stand for themselves only; the touch a mouse acts as is an event of its own.
struct InputEvent {
    enum class Kind : uint8_t {
        Axis,
        ButtonDown,
        ButtonUp,
        TouchDown,
        TouchMove,
        TouchUp,
        MouseDown,
        MouseMove,
        MouseUp,
        Back,
        FocusLost,  // the window lost focus between two frames
        Key,        // a keyboard key went down (fingerId holds its code)
        PadButton,  // a game controller button went down (fingerId holds its number)
    };
    Kind kind = Kind::Back;
    std::string_view name;  // axis or button
    int fingerId = 0;
    Vector2 position{0.0f};
    float value = 0.0f;  // axis
};

// What happened since the last frame; filled by whoever produces input.
class InputFeed {
  public:
    void SetAxis(std::string_view name, float value);
    void PressButton(std::string_view name);  // went down (stays held until released)
    void ReleaseButton(std::string_view name);
    void TapButton(std::string_view name);  // down and up within one frame
    // Touches (fingers or the mouse acting as one). Ids are the caller's.
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    // The primary mouse button; also drives touch 0 when no finger is down, if mouseAsTouch.
    void MouseDown(Vector2 position);
    void MouseMove(Vector2 position);
    void MouseUp(Vector2 position);
    void Back();
    // A keyboard key went down, by its code (see KeyBindings); what the controls screen
    // listens to when the player picks a new key.
    void KeyDown(int code);
    // A game controller button went down, by its number (see KeyBindings); what the controls
    // screen listens to when the player picks a new button.
    void PadDown(int button);
    void Clear();
    // Queues a sampled event as it was (a replay); FocusLost is not the feed's and is ignored.
    void Apply(const InputEvent& event);

    // What the feed holds so far, for a reader that takes the player's input aside (a bout
    // watched back listens only for its skip).
    bool HasBack() const { return back_; }
    bool HasButtonDown(std::string_view name) const;
    // Where the first touch or mouse press since the last frame went down.
    bool HasPointerDown(Vector2& at) const;

    bool mouseAsTouch = true;

  private:
    friend class Input;
    struct ButtonEvent {
        std::string name;
        bool down;
    };
    struct TouchEvent {
        int fingerId;
        Vector2 position;
        int kind;  // 0 down, 1 move, 2 up
    };
    std::vector<std::pair<std::string, float>> axes_;
    std::vector<ButtonEvent> buttons_;
    std::vector<TouchEvent> touches_;
    std::vector<TouchEvent> mouse_;
    bool back_ = false;
    int key_ = 0;
    int pad_ = -1;
};

// A copy of what the frames have sampled so far: held buttons, touches, axes, the mouse.
class InputState {
  public:
    InputState();
    ~InputState();
    InputState(const InputState&);
    InputState& operator=(const InputState&);

  private:
    friend class Input;
    struct Data;
    std::unique_ptr<Data> data_;
};

class Input {
  public:
    static InputFeed& Feed();
    // Engine entry point: turns the feed into this frame's snapshot (frame start).
    static void Sample();
    static void Reset();
    // Engine entry point: runs after the frame's physics steps (zero or more). Inside a physics
    // step "went down" means since the last frame that ran one, so every step of a frame sees its
    // presses and a frame without a step hands them on. A frame with frozen time drops them: a
    // press made during a pause belongs to the pause panel, not to the fight.
    static void PhysicsPhaseDone(int stepsRun, bool timeFrozen);

    static float GetAxis(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static int TouchCount();
    static const Touch& GetTouch(int index);  // throws std::out_of_range past TouchCount()
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();
    static bool BackPressed();  // back key went down this frame
    static int KeyPressed();    // code of the first keyboard key that went down this frame, or 0
    static int PadPressed();    // the first controller button that went down this frame, or -1

    // Set by the game (the bout opens its pause panel); the window calls it between frames when
    // it loses focus. It outlives scenes, so capture Refs, not raw pointers.
    static inline std::function<void()> onFocusLost;
    // The window's way to report a lost focus: tells the recorder, then calls onFocusLost.
    static void FocusLost();
    // Set while a bout is watched back: the window losing focus pauses nothing it plays.
    static inline bool ignoreFocusLoss = false;

    // Sees every event at the moment a frame samples it, and every lost focus (a recording).
    static inline std::function<void(const InputEvent&)> recorder;
    // Sees what the recorder sees, beside it: the bout kept in memory to be watched back.
    static inline std::function<void(const InputEvent&)> tape;

    // The sampled state, to start a scene again from the input it started with.
    static InputState SaveState();
    static void RestoreState(const InputState& state);

    // The fight's own controls are on the screen (a bout in play, no panel up): a game
    // controller's face buttons fight. Elsewhere B goes back, as the menus expect.
    static inline bool fightControls = false;

    // The name of the key behind an input button ("J" for "Punch", "Esc" for the back key
    // "Back"), as the keyboard in use calls it; empty when none (headless runs). Set by the
    // window's input mapping; kept across resets.
    static void SetKeyLabel(std::string_view inputButton, std::string_view label);
    static std::string_view KeyLabel(std::string_view inputButton);
    static void ClearKeyLabels();

  private:
    static void Record(const InputFeed& feed);
};

// Window size in pixels; headless runs use the reference size.
struct Screen {
    static int width;
    static int height;
};

}  // namespace tb
