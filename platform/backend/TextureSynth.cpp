/*
 * Paints textures in code: SynthesizeTexture picks a painter by pattern name, and the painter
 * sizes the Pixels buffer before setting its texels. Variation comes from hashing cell coordinates
 * with the texture's seed, not from a running random generator, so the order of drawing does not
 * change the choices. Colours are floats while being worked out and are rounded to 8-bit RGBA on
 * each write. The mat's proportions are shared between its painter and the layout functions, which
 * describe the same picture as numbers, so the two have to change together. Downsample halves a
 * finished picture.
 */
#include "platform/backend/TextureSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/Hash.h"

namespace tb::backend {

namespace {

// Clamped first, because a value outside 0..1 would not fit the byte; rounding makes 0.5 come out
// as 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Alpha is left alone, so darkening a colour does not make it see-through.
Color Shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

uint32_t Hash(uint32_t x) {
    return MixBits(x);
}
// Each input is multiplied by its own large odd number, so swapped coordinates such as (1, 2) and
// (2, 1) mix differently. Unsigned overflow simply wraps.
float Hash01(uint32_t a, uint32_t b, uint32_t seed) {
    return UnitFromBits(MixBits(a * 73856093U ^ b * 19349663U ^ seed * 83492791U));
}

// Value noise that wraps every `period` cells, so the texture tiles without a seam.
float ValueNoise(float x, float y, int period, uint32_t seed) {
    // Floor rather than a plain cast, which would round negative coordinates towards zero and put
    // fx outside 0..1.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        // The remainder of a negative number is negative in C++, so the period is added and the
        // remainder taken again: with period 4, i = -1 gives 3 and i = 4 gives 0.
        const auto wi = static_cast<uint32_t>(((i % period) + period) % period);
        const auto wj = static_cast<uint32_t>(((j % period) + period) % period);
        return Hash01(wi, wj, seed);
    };
    // Smoothstep weights have zero slope at the cell borders, so the grid does not show as
    // creases: fx 0.25 becomes about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

void Fill(Pixels& p, Color c) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.Set(x, y, c);
}

// Soft-edged disc or ellipse blended over what is there.
void Blob(Pixels& p, float cx, float cy, float rx, float ry, Color c) {
    // Pixels::Set does not check its coordinates, so clipping the box here is what lets callers
    // place blobs partly or wholly outside the picture.
    const int x0 = std::max(0, static_cast<int>(cx - rx - 1));
    const int x1 = std::min(p.width - 1, static_cast<int>(cx + rx + 1));
    const int y0 = std::max(0, static_cast<int>(cy - ry - 1));
    const int y1 = std::min(p.height - 1, static_cast<int>(cy + ry + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Roughly the distance to the rim in pixels, measured by rx: the edge fades over one
            // pixel sideways and ry / rx pixels up and down. With rx 10, d = 0.95 gives half
            // coverage.
            const float edge = std::clamp((1.0f - d) * rx, 0.0f, 1.0f);
            if (edge <= 0.0f) continue;
            p.Set(x, y, Mix(p.Get(x, y), c, edge * c.a));
        }
}

void Checker(const Texture& t, Pixels& p) {
    p.Resize(128, 128);
    const int tiles = std::max(1, t.tiles);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Multiplying before dividing spreads the remainder: 3 tiles over 128 texels are 43,
            // 43 and 42 wide. Only an even count continues the pattern across a repeat.
            const int cx = x * tiles / p.width, cy = y * tiles / p.height;
            p.Set(x, y, (cx + cy) % 2 == 0 ? t.a : t.b);
        }
}

// Each tile is one `a` and one `b` stripe, so the count is even and the pattern repeats cleanly; 4
// tiles give 8 stripes of 16 texels.
void Stripes(const Texture& t, Pixels& p) {
    p.Resize(128, 128);
    const int tiles = std::max(1, t.tiles);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.Set(x, y, (x * tiles * 2 / p.width) % 2 == 0 ? t.a : t.b);
}

void Noise(const Texture& t, Pixels& p) {
    p.Resize(128, 128);
    // With a period of 1 all four corners of a cell would wrap to the same value and the first
    // layer would be flat.
    const int period = std::max(2, t.tiles);
    const auto seed = static_cast<uint32_t>(t.seed);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(p.width) * period;
            const float v = static_cast<float>(y) / static_cast<float>(p.height) * period;
            // The finer layer doubles its period along with its coordinates, so both layers wrap
            // at the texture's edge. The weights add up to 1, which keeps n within the range of a
            // single layer.
            const float n = ValueNoise(u, v, period, seed) * 0.65f +
                            ValueNoise(u * 2, v * 2, period * 2, seed + 1) * 0.35f;
            p.Set(x, y, Mix(t.a, t.b, n));
        }
}

// Rows of spectators: coloured shirts and heads in front of dark stands (`b`), lit by `a`.
void Crowd(const Texture& t, Pixels& p) {
    p.Resize(512, 256);
    // 8 tiles give 4 rows of 12 seats. Three seats per row on a 2:1 picture make a cell two thirds
    // as wide as a row is high, whatever the count.
    const int rows = std::clamp(t.tiles / 2, 2, 6);
    const int perRow = rows * 3;
    const auto seed = static_cast<uint32_t>(t.seed) + 17U;
    for (int y = 0; y < p.height; ++y) {
        const float rowLight = 0.55f + 0.45f * static_cast<float>(y) / static_cast<float>(p.height);
        for (int x = 0; x < p.width; ++x)
            p.Set(x, y, Shade(t.b, rowLight * (0.85f + 0.15f * Hash01(x / 8, y / 8, seed))));
    }
    const Color shirts[] = {Color::Rgb(220, 50, 50),   Color::Rgb(40, 110, 220),
                            Color::Rgb(250, 200, 40),  Color::Rgb(40, 170, 80),
                            Color::Rgb(240, 240, 240), Color::Rgb(150, 60, 190),
                            Color::Rgb(250, 120, 30),  Color::Rgb(30, 30, 40)};
    const Color skins[] = {Color::Rgb(241, 200, 160), Color::Rgb(224, 172, 130),
                           Color::Rgb(180, 125, 85), Color::Rgb(120, 80, 50),
                           Color::Rgb(90, 60, 40)};
    const Color hairs[] = {Color::Rgb(30, 20, 10), Color::Rgb(90, 60, 30), Color::Rgb(200, 170, 90),
                           Color::Rgb(20, 20, 20), Color::Rgb(150, 150, 150)};
    const float rowHeight = static_cast<float>(p.height) / static_cast<float>(rows);
    const float cell = static_cast<float>(p.width) / static_cast<float>(perRow);
    // Rows go from the top down, so each nearer row overlaps the one behind it. They also get
    // brighter: 0.7, 0.8, 0.9 and 1.0 for four rows.
    for (int r = 0; r < rows; ++r) {
        const float light = 0.6f + 0.4f * static_cast<float>(r + 1) / static_cast<float>(rows);
        for (int i = 0; i < perRow; ++i) {
            const auto ur = static_cast<uint32_t>(r), ui = static_cast<uint32_t>(i);
            // Each trait adds its own offset to the seed, so empty seats, jitter and cheering do
            // not follow one another.
            if (Hash01(ur, ui, seed + 5) < 0.06f) continue;  // an empty seat
            const float jitterX = (Hash01(ur, ui, seed + 1) - 0.5f) * cell * 0.25f;
            const float jitterY = (Hash01(ur, ui, seed + 2) - 0.5f) * rowHeight * 0.1f;
            const float stagger = static_cast<float>(r % 2) * cell * 0.5f;
            // Odd rows are shifted by half a cell, which can push the last seat over the edge:
            // with 12 seats, seat 11 lands at 512 before jitter and wraps to 0.
            const float cx = std::fmod(static_cast<float>(i) * cell + cell * 0.5f + stagger +
                                           jitterX + static_cast<float>(p.width),
                                       static_cast<float>(p.width));
            const float baseY = static_cast<float>(r + 1) * rowHeight + jitterY;
            const Color shirt =
                Shade(Mix(shirts[Hash(ur * 31 + ui + seed) % std::size(shirts)], t.a, 0.2f), light);
            const Color skin =
                Shade(skins[Hash(ur * 17 + ui * 3 + seed) % std::size(skins)], light);
            const Color hair =
                Shade(hairs[Hash(ur * 7 + ui * 11 + seed) % std::size(hairs)], light);
            const float headR = rowHeight * 0.17f;
            const float headY = baseY - rowHeight * 0.64f;
            const bool cheering = Hash01(ur, ui, seed + 9) < 0.3f;
            // Wrap around the left and right edges so the texture tiles.
            for (float shift : {-static_cast<float>(p.width), 0.0f, static_cast<float>(p.width)}) {
                const float x = cx + shift;
                // Arms, the widest part, reach about 0.4 of a cell sideways, so a copy more than a
                // cell outside would leave no mark.
                if (x < -cell || x > static_cast<float>(p.width) + cell) continue;
                if (cheering) {  // both arms up
                    Blob(p, x - cell * 0.3f, headY - headR * 0.8f, headR * 0.38f, headR * 1.6f,
                         shirt);
                    Blob(p, x + cell * 0.3f, headY - headR * 0.8f, headR * 0.38f, headR * 1.6f,
                         shirt);
                }
                // Painted from back to front: the shirt covers the lower arms, the head covers the
                // collar and the hair covers the top of the head.
                Blob(p, x, baseY - rowHeight * 0.2f, cell * 0.38f, rowHeight * 0.32f, shirt);
                Blob(p, x, headY, headR, headR * 1.12f, skin);
                Blob(p, x, headY - headR * 0.5f, headR * 1.02f, headR * 0.62f, hair);
            }
        }
    }
}

// Ring canvas in `a` with an apron band and a centre emblem in `b`; the seed picks the emblem.
// The mat's proportions, as fractions of its side; MatLayoutOf bounds its detail by them.
constexpr float kMatBand = 0.07f, kMatLine = 0.012f, kMatEmblemRadius = 0.17f;
// The grain multiplies the colour by 0.93 to 1.0. MatLayoutOf uses the middle of that span, so
// both constants affect its flat colours too.
constexpr float kMatGrainLow = 0.93f, kMatGrain = 0.07f;

constexpr int kMatDiamond = 1;  // the emblem drawn as a diamond; the others are round

// Gives 0, 1 or 2. The painter and MatLayoutOf both ask here, which keeps them on the same emblem
// for a given seed.
int MatEmblem(const Texture& t) {
    return static_cast<int>(Hash(static_cast<uint32_t>(t.seed) + 3) % 3);
}

void Mat(const Texture& t, Pixels& p) {
    p.Resize(512, 512);
    const auto seed = static_cast<uint32_t>(t.seed);
    const float size = static_cast<float>(p.width);
    const float band = size * kMatBand;
    const float line = size * kMatLine;
    const int emblem = MatEmblem(t);
    // Coverage of an edge at signed distance d (pixels): smooth over one pixel.
    auto cover = [](float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); };
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            // Grain cells are 16 texels, so 512 texels span exactly the 32-cell period and the
            // grain wraps at the edges.
            const float grain = kMatGrainLow + kMatGrain * ValueNoise(fx / 16, fy / 16, 32, seed);
            const float edge = std::min(std::min(fx, size - fx), std::min(fy, size - fy));
            const float dx = fx - size * 0.5f, dy = fy - size * 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float r1 = size * kMatEmblemRadius;
            float mark = 0.0f;  // share of emblem colour
            switch (emblem) {
                case 0:
                    // The ring reaches `line` to each side of r1, so at 512 it is about 12 texels
                    // wide at a radius of 87.
                    mark = cover(std::abs(r - r1) - line);
                    break;
                case kMatDiamond: {
                    // The sum of the axes over the square root of two is the distance measured
                    // square to the diamond's sides, so its line is as thick as the ring's. Its
                    // corners lie at r1 / 0.7071, about 123 texels out.
                    const float diamond = (std::abs(dx) + std::abs(dy)) * 0.7071f;
                    mark = cover(std::abs(diamond - r1) - line);
                    break;
                }
                default:
                    // A slightly thinner ring with a filled disc of 45% of its radius inside.
                    mark = std::max(cover(std::abs(r - r1) - line * 0.8f), cover(r - r1 * 0.45f));
                    break;
            }
            const float apron = cover(edge - band);
            // Centred one line beyond the band and one line wide, about 38.9 to 45.1 texels from
            // the edge. The last factor keeps white off the apron's smoothed border.
            const float stripe = cover(std::abs(edge - band - line) - line * 0.5f) * (1 - apron);
            Color c = Mix(t.a, t.b, std::max(mark, apron));
            c = Mix(c, Color::White(), stripe);
            p.Set(x, y, Shade(c, grain));
        }
}

}  // namespace

MatLayout MatShapeLayout(int shape) {
    // Two texels of margin at 512 (the pattern's own one-texel smoothing, and filtering).
    constexpr float kMargin = 4.0f / 512.0f;
    // How far the emblem reaches from the centre along the axes: the diamond's corners reach
    // farthest, its distance measure being the axes' sum over the square root of two.
    float reach = kMatEmblemRadius + kMatLine;
    if (shape == kMatDiamond) reach = (kMatEmblemRadius + kMatLine) / 0.7071f;
    // The picture's band and stripe edges themselves: drawn as geometry, they stay as sharp.
    MatLayout layout;
    layout.band = kMatBand;
    // These repeat the stripe formula in Mat as fractions of the side, 0.076 to 0.088; changing
    // one without the other would shift the stripe between picture and geometry.
    layout.stripeFrom = kMatBand + 0.5f * kMatLine;
    layout.stripeTo = kMatBand + 1.5f * kMatLine;
    // The full side of a centred square that holds the emblem: about 0.38 of the mat for the round
    // ones and 0.53 for the diamond.
    layout.emblem = 2.0f * (reach + kMargin);
    layout.shape = shape;
    return layout;
}

MatLayout MatLayoutOf(const Texture& t) {
    MatLayout layout = MatShapeLayout(MatEmblem(t));
    // 0.965. The flat colours carry no grain, so they take its middle value to match the picture's
    // overall brightness.
    constexpr float kMeanGrain = kMatGrainLow + kMatGrain * 0.5f;
    layout.canvas = Shade(t.a, kMeanGrain);
    layout.bandColor = Shade(t.b, kMeanGrain);
    layout.stripeColor = Shade(Color::White(), kMeanGrain);
    return layout;
}

void Pixels::Resize(int w, int h) {
    width = w;
    height = h;
    // Discards the old contents and leaves opaque white. The sizes are widened before multiplying,
    // so the product is not worked out in int.
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
}

// Coordinates are not checked and must lie inside the picture. Texel (2, 1) of a picture 4 wide
// starts at byte (1 * 4 + 2) * 4 = 24.
void Pixels::Set(int x, int y, Color c) {
    uint8_t* px =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    px[0] = Byte(c.r);
    px[1] = Byte(c.g);
    px[2] = Byte(c.b);
    px[3] = Byte(c.a);
}

Color Pixels::Get(int x, int y) const {
    const uint8_t* px =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
}

void SynthesizeTexture(const Texture& t, Pixels& out) {
    if (t.pattern == "checker") {
        Checker(t, out);
    } else if (t.pattern == "stripes") {
        Stripes(t, out);
    } else if (t.pattern == "noise") {
        Noise(t, out);
    } else if (t.pattern == "crowd") {
        Crowd(t, out);
    } else if (t.pattern == "mat") {
        Mat(t, out);
    } else {
        // A pattern name not matched above, the empty one included, gives a small flat picture in
        // colour `a`.
        out.Resize(4, 4);
        Fill(out, t.a);
    }
}

void SynthesizeSoftDot(int size, Pixels& out) {
    out.Resize(size, size);
    const float half = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            // Corners lie up to 1.41 from the centre. Without the limit u would turn negative and
            // the smoothstep would rise again, to an alpha of about 0.66 there.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            const float u = 1.0f - d;
            const float a = u * u * (3.0f - 2.0f * u);  // smoothstep: a full core, a soft rim
            // White even where fully transparent, so filtering at the rim blends in no dark
            // colour; the shape is in alpha alone.
            out.Set(x, y, Color{1.0f, 1.0f, 1.0f, a});
        }
}

// `in` and `out` must be different objects, since `out` is resized and overwritten before `in` is
// read. An odd last row or column is left out: a width of 5 becomes 2, from columns 0 to 3.
void Downsample(const Pixels& in, Pixels& out) {
    const int w = std::max(1, in.width / 2);
    const int h = std::max(1, in.height / 2);
    out.Resize(w, h);
    // A side of length 1 is stepped by 1, which makes x1 equal x0: its texels are counted twice
    // and the divisor of 4 still holds.
    const int sx = in.width > 1 ? 2 : 1;
    const int sy = in.height > 1 ? 2 : 1;
    const auto at = [&in](int x, int y, int c) {
        return static_cast<unsigned>(
            in.rgba[(static_cast<size_t>(y) * static_cast<size_t>(in.width) +
                     static_cast<size_t>(x)) *
                        4 +
                    static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = x * sx, y0 = y * sy;
            const int x1 = x0 + sx - 1, y1 = y0 + sy - 1;
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                // Adding 2 rounds to the nearest value instead of down: a sum of 10 gives 3. Four
                // bytes can reach 1020, hence the unsigned sum.
                out.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) +
                          static_cast<size_t>(x)) *
                             4 +
                         static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
}

}  // namespace tb::backend
