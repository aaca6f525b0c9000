// The per-system member list: creation order, and members joining or leaving mid-pass.
#include "platform/ComponentRegistry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tb::test {
namespace {

struct Member {
    int id = 0;
    bool on = true;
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

TEST(ComponentRegistryTest, LivePassStepsTheMembersThatRunAndAllLaterOnesOnceTheKeyMoves) {
    // Member 1 switches the others during the pass, moving the key as a switch does; the pass
    // steps the members that are on when it reaches them.
    struct Case {
        const char* what;
        std::vector<bool> before;  // members 1..4 on before the pass
        int flips;                 // member flipped by member 1 (0: none)
        std::vector<int> stepped;
    };
    const std::vector<Case> cases = {
        {"nothing moves: only those on", {true, false, true, false}, 0, {1, 3}},
        {"a later one switched on runs", {true, false, true, false}, 4, {1, 3, 4}},
        {"a later one switched off does not", {true, true, true, false}, 2, {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Member> members{{1}, {2}, {3}, {4}};
        ComponentRegistry<Member> registry;
        for (size_t i = 0; i < members.size(); ++i) {
            members[i].on = c.before[i];
            registry.Add(&members[i]);
        }
        unsigned long key = 7;
        auto runs = [](const Member& m) { return m.on; };
        registry.PassLive([&] { return key; }, runs, [](Member&) {});  // the live ones known
        std::vector<int> seen;
        registry.PassLive([&] { return key; }, runs,
                          [&](Member& m) {
                              if (!m.on) return;
                              seen.push_back(m.id);
                              if (m.id == 1 && c.flips > 0) {
                                  Member& flipped = members[static_cast<size_t>(c.flips - 1)];
                                  flipped.on = !flipped.on;
                                  ++key;
                              }
                          });
        EXPECT_EQ(seen, c.stepped);
    }
}

}  // namespace
}  // namespace tb::test
