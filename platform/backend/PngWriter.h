#pragma once
// Writes RGBA images as PNG files (screenshots).
#include <cstdint>
#include <string>
#include <vector>

namespace tb::backend {

// `rgba` holds `height` rows of `width` pixels, top row first. Returns an empty string on
// success, else what failed.
std::string WritePng(const std::string& path, int width, int height,
                     const std::vector<uint8_t>& rgba);

}  // namespace tb::backend
