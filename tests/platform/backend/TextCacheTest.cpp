// The text cache's pictures: one per label, redrawn when the text changes, dropped when a
// label goes unseen, and right for every label also once more labels are shown than its
// entries were made for. They share one texture, read back here: each picture sits in its
// region with an empty texel around it, also after a shorter text took a longer one's place
// and after the atlas started afresh. Needs a GL context (SDL's offscreen driver on Mesa);
// skipped where none opens.
#ifdef TB_HAS_BACKEND

#include "platform/backend/TextCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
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
        ASSERT_TRUE(fonts_.Open(error)) << error;
    }
    void TearDown() override {
        fonts_.Close();
        cache_.Close();
        gl_.Close();
    }

    // The atlas as it is in GL, row by row from the top.
    std::vector<uint8_t> ReadAtlas() {
        using GetTexImage = void (*)(GLenum, GLint, GLenum, GLenum, void*);
        auto get = reinterpret_cast<GetTexImage>(SDL_GL_GetProcAddress("glGetTexImage"));
        const int side = backend::TextAtlas::kSide;
        std::vector<uint8_t> texels(static_cast<size_t>(side) * side, 0);
        if (get == nullptr) return {};
        backend::gl::BindTexture(GL_TEXTURE_2D, cache_.AtlasTexture());
        backend::gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
        get(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
    // Failures where the atlas's texels under `image` differ from the kept part of the font's
    // own picture of `text`, the part leaves ink out, or the ring of texels around it is not
    // empty.
    std::string PictureFaults(const std::vector<uint8_t>& atlas, const backend::TextImage& image,
                              const std::string& text) {
        std::vector<uint8_t> coverage;
        int w = 0, h = 0;
        if (!fonts_.Draw(text, kPixelSize, false, 0, backend::LineAlign::Center, coverage, w, h))
            return "the font cannot draw it";
        if (w != image.width || h != image.height) return "its size differs";
        std::string faults;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (coverage[static_cast<size_t>(y * w + x)] != 0 &&
                    (x < image.inkX || y < image.inkY || x >= image.inkX + image.inkWidth ||
                     y >= image.inkY + image.inkHeight) &&
                    faults.size() < 200)
                    faults += " ink left out " + std::to_string(x) + "," + std::to_string(y);
        const int side = backend::TextAtlas::kSide;
        const int x0 = static_cast<int>(std::lround(image.uv.x * side)) - 1;
        const int y0 = static_cast<int>(std::lround(image.uv.y * side)) - 1;
        const int kw = image.inkWidth, kh = image.inkHeight;
        for (int y = 0; y < kh + 2; ++y) {
            for (int x = 0; x < kw + 2; ++x) {
                const bool ring = x == 0 || y == 0 || x == kw + 1 || y == kh + 1;
                const int want = ring ? 0
                                      : coverage[static_cast<size_t>((image.inkY + y - 1) * w +
                                                                     image.inkX + x - 1)];
                const int got = atlas[static_cast<size_t>((y0 + y) * side + x0 + x)];
                if (got != want && faults.size() < 200)
                    faults += (ring ? " ring " : " picture ") + std::to_string(x) + "," +
                              std::to_string(y) + "=" + std::to_string(got);
            }
        }
        return faults;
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
    backend::FontRasteriser fonts_;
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

TEST_F(TextCacheTest, LabelsShareTheAtlasAndAChangedTextIsRedrawnInItsPlace) {
    Text clock(TextDef{.text = "WWWWWWWW"});
    Text coins(TextDef{.text = "1250"});
    const backend::TextImage* c = cache_.Get(clock, kPixelSize, 0);
    const backend::TextImage* m = cache_.Get(coins, kPixelSize, 0);
    ASSERT_TRUE(c && m);
    EXPECT_EQ(c->texture, cache_.AtlasTexture());
    EXPECT_EQ(m->texture, cache_.AtlasTexture());
    const glm::vec4 place = c->uv;
    // A narrower text in the same place: the wide one's texels next to it must be gone, or a
    // scaled label would filter them in.
    clock.text = "1:i";
    c = cache_.Get(clock, kPixelSize, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->uv.x, place.x);
    EXPECT_EQ(c->uv.y, place.y);
    EXPECT_EQ(cache_.OutsideAtlas(), 0u);
    const std::vector<uint8_t> atlas = ReadAtlas();
    if (atlas.empty()) GTEST_SKIP() << "no glGetTexImage to read the atlas back";
    EXPECT_EQ(PictureFaults(atlas, *c, clock.text), "");
    EXPECT_EQ(PictureFaults(atlas, *m, coins.text), "");
}

// The part of a picture a label keeps: its ink and one blank texel around it, inside the
// picture; nothing for a picture without ink.
TEST(TextInk, KeptPartIsTheInkWithABlankTexelAround) {
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> ink;  // x, y on a 6 x 4 picture
        backend::InkBox want;
    } cases[] = {
        {"no ink", {}, {0, 0, 0, 0}},
        {"one texel inside", {{2, 1}}, {1, 0, 3, 3}},
        {"a corner", {{0, 0}}, {0, 0, 2, 2}},
        {"the far corner", {{5, 3}}, {4, 2, 2, 2}},
        {"two apart", {{1, 2}, {4, 1}}, {0, 0, 6, 4}},
        {"a row", {{2, 2}, {3, 2}}, {1, 1, 4, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> coverage(6 * 4, 0);
        for (const auto& [x, y] : c.ink)
            coverage[static_cast<size_t>(y * 6 + x)] = 37;
        const backend::InkBox got = backend::KeptPart(coverage, 6, 4);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.width, c.want.width);
        EXPECT_EQ(got.height, c.want.height);
    }
}

TEST_F(TextCacheTest, ALabelWithoutInkKeepsItsBoxAndDrawsNothing) {
    Text spaces(TextDef{.text = "   "});
    const backend::TextImage* image = cache_.Get(spaces, kPixelSize, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->width, 0);
    EXPECT_GT(image->height, 0);
    EXPECT_EQ(image->inkWidth, 0);
    EXPECT_EQ(image->texture, 0u);
    // Ink again later takes a place in the atlas.
    spaces.text = " A ";
    image = cache_.Get(spaces, kPixelSize, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texture, cache_.AtlasTexture());
    EXPECT_GT(image->inkWidth, 0);
    EXPECT_LT(image->inkWidth, image->width);
}

TEST_F(TextCacheTest, ALabelTooLargeForTheAtlasIsDrawnOnItsOwn) {
    Text huge(TextDef{.text = std::string(80, 'W'), .bold = true});
    testing::internal::CaptureStderr();
    const backend::TextImage* image = cache_.Get(huge, 200, 0);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->texture, cache_.AtlasTexture());
    EXPECT_GT(image->width, backend::TextAtlas::kSide);
    EXPECT_EQ(image->uv, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(cache_.OutsideAtlas(), 1u);
    EXPECT_NE(log.find("UI: text atlas full"), std::string::npos) << log;
    // Labels that fit still go in the atlas.
    Text small(TextDef{.text = "KO"});
    const backend::TextImage* ko = cache_.Get(small, kPixelSize, 0);
    ASSERT_NE(ko, nullptr);
    EXPECT_EQ(ko->texture, cache_.AtlasTexture());
}

TEST_F(TextCacheTest, AFragmentedAtlasStartsAfreshAndRedrawsTheLabelsShown) {
    // Rows of small labels fill the atlas; once all but one go unseen, their room is free but
    // in rows too low for a large label.
    std::vector<std::unique_ptr<Text>> fillers;
    Text kept(TextDef{.text = "ROUND 1"});
    ASSERT_NE(cache_.Get(kept, kPixelSize, 0), nullptr);
    for (int i = 0; cache_.AtlasRestarts() == 0 && cache_.OutsideAtlas() == 0 && i < 5000; ++i) {
        fillers.push_back(std::make_unique<Text>(TextDef{.text = "W" + std::to_string(i)}));
        ASSERT_NE(cache_.Get(*fillers.back(), kPixelSize, 0), nullptr);
    }
    ASSERT_EQ(cache_.OutsideAtlas(), 1u) << "the atlas never filled";
    for (int i = 0; i < 3; ++i) {
        Frames(60);
        cache_.Get(kept, kPixelSize, 0);
    }
    fillers.clear();
    ASSERT_EQ(cache_.Size(), 1u);
    Text large(TextDef{.text = "KNOCKOUT"});
    testing::internal::CaptureStderr();
    const backend::TextImage* first = cache_.Get(large, 120, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->texture, cache_.AtlasTexture()) << "no row is tall enough yet";
    Frames(1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(cache_.AtlasRestarts(), 1) << log;
    EXPECT_NE(log.find("UI: text atlas fragmented"), std::string::npos) << log;
    const backend::TextImage* again = cache_.Get(large, 120, 0);
    const backend::TextImage* round = cache_.Get(kept, kPixelSize, 0);
    ASSERT_TRUE(again && round);
    EXPECT_EQ(again->texture, cache_.AtlasTexture());
    EXPECT_EQ(round->texture, cache_.AtlasTexture());
    EXPECT_EQ(cache_.OutsideAtlas(), 0u);
    const std::vector<uint8_t> atlas = ReadAtlas();
    if (atlas.empty()) GTEST_SKIP() << "no glGetTexImage to read the atlas back";
    EXPECT_EQ(PictureFaults(atlas, *round, kept.text), "");
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
