// Font rasterisers are independent of each other: one closing (a renderer shut down, a test's
// own reference rasteriser) leaves the others drawing.
#ifdef TB_HAS_BACKEND

#include "platform/backend/FontRasteriser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tb::test {
namespace {

using backend::FontRasteriser;
using backend::LineAlign;

TEST(FontRasteriserTest, ClosingOneLeavesTheOthersDrawing) {
    // Each closing order: the first opened closes first, or the last one does.
    for (const bool firstClosesFirst : {true, false}) {
        SCOPED_TRACE(firstClosesFirst ? "first closes first" : "last closes first");
        FontRasteriser a, b;
        std::string error;
        ASSERT_TRUE(a.Open(error)) << error;
        std::vector<uint8_t> coverage;
        int w = 0, h = 0;
        ASSERT_TRUE(a.Draw("KO", 20, true, 0, LineAlign::Center, coverage, w, h));
        ASSERT_TRUE(b.Open(error)) << error;
        ASSERT_TRUE(b.Draw("KO", 20, false, 0, LineAlign::Center, coverage, w, h));
        FontRasteriser& closed = firstClosesFirst ? a : b;
        FontRasteriser& left = firstClosesFirst ? b : a;
        closed.Close();
        EXPECT_TRUE(left.Draw("ROUND 1", 24, true, 0, LineAlign::Center, coverage, w, h));
        EXPECT_GT(left.MeasureLine("ROUND 1", 24, false), 0);
        EXPECT_GT(w, 0);
    }
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
