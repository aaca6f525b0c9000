#pragma once
// Text labels rasterised (DejaVu Sans, see FontRasteriser) into textures, one per label,
// redrawn only when the label's text, size, weight or wrap width changes. Entries come from
// pools made when the cache opens, each with room for a label's text, so a label drawn for the
// first time mid-bout (a combo call, a result line) allocates nothing.
#include <string>
#include <vector>

#include "platform/backend/FontRasteriser.h"
#include "platform/backend/GL.h"

namespace tb {
class Text;
}

namespace tb::backend {

struct TextImage {
    GLuint texture = 0;  // single channel: coverage
    int width = 0;       // pixels
    int height = 0;
};

class TextCache {
  public:
    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Finds the fonts; the error names every place looked at when they are missing.
    bool Open(std::string& error);
    void Close();

    // The picture of a label at `pixelSize`, wrapped to `wrapWidth` pixels (0: no wrapping).
    // Returns nullptr for empty text or a rasterising failure (logged once per text).
    const TextImage* Get(const Text& label, int pixelSize, int wrapWidth);
    // The picture of a fixed string (portrait initials), cached by its text.
    const TextImage* GetString(const std::string& text, int pixelSize, bool bold);
    // Width in pixels of a single line, for deciding whether to wrap.
    int MeasureLine(const std::string& text, int pixelSize, bool bold);
    // Drops pictures of labels that were not drawn for a while. Runs once per frame.
    void EndFrame();

    // Pictures held, of labels and of fixed strings.
    size_t Size() const;

    // Slots each pool starts with, and the text each slot has room for without allocating.
    static constexpr size_t kPoolSlots = 192;
    static constexpr size_t kTextRoom = 96;

  private:
    struct Entry {
        const Text* label = nullptr;  // the label it shows (labels' pool)
        bool inUse = false;
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;
        LineAlign align = LineAlign::Center;
        TextImage image;
        long lastUsed = 0;
        bool failed = false;
    };
    bool Rasterise(Entry& e);
    const TextImage* Update(Entry& e, const std::string& text, int pixelSize, bool bold,
                            int wrapWidth, LineAlign align);
    // A free slot of the pool, taken; the pool grows (allocating) only when every slot is used.
    static Entry& Take(std::vector<Entry>& pool);
    static void Release(Entry& e);

    FontRasteriser fonts_;
    std::vector<Entry> labels_;
    std::vector<Entry> strings_;
    std::vector<uint8_t> scratch_;
    long frame_ = 0;
};

}  // namespace tb::backend
