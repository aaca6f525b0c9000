/*
 * Builds an image from its definition and works out, without changing it, the filled part of a
 * rectangle and the tinted colour.
 */
#include "platform/Image.h"

#include <utility>

#include "platform/Math.h"

namespace tb {

Image::Image(ImageDef def)
    : sprite(std::move(def.sprite)),
      color(def.color),
      fillAmount(def.fillAmount),
      fillMethod(def.fillMethod),
      fillOrigin(def.fillOrigin),
      fillClockwise(def.fillClockwise),
      raycastTarget(def.raycastTarget),
      preserveAspect(def.preserveAspect) {}

float Image::FillFraction() const {
    return Clamp01(fillAmount);
}

Rect Image::FilledRect(const Rect& full) const {
    const float f = FillFraction();
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // Origin 1 keeps the right edge fixed: width 200 at fraction 0.25 moves x by 150 and
            // leaves 50.
            if (fillOrigin == 1)
                return Rect{full.x + full.width * (1.0f - f), full.y, full.width * f, full.height};
            return Rect{full.x, full.y, full.width * f, full.height};
        case FillMethod::Vertical:
            if (fillOrigin == 1) return Rect{full.x, full.y, full.width, full.height * f};
            // With y running down, the bottom edge stays fixed: height 100 at 0.3 starts 70 lower
            // and is 30 high.
            return Rect{full.x, full.y + full.height * (1.0f - f), full.width, full.height * f};
        case FillMethod::None:
        case FillMethod::Radial360:
            break;
    }
    return full;
}

Color Image::DrawColor() const {
    return Color{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

}  // namespace tb
