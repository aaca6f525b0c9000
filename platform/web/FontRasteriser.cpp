// The browser build's font rasteriser: DejaVu Sans from the page's data files, drawn with
// stb_truetype (SDL_ttf is not available to emscripten here). Sizes follow SDL_ttf's: a pixel
// size is the em height, lines are ascent to descent apart plus the font's line gap.
#include "platform/backend/FontRasteriser.h"

#include <cstddef>
#include <new>

namespace tb::backend {
namespace {

// stb_truetype allocates while it draws a glyph and frees all of it before it returns: a
// scratch arena serves that, so a label redrawn mid-bout (the clock) allocates nothing. What
// does not fit goes to the heap.
alignas(std::max_align_t) unsigned char scratch[256 * 1024];
// Offset of the first free byte; it moves back only when the whole arena is empty.
size_t scratchUsed = 0;
// Blocks handed out from the arena and not yet freed; heap blocks are not counted.
int scratchLive = 0;

void* ScratchAllocate(size_t size) {
    // Rounding the size up keeps the next block's start aligned: with an alignment of 16, a
    // request for 20 bytes takes 32.
    const size_t rounded =
        (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    // The heap path leaves both counters alone, because ScratchFree recognises such a block by its
    // address and does not count it either.
    if (scratchUsed + rounded > sizeof scratch) return ::operator new(size);
    void* p = scratch + scratchUsed;
    scratchUsed += rounded;
    ++scratchLive;
    return p;
}

void ScratchFree(void* p) {
    if (p == nullptr) return;
    const auto* at = static_cast<unsigned char*>(p);
    if (at < scratch || at >= scratch + sizeof scratch) {
        ::operator delete(p);
        return;
    }
    // A single block's space is not reused on its own. The arena rewinds when the last live block
    // goes, so one block kept for good would stop it from ever rewinding.
    if (--scratchLive == 0) scratchUsed = 0;
}

}  // namespace
}  // namespace tb::backend

// Both macros must stand before the stb_truetype include, which falls back to malloc and free
// otherwise. The names are fully qualified because the library's code expands them outside this
// namespace.
#define STBTT_malloc(x, u) ((void)(u), tb::backend::ScratchAllocate(x))
#define STBTT_free(x, u) ((void)(u), tb::backend::ScratchFree(x))
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Log.h"

#ifndef TB_FONT_DIR_DEFAULT
#define TB_FONT_DIR_DEFAULT "/fonts"
#endif

namespace tb::backend {

namespace {

// `info` points into the bytes of `data`, so `data` must stay unchanged for as long as `info` is
// used.
struct Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // In unscaled font units; descent is normally negative, hence the `ascent - descent` for a
    // line's height.
    int ascent = 0, descent = 0, lineGap = 0;
};

bool LoadFace(const std::string& path, Face& face) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    face.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The empty check comes first because the calls after it read the font's header bytes.
    if (face.data.empty() || !stbtt_InitFont(&face.info, face.data.data(),
                                             stbtt_GetFontOffsetForIndex(face.data.data(), 0)))
        return false;
    stbtt_GetFontVMetrics(&face.info, &face.ascent, &face.descent, &face.lineGap);
    return true;
}

// Decodes UTF-8; a malformed byte becomes U+FFFD rather than ending the text.
void Decode(const std::string& text, std::vector<uint32_t>& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character.
        int extra = c < 0x80           ? 0
                    : (c >> 5) == 0x6  ? 1
                    : (c >> 4) == 0xE  ? 2
                    : (c >> 3) == 0x1E ? 3
                                       : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // extra bytes. C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a bad sequence only its first byte is skipped, so a valid character starting right
        // behind it is still found.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
}

}  // namespace

// The vectors are work space shared by MeasureLine and Draw: each call overwrites the last one's
// content but keeps the capacity.
struct FontRasteriser::Impl {
    Face regular, bold;
    bool boldIsRegular = false;
    bool open = false;
    std::vector<uint32_t> codepoints;
    struct Line {
        size_t begin, end;  // in codepoints
        float width;
    };
    std::vector<Line> lines;
    std::vector<uint8_t> glyph;

    const Face& FaceFor(bool wantBold) const { return wantBold && !boldIsRegular ? bold : regular; }

    // A `next` of 0 means nothing follows on the line, so no kerning is added.
    float Advance(const Face& f, float scale, uint32_t cp, uint32_t next) const {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&f.info, static_cast<int>(cp), &advance, &lsb);
        float a = static_cast<float>(advance) * scale;
        if (next != 0)
            a += static_cast<float>(stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(cp),
                                                                  static_cast<int>(next))) *
                 scale;
        return a;
    }

    float Width(const Face& f, float scale, size_t begin, size_t end) const {
        float w = 0.0f;
        for (size_t i = begin; i < end; ++i)
            w += Advance(f, scale, codepoints[i], i + 1 < end ? codepoints[i + 1] : 0);
        return w;
    }

    // Breaks at line feeds and, with a positive wrap width, before the word that would
    // overflow (a word longer than the width is cut where it overflows).
    void Layout(const Face& f, float scale, int wrapWidth) {
        lines.clear();
        size_t start = 0;
        const size_t n = codepoints.size();
        // `<=` lets the loop run once for empty text and once more after a final line feed, so
        // there is always at least one line; Draw's height relies on that.
        while (start <= n) {
            size_t end = start;
            while (end < n && codepoints[end] != '\n')
                ++end;
            if (wrapWidth <= 0) {
                lines.push_back({start, end, Width(f, scale, start, end)});
            } else {
                size_t s = start;
                do {
                    size_t e = s, lastSpace = s;
                    float w = 0.0f;
                    while (e < end) {
                        const float a =
                            Advance(f, scale, codepoints[e], e + 1 < end ? codepoints[e + 1] : 0);
                        // `e > s` lets the first character through even when it is wider than the
                        // wrap width; without it the line would stay empty and the loop would not
                        // advance.
                        if (w + a > static_cast<float>(wrapWidth) && e > s) break;
                        if (codepoints[e] == ' ') lastSpace = e;
                        w += a;
                        ++e;
                    }
                    size_t cut = e;
                    size_t next = e;
                    // With 10-pixel characters, no kerning and a width of 40, "ab cd" overflows at
                    // 'd'. The last space is at 2, so the line is "ab" and the next starts at 'c'.
                    // With no space to use, the cut stays at the overflowing character.
                    if (e < end && lastSpace > s) {
                        cut = lastSpace;
                        next = lastSpace + 1;
                    }
                    // Measured again rather than taken from `w`, which also holds the part of the
                    // word that moves to the next line.
                    lines.push_back({s, cut, Width(f, scale, s, cut)});
                    s = next;
                    while (s < end && codepoints[s] == ' ' && cut != e)
                        ++s;
                } while (s < end);
            }
            start = end + 1;
        }
    }
};

FontRasteriser::FontRasteriser() : impl_(std::make_unique<Impl>()) {}

FontRasteriser::~FontRasteriser() {
    Close();
}

bool FontRasteriser::IsOpen() const {
    return impl_->open;
}

bool FontRasteriser::Open(std::string& error) {
    std::string dir = TB_FONT_DIR_DEFAULT;
    if (const char* env = std::getenv("TB_FONT_DIR"); env && *env) dir = env;
    const std::string regular = dir + "/DejaVuSans.ttf";
    if (!LoadFace(regular, impl_->regular)) {
        error = "UI: font " + regular +
                " is missing or unreadable (the page's data files did not load)";
        return false;
    }
    // A failed load may leave the bold face half filled; this flag keeps FaceFor from handing it
    // out.
    impl_->boldIsRegular = !LoadFace(dir + "/DejaVuSans-Bold.ttf", impl_->bold);
    if (impl_->boldIsRegular)
        Log::Warning("UI: DejaVuSans-Bold.ttf not loaded; bold labels use the regular face");
    // Room for a long wrapped text and a large glyph from the start: a label drawn for the first
    // time in a bout allocates nothing.
    impl_->codepoints.reserve(1024);
    impl_->lines.reserve(32);
    impl_->glyph.reserve(256 * 256);
    impl_->open = true;
    return true;
}

// Only the flag changes: font data and buffers stay allocated until the object is destroyed.
void FontRasteriser::Close() {
    impl_->open = false;
}

// Does not break lines: a line feed is measured like any other character. The width is rounded up
// to whole pixels.
int FontRasteriser::MeasureLine(const std::string& text, int pixelSize, bool bold) {
    if (!impl_->open) return 0;
    const Face& f = impl_->FaceFor(bold);
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
    Decode(text, impl_->codepoints);
    return static_cast<int>(std::ceil(impl_->Width(f, scale, 0, impl_->codepoints.size())));
}

// On success `coverage` holds one byte per pixel, row by row, `width` bytes to a row. When the
// fonts are not open the outputs are left untouched.
bool FontRasteriser::Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                          LineAlign align, std::vector<uint8_t>& coverage, int& width,
                          int& height) {
    if (!impl_->open) return false;
    Impl& m = *impl_;
    const Face& f = m.FaceFor(bold);
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(pixelSize));
    Decode(text, m.codepoints);
    m.Layout(f, scale, wrapWidth);

    const float ascent = std::ceil(static_cast<float>(f.ascent) * scale);
    const int lineHeight =
        static_cast<int>(std::ceil(static_cast<float>(f.ascent - f.descent) * scale));
    const int lineSkip =
        static_cast<int>(std::ceil(static_cast<float>(f.ascent - f.descent + f.lineGap) * scale));
    // Starting at 1 keeps the bitmap at least one pixel wide, even for empty text.
    float widest = 1.0f;
    for (const Impl::Line& l : m.lines)
        widest = std::max(widest, l.width);
    width = static_cast<int>(std::ceil(widest));
    // The last line needs only its own height, not the gap: with a height of 20 and a skip of 22,
    // three lines take 64.
    height = lineHeight + lineSkip * static_cast<int>(m.lines.size() - 1);
    coverage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);

    for (size_t li = 0; li < m.lines.size(); ++li) {
        const Impl::Line& l = m.lines[li];
        float x = align == LineAlign::Left    ? 0.0f
                  : align == LineAlign::Right ? widest - l.width
                                              : 0.5f * (widest - l.width);
        const float baseline = ascent + static_cast<float>(lineSkip) * static_cast<float>(li);
        for (size_t i = l.begin; i < l.end; ++i) {
            const uint32_t cp = m.codepoints[i];
            // The pen keeps its fraction: at x = 10.3 the glyph is rasterised shifted by 0.3 and
            // placed from column 10.
            const float shift = x - std::floor(x);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(&f.info, static_cast<int>(cp), scale, scale, shift,
                                                0.0f, &x0, &y0, &x1, &y1);
            const int gw = x1 - x0, gh = y1 - y0;
            // A space has an empty box, so nothing is drawn and only the pen moves.
            if (gw > 0 && gh > 0) {
                m.glyph.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeCodepointBitmapSubpixel(&f.info, m.glyph.data(), gw, gh, gw, scale, scale,
                                                  shift, 0.0f, static_cast<int>(cp));
                const int ox = static_cast<int>(std::floor(x)) + x0;
                const int oy = static_cast<int>(baseline) + y0;
                for (int gy = 0; gy < gh; ++gy) {
                    const int y = oy + gy;
                    // Glyph boxes can reach past the measured area, for example left of the pen,
                    // so pixels outside are dropped.
                    if (y < 0 || y >= height) continue;
                    for (int gx = 0; gx < gw; ++gx) {
                        const int px = ox + gx;
                        if (px < 0 || px >= width) continue;
                        uint8_t& dst =
                            coverage[static_cast<size_t>(y) * static_cast<size_t>(width) +
                                     static_cast<size_t>(px)];
                        // Neighbouring glyph boxes may overlap; the maximum keeps the earlier
                        // glyph's pixels and cannot overflow a byte as a sum could.
                        dst = std::max(dst,
                                       m.glyph[static_cast<size_t>(gy) * static_cast<size_t>(gw) +
                                               static_cast<size_t>(gx)]);
                    }
                }
            }
            // The same advance and kerning rule as Width, so the drawn line matches the width used
            // to align it.
            x += m.Advance(f, scale, cp, i + 1 < l.end ? m.codepoints[i + 1] : 0);
        }
    }
    return true;
}

}  // namespace tb::backend
