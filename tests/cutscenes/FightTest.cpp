// The entrance selection screen's partner draw and model placement, on a small fixture.
#include "cutscenes/Fight.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

// Builds a Fight component on bare objects, puts the choices it reads into PlayerPrefs, calls
// Start() by hand and then checks the stored values and which models became active. PlayerPrefs
// carries data both ways, so a test seeds its keys before Start() and reads them afterwards.
// Build() comes first in each test because it creates the component and the model lists the checks
// look at.
class FightTest : public EngineFixture {
  protected:
    Fight* fight = nullptr;

    // The argument sets the length of Player, and with it the range the partner is drawn from.
    // Models start inactive so that Shown() counts only those that Start() switched on.
    void Build(int playerModels) {
        fight = Make({.name = "Selection"})->AddComponent<Fight>();
        for (int i = 0; i < playerModels; ++i)
            fight->Player.emplace_back(Make({.name = "P" + std::to_string(i), .active = false}));
        for (const char* name : {"E1", "E2", "E3"})
            fight->Enemy.emplace_back(Make({.name = name, .active = false}));
        for (Ref<GameObject>* o :
             {&fight->EP1, &fight->EP2, &fight->PP1, &fight->PP2, &fight->letFightUI,
              &fight->letsFightChar, &fight->cutSelection, &fight->letsFightObj, &fight->camera,
              &fight->allCutSceneManager, &fight->playerDanceUI, &fight->carDanceUI,
              &fight->victoryDanceUI, &fight->playerDance, &fight->carDance, &fight->victoryDance,
              &fight->player_Dance, &fight->car_Dance, &fight->victory_Dance})
            *o = Make({.name = "Part"});
        fight->music = Make({.name = "Music"});
        fight->sound = Make({.name = "Sound"});
        for (GameObject* holder : {fight->music.Get(), fight->sound.Get()})
            holder->AddComponent<AudioSource>(AudioSourceDef{});
        // Opponents are stored by object name, not by index, so these strings must match names
        // given to the Enemy models above. E1 is left out, which lets a test tell a lookup by name
        // from taking the first entries.
        PlayerPrefs::SetString("Enemy1", "E2");
        PlayerPrefs::SetString("Enemy2", "E3");
    }
    int Shown(const std::vector<Ref<GameObject>>& models) const {
        int n = 0;
        for (const auto& m : models)
            n += m->ActiveSelf() ? 1 : 0;
        return n;
    }
};

class PartnerDraw : public FightTest, public ::testing::WithParamInterface<int> {};

TEST_P(PartnerDraw, NeverDrawsThePlayersOwnWrestlerAndReachesEveryOther) {
    const int own = GetParam();
    // Five models give indices 0 to 4; without the player's own, four partners remain.
    Build(5);
    PlayerPrefs::SetInt("PlayerID", own);
    PlayerPrefs::SetInt("Players", 1);
    std::set<int> drawn;
    // Each Start() draws again on the same component. With an even draw, the chance of missing a
    // given partner in 200 tries is 0.75 to the power 200, so a missing one means a fault in the
    // draw rather than bad luck.
    for (int i = 0; i < 200; ++i) {
        fight->Start();
        const int partner = PlayerPrefs::GetInt("S_Player");
        EXPECT_NE(partner, own);
        EXPECT_EQ(partner, fight->rand);
        drawn.insert(partner);
    }
    EXPECT_EQ(drawn.size(), 4u);
    // The set is sorted, so its ends show the range: own 0 gives 1 to 4, own 4 gives 0 to 3, and
    // own 3 gives 0 to 4 with a gap.
    EXPECT_EQ(*drawn.begin(), own == 0 ? 1 : 0);
    EXPECT_EQ(*drawn.rbegin(), own == 4 ? 3 : 4);
}

INSTANTIATE_TEST_SUITE_P(Fight, PartnerDraw, ::testing::Values(0, 3, 4));

struct PlacementCase {
    const char* label;
    int players;
    int playersShown;
    int opponentsShown;
};

class Placement : public FightTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, TheLineUpFollowsTheBoutFormatAndAPartnerIsDrawnEitherWay) {
    const PlacementCase& c = GetParam();
    Build(3);
    PlayerPrefs::SetInt("PlayerID", 2);
    PlayerPrefs::SetInt("Players", c.players);
    // Seeded with the player's own index, a value the draw may not return, so the check below
    // passes only if Start() overwrote it.
    PlayerPrefs::SetInt("S_Player", 2);
    PlayerPrefs::SetInt("Entry", 3);
    fight->Start();
    EXPECT_EQ(Shown(fight->Player), c.playersShown);
    EXPECT_EQ(Shown(fight->Enemy), c.opponentsShown);
    EXPECT_NE(PlayerPrefs::GetInt("S_Player"), 2) << "drawn whatever the format";
    EXPECT_EQ(PlayerPrefs::GetInt("Entry"), 1) << "a fresh screen starts on the dance";
    if (c.opponentsShown > 0) {
        EXPECT_TRUE(fight->Enemy[1]->ActiveSelf()) << "E2 is Enemy1";
    }
}

// A Players value of 3 is neither format: no model is shown, yet a partner is still drawn.
INSTANTIATE_TEST_SUITE_P(Fight, Placement,
                         ::testing::Values(PlacementCase{"Single", 1, 1, 1},
                                           PlacementCase{"TagTeam", 2, 2, 2},
                                           PlacementCase{"NoFormat", 3, 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(FightTest, WithASingleModelNoPartnerIsDrawnAndTheScreenStillOpens) {
    Build(1);
    PlayerPrefs::SetInt("PlayerID", 0);
    PlayerPrefs::SetInt("Players", 1);
    // 7 lies outside a roster of one, so finding it unchanged shows that nothing was written.
    PlayerPrefs::SetInt("S_Player", 7);
    fight->Start();  // must return: no other wrestler to draw
    EXPECT_EQ(PlayerPrefs::GetInt("S_Player"), 7);
    EXPECT_TRUE(fight->Player[0]->ActiveSelf());
}

}  // namespace
}  // namespace tb::test
