/*
 * Keeps one registry of textures and one of materials, each looked up by name through the same
 * templates. Get and Create search first and add only when the name is absent, which keeps names
 * unique and pointers stable. Find never adds, so it suits callers that must not create an asset
 * by asking.
 */
#include "platform/Material.h"

#include <memory>

namespace tb {

namespace {

// Assets are never freed: renderers and game code hold plain pointers to them.
template <class T>
std::vector<std::unique_ptr<T>>& Registry() {
    // One list per asset type, built on first use. The unique_ptr elements keep each asset's
    // address fixed when the vector grows.
    static std::vector<std::unique_ptr<T>> items;
    return items;
}

template <class T>
T* FindIn(std::string_view name) {
    for (const auto& item : Registry<T>())
        if (item->name == name) return item.get();
    return nullptr;
}

template <class T>
T* Add(std::string_view name) {
    auto item = std::make_unique<T>();
    item->name = std::string(name);
    Registry<T>().push_back(std::move(item));
    return Registry<T>().back().get();
}

template <class T>
std::vector<T*> AllOf() {
    std::vector<T*> out;
    for (const auto& item : Registry<T>())
        out.push_back(item.get());
    return out;
}

}  // namespace

Texture* Texture::Get(std::string_view name) {
    if (Texture* t = FindIn<Texture>(name)) return t;
    return Add<Texture>(name);
}

Texture* Texture::Create(const TextureDef& def) {
    Texture* t = FindIn<Texture>(def.name);
    // Only a redefinition raises the revision; a new texture starts at 0. The fields are then
    // overwritten in place, so holders of the pointer see the new look.
    if (t)
        ++t->revision;
    else
        t = Add<Texture>(def.name);
    t->pattern = def.pattern;
    t->a = def.a;
    t->b = def.b;
    t->seed = def.seed;
    t->tiles = def.tiles;
    return t;
}

Texture* Texture::Find(std::string_view name) {
    return FindIn<Texture>(name);
}

std::vector<Texture*> Texture::All() {
    return AllOf<Texture>();
}

Material* Material::Get(std::string_view name) {
    if (Material* m = FindIn<Material>(name)) return m;
    return Add<Material>(name);
}

Material* Material::Create(const MaterialDef& def) {
    Material* m = FindIn<Material>(def.name);
    if (!m) m = Add<Material>(def.name);
    m->color = def.color;
    m->mainTexture = def.mainTexture;
    return m;
}

Material* Material::Find(std::string_view name) {
    return FindIn<Material>(name);
}

std::vector<Material*> Material::All() {
    return AllOf<Material>();
}

}  // namespace tb
