/*
 * Multiplies material colour by tint, alpha included; without a material, white leaves the tint.
 */
#include "platform/ShapeRenderer.h"

namespace tb {

Color ShapeRenderer::EffectiveColor() const {
    const Color base = material ? material->color : Color::White();
    return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
}

}  // namespace tb
