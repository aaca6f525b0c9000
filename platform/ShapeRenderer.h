#pragma once
// Drawables: unit shapes with a shared material, and posed wrestler figures.
//
//   obj->AddComponent<ShapeRenderer>(ShapeRendererDef{.shape = Shape::Box,
//                                                     .material = Material::Get("RingMat")});
#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Material.h"

namespace tb {

// Unit shapes centred on the object: a 1 m cube, a 1 m diameter sphere, a capsule and a
// cylinder 1 m across and 2 m tall along Y, a 10 m square plane facing +Y (as editors make them).
enum class Shape { Box, Sphere, Capsule, Cylinder, Plane };

struct ShapeRendererDef {
    Shape shape = Shape::Box;
    Material* material = nullptr;
    Color tint = Color::White();
    bool castShadow = true;
};

// Draws its shape at the object's world transform; the object's scale sizes it.
class ShapeRenderer : public Component {
  public:
    ShapeRenderer() = default;
    explicit ShapeRenderer(const ShapeRendererDef& def)
        : shape(def.shape), material(def.material), tint(def.tint), castShadow(def.castShadow) {}

    Shape shape = Shape::Box;
    // Shared; nullptr draws plain white.
    Material* material = nullptr;
    // Multiplies the material's colour for this renderer only.
    Color tint = Color::White();
    bool castShadow = true;

    // Material colour times tint.
    Color EffectiveColor() const;
    const char* TypeName() const override { return "ShapeRenderer"; }
};

struct FigureRendererDef {
    Color skin = Color::Rgb(224, 172, 130);
    Color trunks = Color::Rgb(200, 30, 40);
    Color boots = Color::Rgb(30, 30, 30);
    Color hair = Color::Rgb(40, 25, 15);
    float height = 1.8f;
};

// A wrestler figure, drawn posed from the own object's Animator (standing still without one).
class FigureRenderer : public Component {
  public:
    FigureRenderer() = default;
    explicit FigureRenderer(const FigureRendererDef& def)
        : skin(def.skin),
          trunks(def.trunks),
          boots(def.boots),
          hair(def.hair),
          height(def.height) {}

    Color skin = Color::Rgb(224, 172, 130);
    Color trunks = Color::Rgb(200, 30, 40);
    Color boots = Color::Rgb(30, 30, 30);
    Color hair = Color::Rgb(40, 25, 15);
    float height = 1.8f;  // metres, feet to crown

    const char* TypeName() const override { return "FigureRenderer"; }
};

}  // namespace tb
