// The per-system member list: creation order, and members joining or leaving mid-pass.
#include "platform/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tb::test {
namespace {

struct Member {
    int id = 0;
};

TEST(ComponentRegistryTest, MembersLeavingOrJoiningDuringAPassAffectOnlyLaterPasses) {
    Member a{1}, b{2}, c{3}, d{4};
    ComponentRegistry<Member> registry;
    registry.Add(&a);
    registry.Add(&b);
    registry.Add(&c);

    std::vector<int> seen;
    registry.Pass([&](Member& m) {
        seen.push_back(m.id);
        if (m.id == 1) {
            registry.Remove(&b);  // not reached any more in this pass
            registry.Add(&d);     // waits for the next pass
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 3}));
    EXPECT_EQ(registry.Count(), 3u);

    seen.clear();
    registry.Pass([&](Member& m) { seen.push_back(m.id); });
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 4}));
}

TEST(ComponentRegistryTest, APassLeftByAnExceptionStillClosesItsHoles) {
    Member a{1}, b{2};
    ComponentRegistry<Member> registry;
    registry.Add(&a);
    registry.Add(&b);
    EXPECT_THROW(registry.Pass([&](Member&) {
        registry.Remove(&a);
        throw std::runtime_error("step failed");
    }),
                 std::runtime_error);
    registry.Remove(&b);  // outside a pass: gone at once
    std::vector<int> seen;
    registry.Pass([&](Member& m) { seen.push_back(m.id); });
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(registry.Count(), 0u);
}

}  // namespace
}  // namespace tb::test
