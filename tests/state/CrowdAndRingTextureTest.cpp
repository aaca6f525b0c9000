// Arena dressing: the crowd and ring looks are drawn independently and change the shared
// materials.
#include <set>
#include <utility>

#include "platform/Material.h"
#include "state/CrowdAndRingTexture.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Runs the component for one frame on materials built here, then reads the textures back from
// crowd1, crowd2 and ring1, which it changes in place. The other materials only supply textures.
// As the draw varies, a single bout may show any permitted look, and only the whole run of bouts
// is asked to show them all.
class CrowdAndRingTextureTest : public EngineFixture {};

TEST_F(CrowdAndRingTextureTest, EachBoutDrawsOneOfSixConsistentLooks) {
    auto mat = [](const char* name, const char* texture) {
        return Material::Create({.name = name, .mainTexture = Texture::Get(texture)});
    };
    Material* crowd1 = mat("B1Crowd1", "b1_crowd_base1");
    Material* crowd2 = mat("B1Crowd2", "b1_crowd_base2");
    Material* ring1 = mat("B1Ring1", "b1_ring_base");
    // The order matters to the assignments below: entries 0 to 3 become crowd3 to crowd6, a day
    // pair and then a night pair, and entries 4 to 6 become ring2 to ring4.
    Material* sources[] = {mat("B1Crowd3", "b1_day_a"),   mat("B1Crowd4", "b1_day_b"),
                           mat("B1Crowd5", "b1_night_a"), mat("B1Crowd6", "b1_night_b"),
                           mat("B1Ring2", "b1_mat_red"),  mat("B1Ring3", "b1_mat_blue"),
                           mat("B1Ring4", "b1_mat_gold")};

    std::set<std::pair<std::string, std::string>> seen;
    for (int bout = 0; bout < 120; ++bout) {
        // The materials are created once and outlive each reset, so their starting textures are
        // put back by hand. Otherwise a look left from the last bout could pass for a fresh draw.
        Engine::Get().Reset();
        crowd1->mainTexture = Texture::Get("b1_crowd_base1");
        crowd2->mainTexture = Texture::Get("b1_crowd_base2");
        ring1->mainTexture = Texture::Get("b1_ring_base");
        auto* dressing = Make({.name = "Arena"})->AddComponent<CrowdAndRingTexture>();
        dressing->crowd1 = crowd1;
        dressing->crowd2 = crowd2;
        dressing->crowd3 = sources[0];
        dressing->crowd4 = sources[1];
        dressing->crowd5 = sources[2];
        dressing->crowd6 = sources[3];
        dressing->ring1 = ring1;
        dressing->ring2 = sources[4];
        dressing->ring3 = sources[5];
        dressing->ring4 = sources[6];
        Frames(1);

        const std::string a = crowd1->mainTexture->name;
        const std::string b = crowd2->mainTexture->name;
        // The two crowd materials always change together.
        EXPECT_TRUE((a == "b1_day_a" && b == "b1_day_b") ||
                    (a == "b1_night_a" && b == "b1_night_b"))
            << a << " / " << b;
        const std::string ring = ring1->mainTexture->name;
        EXPECT_TRUE(ring == "b1_mat_red" || ring == "b1_mat_blue" || ring == "b1_mat_gold") << ring;
        // The first crowd texture stands for the pair, since the check above ties the second to
        // it.
        seen.insert({a, ring});
    }
    // Two crowd looks times three rings. A ring tied to one crowd look would leave fewer. With six
    // equally likely looks, 120 bouts miss one about twice in a billion runs.
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(CrowdAndRingTextureTest, MissingRingSourceLeavesTheCrowdDrawDone) {
    Material* crowd1 = Material::Create({.name = "B1MCrowd1"});
    Material* crowd2 = Material::Create({.name = "B1MCrowd2"});
    Material* ring1 =
        Material::Create({.name = "B1MRing1", .mainTexture = Texture::Get("b1_keep")});
    Texture* day = Texture::Get("b1_m_day");
    Texture* night = Texture::Get("b1_m_night");
    auto* dressing = Make({.name = "Arena"})->AddComponent<CrowdAndRingTexture>();
    dressing->crowd1 = crowd1;
    dressing->crowd2 = crowd2;
    // Both halves of a pair share one material, so whichever look is drawn, crowd1 must end with
    // one of two known textures.
    dressing->crowd3 = dressing->crowd4 = Material::Create({.name = "B1MDay", .mainTexture = day});
    dressing->crowd5 = dressing->crowd6 =
        Material::Create({.name = "B1MNight", .mainTexture = night});
    dressing->ring1 = ring1;  // no ring sources: that step stops quietly
    Frames(1);
    EXPECT_TRUE(crowd1->mainTexture == day || crowd1->mainTexture == night);
    EXPECT_EQ(ring1->mainTexture->name, "b1_keep");
}

}  // namespace
}  // namespace tb::test
