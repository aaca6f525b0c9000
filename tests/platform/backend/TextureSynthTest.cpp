// Only in builds with the window backend.
#ifdef TB_HAS_BACKEND

#include "platform/backend/TextureSynth.h"

#include <gtest/gtest.h>

namespace tb::test {
namespace {

using backend::Downsample;
using backend::Pixels;

// Every channel of texel i set to values[i].
Pixels Grey(int w, int h, std::initializer_list<int> values) {
    Pixels p;
    p.Resize(w, h);
    size_t i = 0;
    for (int v : values) {
        for (int c = 0; c < 4; ++c)
            p.rgba[i * 4 + static_cast<size_t>(c)] = static_cast<uint8_t>(v);
        ++i;
    }
    return p;
}

TEST(TextureSynthTest, MipLevelAveragesTheBlockUnderEachTexel) {
    struct Case {
        const char* name;
        Pixels in;
        int w, h;
        std::vector<int> expected;  // every channel
    };
    const Case cases[] = {
        {"square", Grey(2, 2, {0, 100, 200, 100}), 1, 1, {100}},
        {"rounds half up", Grey(2, 2, {0, 0, 0, 2}), 1, 1, {1}},
        {"wide", Grey(4, 2, {0, 40, 80, 80, 0, 40, 80, 80}), 2, 1, {20, 80}},
        {"one column", Grey(1, 4, {10, 30, 50, 70}), 1, 2, {20, 60}},
        {"one row", Grey(4, 1, {10, 30, 50, 70}), 2, 1, {20, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels out;
        Downsample(c.in, out);
        ASSERT_EQ(out.width, c.w);
        ASSERT_EQ(out.height, c.h);
        for (size_t i = 0; i < c.expected.size(); ++i)
            for (size_t ch = 0; ch < 4; ++ch)
                EXPECT_EQ(out.rgba[i * 4 + ch], c.expected[i])
                    << "texel " << i << " channel " << ch;
    }
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
