#pragma once
// The touch-layout editor: the bout's on-screen controls over an empty screen, each dragged with
// a finger or the mouse to where the thumbs want it. Touching a control selects it; the size
// slider and its - / + buttons resize the selected one. A dropped or resized control that lands
// on another gives way to the nearest free place. The mirror swaps the sides for left-handed
// play, the reset brings back the defaults. Every change is kept in the settings store at once.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UIRect.h"
#include "state/TouchLayout.h"

namespace tb {

class Slider;
class Text;

class TouchLayoutEditor : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::array<Ref<GameObject>, kTouchControlCount> controls;  // the widgets, in control order
    Ref<GameObject> selectionMark;                             // a frame under the selected control
    Ref<Slider> sizeSlider;   // percent, kTouchMinScale..kTouchMaxScale
    Ref<Text> selectedLabel;  // "PUNCH 100 %"
    Ref<Text> mirrorLabel;    // the mirror button's caption
    std::string backScene = "MainMenu";
    // The screen's other buttons, which the controls keep clear of, for a screen size.
    std::function<std::vector<Rect>(Vector2 screen)> keepClear;

    // Runs once when the editor opens: loads the stored layout and shows it as the bout will.
    void Start() override;
    // Runs every frame: the back key leaves; a screen that changed shape reloads the layout.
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

    // The layout as the screen shows it (and the bout will): mirrored when the mirror is on.
    const TouchLayout& Shown() const { return shown_; }
    TouchControl Selected() const { return selected_; }

    static constexpr float kSizeStep = 10.0f;  // percent per - / + press

  private:
    void Load();
    void Show();
    void Store() const;
    void Select(TouchControl control);
    // Corrected on the current screen, clear of the other buttons.
    TouchLayout Corrected(const TouchLayout& layout,
                          std::optional<TouchControl> settleLast = std::nullopt) const;

    TouchLayout shown_;
    Vector2 screen_{0.0f};
    TouchControl selected_ = TouchControl::Punch;
    std::array<Vector2, kTouchControlCount> grab_{};  // pointer's offset from the centre
};

}  // namespace tb
