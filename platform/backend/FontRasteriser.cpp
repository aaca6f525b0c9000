/*
 * Draws text through SDL_ttf and hands back only its coverage. Open starts the library and locates
 * the regular and bold files, but a face is loaded when a size and weight is first asked for, then
 * kept until Close. MeasureLine and Draw share those faces, and return 0 or false while the
 * rasteriser is not open.
 */
#include "platform/backend/FontRasteriser.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"

namespace tb::backend {

namespace {

// Where distributions put DejaVu Sans (Debian's fonts-dejavu-core first).
constexpr const char* kFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu-sans-fonts",
    "/usr/local/share/fonts",
    "/usr/local/share/fonts/dejavu",
};

// Tries TB_FONT_DIR first when it is set and not empty, then the fixed folders in order. Each path
// that fails is added to `looked` for the caller's message; an empty result means none matched.
std::string FindFont(const char* file, std::string& looked) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("TB_FONT_DIR"); env && *env) dirs.emplace_back(env);
    for (const char* d : kFontDirs)
        dirs.emplace_back(d);
    for (const std::string& d : dirs) {
        const std::filesystem::path p = std::filesystem::path(d) / file;
        // The error_code overload reports an unreadable folder as no match instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
        looked += (looked.empty() ? "" : ", ") + p.string();
    }
    return {};
}

int TtfAlign(LineAlign a) {
    switch (a) {
        case LineAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case LineAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

// Holds the file paths and the opened faces, keeping SDL_ttf's types out of the header.
struct FontRasteriser::Impl {
    struct Font {
        int pixelSize;
        bool bold;
        TTF_Font* font;
    };
    std::string regularPath, boldPath;
    std::vector<Font> fonts;
    bool open = false;

    // Searches the opened faces before loading one, since a face is tied to its pixel size. A
    // failed load is not remembered, so the next request tries again. The returned pointer belongs
    // to the list and dies with Close.
    TTF_Font* FontFor(int pixelSize, bool bold) {
        for (const Font& f : fonts)
            if (f.pixelSize == pixelSize && f.bold == bold) return f.font;
        TTF_Font* font = TTF_OpenFont((bold ? boldPath : regularPath).c_str(), pixelSize);
        if (font == nullptr) {
            Log::Error("UI: cannot open font %s at %d px: %s",
                       (bold ? boldPath : regularPath).c_str(), pixelSize, TTF_GetError());
            return nullptr;
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        fonts.push_back({pixelSize, bold, font});
        return font;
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
    // Returning early avoids a second TTF_Init that Close would not balance.
    if (impl_->open) return true;
    // SDL_ttf counts its starts: each rasteriser starts it once and quits it once, so one
    // closing leaves the library up for the others.
    if (TTF_Init() < 0) {
        error = std::string("UI: cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    std::string looked;
    impl_->regularPath = FindFont("DejaVuSans.ttf", looked);
    if (impl_->regularPath.empty()) {
        error =
            "UI: font DejaVuSans.ttf not found (install the package fonts-dejavu-core, or "
            "set TB_FONT_DIR); looked at: " +
            looked;
        // `open` is still false here, so Close would not undo the start; it has to be undone at
        // once.
        TTF_Quit();
        return false;
    }
    std::string lookedBold;
    impl_->boldPath = FindFont("DejaVuSans-Bold.ttf", lookedBold);
    // A missing bold face is not an error: both paths then name the same file.
    if (impl_->boldPath.empty()) {
        Log::Warning("UI: DejaVuSans-Bold.ttf not found; bold labels use the regular face");
        impl_->boldPath = impl_->regularPath;
    }
    impl_->open = true;
    return true;
}

void FontRasteriser::Close() {
    // Faces must be closed while the library is still running, so this comes before TTF_Quit.
    for (Impl::Font& f : impl_->fonts)
        TTF_CloseFont(f.font);
    impl_->fonts.clear();
    if (impl_->open) TTF_Quit();
    impl_->open = false;
}

// Returns 0 on failure as well as for empty text.
int FontRasteriser::MeasureLine(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* font = impl_->open ? impl_->FontFor(pixelSize, bold) : nullptr;
    int w = 0, h = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &w, &h) < 0) return 0;
    return w;
}

bool FontRasteriser::Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                          LineAlign align, std::vector<uint8_t>& coverage, int& width,
                          int& height) {
    TTF_Font* font = impl_->open ? impl_->FontFor(pixelSize, bold) : nullptr;
    if (font == nullptr) return false;
    // Alignment is stored in the face, which other draws share, so it is set anew each time.
    TTF_SetFontWrappedAlign(font, TtfAlign(align));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    // With a wrap width of 0 the wrapped call breaks only at newlines, which the plain call does
    // not do.
    if (wrapWidth > 0 || text.find('\n') != std::string::npos)
        surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                 static_cast<Uint32>(std::max(0, wrapWidth)));
    else
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (surface == nullptr) {
        Log::Warning("UI: cannot draw text '%s': %s", text.c_str(), TTF_GetError());
        return false;
    }
    // Converting to one known format puts alpha in the top eight bits of each pixel.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb == nullptr) return false;
    const int w = argb->w, h = argb->h;
    coverage.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, as a surface may pad them beyond the width.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < w; ++x)
            coverage[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // The size is written only on success.
    width = w;
    height = h;
    return true;
}

}  // namespace tb::backend
