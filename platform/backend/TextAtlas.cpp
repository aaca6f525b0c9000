#include "platform/backend/TextAtlas.h"

namespace tb::backend {

namespace {

int RoundUp(int v, int step) {
    return (v + step - 1) / step * step;
}

}  // namespace

TextAtlas::TextAtlas(int side) : side_(side) {
    shelves_.reserve(kMaxShelves);
    free_.reserve(kMaxFree);
}

AtlasRegion TextAtlas::Place(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const int w = RoundUp(width + 2, kStep), h = RoundUp(height + 2, kStep);
    if (w > side_ || h > side_) return {};
    // A freed region first, the least wasteful one, and not one far taller than needed (that
    // would leave a tall row's room to a short label).
    size_t best = free_.size();
    long bestArea = 0;
    for (size_t i = 0; i < free_.size(); ++i) {
        const AtlasRegion& f = free_[i];
        if (f.width < w || f.height < h || f.height > 2 * h) continue;
        const long area = static_cast<long>(f.width) * f.height;
        if (best == free_.size() || area < bestArea) {
            best = i;
            bestArea = area;
        }
    }
    if (best != free_.size()) {
        const AtlasRegion r = free_[best];
        free_[best] = free_.back();
        free_.pop_back();
        used_ += static_cast<long>(r.width) * r.height;
        return r;
    }
    auto take = [this, w](Shelf& s) {
        const AtlasRegion r{s.end, s.y, w, s.height};
        s.end += w;
        used_ += static_cast<long>(r.width) * r.height;
        return r;
    };
    // A row of exactly this height, then a new row, then a row up to twice as tall.
    for (Shelf& s : shelves_)
        if (s.height == h && s.end + w <= side_) return take(s);
    if (top_ + h <= side_ && shelves_.size() < kMaxShelves) {
        shelves_.push_back(Shelf{top_, h, 0});
        top_ += h;
        return take(shelves_.back());
    }
    for (Shelf& s : shelves_)
        if (s.height > h && s.height <= 2 * h && s.end + w <= side_) return take(s);
    return {};
}

void TextAtlas::Free(const AtlasRegion& region) {
    if (!region.Valid()) return;
    used_ -= static_cast<long>(region.width) * region.height;
    // The last region of its row gives its columns back to the row.
    for (Shelf& s : shelves_) {
        if (s.y == region.y && s.end == region.x + region.width && s.height == region.height) {
            s.end = region.x;
            return;
        }
    }
    // A full list loses the region until the atlas starts afresh.
    if (free_.size() < kMaxFree) free_.push_back(region);
}

void TextAtlas::Clear() {
    shelves_.clear();
    free_.clear();
    top_ = 0;
    used_ = 0;
}

}  // namespace tb::backend
