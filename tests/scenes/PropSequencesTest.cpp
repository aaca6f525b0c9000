// The prop attacks, the re-entry walk and the partner draw in the real bout scene: every walk
// meets and every thrown prop reaches its target from the places the fight can be in.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/AutoplayBot.h"
#include "attacks/ChairTableAttackManager.h"
#include "attacks/ComboManager.h"
#include "bout/FKManage.h"
#include "bout/User_Stats.h"
#include "cutscenes/Entery.h"
#include "frontend/LevelSelection.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "scenes/GamePlayScene.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/LevelManager.h"
#include "support/SceneFixture.h"

namespace tb::test {
namespace {

// Inner faces of the rope walls.
constexpr float kInside = 3.45f;

// Tests set up a bout through StartBout, move the fighters with Place, request a sequence on
// ComboManager and then run frames until its flag drops. The accessors look the singletons up on
// each call, so a test that loads the bout again takes its references after StartBout.
class PropSequencesTest : public SceneFixture {
  protected:
    // Loads the bout and runs to the bell.
    void StartBout() {
        LoadDirectBout();
        Frames(1);
        // ASSERT_ macros need a function returning void, and on failure they leave only this
        // helper: the calling test goes on with the failure recorded.
        ASSERT_TRUE(RunUntil([] { return Director().RoundStarted; }, 10.0f));
    }

    // A tag-team bout with two different opponents, run to the bell.
    void StartTagTeamBout() {
        // The settings go in before the load, so that the roster built for the bout finds two
        // wrestlers on each side. The two opponents differ, which the tag tests rely on.
        PlayerPrefs::SetInt("Players", 2);
        PlayerPrefs::SetString("Enemy1", "E2");
        PlayerPrefs::SetString("Enemy2", "E5");
        StartBout();
    }

    static ComboManager& Combos() { return *ComboManager::cm_Instance; }
    static LevelManager& Roster() { return *LevelManager::level_Manager; }
    static User_Stats& Stats(const Ref<GameObject>& fighter) {
        return *fighter->GetComponent<User_Stats>();
    }

    // Puts both fighters at places in the ring, facing each other.
    static void Place(Vector3 player, Vector3 enemy) {
        // Both positions are set before either turn, because LookAt works from where the fighter
        // stands at the time of the call.
        Roster().PlayerFighter()->SetPosition(player);
        Roster().EnemyFighter()->SetPosition(enemy);
        Roster().PlayerFighter()->LookAt(enemy);
        Roster().EnemyFighter()->LookAt(player);
    }

    // Only x and z count and the limit itself is outside: x = 3.4 passes and x = 3.45 does not.
    // Height is not tested.
    static bool InRing(const Ref<GameObject>& o) {
        const Vector3 p = o->Position();
        return std::abs(p.x) < kInside && std::abs(p.z) < kInside;
    }

    // Objects by name outside the pre-bout part (its cut-scene models share the wrestlers'
    // names).
    static int CountNamed(const std::string& name) {
        // Objects already marked for destruction are left out, but the active state is not looked
        // at, so a hidden model still in the engine's list is counted.
        int n = 0;
        for (const auto& o : Engine::Get().Objects())
            if (o->name == name && !o->IsDestroyRequested() && !InPreBout(o.get())) ++n;
        return n;
    }
    // Climbs from the object itself to the root, so the PreBout object also counts as part of it.
    // A null pointer gives false.
    static bool InPreBout(const GameObject* o) {
        for (; o; o = o->Parent())
            if (o->name == "PreBout") return true;
        return false;
    }
};

// Picks which near flag a furniture case raises and which object on the ground it checks at the
// end.
enum class Prop { Chair, Stairs, Table };

// Where the attacker stands at the hammer and how far the victim is: the distance after the
// pick-up decides the swing, and every swing must end with the fighting models back.
TEST_F(PropSequencesTest, HammerSwingsRunToTheirEndForBothSidesAndTheHammerIsGoneAfterwards) {
    struct Case {
        const char* name;
        const char* attacker;
        float victimAway;  // metres from the attacker, beyond the hammer
        int swing;         // 1 close, 2 heavy
        float damage;      // 0: the level's hammerPowerLess
    };
    // Only the nearest victim gets the close swing, with a fixed loss of 6. The other three expect
    // the heavy one, whose zero damage stands for the level's own value.
    const Case cases[] = {
        {"close swing", "Player", 1.2f, 1, 3 * 2.0f},
        {"heavy swing with a step back", "Player", 2.0f, 2, 0.0f},
        {"heavy swing straight away", "Enemy", 2.8f, 2, 0.0f},
        {"walk up, then heavy swing", "Enemy", 3.9f, 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hammer can be used once per bout, as the end of this loop checks, so each case needs
        // a bout of its own.
        StartOver();
        StartBout();
        ComboManager& combos = Combos();
        // Right after the bell no combo need have ended, and the hammer is refused until one has.
        // Both conditions are therefore set by hand.
        combos.isComboOver = true;
        combos.hammerAttackHappening = false;
        const Vector3 hammer = combos.hammerOnGround->Position();
        const bool byPlayer = std::string(c.attacker) == "Player";
        // The attacker starts half a metre short of the hammer along z, and the victim stands
        // beyond it on the same line, slightly to the side. With victimAway 1.2 the victim is 1.65
        // ahead of the attacker and 1.15 past the hammer.
        const Vector3 at = hammer + Vector3(0, 0, -0.5f);
        const Vector3 victimAt = at + Vector3(0.3f, 0, c.victimAway + 0.45f);
        if (byPlayer)
            Place(at, victimAt);
        else
            Place(victimAt, at);
        const Ref<GameObject> victim =
            byPlayer ? Roster().EnemyFighter() : Roster().PlayerFighter();
        const float before = Stats(victim).Health;
        if (!byPlayer) combos.isEnemyAttacking = true;  // as the frame step does
        combos.HammerAttack(c.attacker);
        // The start has to be checked first: had the request been refused, the flag would already
        // be false and the wait below would succeed at once without an attack.
        ASSERT_TRUE(combos.isHammerAttackHappend) << "the attack did not start";
        ASSERT_TRUE(RunUntil([&] { return !combos.isHammerAttackHappend; }, 30.0f))
            << "the attack never ended";
        EXPECT_EQ(combos.hammerAttackCount, c.swing);
        const float damage =
            c.damage > 0.0f ? c.damage : HealthManagerAccordingLevel::h_Instance->hammerPowerLess;
        // Compares the whole loss since the request, so a second hit or any other change to the
        // victim's health during the sequence would fail here too.
        EXPECT_FLOAT_EQ(before - Stats(victim).Health, damage);
        EXPECT_TRUE(Roster().PlayerFighter()->ActiveSelf());
        EXPECT_TRUE(Roster().EnemyFighter()->ActiveSelf());
        EXPECT_TRUE(InRing(Roster().PlayerFighter()));
        EXPECT_TRUE(InRing(Roster().EnemyFighter()));
        EXPECT_FALSE(combos.hammerOnGround->ActiveSelf());

        // Once per bout: with the regain time over the request is refused for either side.
        ASSERT_TRUE(RunUntil(
            [] {
                return Roster().PlayerFighter()->ActiveSelf() &&
                       Roster().EnemyFighter()->ActiveSelf();
            },
            20.0f));
        // Clears the cooling flag, which alone is enough for a refusal, so that it cannot be what
        // turns these two requests down.
        combos.hammerAttackHappening = false;
        combos.HammerAttack("Player");
        combos.HammerAttack("Enemy");
        EXPECT_FALSE(combos.isHammerAttackHappend);
        EXPECT_FALSE(Roster().PlayerCombo()->ActiveSelf());
    }
}

TEST_F(PropSequencesTest, HammerIsRefusedBeforeTheFirstComboAndWhenEitherWrestlerIsAtEight) {
    struct Case {
        const char* name;
        bool comboOver;
        bool cooling;
        float playerHealth;
        float enemyHealth;
        bool starts;
    };
    // The health limit is tested from both sides: exactly 8 refuses for either wrestler, while 8.5
    // for both still starts. Each refused row differs from the first in a single value.
    const Case cases[] = {
        {"free to take", true, false, 100, 100, true},
        {"no combo has ended yet", false, false, 100, 100, false},
        {"a combo is cooling down", true, true, 100, 100, false},
        {"player at 8", true, false, 8, 100, false},
        {"opponent at 8", true, false, 100, 8, false},
        {"both just above 8", true, false, 8.5f, 8.5f, true},
    };
    // One bout serves all the cases, unlike in the test above, so a case that starts the attack
    // must undo it before the next one.
    StartBout();
    ComboManager& combos = Combos();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the player half a metre from the hammer and the opponent 1.5 m away on its other
        // side, 2 m apart, so that distance is the same in each case.
        Place(combos.hammerOnGround->Position() + Vector3(-0.5f, 0, 0),
              combos.hammerOnGround->Position() + Vector3(1.5f, 0, 0));
        combos.isComboOver = c.comboOver;
        combos.hammerAttackHappening = c.cooling;
        Stats(Roster().PlayerFighter()).Health = c.playerHealth;
        Stats(Roster().EnemyFighter()).Health = c.enemyHealth;
        combos.HammerAttack("Player");
        EXPECT_EQ(combos.isHammerAttackHappend, c.starts);
        // No frame runs after the request: the combo model must appear within the call itself, and
        // a refusal must leave it hidden.
        EXPECT_EQ(Roster().PlayerCombo()->ActiveSelf(), c.starts);
        if (c.starts) {
            // Calls the attack off before any frame has run. The hammer then remains available,
            // which the last case needs because it expects a start in the same bout.
            combos.SwapToFightingModels();
            // Only the flags that the loop does not set itself are cleared here; isComboOver and
            // hammerAttackHappening are written afresh by each case.
            combos.isHammerAttackHappend = combos.hammerButtonClick = false;
            combos.hammerButtonClickByPlayer = false;
        }
    }
}

TEST_F(PropSequencesTest, TagSwapsExchangeTheIndicesAndTheOpponentTagsOnceAtHalfHealth) {
    StartTagTeamBout();
    ComboManager& combos = Combos();
    LevelManager& roster = Roster();
    // The indices are saved before the first tag because afterwards playerRand and s_playerRand
    // both name the wrestler in the ring, and the waiting one can no longer be read from them.
    const int first = roster.playerRand;
    const int second = roster.s_playerRand;
    ASSERT_NE(first, second);
    const int firstEnemy = roster.enemyRand_1;
    const int secondEnemy = roster.s_enemyRand;

    // The player tags three times from different places: the two wrestlers alternate.
    const Vector3 from[] = {{2.5f, 0, -2.5f}, {-2.8f, 0, 2.0f}, {0.0f, 0, 0.0f}};
    // Holds the wrestler the next tag should bring in. Over the three tags it runs second, first,
    // second, so the loop ends with the second one in the ring.
    int expectIn = second;
    for (const Vector3& at : from) {
        Place(at, {1.0f, 0, -1.0f});
        Stats(roster.EnemyFighter()).Health = 100.0f;  // no opponent tag meanwhile
        combos.SecondPlayerCall();
        // A tag has two stages: isSecondCall until the tag point is reached, then isPlayerEnter
        // for the walk in. Each rise is awaited before its fall, or a wait for the fall could end
        // before the stage had begun.
        ASSERT_TRUE(combos.isSecondCall);
        ASSERT_TRUE(RunUntil([&] { return !combos.isSecondCall; }, 15.0f)) << "no tag point";
        ASSERT_TRUE(RunUntil([&] { return combos.isPlayerEnter; }, 7.0f));
        ASSERT_TRUE(RunUntil([&] { return !combos.isPlayerEnter; }, 15.0f)) << "no walk in";
        EXPECT_EQ(roster.playerRand, expectIn);
        EXPECT_EQ(roster.s_playerRand, expectIn) << "both name the wrestler in the ring";
        EXPECT_TRUE(roster.PlayerFighter()->ActiveSelf());
        EXPECT_TRUE(InRing(roster.PlayerFighter()));
        // With two wrestlers, the one going out is whichever is not coming in. He is also the next
        // to be called.
        const int out = expectIn == first ? second : first;
        EXPECT_TRUE(At(roster.s_Player, out)->ActiveSelf()) << "the one who tagged out waits";
        EXPECT_FALSE(At(roster.s_Player, expectIn)->ActiveSelf());
        expectIn = out;
    }

    // The opponent tags once, at 50 or below, and never again.
    Stats(roster.EnemyFighter()).Health = 50.0f;
    // Nothing requests this tag: lowering the health to exactly 50 must be enough to set it off
    // within a second.
    ASSERT_TRUE(RunUntil([&] { return combos.isSecondCallForEnemy; }, 1.0f));
    ASSERT_TRUE(RunUntil([&] { return !combos.isSecondCallForEnemy; }, 15.0f));
    ASSERT_TRUE(RunUntil([&] { return combos.isEnemyEnter; }, 7.0f));
    ASSERT_TRUE(RunUntil([&] { return !combos.isEnemyEnter; }, 15.0f));
    EXPECT_EQ(roster.enemyRand_1, secondEnemy);
    EXPECT_TRUE(At(roster.s_Enemy, firstEnemy)->ActiveSelf());
    EXPECT_TRUE(InRing(roster.EnemyFighter()));
    Stats(roster.EnemyFighter()).Health = 30.0f;
    // Waits three times as long as the first tag was given to begin. The flag then shows that no
    // tag is under way, and the unchanged index that none went through.
    Advance(3.0f);
    EXPECT_FALSE(combos.isSecondCallForEnemy);
    EXPECT_EQ(roster.enemyRand_1, secondEnemy);
}

// The partner portrait is the tag control: after every tag it must show the wrestler it would
// call in, and the side's own portrait the one now in the ring.
TEST_F(PropSequencesTest, PortraitsFollowEveryTagSwap) {
    StartTagTeamBout();
    ComboManager& combos = Combos();
    LevelManager& roster = Roster();
    const LevelSelection& setUp = *LevelSelection::levelSelection_Instance;
    const std::string first = At(setUp.playerImages, roster.playerRand);
    const std::string second = At(setUp.playerImages, roster.s_playerRand);
    // The two portraits have to differ, or the swap checks below would pass even if nothing
    // changed.
    ASSERT_NE(first, second);
    ASSERT_EQ(setUp.p1->sprite, first);
    ASSERT_EQ(setUp.p2->sprite, second);

    struct Step {
        const char* what;
        std::string inRing;
        std::string waiting;
    };
    // Two tags bring the pair back to the start: first the second wrestler is in and the first
    // waits, then the other way round. That catches a portrait that changes only once.
    const Step steps[] = {{"first tag", second, first}, {"second tag", first, second}};
    for (const Step& step : steps) {
        Place({0.0f, 0, 0.0f}, {1.0f, 0, -1.0f});
        Stats(roster.EnemyFighter()).Health = 100.0f;
        combos.SecondPlayerCall();
        // This wait covers both the way to the tag point and the start of the walk in, hence a
        // longer limit than for either stage in the test above.
        ASSERT_TRUE(RunUntil([&] { return combos.isPlayerEnter; }, 20.0f)) << step.what;
        ASSERT_TRUE(RunUntil([&] { return !combos.isPlayerEnter; }, 15.0f)) << step.what;
        // Lets two frames pass after the walk has ended, so the portraits have time to follow the
        // roster.
        Frames(2);
        EXPECT_EQ(setUp.p1->sprite, step.inRing) << step.what;
        EXPECT_EQ(setUp.p2->sprite, step.waiting) << step.what;
    }

    // The player's two tags must have left the opponents' portraits alone; they still show the
    // names in the order they were stored.
    EXPECT_EQ(setUp.E1->sprite, "E2");
    EXPECT_EQ(setUp.E2->sprite, "E5");
    Stats(roster.EnemyFighter()).Health = 50.0f;
    ASSERT_TRUE(RunUntil([&] { return combos.isEnemyEnter; }, 20.0f));
    ASSERT_TRUE(RunUntil([&] { return !combos.isEnemyEnter; }, 15.0f));
    Frames(2);
    EXPECT_EQ(setUp.E1->sprite, "E5") << "the second opponent is in the ring";
    EXPECT_EQ(setUp.E2->sprite, "E2");
}

TEST_F(PropSequencesTest, ThrownFurnitureReachesTheVictimFromAnywhereAndCostsTheTuningDamage) {
    struct Case {
        const char* name;
        Prop prop;
        const char* attacker;
        Vector3 playerAt;
        Vector3 enemyAt;
    };
    // The pairs stand between 1 m apart, for the close chair, and about 8.5 m, corner to corner.
    // All the places lie within kInside, so the InRing checks at the end start from valid
    // positions.
    const Case cases[] = {
        {"chair across the ring", Prop::Chair, "Player", {-3.0f, 0, 3.0f}, {3.0f, 0, -3.0f}},
        {"chair at close range", Prop::Chair, "Enemy", {0.5f, 0, 0}, {-0.5f, 0, 0}},
        {"table along the ropes", Prop::Table, "Player", {-3.0f, 0, -3.0f}, {3.0f, 0, -3.0f}},
        {"table thrown by the opponent", Prop::Table, "Enemy", {2.0f, 0, 2.5f}, {-2.5f, 0, -1}},
        {"stairs corner to corner", Prop::Stairs, "Player", {3.0f, 0, 3.0f}, {-3.0f, 0, -3.0f}},
        {"stairs thrown by the opponent", Prop::Stairs, "Enemy", {0, 0, -3.0f}, {0, 0, 3.0f}},
        // The copy passes the ropes and the corner post on its way to a cornered victim.
        {"table at a victim in the corner",
         Prop::Table,
         "Player",
         {2.2f, 0, 2.2f},
         {3.2f, 0, 3.2f}},
        {"chair at a victim behind the exit post",
         Prop::Chair,
         "Enemy",
         {3.2f, 0, -2.3f},
         {2.3f, 0, -3.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        StartBout();
        Place(c.playerAt, c.enemyAt);
        ComboManager& combos = Combos();
        // Below, only the attacker's own near flags are written, and exactly one of the three
        // becomes true. No frame runs between that and the request, so nothing can change the
        // choice.
        const bool byPlayer = std::string(c.attacker) == "Player";
        (byPlayer ? combos.isChairNear : combos.isChairNear_Enemy) = c.prop == Prop::Chair;
        (byPlayer ? combos.isStairNear : combos.isStairNear_Enemy) = c.prop == Prop::Stairs;
        (byPlayer ? combos.isTableNear : combos.isTableNear_Enemy) = c.prop == Prop::Table;
        const Ref<GameObject> victim =
            byPlayer ? Roster().EnemyFighter() : Roster().PlayerFighter();
        const float before = Stats(victim).Health;
        combos.ChairTableAttack(c.attacker);
        ASSERT_TRUE(combos.chairAttackPressed);
        // Taken while the attack is running, since the thrower's fields are read after it has
        // ended to see what became of the prop.
        const Ref<GameObject> attackerCombo = combos.AttackerCombo(c.attacker);
        auto* thrower = attackerCombo->GetComponent<ChairTableAttackManager>();

        ASSERT_TRUE(RunUntil([&] { return !combos.chairAttackPressed; }, 25.0f))
            << "the attack never ended";
        // The same tuning value, chairPowerLess, is expected for stairs and table as well as for
        // the chair.
        EXPECT_FLOAT_EQ(Stats(victim).Health,
                        before - HealthManagerAccordingLevel::h_Instance->chairPowerLess);
        EXPECT_TRUE(Roster().PlayerFighter()->ActiveSelf());
        EXPECT_TRUE(Roster().EnemyFighter()->ActiveSelf());
        EXPECT_TRUE(InRing(Roster().PlayerFighter()));
        EXPECT_TRUE(InRing(Roster().EnemyFighter()));
        // Unlike the hammer, furniture comes back: all three pieces must be in view again,
        // whichever was thrown.
        EXPECT_TRUE(combos.chairOnGround->ActiveSelf() && combos.stairOnGround->ActiveSelf() &&
                    combos.tableOnGround->ActiveSelf());
        if (c.prop == Prop::Stairs) {
            EXPECT_EQ(thrower->b_Chair, nullptr) << "thrown stairs stay whole";
            EXPECT_TRUE(thrower->gm->ActiveSelf());
        } else {
            // Chair and table share this branch, and b_Chair is the field to look at for a broken
            // table too.
            ASSERT_NE(thrower->b_Chair, nullptr) << "a broken copy where it struck";
            EXPECT_FALSE(thrower->gm->ActiveSelf());
        }
        // The time scale is global, so a value left over from the sequence would change the speed
        // of the rest of the bout.
        EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
        // After the player's throw the prop lies where its copy came down, upright on the mat.
        const Ref<GameObject> ground = c.prop == Prop::Chair    ? combos.chairOnGround
                                       : c.prop == Prop::Stairs ? combos.stairOnGround
                                                                : combos.tableOnGround;
        // The landing place is checked for the player's throws only. x and z must match, while
        // height and tilt must not be carried over: y is 0 and the up vector points straight up.
        if (byPlayer) {
            EXPECT_NEAR(ground->Position().x, thrower->gm->Position().x, 1e-4f);
            EXPECT_NEAR(ground->Position().z, thrower->gm->Position().z, 1e-4f);
            EXPECT_FLOAT_EQ(ground->Position().y, 0.0f);
            EXPECT_NEAR(ground->Up().y, 1.0f, 1e-4f);
        }
    }
}

TEST_F(PropSequencesTest, FurnitureDamageFollowsTheLevelTuning) {
    struct Case {
        int mode;
        const char* levelKey;
        int level;
        float damage;
    };
    // Each mode reads its level from a key of its own, so mode and key must be changed together.
    // The damages differ from row to row, so a value taken from another row's tuning would show.
    const Case cases[] = {{1, "E_LevelNumber", 0, 5.0f},
                          {1, "E_LevelNumber", 5, 8.0f},
                          {2, "M_LevelNumber", 3, 5.5f},
                          {3, "H_LevelNumber", 9, 2.0f}};
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: mode 3 at level 9 reads 309.
        SCOPED_TRACE(c.mode * 100 + c.level);
        StartOver();
        // Written after StartOver and before the load, so that the bout starts with this mode and
        // level.
        PlayerPrefs::SetInt("Mode", c.mode);
        PlayerPrefs::SetInt(c.levelKey, c.level);
        StartBout();
        Place({-1.0f, 0, 0}, {1.0f, 0, 0});
        Combos().isTableNear = true;
        const float before = Stats(Roster().EnemyFighter()).Health;
        Combos().ChairTableAttack("Player");
        ASSERT_TRUE(RunUntil([] { return !Combos().chairAttackPressed; }, 25.0f));
        EXPECT_FLOAT_EQ(before - Stats(Roster().EnemyFighter()).Health, c.damage);
    }
}

TEST_F(PropSequencesTest, ThrownAndBrokenCopiesAreRemovedOnceTheyHaveSettled) {
    StartBout();
    // All three throws happen in the same bout, so copies can pile up. The fighters and the near
    // flag are set again each time, because the sequence before has moved things.
    for (int throwNo = 0; throwNo < 3; ++throwNo) {
        Place({-1.5f, 0, 0}, {1.5f, 0, 0});
        Combos().isChairNear = true;
        Combos().ChairTableAttack("Player");
        ASSERT_TRUE(RunUntil([] { return !Combos().chairAttackPressed; }, 25.0f));
    }
    // At least one, not three: the copies from earlier throws may already have been removed while
    // the later ones ran.
    EXPECT_GE(CountNamed("BrokenChair"), 1) << "the last copy is still in view";
    // This wait must outlast the time a copy is left lying; if that time is lengthened, lengthen
    // the wait as well.
    Advance(12.0f);
    EXPECT_EQ(CountNamed("BrokenChair"), 0);
    EXPECT_EQ(CountNamed("ThrownChair"), 0);
}

TEST_F(PropSequencesTest, ReEntryWalkEndsWhenTheModelsMeet) {
    struct Case {
        const char* name;
        const char* who;  // the fighter driven into the exit corner
        Vector3 otherAt;
    };
    // The other wrestler starts far off, in the middle or almost beside the corner, so both a long
    // walk and one with hardly any distance to cover must end.
    const Case cases[] = {
        {"player cornered, opponent across the ring", "Player", {-3.0f, 0, 3.0f}},
        {"opponent cornered, player in the middle", "Enemy", {0, 0, 0}},
        {"player cornered, opponent already close", "Player", {2.3f, 0, -2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        StartBout();
        const bool player = std::string(c.who) == "Player";
        GameObject* exit = Engine::Get().Find("ExitPoint");
        ASSERT_NE(exit, nullptr);
        const Ref<GameObject> cornered =
            player ? Roster().PlayerFighter() : Roster().EnemyFighter();
        const Ref<GameObject> other = player ? Roster().EnemyFighter() : Roster().PlayerFighter();
        // No frame runs between the two moves, so both fighters stand where the case wants them
        // when the contact starts the walk.
        other->SetPosition(c.otherAt);
        // Walked into the corner: the next physics step brings the contact.
        cornered->SetPosition(exit->Position() + Vector3(-0.3f, 0, 0.3f));
        ASSERT_TRUE(RunUntil([] { return Combos().isEntryCombo; }, 1.0f)) << "no walk started";
        // The return point is the first child of ExitPoint, so the order of its children matters
        // and it must have at least one.
        const Vector3 back = exit->Children().front()->Position();
        // The factors 1 and 0 select the cornered side's combo model: for the player the sum is
        // PlayerCombo's position plus nothing. It is measured as soon as the walk starts.
        EXPECT_LT(Distance(Roster().PlayerCombo()->Position() * (player ? 1.0f : 0.0f) +
                               Roster().EnemyCombo()->Position() * (player ? 0.0f : 1.0f),
                           back),
                  0.01f)
            << "the cornered wrestler waits on the return point";

        ASSERT_TRUE(RunUntil([] { return !Combos().isEntryCombo; }, 15.0f)) << "the walk stalled";
        EXPECT_TRUE(Roster().PlayerFighter()->ActiveSelf());
        EXPECT_TRUE(Roster().EnemyFighter()->ActiveSelf());
        EXPECT_FALSE(Roster().PlayerCombo()->ActiveSelf());
        // The models need not touch: the walk counts as finished once they are closer than
        // kMeetDistance, and the fighters must come back at that spacing.
        EXPECT_LT(
            Distance(Roster().PlayerFighter()->Position(), Roster().EnemyFighter()->Position()),
            Entery::kMeetDistance);
        EXPECT_TRUE(InRing(Roster().PlayerFighter()));
        EXPECT_TRUE(InRing(Roster().EnemyFighter()));
    }
}

TEST_F(PropSequencesTest, TagTeamPartnerIsNeverThePlayersOwnWrestler) {
    // Tries both ends of the index range 0 to 10 and one value inside it, where leaving out the
    // player's own index could go wrong in different ways.
    for (int own : {0, 3, 10}) {
        for (int load = 0; load < 8; ++load) {
            StartOver();
            // Seeds 100 to 107 give repeatable draws. The seed is set before the load because the
            // partner is drawn while the bout loads.
            Random::InitState(100 + load);
            PlayerPrefs::SetInt("PlayerID", own);
            PlayerPrefs::SetInt("Players", 2);
            PlayerPrefs::SetString("Enemy1", "E2");
            PlayerPrefs::SetString("Enemy2", "E5");
            LoadDirectBout();
            Frames(1);
            const int partner = PlayerPrefs::GetInt("S_Player");
            EXPECT_NE(partner, own);
            EXPECT_GE(partner, 0);
            EXPECT_LE(partner, 10);
            EXPECT_EQ(Roster().s_playerRand, partner) << "the roster reads the drawn partner";
            EXPECT_TRUE(At(Roster().s_Player, partner)->ActiveSelf());
        }
    }
}

TEST_F(PropSequencesTest, ASideWhoseTwoWrestlersAreTheSameHasNobodyToTag) {
    // A hand-written store naming one opponent twice: the opponent's call finds no partner.
    PlayerPrefs::SetInt("Players", 2);
    PlayerPrefs::SetString("Enemy1", "E4");
    PlayerPrefs::SetString("Enemy2", "E4");
    StartBout();
    // Confirms the setup: both of the side's indices name the same wrestler, so a tag would have
    // nobody else to bring in.
    ASSERT_EQ(Roster().enemyRand_1, Roster().s_enemyRand);
    // 40 is below the 50 at which an opponent with a partner tags, and two seconds is twice what
    // that tag is given to start.
    Stats(Roster().EnemyFighter()).Health = 40.0f;
    Advance(2.0f);
    EXPECT_FALSE(Combos().isSecondCallForEnemy);
    // The bout keeps running meanwhile and a sequence may have replaced the fighter by its combo
    // model, so either one being visible will do.
    EXPECT_TRUE(Roster().EnemyFighter()->ActiveSelf() || Roster().EnemyCombo()->ActiveSelf());
    EXPECT_EQ(CountNamed("E4"), 4) << "fighting, combo, partner and corner models, nothing more";
}

TEST_F(PropSequencesTest, SeededTagTeamBoutsRunEveryPropAndTagSequenceToItsEndForBothSides) {
    Random::InitState(2);  // a seed whose two bouts hold every sequence for both sides
    PlayerPrefs::SetInt("Players", 2);
    PlayerPrefs::SetString("Enemy1", "E2");
    PlayerPrefs::SetString("Enemy2", "E3");
    LoadDirectBout();
    AutoplayBot bot(true);
    // The cap is 36000 frames, which is 300 seconds at 60 frames a second for each of the two
    // bouts. It keeps a stalled bout from hanging the test.
    for (int frame = 0; frame < 2 * 300 * 60 && !bot.Finished(2); ++frame) {
        bot.BeforeFrame();
        Frames(1);
    }
    ASSERT_TRUE(bot.Finished(2));
    ASSERT_FALSE(bot.GaveUp());
    SequenceTally total;
    for (const BoutReport& r : bot.Reports()) {
        EXPECT_TRUE(r.koAt.has_value()) << FormatBoutReport(r);
        // Pairs each running total with the count from this bout. The total is held by pointer so
        // that the loop writes to it, and only the first entry names std::pair because the list's
        // type is deduced from it.
        for (auto [sum, one] : {std::pair{&total.hammer, r.sequences.hammer},
                                {&total.furniture, r.sequences.furniture},
                                {&total.tags, r.sequences.tags}}) {
            sum->player += one.player;
            sum->enemy += one.enemy;
        }
    }
    // The minimums apply to both bouts together, not to each. A change in the order of random
    // draws can alter the bouts and make another seed necessary.
    EXPECT_GE(total.hammer.player, 1);
    EXPECT_GE(total.hammer.enemy, 1);
    EXPECT_GE(total.furniture.player, 1);
    EXPECT_GE(total.furniture.enemy, 1);
    EXPECT_GE(total.tags.player, 1);
    EXPECT_GE(total.tags.enemy, 1);
    // With at least one hammer attack required for each side above, this limit means exactly one
    // by the player and one by the opponent.
    EXPECT_LE(total.hammer.player + total.hammer.enemy, 2) << "one hammer per bout";
}

}  // namespace
}  // namespace tb::test
