// Shared impact effects: placed at the point of impact, switched on and played.
#include "bout/VFXManager.h"
#include "platform/Particles.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Checks that PlayAt, called on the class itself, leaves an inactive effect object active, moved,
// turned and played once, and that a second manager does not displace the first one from
// vfx_Instance.
class VFXManagerTest : public EngineFixture {};

TEST_F(VFXManagerTest, PlayAtPlacesSwitchesOnAndPlaysTheEffect) {
    GameObject* spark = Make({.name = "Punch", .active = false});
    // Play on awake is off, so switching the object on adds no play of its own to the count
    // checked below.
    auto* particles = spark->AddComponent<ParticleSystem>(ParticleDef{.playOnAwake = false});
    const Quaternion turn = Euler(0.0f, 90.0f, 0.0f);
    VFXManager::PlayAt(spark, {0.5f, 1.4f, 0.2f}, turn);
    EXPECT_TRUE(spark->ActiveSelf());
    EXPECT_EQ(spark->Position(), Vector3(0.5f, 1.4f, 0.2f));
    EXPECT_NEAR(EulerAngles(spark->Rotation()).y, 90.0f, 1e-3f);
    EXPECT_EQ(particles->playCount, 1);
}

TEST_F(VFXManagerTest, FirstLiveManagerStaysPublished) {
    auto* first = Make({.name = "Fx1"})->AddComponent<VFXManager>();
    Frames(1);
    Make({.name = "Fx2"})->AddComponent<VFXManager>();
    Frames(1);
    EXPECT_EQ(VFXManager::vfx_Instance.Get(), first);
}

}  // namespace
}  // namespace tb::test
