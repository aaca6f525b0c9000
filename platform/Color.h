/*
 * Defines a plain colour value with a few constants and a conversion from 8-bit channels.
 */
#pragma once
// RGBA colour, components 0..1.

namespace tb {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Does not clamp: 51 gives 0.2, but 510 gives 2.
    static constexpr Color Rgb(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace tb
