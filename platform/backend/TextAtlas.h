#pragma once
// Where label pictures sit in the one texture all text shares, so the interface's text goes
// out in a few draw calls instead of one per label (a software renderer pays per draw call).
// Rows (shelves) of heights in steps of kStep; a freed region waits for a later picture that
// fits it. Its lists are made at their full size: placing and freeing allocate nothing.
#include <cstddef>
#include <vector>

namespace tb::backend {

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;  // texels; width 0: no region
    bool Valid() const { return width > 0; }
    // Whether a picture of w x h fits with the empty texel kept around it.
    bool Holds(int w, int h) const { return w + 2 <= width && h + 2 <= height; }
};

class TextAtlas {
  public:
    explicit TextAtlas(int side = kSide);

    // Room for a picture of `width` x `height` with an empty texel around it (so linear
    // filtering never reaches a neighbour); an invalid region when none is left.
    AtlasRegion Place(int width, int height);
    void Free(const AtlasRegion& region);
    // Every region free again.
    void Clear();

    int Side() const { return side_; }
    // Texels of the regions in use: well under the side squared when placing failed means the
    // atlas is fragmented rather than full.
    long UsedArea() const { return used_; }

    static constexpr int kSide = 2048;
    static constexpr int kStep = 8;
    static constexpr size_t kMaxShelves = 256;
    static constexpr size_t kMaxFree = 512;

  private:
    struct Shelf {
        int y = 0, height = 0, end = 0;  // end: first free column
    };
    int side_;
    std::vector<Shelf> shelves_;
    std::vector<AtlasRegion> free_;
    int top_ = 0;  // first row under the last shelf
    long used_ = 0;
};

}  // namespace tb::backend
