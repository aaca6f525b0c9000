#include "platform/backend/TextCache.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Text.h"

namespace tb::backend {

namespace {

constexpr long kEvictAfterFrames = 120;

LineAlign WrapAlign(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return LineAlign::Left;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            return LineAlign::Right;
        default:
            return LineAlign::Center;
    }
}

}  // namespace

TextCache::~TextCache() {
    Close();
}

bool TextCache::Open(std::string& error) {
    return fonts_.Open(error);
}

void TextCache::Close() {
    for (auto& [label, e] : entries_)
        if (e.image.texture) gl::DeleteTextures(1, &e.image.texture);
    entries_.clear();
    for (auto& [text, e] : strings_)
        if (e.image.texture) gl::DeleteTextures(1, &e.image.texture);
    strings_.clear();
    fonts_.Close();
}

int TextCache::MeasureLine(const std::string& text, int pixelSize, bool bold) {
    return fonts_.MeasureLine(text, pixelSize, bold);
}

bool TextCache::Rasterise(Entry& e) {
    int w = 0, h = 0;
    if (!fonts_.Draw(e.text, e.pixelSize, e.bold, e.wrapWidth, e.align, scratch_, w, h))
        return false;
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
                                   int wrapWidth, LineAlign align) {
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
    e.failed = !Rasterise(e);
    return e.failed ? nullptr : &e.image;
}

const TextImage* TextCache::Get(const Text& label, int pixelSize, int wrapWidth) {
    if (!fonts_.IsOpen() || label.text.empty()) return nullptr;
    return Update(entries_[&label], label.text, pixelSize, label.bold, wrapWidth,
                  WrapAlign(label.alignment));
}

const TextImage* TextCache::GetString(const std::string& text, int pixelSize, bool bold) {
    if (!fonts_.IsOpen() || text.empty()) return nullptr;
    auto it = strings_.find(text);
    if (it == strings_.end()) it = strings_.emplace(text, Entry{}).first;
    return Update(it->second, text, pixelSize, bold, 0, LineAlign::Center);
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
