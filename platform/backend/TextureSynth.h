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
// How a "mat" picture divides, as fractions of its side: along each edge an apron band of
// `bandColor`, then a strip of canvas, then a white stripe of `stripeColor` (from `stripeFrom`
// to `stripeTo`, measured from the edge), and a centred square `emblem` wide holding the emblem.
// The rest is plain canvas, on average of colour `canvas`. The band and stripe are one colour
// each under the grain, so a renderer may draw all but the emblem's square untextured.
struct MatLayout {
    float band = 0.0f;
    float stripeFrom = 0.0f;
    float stripeTo = 0.0f;
    float emblem = 0.0f;
    int shape = 0;  // which emblem the picture carries, 0 .. kMatShapes - 1
    Color canvas, bandColor, stripeColor;
};
constexpr int kMatShapes = 3;
// The division of any mat that carries emblem `shape` (colours left unset): round emblems need
// a smaller square than the diamond.
MatLayout MatShapeLayout(int shape);
MatLayout MatLayoutOf(const Texture& texture);
// A white disc fading to transparent at the rim (particles and blob shadows).
void SynthesizeSoftDot(int size, Pixels& out);

}  // namespace tb::backend
