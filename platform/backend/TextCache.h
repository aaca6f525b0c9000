#pragma once
// Text labels rasterised (DejaVu Sans, see FontRasteriser) into one shared texture (TextAtlas),
// redrawn in their region only when the label's text, size, weight or wrap width changes, so
// the interface's labels batch into a few draw calls. Entries come from pools made when the
// cache opens, each with room for a label's text, so a label drawn for the first time mid-bout
// (a combo call, a result line) allocates nothing.
// When no region is left, the label is drawn on a texture of its own (one log line), and at
// the end of that frame the atlas starts afresh if it was only fragmented: every label shown
// is then drawn into it again when next asked for.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/backend/FontRasteriser.h"
#include "platform/backend/GL.h"
#include "platform/backend/TextAtlas.h"

namespace tb {
class Text;
}

namespace tb::backend {

struct TextImage {
    GLuint texture = 0;  // single channel: coverage; the atlas, or the label's own; 0: no ink
    int width = 0;       // pixels: the whole line box, which places the label
    int height = 0;
    // The part of the box that is kept and drawn: the ink with a texel of nothing around it
    // (where linear filtering of a stretched label still reaches), so the blank rest of the box
    // costs no blended pixels. Empty when the text has no ink (spaces).
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0, u1, v1 of the kept part in `texture`
};

// The rows and columns of a coverage picture that hold ink, with one blank texel kept around
// them inside the picture; all zero for a picture without ink.
struct InkBox {
    int x = 0, y = 0, width = 0, height = 0;
};
InkBox KeptPart(const std::vector<uint8_t>& coverage, int width, int height);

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
    // Pictures on a texture of their own, for want of room in the atlas.
    size_t OutsideAtlas() const;
    // Times the atlas started afresh.
    int AtlasRestarts() const { return restarts_; }
    GLuint AtlasTexture() const { return atlasTexture_; }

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
        AtlasRegion region;  // invalid: on a texture of its own, or none yet
        long lastUsed = 0;
        bool failed = false;
        bool stale = false;  // the atlas started afresh: draw it again
    };
    bool Rasterise(Entry& e);
    // Puts the picture in scratch_ into the entry's region, finding one if it has none or it
    // is too small; false when the atlas has no room.
    bool UploadToAtlas(Entry& e, int width, int height);
    void UploadAlone(Entry& e, int width, int height);
    // Lets go of the entry's picture: its region back to the atlas, or its own texture.
    void DropPicture(Entry& e);
    void RestartAtlas();
    const TextImage* Update(Entry& e, const std::string& text, int pixelSize, bool bold,
                            int wrapWidth, LineAlign align);
    // A free slot of the pool, taken; the pool grows (allocating) only when every slot is used.
    static Entry& Take(std::vector<Entry>& pool);
    void Release(Entry& e);

    FontRasteriser fonts_;
    std::vector<Entry> labels_;
    std::vector<Entry> strings_;
    std::vector<uint8_t> scratch_;
    std::vector<uint8_t> padded_;  // scratch_ with the empty texel around it
    TextAtlas atlas_;
    GLuint atlasTexture_ = 0;
    bool atlasOverflowed_ = false;  // this frame
    bool loggedFull_ = false;       // since the atlas last started afresh
    int restarts_ = 0;
    long lastRestart_ = -1000000;  // frame
    long frame_ = 0;
};

}  // namespace tb::backend
