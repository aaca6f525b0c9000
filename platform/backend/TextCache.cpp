/*
 * Turns label text into texture pictures and keeps them while they are in use. Get and GetString
 * find or take an entry, and Update redraws it only when its settings changed or it was marked
 * stale. Rasterise then draws coverage into scratch_, trims it to its ink and puts it in the
 * shared atlas, or on a texture of its own when there is no room. scratch_ and padded_ serve all
 * entries, so one picture is finished before the next begins. Open has to succeed first, with a GL
 * context current, and EndFrame has to run once per frame, since eviction and atlas restarts
 * happen only there.
 */
#include "platform/backend/TextCache.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Text.h"

namespace tb::backend {

namespace {

// Counted in EndFrame calls. Eviction is only looked at every 60th frame, so an unseen entry goes
// 121 to 180 frames after its last use. It is also the shortest time between two atlas restarts.
constexpr long kEvictAfterFrames = 120;
// Coverage of a large label (a wrapped panel text at a phone's density), kept from the start.
constexpr size_t kScratchRoom = 256 * 1024;
// Rows of zeros cleared into the atlas at a time when it is made.
constexpr int kClearRows = 64;

// Only the horizontal half of the alignment matters here, as it places wrapped lines within their
// box; any value not listed is centred.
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

// The bound texture filtered linearly (labels stretch as buttons pulse), clamped at its edges.
void SmoothAndClamped() {
    // The GL default for minifying reads mipmaps, and these textures have only level 0, so without
    // this line they would be incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// The bounding box of non-zero coverage, grown by one texel but not past the picture. Ink in
// columns 3 to 5 and rows 2 to 4 of a 10 x 6 picture gives x 2, y 1, width 5, height 5.
InkBox KeptPart(const std::vector<uint8_t>& coverage, int width, int height) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = coverage.data() + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (row[x] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = y;
        }
    }
    // Without ink, x0 and y0 still hold the picture's size, so no box may be worked out from them.
    if (x1 < 0) return {};
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(width - 1, x1 + 1);
    y1 = std::min(height - 1, y1 + 1);
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

TextCache::~TextCache() {
    Close();
}

bool TextCache::Open(std::string& error) {
    // Fonts come first, so a failure leaves no texture or pool behind.
    if (!fonts_.Open(error)) return false;
    for (std::vector<Entry>* pool : {&labels_, &strings_}) {
        pool->resize(kPoolSlots);
        for (Entry& e : *pool)
            e.text.reserve(kTextRoom);
    }
    scratch_.reserve(kScratchRoom);
    padded_.reserve(kScratchRoom);
    // Made once at its full size, and cleared: the empty texel around each picture is only
    // written with it.
    const int side = atlas_.Side();
    gl::GenTextures(1, &atlasTexture_);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A null pointer only reserves storage and leaves its contents undefined, hence the clearing
    // below: 32 strips of 64 rows from a 128 KiB buffer, instead of one 4 MiB block of zeros.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    const std::vector<uint8_t> zeros(static_cast<size_t>(side) * kClearRows, 0);
    for (int y = 0; y < side; y += kClearRows)
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, side, std::min(kClearRows, side - y), GL_RED,
                          GL_UNSIGNED_BYTE, zeros.data());
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    SmoothAndClamped();
    atlas_.Clear();
    return true;
}

void TextCache::Close() {
    for (std::vector<Entry>* pool : {&labels_, &strings_}) {
        // An entry with a region merely carries the atlas's texture name; only one without a
        // region owns its texture and may delete it.
        for (Entry& e : *pool)
            if (!e.region.Valid() && e.image.texture) gl::DeleteTextures(1, &e.image.texture);
        pool->clear();
    }
    if (atlasTexture_) gl::DeleteTextures(1, &atlasTexture_);
    atlasTexture_ = 0;
    atlas_.Clear();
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
        // Growing can move every entry, so references and TextImage pointers into this pool hold
        // only until a Take that finds it full.
        pool.emplace_back().text.reserve(kTextRoom);
        free = pool.end() - 1;
    }
    free->inUse = true;
    return *free;
}

// A picture without ink has neither region nor texture, so the texture test keeps it out of the
// count.
size_t TextCache::OutsideAtlas() const {
    size_t n = 0;
    for (const std::vector<Entry>* pool : {&labels_, &strings_})
        for (const Entry& e : *pool)
            if (e.inUse && !e.region.Valid() && e.image.texture != 0) ++n;
    return n;
}

void TextCache::DropPicture(Entry& e) {
    if (e.region.Valid())
        atlas_.Free(e.region);
    else if (e.image.texture)
        gl::DeleteTextures(1, &e.image.texture);
    // Both are reset so that no freed region or deleted texture name can be used or let go of a
    // second time.
    e.region = AtlasRegion{};
    e.image = TextImage{};
}

void TextCache::Release(Entry& e) {
    DropPicture(e);
    e.stale = false;
    e.label = nullptr;
    e.inUse = false;
    e.text.clear();  // keeps its room
    // Update clamps sizes to 6 or more, so 0 matches no request and a reused slot is always drawn
    // afresh.
    e.pixelSize = 0;
    e.failed = false;
}

int TextCache::MeasureLine(const std::string& text, int pixelSize, bool bold) {
    return fonts_.MeasureLine(text, pixelSize, bold);
}

bool TextCache::Rasterise(Entry& e) {
    int w = 0, h = 0;
    // Cleared even when drawing fails, so Update does not try the same failing text again every
    // frame.
    e.stale = false;
    if (!fonts_.Draw(e.text, e.pixelSize, e.bold, e.wrapWidth, e.align, scratch_, w, h))
        return false;
    const InkBox ink = KeptPart(scratch_, w, h);
    const int boxWidth = w, boxHeight = h;
    // Text of spaces only is a success: it has no texture, but its box size is still recorded
    // below.
    if (ink.width == 0) {
        DropPicture(e);
    } else {
        // The kept part moved to the front of scratch_, row by row (never over a row still to
        // come).
        for (int row = 0; row < ink.height; ++row)
            std::copy_n(scratch_.begin() + static_cast<std::ptrdiff_t>(ink.y + row) * w + ink.x,
                        ink.width, scratch_.begin() + static_cast<std::ptrdiff_t>(row) * ink.width);
        // From here scratch_ holds tightly packed rows of w texels, as both uploads expect. With a
        // box 10 wide and ink 5 wide at column 2, row 1, the rows moved from index 12 to 0, from
        // 22 to 5, and so on.
        w = ink.width;
        h = ink.height;
        if (!UploadToAtlas(e, w, h)) {
            // Noted on every overflow for EndFrame to act on, while the warning is logged once
            // until the atlas restarts.
            atlasOverflowed_ = true;
            if (!loggedFull_) {
                loggedFull_ = true;
                Log::Warning(
                    "UI: text atlas full (%ld of %d x %d texels in use): \"%s\" drawn on a "
                    "texture of its own",
                    atlas_.UsedArea(), atlas_.Side(), atlas_.Side(), e.text.c_str());
            }
            UploadAlone(e, w, h);
        }
    }
    // After the upload, which may have let go of the old picture's description.
    e.image.width = boxWidth;
    e.image.height = boxHeight;
    e.image.inkX = ink.x;
    e.image.inkY = ink.y;
    e.image.inkWidth = ink.width;
    e.image.inkHeight = ink.height;
    return true;
}

bool TextCache::UploadToAtlas(Entry& e, int w, int h) {
    // A region that is large enough is written again in place. Otherwise the old one is freed
    // before Place runs, so its room can serve this same request.
    if (!e.region.Holds(w, h)) {
        DropPicture(e);
        e.region = atlas_.Place(w, h);
        if (!e.region.Valid()) return false;
    }
    // The picture with a ring of empty texels, written over whatever the region held.
    const int pw = w + 2, ph = h + 2;
    padded_.assign(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
    for (int row = 0; row < h; ++row)
        std::copy_n(scratch_.begin() + static_cast<std::ptrdiff_t>(row) * w, w,
                    padded_.begin() + static_cast<std::ptrdiff_t>(row + 1) * pw + 1);
    gl::BindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Rows are pw bytes with no padding. At the default alignment of 4, a row of 13 bytes would be
    // read as 16 and the picture would shear.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, e.region.x, e.region.y, pw, ph, GL_RED, GL_UNSIGNED_BYTE,
                      padded_.data());
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    const auto side = static_cast<float>(atlas_.Side());
    // Skips the ring's first texel: a region at x 16 with a picture 30 wide gives u from 17/2048
    // to 47/2048.
    const auto x = static_cast<float>(e.region.x + 1), y = static_cast<float>(e.region.y + 1);
    e.image.texture = atlasTexture_;
    e.image.uv = {x / side, y / side, (x + static_cast<float>(w)) / side,
                  (y + static_cast<float>(h)) / side};
    return true;
}

void TextCache::UploadAlone(Entry& e, int w, int h) {
    // The atlas's name must not be reused here, because TexImage2D below would replace the whole
    // shared texture.
    if (e.image.texture == 0 || e.image.texture == atlasTexture_)
        gl::GenTextures(1, &e.image.texture);
    e.image.uv = {0.0f, 0.0f, 1.0f, 1.0f};
    gl::BindTexture(GL_TEXTURE_2D, e.image.texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, scratch_.data());
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    SmoothAndClamped();
}

void TextCache::RestartAtlas() {
    for (std::vector<Entry>* pool : {&labels_, &strings_}) {
        for (Entry& e : *pool) {
            if (!e.inUse) continue;
            DropPicture(e);
            e.stale = true;
        }
    }
    // Has to follow the loop: freeing regions after the clear would take the used area below zero
    // and list regions that overlap new rows.
    atlas_.Clear();
    loggedFull_ = false;
    ++restarts_;
}

const TextImage* TextCache::Update(Entry& e, const std::string& text, int pixelSize, bool bold,
                                   int wrapWidth, LineAlign align) {
    // Set on every request, hit or failure, so whatever is still asked for is not evicted.
    e.lastUsed = frame_;
    // Clamped before the comparison: a request for 300 is stored as 256 and matches next time,
    // instead of being redrawn on every call.
    pixelSize = std::clamp(pixelSize, 6, 256);
    const bool same = e.pixelSize == pixelSize && e.bold == bold && e.wrapWidth == wrapWidth &&
                      e.align == align && e.text == text;
    if (same && !e.stale) return e.failed ? nullptr : &e.image;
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
    // Labels are matched by address alone. If another label turns up at the same address, Update
    // sees the different text or settings and redraws.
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
    // Size and weight are not part of the key, so a string has one picture, and asking for another
    // size redraws it.
    Entry& e = it != strings_.end() ? *it : Take(strings_);
    return Update(e, text, pixelSize, bold, 0, LineAlign::Center);
}

void TextCache::EndFrame() {
    ++frame_;
    // Only between frames: this frame's quads still point into the regions.
    if (atlasOverflowed_) {
        // Cleared whether or not a restart follows; labels already on their own textures stay
        // there until they are redrawn or evicted.
        atlasOverflowed_ = false;
        const long side = atlas_.Side();
        // Not again within the time unseen labels take to go: a set of labels that does not
        // fit however packed would otherwise be drawn again every frame.
        if (atlas_.UsedArea() * 2 < side * side && frame_ - lastRestart_ >= kEvictAfterFrames) {
            lastRestart_ = frame_;
            Log::Info("UI: text atlas fragmented (%ld of %ld x %ld texels in use), starting afresh",
                      atlas_.UsedArea(), side, side);
            RestartAtlas();
        }
    }
    if (frame_ % 60 != 0) return;
    for (std::vector<Entry>* pool : {&labels_, &strings_})
        for (Entry& e : *pool)
            if (e.inUse && frame_ - e.lastUsed > kEvictAfterFrames) Release(e);
}

}  // namespace tb::backend
