// Timed switch-off and timed destroy of effect objects.
#include "bout/Disabler.h"
#include "bout/SelfDestruct.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// The tests step the clock to just before and just after a deadline, using plain objects without a
// bout.
class TimedObjectTest : public EngineFixture {};

TEST_F(TimedObjectTest, DisablerSwitchesOffOnceAfterItsTime) {
    GameObject* fx = Make({.name = "Fx"});
    fx->AddComponent<Disabler>();  // 1.11 s
    Advance(1.05f);
    EXPECT_TRUE(fx->ActiveSelf());
    // The total is now 1.15 s, just past the default 1.11 s.
    Advance(0.1f);
    EXPECT_FALSE(fx->ActiveSelf());

    fx->SetActive(true);
    Advance(3.0f);
    EXPECT_TRUE(fx->ActiveSelf());  // only the first run schedules the switch-off
}

TEST_F(TimedObjectTest, DisablerWithZeroTimeSwitchesOffInTheFirstFrame) {
    GameObject* fx = Make({.name = "Fx"});
    // Set after the component is added but before the first frame, so the time must not be read on
    // adding.
    fx->AddComponent<Disabler>()->time = 0.0f;
    Frames(1);
    EXPECT_FALSE(fx->ActiveSelf());
}

TEST_F(TimedObjectTest, SelfDestructDestroysAfterItsGameTimeAndZeroKeepsTheObject) {
    GameObject* doomed = Make({.name = "Doomed"});
    doomed->AddComponent<SelfDestruct>();  // 4 s
    GameObject* kept = Make({.name = "Kept"});
    kept->AddComponent<SelfDestruct>()->selfdestruct_in = 0.0f;
    // These references compare equal to null once the object is destroyed, where a raw pointer
    // would dangle.
    const Ref<GameObject> doomedRef = doomed;
    const Ref<GameObject> keptRef = kept;

    Advance(3.9f);
    EXPECT_FALSE(doomedRef == nullptr);
    Advance(0.2f);
    EXPECT_TRUE(doomedRef == nullptr);
    Advance(10.0f);
    EXPECT_FALSE(keptRef == nullptr);
}

TEST_F(TimedObjectTest, SelfDestructCountsScaledTime) {
    GameObject* doomed = Make({.name = "Doomed"});
    doomed->AddComponent<SelfDestruct>()->selfdestruct_in = 1.0f;
    const Ref<GameObject> ref = doomed;
    Time::timeScale = 0.5f;
    // At half speed this counts as 0.75 s; the next 0.6 s brings it to 1.05 s, past the 1 s limit.
    Advance(1.5f);
    EXPECT_FALSE(ref == nullptr);
    Advance(0.6f);
    EXPECT_TRUE(ref == nullptr);
}

}  // namespace
}  // namespace tb::test
