// Combo director record: the first step's values, the combo button, the opponent's combo
// counter, the taunts, the zoom limits and the round-end record.
#include <string>

#include "bout/FighterFixture.h"

namespace tb::test {
namespace {

// Tests built on this fixture write the director's public fields directly, step the bout by frames
// or seconds, and read the fields, animators and widgets back. The director's first step clears
// those fields, so a test that sets flags by hand has to do it after that step has run.
class ComboManagerTest : public FighterBoutFixture {
  protected:
    // Builds the bout and spends the first frame on the director's first step. A flag raised
    // before this call would be wiped by that step, which is why the tests change the record after
    // Start.
    void Start(const Layout& layout = {}) {
        BuildBout(layout);
        Frames(1);
    }
};

TEST_F(ComboManagerTest, FirstStepPublishesAndResetsTheRecord) {
    BuildBout({});
    // The values 4 and 6 differ so that the checks of TempValuse2nd and TempValuse2nd_E below can
    // tell which roster index was copied into which field.
    roster->playerRand = 0;
    roster->s_playerRand = 4;
    roster->s_enemyRand = 6;
    // Leftovers that the first step must clear.
    combos->forEnemyReaction = combos->isRoundEned = combos->isComboOver = true;
    combos->IsAttackByEnemy = combos->tauntDelay = combos->chairAttackPressed = true;
    // Five rather than two, because the frame step itself zeroes the counter at exactly two.
    // Starting from 5, the 0 expected below speaks for the first step's reset.
    combos->enemyComboCounter = 5;
    combos->randAnimator = 2;
    combos->comboPerson = "Enemy";
    // Hidden beforehand, so the check at the end proves that the step switched it on.
    fill->SetActive(false);
    // Pins the value before the step, so that the later 47 is known to be written by the step and
    // not to be the starting value.
    EXPECT_EQ(combos->cameraViewValue, 45.0f);
    Frames(1);

    ComboManager& c = *combos;
    EXPECT_EQ(ComboManager::cm_Instance.Get(), combos);
    EXPECT_EQ(c.comboPerson, "Player");
    EXPECT_EQ(c.cameraViewValue, 47.0f);
    EXPECT_TRUE(c.ComboDisabler);
    EXPECT_TRUE(c.hammerAttackHappening);
    // Copies the flags after the frame so that one loop can check them. A failure names the
    // position counted from 0, three to a row: "flag #7" is isComboOver. Inserting an entry shifts
    // the numbers after it.
    const bool flags[] = {
        c.tauntOfEnemy,          c.tauntOfPlayer,      c.tauntDelay,
        c.isComboActive,         c.isPostioned,        c.forEnemyReaction,
        c.forPlayerReaction,     c.isComboOver,        c.isEntryCombo,
        c.isPlayerInside,        c.isEnemyInside,      c.ishammerPicked,
        c.hammerAttackGreater1,  c.hammerButtonClick,  c.hammerButtonClickByPlayer,
        c.isHammerAttackHappend, c.isEnemyAttacking,   c.isChairButtonPressed,
        c.isChairNear,           c.isTableNear,        c.isStairNear,
        c.isChairNear_Enemy,     c.isTableNear_Enemy,  c.isStairNear_Enemy,
        c.chairAttackPressed,    c.isEnemyChairAttack, c.isRoundEned,
        c.isSecondCall,          c.isPlayerEnter,      c.isSecondCallForEnemy,
        c.isEnemyEnter,          c.IsAttackByEnemy};
    for (size_t i = 0; i < std::size(flags); ++i)
        EXPECT_FALSE(flags[i]) << "flag #" << i;
    EXPECT_EQ(c.enemyComboCounter, 0);
    EXPECT_EQ(c.randAnimator, 0);
    EXPECT_EQ(c.hammerAttackCount, 0);
    EXPECT_EQ(c.comboRandForEnemy, 0);
    EXPECT_EQ(c.TempValue1st, 0);
    EXPECT_EQ(c.TempValuse2nd, 4);
    EXPECT_EQ(c.TempValue1st_E, 0);
    EXPECT_EQ(c.TempValuse2nd_E, 6);
    EXPECT_EQ(c.cameraPivot->GetComponent<Animator>()->GetInteger("Zoom"), 1);
    EXPECT_TRUE(fill->ActiveSelf());
}

// The first director is live and has published itself when the second one takes its first step.
// The published pointer must still name the first one after that step.
TEST_F(ComboManagerTest, SecondLiveDirectorDoesNotTakeOverTheInstance) {
    Start();
    GameObject* other = Make({.name = "OtherDirector"});
    GameObject* pivot = Make({.name = "OtherPivot"});
    // The first step sets "Zoom" on the pivot's Animator, so the second director gets a pivot with
    // an Animator of its own, while the button and the fill are shared.
    pivot->AddComponent<Animator>(AnimatorDef{.controller = ZoomController()});
    auto* second = other->AddComponent<ComboManager>();
    second->cameraPivot = pivot;
    second->playerComboButton = combos->playerComboButton;
    second->fillButton = fill;
    Frames(1);
    EXPECT_EQ(ComboManager::cm_Instance.Get(), combos);
}

TEST_F(ComboManagerTest, ComboButtonIsOfferedOnlyToAFreeFightingPlayer) {
    struct Case {
        const char* name;
        bool permission;
        bool playerActive;
        bool playerInside;
        bool enemyInside;
        bool offered;
    };
    // The offer needs the permission, an active player and at most one fighter inside. Each row
    // writes all four inputs, so no row leans on what the row before left behind.
    const Case cases[] = {
        {"free fight", true, true, false, false, true},
        {"one of them inside", true, true, true, false, true},
        {"both inside", true, true, true, true, false},
        {"player fighter swapped out", true, false, false, false, false},
        {"no permission", false, true, false, false, false},
    };
    Start();
    for (const Case& c : cases) {
        combos->ComboDisabler = c.permission;
        player->SetActive(c.playerActive);
        combos->isPlayerInside = c.playerInside;
        combos->isEnemyInside = c.enemyInside;
        Frames(1);
        EXPECT_EQ(comboButtonWidget->interactable, c.offered) << c.name;
        EXPECT_EQ(fill->ActiveSelf(), c.offered) << c.name;
    }
}

TEST_F(ComboManagerTest, BadOpponentLookupStopsOnlyTheChecksThatNeedTheOpponent) {
    struct Case {
        const char* name;
        int enemyIndex;
        bool rosterPublished;
        bool permission;
        bool offered;
    };
    // Both rows start with the counter at 2 and expect 0, so the reset has to happen even when the
    // opponent cannot be looked up.
    const Case cases[] = {
        // The combo button needs only the player; the counter is reset before the opponent is
        // looked up.
        {"opponent index outside the roster", 5, true, true, true},
        // Without permission the button does not look at the roster at all.
        {"no roster, no permission", 0, false, false, false},
    };
    Start();
    for (const Case& c : cases) {
        roster->enemyRand_1 = c.enemyIndex;
        LevelManager::level_Manager = c.rosterPublished ? roster : nullptr;
        combos->ComboDisabler = c.permission;
        combos->enemyComboCounter = 2;
        // The button and the fill start at the opposite of the expected state, so a step that
        // stopped before reaching them would fail the row.
        comboButtonWidget->interactable = !c.offered;
        fill->SetActive(!c.offered);
        Frames(1);
        EXPECT_EQ(comboButtonWidget->interactable, c.offered) << c.name;
        EXPECT_EQ(fill->ActiveSelf(), c.offered) << c.name;
        EXPECT_EQ(combos->enemyComboCounter, 0) << c.name;
        // The index and the static roster pointer are put back at once, since the pointer is
        // shared beyond this row and this test.
        roster->enemyRand_1 = 0;
        LevelManager::level_Manager = roster;
    }
}

TEST_F(ComboManagerTest, OpponentComboCounterResetsExactlyAtTwoEvenWhenSwappedOut) {
    struct Case {
        int counter;
        bool enemyActive;
        int after;
    };
    // The rows on either side of two show an equality test and not "at least two": 1 stays 1 and 3
    // stays 3. The third row has the same counter as the second with the opponent inactive, and it
    // still drops to 0.
    const Case cases[] = {{1, true, 1}, {2, true, 0}, {2, false, 0}, {3, true, 3}};
    Start();
    for (const Case& c : cases) {
        enemy->SetActive(c.enemyActive);
        combos->enemyComboCounter = c.counter;
        Frames(1);
        EXPECT_EQ(combos->enemyComboCounter, c.after) << c.counter << " " << c.enemyActive;
    }
}

TEST_F(ComboManagerTest, TauntsWaitUntilTheFightersAreApartAndEndTwoSecondsLater) {
    // 1.4 m is just short of the distance at which the taunts may start, so both requests have to
    // survive the three frames that follow.
    Start({.enemyAt = {0.0f, 0.0f, 1.4f}});
    combos->tauntOfEnemy = true;   // the player landed a blow
    combos->tauntOfPlayer = true;  // the opponent landed one
    Frames(3);
    EXPECT_TRUE(combos->tauntOfEnemy);
    EXPECT_EQ(Anim(player).GetInteger("PlayerTaunt"), 0);

    // 1.5 m is already far enough. Within one frame both requests are used up, tauntDelay goes up
    // and each animator gets its taunt number.
    enemy->SetPosition({0.0f, 0.0f, 1.5f});
    Frames(1);
    EXPECT_FALSE(combos->tauntOfEnemy);
    EXPECT_FALSE(combos->tauntOfPlayer);
    EXPECT_TRUE(combos->tauntDelay);
    // The pick may be any of 1 to 3, so the checks below test the range and not one number.
    const int playerTaunt = Anim(player).GetInteger("PlayerTaunt");
    const int enemyTaunt = Anim(enemy).GetInteger("EnemyTaunt");
    EXPECT_GE(playerTaunt, 1);
    EXPECT_LE(playerTaunt, 3);
    EXPECT_GE(enemyTaunt, 1);
    EXPECT_LE(enemyTaunt, 3);

    // The two advances bracket the end of the taunt: after 1.9 s the delay still holds, and after
    // 2.1 s it is gone and both animators are back at 0.
    Advance(1.9f);
    EXPECT_TRUE(combos->tauntDelay);
    Advance(0.2f);
    EXPECT_FALSE(combos->tauntDelay);
    EXPECT_EQ(Anim(player).GetInteger("PlayerTaunt"), 0);
    EXPECT_EQ(Anim(enemy).GetInteger("EnemyTaunt"), 0);
}

TEST_F(ComboManagerTest, ZoomStepsStopAtFortyFourAndFiftySix) {
    Start();
    // The first step has left the value at 47. Ten calls must end on the limit itself and not
    // beyond it.
    for (int i = 0; i < 10; ++i)
        combos->CameraZoomOut();
    EXPECT_EQ(combos->cameraViewValue, 56.0f);
    // Back to 47, so that zooming in starts from the same value as zooming out did.
    combos->cameraViewValue = 47.0f;
    for (int i = 0; i < 10; ++i)
        combos->CameraZoomIn();
    EXPECT_EQ(combos->cameraViewValue, 44.0f);
}

TEST_F(ComboManagerTest, PropDecisionTriesChairThenStairsThenTableAndKeepsTheFirstFlag) {
    // Player at the origin, the opponent 3 m off; props placed per step.
    struct Step {
        const char* name;
        Vector3 chairAt, stairsAt, tableAt;
        bool hammerButtonShown = false;
        bool attackPressed = false;
        bool chair, stairs, table;
    };
    // Both near spots are 0.5 m from the player on opposite sides, so two props can be in reach
    // without standing in the same place. The far spot, at 20 m, is out of reach.
    const Vector3 near{0.5f, 0.0f, 0.0f};
    const Vector3 nearToo{-0.5f, 0.0f, 0.0f};
    const Vector3 away{20.0f, 0.0f, 0.0f};
    // Run in order: each step starts from the flags the step before left.
    const Step steps[] = {
        {"at the table only", away, away, near, false, false, false, false, true},
        {"table kept while the chair comes in reach", near, away, nearToo, false, false, false,
         false, true},
        {"out of reach clears", away, away, away, false, false, false, false, false},
        {"chair and stairs in reach: chair", near, nearToo, away, false, false, true, false, false},
        {"walked on to the stairs: chair kept", away, near, away, false, false, true, false, false},
        {"out of reach during an attack: kept", away, away, away, false, true, true, false, false},
        {"out of reach after it: cleared", away, away, away, false, false, false, false, false},
        {"hammer button shown: no flag", near, away, away, true, false, false, false, false},
    };
    // A flag, once taken, lasts as long as some prop is in reach, even if that is no longer the
    // prop it names. In the fifth step the chair is gone and the stairs are near, yet the chair
    // flag stays. With nothing in reach the flag falls, unless an attack is pressed, as the sixth
    // and seventh steps show.
    Start();
    for (const Step& s : steps) {
        chair->SetPosition(s.chairAt);
        stairs->SetPosition(s.stairsAt);
        table->SetPosition(s.tableAt);
        // Set by hand before the frame, because the prop check reads the button before the hammer
        // part of the same frame gets to change it.
        hammerButton->SetActive(s.hammerButtonShown);
        combos->chairAttackPressed = s.attackPressed;
        Frames(1);
        EXPECT_EQ(combos->isChairNear, s.chair) << s.name;
        EXPECT_EQ(combos->isStairNear, s.stairs) << s.name;
        EXPECT_EQ(combos->isTableNear, s.table) << s.name;
    }
}

TEST_F(ComboManagerTest, PropOuterTestNeedsTheFightersWithinTenAndAnActiveProp) {
    struct Case {
        const char* name;
        Vector3 enemyAt;
        bool chairActive;
        bool playerActive;
        bool chair;
    };
    // The first row is the baseline and each later row changes one thing from it. A distance of
    // exactly 10 already counts as too far.
    const Case cases[] = {
        {"free fight at the chair", {0.0f, 0.0f, 3.0f}, true, true, true},
        {"opponent 10 away", {0.0f, 0.0f, 10.0f}, true, true, false},
        {"chair put away", {0.0f, 0.0f, 3.0f}, false, true, false},
        {"player swapped out", {0.0f, 0.0f, 3.0f}, true, false, false},
    };
    Start();
    for (const Case& c : cases) {
        // A flag can outlive its cause, as the step test above shows. Clearing it here makes the
        // result belong to this row alone.
        combos->isChairNear = false;
        enemy->SetPosition(c.enemyAt);
        chair->SetPosition({0.5f, 0.0f, 0.0f});
        chair->SetActive(c.chairActive);
        player->SetActive(c.playerActive);
        Frames(1);
        EXPECT_EQ(combos->isChairNear, c.chair) << c.name;
    }
}

TEST_F(ComboManagerTest, FrameStepPartsRunInOrderOnTheFieldsEarlierPartsLeft) {
    Start();
    // The prop check comes before the hammer button: in the frame the player reaches both the
    // chair and the hammer, the chair flag is taken while the button is still hidden.
    chair->SetPosition({0.5f, 0.0f, 0.0f});
    // On the other side of the player from the chair and equally near, so both come into reach in
    // the same frame.
    hammer->SetPosition({-0.5f, 0.0f, 0.0f});
    Frames(1);
    // The chair flag is set although the hammer button is showing by the end of the frame. With
    // the two parts swapped, the visible button would have blocked the flag.
    EXPECT_TRUE(combos->isChairNear);
    EXPECT_TRUE(hammerButton->ActiveSelf());

    // The combo closing in comes before the opponent's attempt: a combo that closes in this
    // frame is not set up again by the attempt of the same frame.
    combos->comboPlayersAnimator = {FighterController()};
    combos->comboEnemiesAnimator = {FighterController()};
    // Puts the record into the state of a running combo directly, without OnComboClick and its 0.4
    // s wait.
    combos->isComboActive = true;
    combos->comboPerson = "Player";
    combos->SwapToComboModels();
    // The swap left the player's combo model on the player's spot, so 0.9 m brings the pair within
    // closing reach. With the counter at 2, the opponent's attempt falls due in this same frame.
    roster->comboEnemy[0]->SetPosition({0.0f, 0.0f, 0.9f});
    combos->enemyComboCounter = 2;
    Frames(1);
    // Closing in clears this flag. If the attempt ran first, or set up a combo at once, the flag
    // could still be up after the frame.
    EXPECT_FALSE(combos->isComboActive);
    EXPECT_EQ(combos->enemyComboCounter, 0);
    // Closing in raises this when the player is the attacker. With "Enemy" as the attacker it
    // stays down.
    EXPECT_TRUE(combos->isPostioned);
}

TEST_F(ComboManagerTest, HammerSwingIsChosenByTheComboModelsDistance) {
    struct Case {
        float d;
        int count;      // hammerAttackCount after the frame
        int swing;      // "hammerAttack" on the attacker
        bool stepBack;  // "MoveBack" on the attacker
        bool stillPicked;
    };
    // At 1.2 m the attacker swings at once, with swing 1 and count 1. At 2.0 m it steps back and
    // does not swing yet, though the count is already 2; at 2.8 m it makes swing 2. These three
    // use up the pick-up. At 1.5 m and from 3.3 m on nothing happens and ishammerPicked stays set
    // for a later frame.
    const Case cases[] = {
        {1.2f, 1, 1, false, false}, {1.5f, 0, 0, false, true}, {2.0f, 2, 0, true, false},
        {2.8f, 2, 2, false, false}, {3.3f, 0, 0, false, true}, {4.0f, 0, 0, false, true},
    };
    Start();
    // Declares just the two parameters the hammer step writes and has no transitions, so the
    // written values can be read back without any move starting.
    const auto hammerController = ControllerAssets::Parse(R"({
      "parameters": [{"name": "hammerAttack", "type": "int"}, {"name": "MoveBack", "type": "bool"}],
      "defaultState": "Idle", "states": [{"name": "Idle", "clip": {"length": 1, "loop": true}}]
    })",
                                                          "test_hammer.json");
    for (const Case& c : cases) {
        combos->SwapToComboModels();
        GameObject* attacker = roster->comboPlayers[0].Get();
        attacker->GetComponent<Animator>()->SetController(hammerController);
        // Placed after the swap, because the swap itself moves the models to where the fighters
        // stand.
        attacker->SetPosition({0.0f, 0.0f, 0.0f});
        roster->comboEnemy[0]->SetPosition({0.0f, 0.0f, c.d});
        combos->hammerPerson = "Player";
        combos->ishammerPicked = true;
        combos->hammerAttackGreater1 = false;
        // The frame leaves 1 or 2 here in half of the rows, so the count is zeroed before each
        // one.
        combos->hammerAttackCount = 0;
        Frames(1);
        EXPECT_EQ(combos->hammerAttackCount, c.count) << c.d;
        EXPECT_EQ(attacker->GetComponent<Animator>()->GetInteger("hammerAttack"), c.swing) << c.d;
        EXPECT_EQ(attacker->GetComponent<Animator>()->GetBool("MoveBack"), c.stepBack) << c.d;
        EXPECT_EQ(combos->ishammerPicked, c.stillPicked) << c.d;
        // Brings the fighters back so that the next row can swap from the same starting state.
        combos->SwapToFightingModels();
    }
}

// The swaps are called directly and checked without a frame in between: both the change of active
// models and the copied position take effect inside the call.
TEST_F(ComboManagerTest, ModelSwapsCarryThePoseBothWays) {
    Start();
    player->SetPosition({1.0f, 0.0f, 2.0f});
    combos->SwapToComboModels();
    GameObject* playerCombo = roster->comboPlayers[0].Get();
    EXPECT_TRUE(playerCombo->ActiveSelf());
    EXPECT_FALSE(player->ActiveSelf());
    EXPECT_FALSE(enemy->ActiveSelf());
    EXPECT_EQ(playerCombo->Position(), Vector3(1.0f, 0.0f, 2.0f));

    // Different from the position carried over above, so what the player shows after the swap back
    // must have come from the combo model.
    playerCombo->SetPosition({-1.0f, 0.0f, 0.5f});
    combos->SwapToFightingModels();
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_TRUE(enemy->ActiveSelf());
    EXPECT_FALSE(playerCombo->ActiveSelf());
    EXPECT_EQ(player->Position(), Vector3(-1.0f, 0.0f, 0.5f));
}

}  // namespace
}  // namespace tb::test

namespace tb::test {
namespace {

TEST_F(ComboManagerTest, TagEntryEndsWhenTheIncomingPartnerReachesTheOpponent) {
    struct Case {
        float apart;
        bool ends;
    };
    for (const Case c : {Case{0.7f, false}, Case{0.6f, true}}) {
        SCOPED_TRACE(c.apart);
        // SetUp runs once per test, so the second case has to reset the engine, open the settings
        // store again and build a new bout by itself.
        Engine::Get().Reset();
        SettingsStore::Get().OpenInMemory();
        BuildBout({});
        GameObject* partner = MakeFighter("P2", "Player", {0.0f, 0.0f, -2.0f}, Vec3::zero);
        partner->SetActive(false);
        // The partner is added to both lists so that index 1 means the same wrestler in each; the
        // roster pairs a fighter with its combo model by index.
        roster->players.push_back(partner);
        roster->comboPlayers.push_back(MakeComboModel("P2Combo", "Player"));
        // Set before the first frame, because the first step copies this index into the record.
        roster->s_playerRand = 1;
        Frames(1);
        combos->SwapToComboModels();
        GameObject* incoming = roster->comboPlayers[1].Get();
        // The swap shows the model of the wrestler at index 0. The tag entry needs the partner's
        // model on the mat instead, so the two are exchanged by hand.
        incoming->SetActive(true);
        roster->comboPlayers[0]->SetActive(false);
        GameObject* opponentCombo = roster->comboEnemy[0].Get();
        opponentCombo->SetPosition({1.0f, 0.0f, 1.0f});
        // Only the z distance differs, so the gap equals c.apart: z is 0.3 for 0.7 m, which is
        // still too far, and 0.4 for 0.6 m, which ends the entry.
        incoming->SetPosition({1.0f, 0.0f, 1.0f - c.apart});
        combos->lastPos = {1.87f, 1.76f, -7.15f};
        // Marks the entry as under way. It has to follow the first frame, which clears the flag.
        combos->isPlayerEnter = true;
        Frames(1);
        EXPECT_EQ(combos->isPlayerEnter, !c.ends);
        EXPECT_EQ(partner->ActiveSelf(), c.ends);
        EXPECT_EQ(enemy->ActiveSelf(), c.ends);
        // The partner becomes the fighting wrestler: the index moves from 0 to 1 when the entry
        // ends and stays 0 until then.
        EXPECT_EQ(roster->playerRand, c.ends ? 1 : 0);
        if (!c.ends) continue;
        EXPECT_FALSE(incoming->ActiveSelf());
        EXPECT_FALSE(opponentCombo->ActiveSelf());
        EXPECT_EQ(partner->Position(), incoming->Position());
        EXPECT_EQ(enemy->Position(), opponentCombo->Position());
        // The camera glides back from the tag view over 2.5 s.
        ASSERT_NE(combos->pos, nullptr);
        EXPECT_EQ(combos->pos->from, combos->lastPos);
        EXPECT_EQ(combos->pos->to, Vector3(0.0f));
        EXPECT_FLOAT_EQ(combos->pos->duration, 2.5f);
        EXPECT_EQ(combos->tally.tags.player, 1);
    }
}

}  // namespace
}  // namespace tb::test
