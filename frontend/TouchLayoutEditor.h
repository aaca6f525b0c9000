#pragma once
// The touch-layout editor: the bout's on-screen controls over an empty screen, each dragged with
// a finger or the mouse to where the thumbs want it. Touching a control selects it; the size
// slider and its - / + buttons resize the selected one. A dropped or resized control that lands
// on another gives way to the nearest free place. The mirror swaps the sides for left-handed
// play, the reset brings back the defaults. Every change is kept in the settings store at once.
//
// Without a pointer: the arrows (or the d-pad) walk the focus over the controls and the tools,
// a focused control is the selected one, Enter (or A) picks it up, the arrows then move it
// (a held d-pad glides it), Enter sets it down where it is and the back key puts it back where
// it was. The back key with nothing held leaves the editor.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UIRect.h"
#include "state/TouchLayout.h"

namespace tb {

class Image;
class Slider;
class Text;

class TouchLayoutEditor : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::array<Ref<GameObject>, kTouchControlCount> controls;  // the widgets, in control order
    Ref<GameObject> selectionMark;                             // a frame under the selected control
    Ref<Image> selectionFrame;  // the mark's picture: brighter while a control is held by keys
    Color markColor = Color::Rgb(255, 220, 90, 110);
    Color heldMarkColor = Color::Rgb(255, 235, 120, 230);
    Ref<Text> hintLabel;      // how to move a control; while one is held by keys, how to let go
    Ref<Slider> sizeSlider;   // percent, kTouchMinScale..kTouchMaxScale
    Ref<Text> selectedLabel;  // "PUNCH 100 %"
    Ref<Text> mirrorLabel;    // the mirror button's caption
    std::string backScene = "MainMenu";
    // The screen's other buttons, which the controls keep clear of, for a screen size.
    std::function<std::vector<Rect>(Vector2 screen)> keepClear;

    // Runs once when the editor opens: loads the stored layout and shows it as the bout will.
    void Start() override;
    // Runs every frame: a screen that changed shape reloads the layout; the focus selects; Enter,
    // the arrows and the back key pick up, move and set down a control (see above); the back
    // key with nothing held leaves.
    void Update() override;
    const char* TypeName() const override { return "TouchLayoutEditor"; }

    // Pointer bindings of each control's widget (reference pixels).
    void PointerDown(TouchControl control, Vector2 at);
    void Drag(TouchControl control, Vector2 at);
    void PointerUp(TouchControl control);
    // Button and slider bindings.
    void SetSizePercent(float percent);
    void Grow();
    void Shrink();
    void ToggleMirror();
    void ResetDefaults();
    void Back();
    // Keys and pad: pick up a control, move the held one (reference pixels), set it down where
    // it is, or put it back where it was picked up.
    void Pick(TouchControl control);
    void MoveHeld(Vector2 by);
    void Drop();
    void PutBack();

    // The layout as the screen shows it (and the bout will): mirrored when the mirror is on.
    const TouchLayout& Shown() const { return shown_; }
    TouchControl Selected() const { return selected_; }
    std::optional<TouchControl> Held() const { return held_; }

    static constexpr float kSizeStep = 10.0f;     // percent per - / + press
    static constexpr float kKeyStep = 10.0f;      // reference pixels per arrow press
    static constexpr float kGlideDelay = 0.4f;    // unscaled seconds a direction is held first
    static constexpr float kGlideSpeed = 300.0f;  // reference pixels per second after that
    static constexpr const char* kHint = "Drag a control, or pick one with Enter and the arrows";
    static constexpr const char* kHeldHint = "Arrows move it, Enter sets it down, Esc puts it back";

  private:
    void Load();
    void Show();
    void Store() const;
    void Select(TouchControl control);
    void Settle(TouchControl control);
    void FollowFocus();
    void FocusOn(TouchControl control);
    void LetOthersThrough(std::optional<TouchControl> moving);
    void KeysMoveHeld();
    std::optional<TouchControl> ControlOf(const GameObject* widget) const;
    // Corrected on the current screen, clear of the other buttons.
    TouchLayout Corrected(const TouchLayout& layout,
                          std::optional<TouchControl> settleLast = std::nullopt) const;

    TouchLayout shown_;
    Vector2 screen_{0.0f};
    TouchControl selected_ = TouchControl::Punch;
    std::array<Vector2, kTouchControlCount> grab_{};  // pointer's offset from the centre
    std::optional<TouchControl> held_;                // picked up by keys
    TouchPlace heldFrom_{};                           // where the held one was picked up
    std::array<float, 4> glide_{};  // unscaled seconds each arrow has been held since its press
};

}  // namespace tb
