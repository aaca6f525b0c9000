#pragma once
// A coloured, optionally partially filled picture. `sprite` is a name the renderer maps to a
// procedural look ("round", "button", "bar", "panel", "gradient", "joystick_base", "joystick_knob",
// a wrestler's portrait by name, ...); an empty sprite draws a plain rectangle, a clear colour
// nothing (an invisible touch area).
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/UIRect.h"

namespace tb {

// How fillAmount cuts the picture. fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom,
// 1 top; Radial360 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct ImageDef {
    std::string sprite{};
    Color color = Color::White();
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool raycastTarget = true;
    bool preserveAspect = false;
};

class Image : public Component {
  public:
    Image() = default;
    explicit Image(ImageDef def);

    std::string sprite{};
    Color color = Color::White();
    // 0..1; values written outside are clamped at the next user-interface pass.
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Accepts touches (and blocks them from widgets below).
    bool raycastTarget = true;
    bool preserveAspect = false;

    // fillAmount clamped to 0..1.
    float FillFraction() const;
    // The part of `full` that Horizontal and Vertical fills show; `full` for the other methods.
    Rect FilledRect(const Rect& full) const;
    // `color` times the tint a Button, Slider or Scrollbar puts on it.
    Color DrawColor() const;

    // Written by the selectable that uses this image as its target graphic.
    Color tint = Color::White();

    const char* TypeName() const override { return "Image"; }
};

}  // namespace tb
