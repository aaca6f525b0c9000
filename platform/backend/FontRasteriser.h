#pragma once
// Lines of DejaVu Sans drawn as single-channel coverage bitmaps. The window build draws with
// SDL_ttf (FontRasteriser.cpp here); the browser build, which has no SDL_ttf, with stb_truetype
// (platform/web/FontRasteriser.cpp). TextCache owns one and keeps the pictures as textures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tb::backend {

enum class LineAlign { Left, Center, Right };

class FontRasteriser {
  public:
    FontRasteriser();
    ~FontRasteriser();
    FontRasteriser(const FontRasteriser&) = delete;
    FontRasteriser& operator=(const FontRasteriser&) = delete;

    // Finds and loads the fonts; the error names every place looked at when they are missing.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const;

    // Width in pixels of a single line.
    int MeasureLine(const std::string& text, int pixelSize, bool bold);
    // Draws `text` (UTF-8; wrapped at `wrapWidth` pixels when positive and at line breaks) into
    // `coverage`, row by row from the top, `width` x `height` bytes. False after a log line.
    bool Draw(const std::string& text, int pixelSize, bool bold, int wrapWidth, LineAlign align,
              std::vector<uint8_t>& coverage, int& width, int& height);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tb::backend
