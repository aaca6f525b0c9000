// Combos on a bare bout: the request's checks, the set-up on the combo models, the pair
// rotation on closing in, the slow motion, the end, and the opponent's attempts.
#include <string>

#include "bout/FighterFixture.h"

namespace tb::test {
namespace {

// One side of a combo pair: walks until "playerCombo" / "enemyCombo", then plays the move.
std::shared_ptr<const ControllerAsset> PairController(const std::string& name) {
    // "playerCombo" and "enemyCombo" both lead to Move, so the same asset can serve as attacker or
    // victim. Walk loops until one of them is set, and Move has no way back to Walk.
    return ControllerAssets::Parse(R"({
      "parameters": [{"name": "playerCombo", "type": "bool"}, {"name": "enemyCombo", "type": "bool"},
                     {"name": "Taunt", "type": "int"}],
      "defaultState": "Walk",
      "states": [{"name": "Walk", "clip": {"length": 1, "loop": true}},
                 {"name": "Move", "clip": {"length": 3}}],
      "transitions": [
        {"from": "Walk", "to": "Move", "conditions": [{"parameter": "playerCombo"}]},
        {"from": "Walk", "to": "Move", "conditions": [{"parameter": "enemyCombo"}]}]
    })",
                                   name + ".json");
}

// The tests follow a combo through its stages: OnComboClick makes the request, a 0.4 s wait
// follows, the combo models replace the fighters and walk, closing in starts the move, and
// onAnimationComplete hands back to the fighters. The helpers below jump to a given stage, so a
// test can begin where its subject does.
class ComboSequenceTest : public FighterBoutFixture {
  protected:
    void SetUp() override {
        FighterBoutFixture::SetUp();
        BuildBout({});
        // Three pairs, to match the rotation 0, 1, 2. Each asset has its own name, and the tests
        // recognise a pair by the asset's address.
        for (int i = 0; i < 3; ++i) {
            attackers.push_back(PairController("attacker" + std::to_string(i)));
            victims.push_back(PairController("victim" + std::to_string(i)));
        }
        combos->comboPlayersAnimator = attackers;
        combos->comboEnemiesAnimator = victims;
        // Spends the first step here, since it resets the record the tests are about to write.
        Frames(1);
    }

    GameObject* PlayerCombo() const { return roster->comboPlayers[0].Get(); }
    GameObject* EnemyCombo() const { return roster->comboEnemy[0].Get(); }
    static const ControllerAsset* AssetOf(GameObject* o) {
        // Meant for comparing identity. The raw pointer owns nothing; the vectors below keep the
        // pair assets alive.
        return o->GetComponent<Animator>()->Controller().get();
    }

    // Request, the 0.4 s wait, and the set-up, from fighters 3 m apart.
    void SetUpCombo(const std::string& person) {
        // The advance of 0.45 s goes just past the wait. The request can still be refused, so
        // callers that depend on the combo check isComboActive afterwards.
        PlaceFighters();
        combos->OnComboClick(person);
        Advance(0.45f);
    }
    void PlaceFighters() const {
        player->SetPosition({0.0f, 0.0f, 0.0f});
        // At 3 m the pair is well outside closing reach, so a combo that is set up from here does
        // not close in at once.
        enemy->SetPosition({0.0f, 0.0f, 3.0f});
    }
    // Brings the combo models within reach of each other.
    void CloseIn() {
        // Measured from the player's combo model wherever it has walked to, so the gap is 0.9 m at
        // any stage. The frame is needed because the director checks the distance in its frame
        // step.
        EnemyCombo()->SetPosition(PlayerCombo()->Position() + Vector3(0.0f, 0.0f, 0.9f));
        Frames(1);
    }

    // Entries with the same index form a pair. Attackers are handed over as comboPlayersAnimator,
    // yet they go to whichever side attacks, the opponent included.
    std::vector<std::shared_ptr<const ControllerAsset>> attackers;
    std::vector<std::shared_ptr<const ControllerAsset>> victims;
};

TEST_F(ComboSequenceTest, RequestIsCheckedThenSetsUpOnTheComboModelsAfterTheWait) {
    struct Case {
        const char* name;
        float playerHealth;
        float enemyHealth;
        bool entryWalk;
        bool playerInside;
        bool enemyInside;
        bool setUp;
    };
    // Both fighters need more than 8 health: 8 is refused and 8.5 passes. An entry walk blocks the
    // request, and being inside blocks it when both are.
    const Case cases[] = {
        {"fresh fighters", 100, 100, false, false, false, true},
        {"player at 8", 8, 100, false, false, false, false},
        {"opponent at 8", 100, 8, false, false, false, false},
        {"both above 8", 8.5f, 8.5f, false, false, false, true},
        {"entry walk under way", 100, 100, true, false, false, false},
        {"both inside", 100, 100, false, true, true, false},
        {"only one inside", 100, 100, false, true, false, true},
    };
    for (const Case& c : cases) {
        // An accepted case leaves the combo models on and the combo active. Both are undone before
        // the fighters are placed for the next case.
        combos->SwapToFightingModels();
        combos->isComboActive = false;
        PlaceFighters();
        Stats(player).Health = c.playerHealth;
        Stats(enemy).Health = c.enemyHealth;
        combos->isEntryCombo = c.entryWalk;
        combos->isPlayerInside = c.playerInside;
        combos->isEnemyInside = c.enemyInside;
        // Serves as a marker: setting up a combo clears the taunt to 0, while a refused request
        // leaves the 2 in place.
        Anim(player).SetInteger("PlayerTaunt", 2);
        combos->OnComboClick("Player");
        // 0.3 s is still inside the wait and the further 0.15 s ends it, so the swap must fall
        // between the two checks.
        Advance(0.3f);
        EXPECT_TRUE(player->ActiveSelf()) << c.name << ": the wrestlers fight on during the wait";
        Advance(0.15f);
        EXPECT_EQ(combos->isComboActive, c.setUp) << c.name;
        EXPECT_EQ(PlayerCombo()->ActiveSelf(), c.setUp) << c.name;
        EXPECT_EQ(player->ActiveSelf(), !c.setUp) << c.name;
        EXPECT_EQ(Anim(player).GetInteger("PlayerTaunt"), c.setUp ? 0 : 2) << c.name;
        if (c.setUp) {
            EXPECT_EQ(combos->comboPerson, "Player") << c.name;
            EXPECT_TRUE(combos->hammerAttackHappening) << c.name;
            // The pair is number 0 in each accepted case, because the rotation moves on when the
            // models close in and no case here gets that far.
            EXPECT_EQ(AssetOf(PlayerCombo()), attackers[0].get()) << c.name;
            EXPECT_EQ(AssetOf(EnemyCombo()), victims[0].get()) << c.name;
            EXPECT_EQ(combos->cameraPivot->GetComponent<Animator>()->GetInteger("Zoom"), 2);
        }
    }
}

TEST_F(ComboSequenceTest, OpponentsRequestGivesTheAttackerSideToTheOpponentsComboModel) {
    SetUpCombo("Enemy");
    ASSERT_TRUE(combos->isComboActive);
    EXPECT_EQ(combos->comboPerson, "Enemy");
    EXPECT_EQ(AssetOf(EnemyCombo()), attackers[0].get());
    EXPECT_EQ(AssetOf(PlayerCombo()), victims[0].get());
    CloseIn();
    // These parameters follow the role and not the side: the attacker gets "playerCombo" and the
    // victim "enemyCombo", even when the opponent attacks.
    EXPECT_TRUE(EnemyCombo()->GetComponent<Animator>()->GetBool("playerCombo"));
    EXPECT_TRUE(PlayerCombo()->GetComponent<Animator>()->GetBool("enemyCombo"));
    EXPECT_FALSE(combos->isPostioned);
}

TEST_F(ComboSequenceTest, PairsRotateZeroOneTwoZeroAndAdvanceOnlyOnClosingIn) {
    // The fourth round comes back to pair 0, which shows the wrap after pair 2.
    const int expectedPair[] = {0, 1, 2, 0};
    for (int round = 0; round < 4; ++round) {
        SetUpCombo("Player");
        ASSERT_TRUE(combos->isComboActive) << round;
        EXPECT_EQ(AssetOf(PlayerCombo()),
                  attackers[static_cast<size_t>(expectedPair[round])].get());
        // Models still apart: nothing advances however long they take.
        EnemyCombo()->SetPosition(PlayerCombo()->Position() + Vector3(0.0f, 0.0f, 3.0f));
        Frames(30);
        EXPECT_EQ(combos->randAnimator, expectedPair[round]) << round;
        CloseIn();
        EXPECT_FALSE(combos->isComboActive);
        // For pair 2 this gives (2 + 1) % 3 = 0.
        EXPECT_EQ(combos->randAnimator, (expectedPair[round] + 1) % 3) << round;
        // Finishes the combo and brings the fighters back, so the next round can make a fresh
        // request.
        combos->onAnimationComplete();
    }
}

TEST_F(ComboSequenceTest, SlowMotionRunsFromZeroPointSixToOnePointTwoSecondsAfterClosingIn) {
    SetUpCombo("Player");
    CloseIn();
    Animator& attacker = *PlayerCombo()->GetComponent<Animator>();
    Animator& victim = *EnemyCombo()->GetComponent<Animator>();
    // The checks fall at 0.55, 0.65 and 1.25 s after closing in, one on each side of the start at
    // 0.6 s and one just past the end at 1.2 s.
    Advance(0.55f);
    EXPECT_EQ(attacker.speed, 1.0f);
    Advance(0.1f);
    EXPECT_EQ(attacker.speed, 0.6f);
    EXPECT_EQ(victim.speed, 0.6f);
    // The slowdown sits in the speed of the two animators, so timers that run on the game clock
    // keep their pace.
    EXPECT_EQ(Time::timeScale, 1.0f) << "the game clock is left alone";
    Advance(0.6f);
    EXPECT_EQ(attacker.speed, 1.0f);
    EXPECT_EQ(victim.speed, 1.0f);
}

TEST_F(ComboSequenceTest, WithSlowMotionSwitchedOffTheComboPlaysAtFullSpeedThroughout) {
    combos->slowMotion = false;
    SetUpCombo("Player");
    CloseIn();
    Animator& attacker = *PlayerCombo()->GetComponent<Animator>();
    Animator& victim = *EnemyCombo()->GetComponent<Animator>();
    // Checks each frame and not just a few moments, so even a short dip in speed would be caught.
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        ASSERT_EQ(attacker.speed, 1.0f) << frame;
        ASSERT_EQ(victim.speed, 1.0f) << frame;
    }
}

TEST_F(ComboSequenceTest, EndPutsTheFightersWhereTheComboModelsStoppedAndFreesTheHammerLater) {
    struct Case {
        const char* person;
        bool playerIsVictim;
    };
    // Both combos run in one bout, so the tally at the end must show one for each side.
    for (const Case c : {Case{"Player", false}, Case{"Enemy", true}}) {
        SetUpCombo(c.person);
        CloseIn();
        PlayerCombo()->SetPosition({0.4f, 0.0f, 0.2f});
        // Raised 0.3 m off the mat to tell the roles apart. As the victim of the player's combo
        // the opponent is put down at height 0; as the attacker it keeps 0.3.
        EnemyCombo()->SetPosition({0.4f, 0.3f, 1.1f});
        // Moved away from 47, so that the check below shows the end of the combo restoring it.
        combos->cameraViewValue = 52.0f;
        combos->onAnimationComplete();
        EXPECT_TRUE(combos->isComboOver) << c.person;
        EXPECT_TRUE(combos->comboPerson.empty()) << c.person;
        EXPECT_EQ(combos->cameraViewValue, 47.0f);
        EXPECT_EQ(combos->cameraPivot->GetComponent<Animator>()->GetInteger("Zoom"), 1);
        EXPECT_TRUE(player->ActiveSelf() && enemy->ActiveSelf()) << c.person;
        EXPECT_FALSE(PlayerCombo()->ActiveSelf() || EnemyCombo()->ActiveSelf()) << c.person;
        EXPECT_EQ(player->Position(), Vector3(0.4f, 0.0f, 0.2f)) << c.person;
        // The victim drops back onto the mat.
        EXPECT_EQ(enemy->Position(), Vector3(0.4f, c.playerIsVictim ? 0.3f : 0.0f, 1.1f))
            << c.person;
        // The set-up raised this flag and the end of the combo does not drop it. It falls about 8
        // s later: still up after 7.9 s, down after 8.1 s.
        EXPECT_TRUE(combos->hammerAttackHappening);
        Advance(7.9f);
        EXPECT_TRUE(combos->hammerAttackHappening);
        Advance(0.2f);
        EXPECT_FALSE(combos->hammerAttackHappening) << c.person;
        enemy->SetPosition({0.0f, 0.0f, 3.0f});
    }
    EXPECT_EQ(combos->tally.combos.player, 1);
    EXPECT_EQ(combos->tally.combos.enemy, 1);
}

TEST_F(ComboSequenceTest, RequestDuringTheWaitIsDroppedWhenAnotherSequenceTookTheWrestlers) {
    combos->OnComboClick("Player");
    Advance(0.2f);
    // Something else swapped to the combo models meanwhile (a tag, a furniture attack).
    combos->SwapToComboModels();
    // A controller from outside the pairs acts as the marker. Had the pending request gone
    // through, it would have been replaced by the attacker of pair 0.
    PlayerCombo()->GetComponent<Animator>()->SetController(FighterController());
    Advance(0.3f);
    EXPECT_FALSE(combos->isComboActive);
    EXPECT_EQ(AssetOf(PlayerCombo()), FighterController().get());
}

TEST_F(ComboSequenceTest, NoComboStartsOnceTheRoundIsOver) {
    combos->OnComboClick("Player");
    Advance(0.2f);
    // Ends the round while the first request is still waiting. That request must be dropped when
    // its wait runs out, and the second one, made after the end, must come to nothing too.
    combos->RoundEnd("Player");
    Advance(0.3f);
    EXPECT_FALSE(combos->isComboActive);
    combos->OnComboClick("Player");
    Advance(0.5f);
    EXPECT_FALSE(combos->isComboActive);
    // The player's combo model still carries the winner's controller, so neither request has
    // touched it.
    EXPECT_EQ(AssetOf(PlayerCombo()), combos->winner.get());
}

TEST_F(ComboSequenceTest, OpponentAttemptsOnlyAtExactlyTwoBlowsAndAboutHalfOfThemStart) {
    struct Case {
        int counter;
        int minStarts;
        int maxStarts;
    };
    // With a chance of one half, 40 trials give 20 starts on average with a standard deviation of
    // about 3.2. The bounds 10 and 30 lie some three deviations out, so a run outside them is
    // rare. Counters 1 and 3 allow no start at all.
    const Case cases[] = {{1, 0, 0}, {2, 10, 30}, {3, 0, 0}};
    for (const Case& c : cases) {
        int starts = 0;
        for (int trial = 0; trial < 40; ++trial) {
            combos->enemyComboCounter = c.counter;
            // The attempt is decided in this frame; the advance after it covers the wait before
            // the set-up.
            Frames(1);
            Advance(0.45f);
            if (combos->isComboActive) {
                ++starts;
                EXPECT_EQ(combos->comboPerson, "Enemy");
                // The models never close in here, so the combo would stay active. It is cleared by
                // hand and the fighters are swapped back for the next trial.
                combos->isComboActive = false;
                combos->SwapToFightingModels();
            }
        }
        EXPECT_GE(starts, c.minStarts) << c.counter;
        EXPECT_LE(starts, c.maxStarts) << c.counter;
    }
}

TEST_F(ComboSequenceTest, AttackersTauntPicksOneOfThreeOnTheAttackersComboModel) {
    SetUpCombo("Enemy");
    CloseIn();
    // Called while comboPerson still reads "Enemy", since that decides whose model taunts.
    // onAnimationComplete empties the string, so the call has to come before it.
    combos->OnTauntCall();
    const int taunt = EnemyCombo()->GetComponent<Animator>()->GetInteger("Taunt");
    EXPECT_GE(taunt, 1);
    EXPECT_LE(taunt, 3);
    EXPECT_EQ(PlayerCombo()->GetComponent<Animator>()->GetInteger("Taunt"), 0);
}

}  // namespace
}  // namespace tb::test
