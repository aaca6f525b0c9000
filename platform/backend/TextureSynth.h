#pragma once
// Pictures made in code: the procedural texture patterns of Material.h ("solid", "checker",
// "stripes", "crowd", "mat", "noise") and the small helper images the renderer needs.
#include <cstdint>
#include <vector>

#include "platform/Material.h"

namespace tb::backend {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom

    void Resize(int w, int h);
    void Set(int x, int y, Color c);
    Color Get(int x, int y) const;
};

// Draws a texture's pattern; unknown patterns draw as "solid".
void SynthesizeTexture(const Texture& texture, Pixels& out);
// The next smaller mip level: each texel the average of the 2x2 (or 2x1, 1x2) block under it.
void Downsample(const Pixels& in, Pixels& out);
// Where a "mat" picture shows detail, as fractions of its side: a border `frame` wide on each
// edge (apron band and stripe) and a centred square `emblem` wide, the same for every mat. The
// rest is plain canvas, on average of colour `canvas`, so a renderer may draw it untextured.
struct MatLayout {
    float frame = 0.0f;
    float emblem = 0.0f;
    Color canvas;
};
MatLayout MatLayoutOf(const Texture& texture);
// A white disc fading to transparent at the rim (particles and blob shadows).
void SynthesizeSoftDot(int size, Pixels& out);

}  // namespace tb::backend
