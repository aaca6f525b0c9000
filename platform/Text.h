#pragma once
// A text label. Font size is in reference pixels. Labels let touches through unless
// raycastTarget is set, so a caption never blocks the control below it.
#include <string>
#include <utility>

#include "platform/Color.h"
#include "platform/Component.h"

namespace tb {

enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

struct TextDef {
    std::string text{};
    int fontSize = 28;
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool raycastTarget = false;
};

class Text : public Component {
  public:
    Text() = default;
    explicit Text(TextDef def)
        : text(std::move(def.text)),
          fontSize(def.fontSize),
          color(def.color),
          alignment(def.alignment),
          bold(def.bold),
          raycastTarget(def.raycastTarget) {}

    std::string text;
    int fontSize = 28;
    Color color = Color::White();
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    bool raycastTarget = false;

    const char* TypeName() const override { return "Text"; }
};

}  // namespace tb
