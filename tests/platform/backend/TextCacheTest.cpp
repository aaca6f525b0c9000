// The text cache's pictures: one per label, redrawn when the text changes, dropped when a
// label goes unseen, and right for every label also once more labels are shown than its
// entries were made for. Needs a GL context (SDL's offscreen driver on Mesa); skipped where
// none opens.
#ifdef TB_HAS_BACKEND

#include "platform/backend/TextCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "support/OffscreenContext.h"

namespace tb::test {
namespace {

constexpr int kPixelSize = 20;

class TextCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = gl_.Open(64, 64); !why.empty()) GTEST_SKIP() << why;
        std::string error;
        ASSERT_TRUE(cache_.Open(error)) << error;
    }
    void TearDown() override {
        cache_.Close();
        gl_.Close();
    }

    int WidthOf(const Text& label) {
        const backend::TextImage* image = cache_.Get(label, kPixelSize, 0);
        return image ? image->width : -1;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            cache_.EndFrame();
    }

    OffscreenContext gl_;
    backend::TextCache cache_;
};

TEST_F(TextCacheTest, RedrawsALabelWhoseTextChanged) {
    Text label(TextDef{.text = "KO"});
    const int shortWidth = WidthOf(label);
    ASSERT_GT(shortWidth, 0);
    label.text = "KNOCKOUT";
    EXPECT_GT(WidthOf(label), shortWidth);
    label.text = "KO";
    EXPECT_EQ(WidthOf(label), shortWidth);
}

TEST_F(TextCacheTest, DropsUnseenLabelsAndDrawsThemAgainWhenShown) {
    Text seen(TextDef{.text = "ROUND 1"});
    Text unseen(TextDef{.text = "A MUCH LONGER COMBO NAME THAN ANY SLOT'S ROOM FOR TEXT GIVES IT"});
    const int width = WidthOf(unseen);
    ASSERT_GT(width, 0);
    ASSERT_GT(WidthOf(seen), 0);
    EXPECT_EQ(cache_.Size(), 2u);
    for (int i = 0; i < 4; ++i) {
        Frames(60);
        WidthOf(seen);
    }
    EXPECT_EQ(cache_.Size(), 1u);
    // A freed entry taken by another label shows that label, not what it showed before.
    Text other(TextDef{.text = "!"});
    EXPECT_LT(WidthOf(other), width);
    EXPECT_EQ(WidthOf(unseen), width);
    EXPECT_EQ(cache_.Size(), 3u);
}

TEST_F(TextCacheTest, EveryLabelKeepsItsOwnPictureBeyondThePreparedEntries) {
    // Texts of growing length, more labels than entries were made for.
    std::vector<std::unique_ptr<Text>> labels;
    std::vector<int> widths;
    for (size_t i = 0; i < backend::TextCache::kPoolSlots + 8; ++i) {
        labels.push_back(std::make_unique<Text>(TextDef{.text = std::string(1 + i % 40, 'W')}));
        widths.push_back(WidthOf(*labels.back()));
    }
    EXPECT_EQ(cache_.Size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(WidthOf(*labels[i]), widths[i]) << "label " << i;
    EXPECT_GT(widths[39], widths[0]);
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
