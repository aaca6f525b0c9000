// The combo hit: dealt once when the victim's hit state reaches its frame threshold, with the
// tuning's damage (a little less for the player on Easy) and the hit's own effect.
#include <string>

#include "attacks/OnComboEnemy.h"
#include "bout/FighterFixture.h"
#include "bout/VFXManager.h"
#include "platform/SettingsStore.h"

namespace tb::test {
namespace {

// A victim side that goes from "Held" into one hit state whose clip has `frames` frames.
std::shared_ptr<const ControllerAsset> VictimWithHit(const std::string& hit, int frames) {
    // The hit name and clip length are spliced into the controller text. For 71 frames the length
    // is 71 / 30 + 0.001 = 2.3677 s, which times 30 gives 71.03; without the added thousandth,
    // rounding could leave the product just under 71 and the clip a frame short. Exit times of 1.0
    // play each state to its end, and Down then loops so the hit state is not entered again.
    const std::string text = R"({
      "parameters": [{"name": "enemyCombo", "type": "bool"}],
      "defaultState": "Held",
      "states": [{"name": "Held", "clip": {"length": 0.5}},
                 {"name": ")" +
                             hit + R"(", "clip": {"length": )" +
                             std::to_string(frames / 30.0 + 0.001) + R"(, "frameRate": 30}},
                 {"name": "Down", "clip": {"length": 1, "loop": true}}],
      "transitions": [{"from": "Held", "to": ")" +
                             hit + R"(", "exitTime": 1.0},
                      {"from": ")" +
                             hit + R"(", "to": "Down", "exitTime": 1.0}]
    })";
    // The asset name carries both the hit and the frame count, so each variant has a name of its
    // own.
    return ControllerAssets::Parse(text, "test_victim_" + hit + std::to_string(frames) + ".json");
}

// Both combo models carry OnComboEnemy, so either side can be the victim. Each test picks one,
// activates it, and plays a generated controller on it.
class OnComboEnemyTest : public FighterBoutFixture {
  protected:
    void SetUp() override {
        FighterBoutFixture::SetUp();
        BuildBout({});
        GameObject* fx = Make({.name = "Effects"});
        auto* effects = fx->AddComponent<VFXManager>();
        for (int i = 0; i < 3; ++i)
            hitEffects[i] = Make({.name = "Combo" + std::to_string(i + 1), .active = false});
        effects->combo1_VFX = hitEffects[0];
        effects->combo2_VFX = hitEffects[1];
        effects->combo3_VFX = hitEffects[2];
        for (const Ref<GameObject>& model : {roster->comboPlayers[0], roster->comboEnemy[0]}) {
            auto* hits = model->AddComponent<OnComboEnemy>();
            hits->comboVFXPoint = Make({.name = "VFXPoint", .position = {0.0f, 1.2f, 0.0f}});
        }
        // Fixes the full damage at 8, from which the expected values below follow: 100 - 8 = 92
        // normally, and 100 - 5 = 95 for the player on Easy.
        tuning->comboPowerLess = 8.0f;
        Frames(1);
    }

    // Effect number n sits at index n - 1.
    GameObject* hitEffects[3] = {};
};

// Pairs of rows differ only in clip length to pin the threshold: JPBOM_Y deals its hit with 71
// frames and not with 70, HOLD_LALI_Y with 66 and not with 65. Mode 1 is Easy, and only a player
// victim gains from it; the enemy still loses 8 there.
TEST_F(OnComboEnemyTest, HitIsDealtOnceAtTheThresholdWithTheTuningsDamage) {
    struct Case {
        const char* state;
        int frames;
        int mode;
        bool playerIsVictim;
        float damage;  // 0: no hit
        int effect;    // 1..3, 0: none
    };
    const Case cases[] = {
        {"JPBOM_Y", 71, 1, false, 8.0f, 1},
        {"JPBOM_Y", 70, 1, false, 0.0f, 0},
        {"FLANK_Y", 72, 2, false, 8.0f, 2},
        {"HOLD_LALI_Y", 66, 3, false, 8.0f, 3},
        {"HOLD_LALI_Y", 65, 3, false, 0.0f, 0},
        {"JPBOM_Y", 75, 1, true, 5.0f, 1},  // Easy spares the player 3
        {"JPBOM_Y", 75, 2, true, 8.0f, 1},
        {"OtherState", 90, 1, true, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + std::to_string(c.frames));
        // The mode is stored before the victim is activated, so the whole run of the case sees it.
        PlayerPrefs::SetInt("Mode", c.mode);
        Stats(player).Health = Stats(enemy).Health = 100.0f;
        GameObject* victim =
            (c.playerIsVictim ? roster->comboPlayers : roster->comboEnemy)[0].Get();
        victim->SetActive(true);
        // A hit leaves this flag set, and while it is set the same model deals no further hit.
        // Without the reset, later rows with the same victim would show no damage.
        victim->GetComponent<OnComboEnemy>()->isStateGet = false;
        victim->GetComponent<Animator>()->SetController(VictimWithHit(c.state, c.frames));
        // Clears what the previous row showed, so an active effect belongs to this row.
        for (GameObject* fx : hitEffects)
            fx->SetActive(false);
        // The longest row needs 0.5 s in Held and about 3 s for its 90 frames, so 4 s carries
        // every row into Down.
        Advance(4.0f);  // through the hit state and on
        const User_Stats& hurt = Stats(c.playerIsVictim ? player : enemy);
        EXPECT_FLOAT_EQ(hurt.Health, 100.0f - c.damage);
        // The damage must reach the victim's side only.
        EXPECT_FLOAT_EQ(Stats(c.playerIsVictim ? enemy : player).Health, 100.0f);
        // With effect 0 no index matches, so all three must stay hidden.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(hitEffects[i]->ActiveSelf(), c.effect == i + 1) << "effect " << i + 1;
        // Only one victim is left running at a time; the next row activates its own.
        victim->SetActive(false);
    }
}

// Plays the same hit three times and expects two to count: 100 to 92, still 92 while the flag is
// set, then 84 once the completion has cleared it.
TEST_F(OnComboEnemyTest, CompletionClearsTheHitSoTheNextComboDealsItsOwn) {
    GameObject* victim = roster->comboEnemy[0].Get();
    victim->SetActive(true);
    auto* hits = victim->GetComponent<OnComboEnemy>();
    victim->GetComponent<Animator>()->SetController(VictimWithHit("FLANK_Y", 80));
    Advance(2.0f);
    EXPECT_FLOAT_EQ(Stats(enemy).Health, 92.0f);
    // Same state again without the completion: no second hit.
    victim->GetComponent<Animator>()->SetController(VictimWithHit("FLANK_Y", 80));
    Advance(2.0f);
    EXPECT_FLOAT_EQ(Stats(enemy).Health, 92.0f);
    // Called directly, since the test clips raise no events. It both clears the flag and reports
    // the finished combo to the director, and the two effects are checked apart.
    hits->OnComboComplete();
    EXPECT_FALSE(hits->isStateGet);
    EXPECT_TRUE(combos->isComboOver) << "the completion reaches the director";
    victim->SetActive(true);  // the director's swap back hid it
    victim->GetComponent<Animator>()->SetController(VictimWithHit("FLANK_Y", 80));
    Advance(2.0f);
    EXPECT_FLOAT_EQ(Stats(enemy).Health, 84.0f);
}

}  // namespace
}  // namespace tb::test
