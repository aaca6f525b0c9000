#include "platform/backend/TextCache.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Text.h"

namespace tb::backend {

namespace {

constexpr long kEvictAfterFrames = 120;
// Coverage of a large label (a wrapped panel text at a phone's density), kept from the start.
constexpr size_t kScratchRoom = 256 * 1024;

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
    if (!fonts_.Open(error)) return false;
    for (std::vector<Entry>* pool : {&labels_, &strings_}) {
        pool->resize(kPoolSlots);
        for (Entry& e : *pool)
            e.text.reserve(kTextRoom);
    }
    scratch_.reserve(kScratchRoom);
    return true;
}

void TextCache::Close() {
    for (std::vector<Entry>* pool : {&labels_, &strings_}) {
        for (Entry& e : *pool)
            if (e.image.texture) gl::DeleteTextures(1, &e.image.texture);
        pool->clear();
    }
    fonts_.Close();
}

size_t TextCache::Size() const {
    size_t n = 0;
    for (const std::vector<Entry>* pool : {&labels_, &strings_})
        n += static_cast<size_t>(
            std::count_if(pool->begin(), pool->end(), [](const Entry& e) { return e.inUse; }));
    return n;
}

TextCache::Entry& TextCache::Take(std::vector<Entry>& pool) {
    auto free = std::find_if(pool.begin(), pool.end(), [](const Entry& e) { return !e.inUse; });
    if (free == pool.end()) {
        pool.emplace_back().text.reserve(kTextRoom);
        free = pool.end() - 1;
    }
    free->inUse = true;
    return *free;
}

void TextCache::Release(Entry& e) {
    if (e.image.texture) gl::DeleteTextures(1, &e.image.texture);
    e.image = TextImage{};
    e.label = nullptr;
    e.inUse = false;
    e.text.clear();  // keeps its room
    e.pixelSize = 0;
    e.failed = false;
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
    auto it = std::find_if(labels_.begin(), labels_.end(),
                           [&label](const Entry& e) { return e.inUse && e.label == &label; });
    Entry* e = it != labels_.end() ? &*it : nullptr;
    if (e == nullptr) {
        e = &Take(labels_);
        e->label = &label;
    }
    return Update(*e, label.text, pixelSize, label.bold, wrapWidth, WrapAlign(label.alignment));
}

const TextImage* TextCache::GetString(const std::string& text, int pixelSize, bool bold) {
    if (!fonts_.IsOpen() || text.empty()) return nullptr;
    // Keyed by the text, which Update keeps in the entry (also when rasterising it failed).
    auto it = std::find_if(strings_.begin(), strings_.end(),
                           [&text](const Entry& e) { return e.inUse && e.text == text; });
    Entry& e = it != strings_.end() ? *it : Take(strings_);
    return Update(e, text, pixelSize, bold, 0, LineAlign::Center);
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (std::vector<Entry>* pool : {&labels_, &strings_})
        for (Entry& e : *pool)
            if (e.inUse && frame_ - e.lastUsed > kEvictAfterFrames) Release(e);
}

}  // namespace tb::backend
