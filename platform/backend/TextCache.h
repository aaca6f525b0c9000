#pragma once
// Text labels rasterised (DejaVu Sans, see FontRasteriser) into textures, one per label,
// redrawn only when the label's text, size, weight or wrap width changes.
#include <string>
#include <unordered_map>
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

    size_t Size() const { return entries_.size(); }

  private:
    struct Entry {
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

    FontRasteriser fonts_;
    std::unordered_map<const Text*, Entry> entries_;
    std::unordered_map<std::string, Entry> strings_;
    std::vector<uint8_t> scratch_;
    long frame_ = 0;
};

}  // namespace tb::backend
