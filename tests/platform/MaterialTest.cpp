/*
 * Holds materials and textures to being shared by name. A renderer points at its material, so a
 * texture swapped there shows through both renderers without touching either one. Creating a
 * texture again under a known name rewrites the same object, and a material outlasts an engine
 * reset.
 */
#include "platform/Material.h"

#include <gtest/gtest.h>

#include "platform/ShapeRenderer.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

using MaterialTest = EngineFixture;

TEST_F(MaterialTest, TextureSwapShowsThroughEveryRendererSharingTheMaterial) {
    Material* crowd = Material::Get("test_CrowdA");
    crowd->mainTexture = Texture::Create({.name = "test_crowd_day", .pattern = "crowd"});
    auto* left =
        Make({.name = "Left"})->AddComponent<ShapeRenderer>(ShapeRendererDef{.material = crowd});
    auto* right = Make({.name = "Right"})
                      ->AddComponent<ShapeRenderer>(ShapeRendererDef{
                          .shape = Shape::Plane, .material = Material::Get("test_CrowdA")});

    crowd->mainTexture = Texture::Get("test_crowd_night");

    EXPECT_EQ(left->material->mainTexture->name, "test_crowd_night");
    EXPECT_EQ(right->material->mainTexture->name, "test_crowd_night");
}

TEST_F(MaterialTest, RedefiningKeepsThePointerAndSurvivesAnEngineReset) {
    Texture* first = Texture::Create({.name = "test_mat", .pattern = "mat", .seed = 1});
    Material* ring = Material::Create({.name = "test_Ring", .mainTexture = first});
    Engine::Get().Reset();
    Texture* again = Texture::Create({.name = "test_mat", .pattern = "checker", .seed = 2});
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->pattern, "checker");
    // The texture outlives the reset, so creating this name elsewhere in the same process could
    // upset the expected count.
    EXPECT_EQ(again->revision, 1);
    EXPECT_EQ(Material::Find("test_Ring"), ring);
    EXPECT_EQ(Material::Find("test_NoSuchMaterial"), nullptr);
}

TEST_F(MaterialTest, RendererColourIsMaterialColourTimesTint) {
    Material* m = Material::Create({.name = "test_Tinted", .color = {0.5f, 1, 1, 1}});
    auto* r = Make()->AddComponent<ShapeRenderer>(
        ShapeRendererDef{.material = m, .tint = {1, 0.5f, 1, 1}});
    // Colours multiply channel by channel: red is 0.5 * 1, green is 1 * 0.5, the rest stay 1.
    EXPECT_EQ(r->EffectiveColor(), (Color{0.5f, 0.5f, 1, 1}));
}

}  // namespace
}  // namespace tb::test
