// Where label pictures go in the shared text texture: regions never overlap and keep an empty
// texel around the picture, freed room is used again, and a full atlas says so instead of
// handing out room it does not have.
#ifdef TB_HAS_BACKEND

#include "platform/backend/TextAtlas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb::test {
namespace {

using backend::AtlasRegion;
using backend::TextAtlas;

bool Overlap(const AtlasRegion& a, const AtlasRegion& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

std::string Describe(const AtlasRegion& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

void ExpectApartAndInside(const std::vector<AtlasRegion>& live, int side) {
    for (size_t i = 0; i < live.size(); ++i) {
        const AtlasRegion& r = live[i];
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= side && r.y + r.height <= side)
            << Describe(r);
        for (size_t j = i + 1; j < live.size(); ++j)
            EXPECT_FALSE(Overlap(r, live[j])) << Describe(r) << " and " << Describe(live[j]);
    }
}

TEST(TextAtlasTest, RegionsStayApartInsideTheAtlasAndHoldTheirPicture) {
    // Labels of a menu and a bout: short and long lines, small and large type, a wrapped panel.
    const struct {
        int width, height;
    } sizes[] = {{12, 20}, {90, 24}, {300, 48}, {41, 31}, {640, 120}, {7, 9}, {200, 25}, {33, 64}};
    TextAtlas atlas(512);
    std::vector<AtlasRegion> live;
    std::vector<std::pair<int, int>> wanted;
    // Place until full, free every third, place again: freed room must not be handed out twice.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 200; ++i) {
            const auto& s = sizes[static_cast<size_t>(i + round) % std::size(sizes)];
            const AtlasRegion r = atlas.Place(s.width, s.height);
            if (!r.Valid()) continue;
            EXPECT_TRUE(r.Holds(s.width, s.height)) << Describe(r);
            live.push_back(r);
        }
        ExpectApartAndInside(live, atlas.Side());
        for (size_t i = live.size(); i-- > 0;) {
            if (i % 3 != 0) continue;
            atlas.Free(live[i]);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    long area = 0;
    for (const AtlasRegion& r : live)
        area += static_cast<long>(r.width) * r.height;
    EXPECT_EQ(atlas.UsedArea(), area);
}

TEST(TextAtlasTest, FreedRoomServesTheNextPictureThatFits) {
    TextAtlas atlas(256);
    const AtlasRegion first = atlas.Place(60, 20);
    const AtlasRegion second = atlas.Place(60, 20);
    const AtlasRegion third = atlas.Place(60, 20);
    ASSERT_TRUE(first.Valid() && second.Valid() && third.Valid());
    // A region in the middle of its row waits for a picture that fits it.
    atlas.Free(second);
    const AtlasRegion again = atlas.Place(50, 18);
    EXPECT_EQ(Describe(again), Describe(second));
    // The last one of its row gives its columns back to the row.
    atlas.Free(third);
    const AtlasRegion wider = atlas.Place(120, 20);
    EXPECT_EQ(wider.x, third.x);
    EXPECT_EQ(wider.y, third.y);
}

TEST(TextAtlasTest, AFullAtlasGivesNoRegionUntilItIsCleared) {
    const struct {
        const char* what;
        int width, height;
    } cases[] = {
        {"wider than the atlas", 300, 10}, {"taller than the atlas", 10, 300}, {"empty", 0, 10}};
    TextAtlas atlas(256);
    for (const auto& c : cases)
        EXPECT_FALSE(atlas.Place(c.width, c.height).Valid()) << c.what;
    std::vector<AtlasRegion> live;
    for (AtlasRegion r = atlas.Place(100, 40); r.Valid(); r = atlas.Place(100, 40))
        live.push_back(r);
    EXPECT_EQ(live.size(), 2u * (256u / 48u)) << "two to a row of 48";
    ExpectApartAndInside(live, atlas.Side());
    atlas.Clear();
    EXPECT_EQ(atlas.UsedArea(), 0);
    EXPECT_TRUE(atlas.Place(100, 40).Valid());
}

}  // namespace
}  // namespace tb::test

#endif  // TB_HAS_BACKEND
