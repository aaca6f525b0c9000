#include "platform/backend/TextCache.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Text.h"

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

constexpr long kEvictAfterFrames = 120;

std::string FindFont(const char* file, std::string& looked) {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("TB_FONT_DIR"); env && *env) dirs.emplace_back(env);
    for (const char* d : kFontDirs)
        dirs.emplace_back(d);
    for (const std::string& d : dirs) {
        const std::filesystem::path p = std::filesystem::path(d) / file;
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
        looked += (looked.empty() ? "" : ", ") + p.string();
    }
    return {};
}

int WrapAlign(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_CENTER;
    }
}

}  // namespace

TextCache::~TextCache() {
    Close();
}

bool TextCache::Open(std::string& error) {
    if (!TTF_WasInit() && TTF_Init() < 0) {
        error = std::string("UI: cannot start the font renderer: ") + TTF_GetError();
        return false;
    }
    std::string looked;
    regularPath_ = FindFont("DejaVuSans.ttf", looked);
    if (regularPath_.empty()) {
        error =
            "UI: font DejaVuSans.ttf not found (install the package fonts-dejavu-core, or "
            "set TB_FONT_DIR); looked at: " +
            looked;
        return false;
    }
    std::string lookedBold;
    boldPath_ = FindFont("DejaVuSans-Bold.ttf", lookedBold);
    if (boldPath_.empty()) {
        Log::Warning("UI: DejaVuSans-Bold.ttf not found; bold labels use the regular face");
        boldPath_ = regularPath_;
    }
    open_ = true;
    return true;
}

void TextCache::Close() {
    for (auto& [label, e] : entries_)
        if (e.image.texture) gl::DeleteTextures(1, &e.image.texture);
    entries_.clear();
    for (auto& [text, e] : strings_)
        if (e.image.texture) gl::DeleteTextures(1, &e.image.texture);
    strings_.clear();
    for (Font& f : fonts_)
        TTF_CloseFont(f.font);
    fonts_.clear();
    if (open_ && TTF_WasInit()) TTF_Quit();
    open_ = false;
}

TTF_Font* TextCache::FontFor(int pixelSize, bool bold) {
    for (const Font& f : fonts_)
        if (f.pixelSize == pixelSize && f.bold == bold) return f.font;
    TTF_Font* font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (font == nullptr) {
        Log::Error("UI: cannot open font %s at %d px: %s",
                   (bold ? boldPath_ : regularPath_).c_str(), pixelSize, TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.push_back({pixelSize, bold, font});
    return font;
}

int TextCache::MeasureLine(const std::string& text, int pixelSize, bool bold) {
    TTF_Font* font = open_ ? FontFor(pixelSize, bold) : nullptr;
    int w = 0, h = 0;
    if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &w, &h) < 0) return 0;
    return w;
}

bool TextCache::Rasterise(Entry& e) {
    TTF_Font* font = FontFor(e.pixelSize, e.bold);
    if (font == nullptr) return false;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (e.wrapWidth > 0 || e.text.find('\n') != std::string::npos)
        surface = TTF_RenderUTF8_Blended_Wrapped(font, e.text.c_str(), white,
                                                 static_cast<Uint32>(std::max(0, e.wrapWidth)));
    else
        surface = TTF_RenderUTF8_Blended(font, e.text.c_str(), white);
    if (surface == nullptr) {
        Log::Warning("UI: cannot draw text '%s': %s", e.text.c_str(), TTF_GetError());
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (argb == nullptr) return false;
    const int w = argb->w, h = argb->h;
    scratch_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<ptrdiff_t>(y) * argb->pitch);
        for (int x = 0; x < w; ++x)
            scratch_[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);

    if (e.image.texture == 0) gl::GenTextures(1, &e.image.texture);
    gl::BindTexture(GL_TEXTURE_2D, e.image.texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.image.width = w;
    e.image.height = h;
    return true;
}

const TextImage* TextCache::Update(Entry& e, const std::string& text, int pixelSize, bool bold,
                                   int wrapWidth, int align) {
    e.lastUsed = frame_;
    pixelSize = std::clamp(pixelSize, 6, 256);
    const bool same = e.pixelSize == pixelSize && e.bold == bold && e.wrapWidth == wrapWidth &&
                      e.align == align && e.text == text;
    if (same) return e.failed ? nullptr : &e.image;
    e.text = text;
    e.pixelSize = pixelSize;
    e.bold = bold;
    e.wrapWidth = wrapWidth;
    e.align = align;
    if (TTF_Font* font = FontFor(pixelSize, bold)) TTF_SetFontWrappedAlign(font, align);
    e.failed = !Rasterise(e);
    return e.failed ? nullptr : &e.image;
}

const TextImage* TextCache::Get(const Text& label, int pixelSize, int wrapWidth) {
    if (!open_ || label.text.empty()) return nullptr;
    return Update(entries_[&label], label.text, pixelSize, label.bold, wrapWidth,
                  WrapAlign(label.alignment));
}

const TextImage* TextCache::GetString(const std::string& text, int pixelSize, bool bold) {
    if (!open_ || text.empty()) return nullptr;
    auto it = strings_.find(text);
    if (it == strings_.end()) it = strings_.emplace(text, Entry{}).first;
    return Update(it->second, text, pixelSize, bold, 0, TTF_WRAPPED_ALIGN_CENTER);
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    auto evict = [this](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (frame_ - it->second.lastUsed > kEvictAfterFrames) {
                if (it->second.image.texture) gl::DeleteTextures(1, &it->second.image.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    evict(entries_);
    evict(strings_);
}

}  // namespace tb::backend
