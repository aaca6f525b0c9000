// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/TextureSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tb::test {
namespace {

using backend::Downsample;
using backend::Pixels;

// Every channel of texel i set to values[i].
Pixels Grey(int w, int h, std::initializer_list<int> values) {
    // Nothing here checks the list's length: it is expected to hold w * h numbers, row by row from
    // texel 0.
    Pixels p;
    p.Resize(w, h);
    size_t i = 0;
    for (int v : values) {
        for (int c = 0; c < 4; ++c)
            p.rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(v);
        ++i;
    }
    return p;
}

TEST(TextureSynthTest, MipLevelAveragesTheBlockUnderEachTexel) {
    struct Case {
        const char* name;
        Pixels in;
        int w, h;
        std::vector<int> expected;  // every channel
    };
    // Each expected value is the mean of the texels it replaces: the wide picture's left block is
    // 0, 40, 0, 40, giving 20, and 0, 0, 0, 2 averages 0.5, which becomes 1. A side of length 1
    // stays 1, so the single column and row average pairs: 10 and 30 give 20.
    const Case cases[] = {
        {"square", Grey(2, 2, {0, 100, 200, 100}), 1, 1, {100}},
        {"rounds half up", Grey(2, 2, {0, 0, 0, 2}), 1, 1, {1}},
        {"wide", Grey(4, 2, {0, 40, 80, 80, 0, 40, 80, 80}), 2, 1, {20, 80}},
        {"one column", Grey(1, 4, {10, 30, 50, 70}), 1, 2, {20, 60}},
        {"one row", Grey(4, 1, {10, 30, 50, 70}), 2, 1, {20, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels out;
        Downsample(c.in, out);
        // The size has to be right before the loop below indexes out.rgba by the expected texel
        // count.
        ASSERT_EQ(out.width, c.w);
        ASSERT_EQ(out.height, c.h);
        for (size_t i = 0; i < c.expected.size(); ++i)
            for (size_t ch = 0; ch < 4; ++ch)
                EXPECT_EQ(out.rgba[i * 4 + ch], c.expected[i])
                    << "texel " << i << " channel " << ch;
    }
}

// The renderer draws all of a mat but its emblem's square in plain colours, split where its
// layout says: every texel clear of a split line is its part's colour under the grain alone,
// and no mark of the emblem lies outside the square.
TEST(TextureSynthTest, MatLayoutHoldsEveryMarkOfTheMat) {
    const struct {
        Color a, b;
    } looks[] = {{Color::Rgb(30, 80, 180), Color::Rgb(230, 230, 240)},
                 {Color::Rgb(25, 25, 30), Color::Rgb(220, 180, 40)}};
    // Gathered over both looks and all their seeds, then checked once after the loops; a single
    // look need not draw each emblem.
    bool shapes[backend::kMatShapes] = {};
    // Enough seeds to draw each of the emblems.
    for (const auto& look : looks)
        for (int seed = 0; seed < 12; ++seed) {
            SCOPED_TRACE(seed);
            Texture t;
            t.pattern = "mat";
            t.a = look.a;
            t.b = look.b;
            t.seed = seed;
            Pixels p;
            backend::SynthesizeTexture(t, p);
            const backend::MatLayout layout = backend::MatLayoutOf(t);
            // Both bounds are asserted because shape indexes the shapes array next.
            ASSERT_GE(layout.shape, 0);
            ASSERT_LT(layout.shape, backend::kMatShapes);
            shapes[layout.shape] = true;
            const struct {
                Color base, mean;
            } parts[] = {{t.a, layout.canvas},
                         {t.b, layout.bandColor},
                         {Color::White(), layout.stripeColor}};
            for (const auto& part : parts) {
                const float base[3] = {part.base.r, part.base.g, part.base.b};
                const float mean[3] = {part.mean.r, part.mean.g, part.mean.b};
                for (int c = 0; c < 3; ++c) {
                    // The grain may only darken: a channel of 1.0 has to average between 0.93 and
                    // 1.0.
                    EXPECT_GE(mean[c], base[c] * 0.93f);
                    EXPECT_LE(mean[c], base[c]);
                }
            }
            // Texels nearer a split line than this may blend the two sides.
            const float clear = 1.5f / static_cast<float>(p.width);
            const float splits[] = {layout.band, layout.stripeFrom, layout.stripeTo};
            int wrong = 0;
            for (int y = 0; y < p.height; ++y)
                for (int x = 0; x < p.width; ++x) {
                    // The half moves the sample to the texel's centre: in a picture 4 wide, x = 0
                    // gives u = 0.125.
                    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(p.width);
                    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(p.height);
                    // Distance to the nearest side of the mat, from 0 at the border to 0.5 in the
                    // middle, so a split at one value traces a square frame.
                    const float edge = std::min(std::min(u, 1 - u), std::min(v, 1 - v));
                    const float centre = std::max(std::abs(u - 0.5f), std::abs(v - 0.5f));
                    // The larger of the two axis distances makes this region a square, and emblem
                    // is its full side: 0.4 would skip texels with u and v both between 0.3 and
                    // 0.7.
                    if (centre < layout.emblem * 0.5f) continue;
                    if (std::ranges::any_of(splits,
                                            [&](float s) { return std::abs(edge - s) < clear; }))
                        continue;
                    // Later tests override earlier ones, so the stripe wins wherever its range
                    // falls inside the band.
                    Color want = t.a;
                    if (edge < layout.band) want = t.b;
                    if (edge > layout.stripeFrom && edge < layout.stripeTo) want = Color::White();
                    const Color got = p.Get(x, y);
                    const float g[3] = {got.r, got.g, got.b};
                    const float w[3] = {want.r, want.g, want.b};
                    // The 7 percent is the grain's room to darken; 1.5 / 255 on both sides adds
                    // one and a half 8-bit steps for rounding. Channels are counted, so one bad
                    // texel can add up to three, and the total is reported once per seed rather
                    // than per texel.
                    for (int c = 0; c < 3; ++c)
                        if (g[c] < w[c] * 0.93f - 1.5f / 255 || g[c] > w[c] + 1.5f / 255) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
    for (int shape = 0; shape < backend::kMatShapes; ++shape)
        EXPECT_TRUE(shapes[shape]) << "no seed drew emblem " << shape;
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
