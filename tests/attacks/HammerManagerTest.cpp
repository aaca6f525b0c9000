// The hammer's close swing: its blows, the victim's reactions and collapse, and the end.
#include <string>

#include "attacks/HammerManager.h"
#include "bout/FighterFixture.h"
#include "bout/VFXManager.h"
#include "platform/Audio.h"
#include "platform/Particles.h"

namespace tb::test {
namespace {

// The static local parses the asset once, and both models share it. Its single looping state has
// no transitions, so a parameter such as HammerReaction changes only when code under test writes
// it, and the test can read it back directly.
std::shared_ptr<const ControllerAsset> HammerController() {
    static const auto asset = ControllerAssets::Parse(R"({
      "parameters": [
        {"name": "hammerPick", "type": "bool"}, {"name": "hammerAttack", "type": "int"},
        {"name": "MoveBack", "type": "bool"}, {"name": "HammerReaction", "type": "int"},
        {"name": "LowReactionDown", "type": "bool"}
      ],
      "defaultState": "Idle",
      "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]
    })",
                                                      "test_hammer.json");
    return asset;
}

// Gives both combo models a HammerManager, so either one could swing. The blows are read in two
// places: reactions on the combo model's Animator, damage on the fighting model's stats.
class HammerManagerTest : public FighterBoutFixture {
  protected:
    void SetUp() override {
        FighterBoutFixture::SetUp();
        BuildBout({});
        // All four ground props are parked at (40, 0, 40), far from the origin where
        // HammerInHandAt stands the player, so only the hammer in hand plays a part.
        for (const char* name : {"Chair", "Stairs", "Table", "Hammer"}) {
            GameObject* prop = Make({.name = name, .position = {40.0f, 0.0f, 40.0f}});
            props.push_back(prop);
        }
        combos->chairOnGround = props[0];
        combos->stairOnGround = props[1];
        combos->tableOnGround = props[2];
        combos->hammerOnGround = props[3];
        combos->hammerAttackButton = Make({.name = "HammerButton", .active = false});
        combos->gameObject->AddComponent<AudioSource>();
        effects = Make({.name = "Effects"})->AddComponent<VFXManager>();
        for (const char* name : {"Combo3", "Kick"}) {
            GameObject* fx = Make({.name = name, .active = false});
            fx->AddComponent<ParticleSystem>();
            (std::string(name) == "Kick" ? effects->kick_VFX : effects->combo3_VFX) = fx;
        }
        // A model that already has an Animator keeps it and only gets the plain controller; a
        // second one is added nowhere.
        for (GameObject* model : {roster->comboPlayers[0].Get(), roster->comboEnemy[0].Get()}) {
            if (Animator* anim = model->GetComponent<Animator>())
                anim->SetController(HammerController());
            else
                model->AddComponent<Animator>(AnimatorDef{.controller = HammerController()});
            auto* hammer = model->AddComponent<HammerManager>();
            hammer->hammer = Make({.name = "InHand", .parent = model});
            hammer->vfxPoint = Make({.name = "HitPoint", .parent = model});
        }
        // The tags match the names used in hammerPerson, which holds "Player" when the player has
        // the hammer.
        roster->comboPlayers[0]->tag = "Player";
        roster->comboEnemy[0]->tag = "Enemy";
        Frames(1);
    }

    GameObject* PlayerCombo() { return roster->comboPlayers[0].Get(); }
    GameObject* EnemyCombo() { return roster->comboEnemy[0].Get(); }

    // The fight is swapped out and the player holds the hammer `d` from the opponent.
    void HammerInHandAt(float d) {
        // The swap comes first and the positions after it, so the distance d holds whatever the
        // swap did to the models.
        combos->SwapToComboModels();
        PlayerCombo()->SetPosition({0.0f, 0.0f, 0.0f});
        EnemyCombo()->SetPosition({0.0f, 0.0f, d});
        combos->hammerPerson = "Player";
        // The count starts at zero so that the test can see the swing being chosen: one frame at 1
        // m raises it to 1.
        combos->hammerAttackCount = 0;
        combos->hammerAttackGreater1 = false;
        combos->ishammerPicked = true;
    }

    std::vector<GameObject*> props;
    VFXManager* effects = nullptr;
};

TEST_F(HammerManagerTest, CloseSwingBlowsEachCostTwoAndTheVictimGoesDownOnce) {
    HammerInHandAt(1.0f);
    Frames(1);
    ASSERT_EQ(combos->hammerAttackCount, 1);
    // Both flags are raised by hand here, so that finding them false after the end shows that the
    // end cleared them.
    combos->isHammerAttackHappend = combos->hammerButtonClick = true;
    HammerManager& swinger = *PlayerCombo()->GetComponent<HammerManager>();
    // Health is taken from the fighting enemy, not from the combo model that is being struck.
    const float before = Stats(enemy).Health;
    // Three blows 0.8 s apart, as the close-swing clip raises them.
    for (int blow = 0; blow < 3; ++blow) {
        // The hit and its effect are called directly because the test controller has no swing clip
        // to raise them. The reaction must read 1 at once and 0 again within 0.8 s, before the
        // next blow sets it anew.
        swinger.ReactionOnHammerHit();
        swinger.SmallHitVFX();
        EXPECT_EQ(Anim(EnemyCombo()).GetInteger("HammerReaction"), 1);
        Advance(0.8f);
        EXPECT_EQ(Anim(EnemyCombo()).GetInteger("HammerReaction"), 0) << "reaction reset";
    }
    // The total over three blows shows that none was lost and none was counted twice.
    EXPECT_FLOAT_EQ(before - Stats(enemy).Health, 3 * HammerManager::kSmallBlowDamage);
    EXPECT_TRUE(swinger.isLowerReaction);
    // 3.44 s after the first blow the victim collapses; 6 s later the fight resumes.
    Advance(3.44f - 2.4f + 0.05f);
    EXPECT_TRUE(Anim(EnemyCombo()).GetBool("LowReactionDown"));
    EXPECT_TRUE(PlayerCombo()->ActiveSelf());
    // This reaches 9.39 s, just short of 3.44 + 6 = 9.44 s, and the 0.2 s below crosses it. The
    // two checks thus enclose the end from both sides.
    Advance(5.9f);
    EXPECT_TRUE(PlayerCombo()->ActiveSelf()) << "one collapse, one end";
    Advance(0.2f);
    EXPECT_FALSE(PlayerCombo()->ActiveSelf());
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_FALSE(combos->isHammerAttackHappend);
    EXPECT_FALSE(combos->hammerButtonClick);
    EXPECT_EQ(combos->hammerPerson, "");
    EXPECT_FALSE(swinger.isLowerReaction);
    // Raised again after the end, so its clearing can come only from the delayed step. The 4.1 s
    // wait leads to about 13.69 s, past 9.44 + 4.
    combos->hammerAttackHappening = true;
    Advance(4.1f);
    EXPECT_FALSE(combos->hammerAttackHappening) << "hammer regained 4 s after the end";
}

}  // namespace
}  // namespace tb::test
