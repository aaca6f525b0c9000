// A kept component lookup gives what GetComponent gives after every change of the object.
#include "platform/CachedComponent.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class Part : public Component {};
class CachedComponentTest : public EngineFixture {};

TEST_F(CachedComponentTest, KeptLookupFollowsAddsDestroysAndAnotherObject) {
    GameObject* a = Make({.name = "a"});
    GameObject* b = Make({.name = "b"});
    CachedComponent<Part> kept;
    EXPECT_EQ(kept.Of(*a), nullptr);
    Part* first = a->AddComponent<Part>();
    EXPECT_EQ(kept.Of(*a), first);  // added after a miss
    Part* other = b->AddComponent<Part>();
    EXPECT_EQ(kept.Of(*b), other);  // another object
    EXPECT_EQ(kept.Of(*a), first);
    Engine::Get().Destroy(first);
    Frames(1);
    EXPECT_EQ(kept.Of(*a), nullptr);  // destroyed after a hit
    Part* second = a->AddComponent<Part>();
    EXPECT_EQ(kept.Of(*a), second);
}

}  // namespace
}  // namespace tb::test
