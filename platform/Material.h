#pragma once
// Shared looks. Textures are procedural (a pattern and two colours), materials a colour and a
// texture. Both are assets: created once by name, shared by pointer, alive across scene loads,
// so changing a material's mainTexture changes every renderer that uses it at once.
//
//   Material* crowd = Material::Get("CrowdA");
//   crowd->mainTexture = Texture::Get("crowd_night");
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

namespace tb {

// Pattern names the renderer knows: "solid", "checker", "stripes", "crowd", "mat", "noise";
// anything else draws as "solid".
struct TextureDef {
    std::string name;
    std::string pattern = "solid";
    Color a = Color::White();
    Color b = Color::Black();
    int seed = 0;
    int tiles = 8;  // pattern repeats across the texture
};

struct Texture {
    std::string name;
    std::string pattern = "solid";
    Color a = Color::White();
    Color b = Color::Black();
    int seed = 0;
    int tiles = 8;
    // Bumped on every Create over an existing name, so the renderer rebuilds its image.
    int revision = 0;

    // The texture of that name, created (plain white) on first use.
    static Texture* Get(std::string_view name);
    // Creates or redefines a texture; the pointer stays the same for a name.
    static Texture* Create(const TextureDef& def);
    static Texture* Find(std::string_view name);  // nullptr when absent
    static std::vector<Texture*> All();
};

struct MaterialDef {
    std::string name;
    Color color = Color::White();
    const Texture* mainTexture = nullptr;
};

struct Material {
    std::string name;
    Color color = Color::White();
    const Texture* mainTexture = nullptr;

    // The material of that name, created (white, untextured) on first use.
    static Material* Get(std::string_view name);
    // Creates or redefines a material; the pointer stays the same for a name.
    static Material* Create(const MaterialDef& def);
    static Material* Find(std::string_view name);  // nullptr when absent
    static std::vector<Material*> All();
};

}  // namespace tb
