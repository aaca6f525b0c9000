/*
 * Directs the staged parts of a bout: combos, hammer and furniture attacks, tag swaps and the
 * round end. A sequence copies the fighting models' poses to the combo models, shows those
 * instead, gives them animator controllers and later swaps back. Requests set flags; Update polls
 * the flags and the distances between models, and delayed calls and completion callbacks carry a
 * sequence on to its end. The roster's indices decide which models are meant, so they change only
 * at set points of a tag. Start copies the starting indices and therefore needs the roster's
 * choice to be made before it runs.
 */
#include "attacks/ComboManager.h"

#include "attacks/StagingView.h"

#include <array>

#include "attacks/ChairTarget.h"
#include "attacks/StagingView.h"
#include "bout/AnimationNames.h"
#include "bout/User_Stats.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Trace.h"
#include "platform/Tween.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// Reach of the frame step's tests, metres.
constexpr float kTagReach = 0.6f;          // tag point reached; incoming partner at the opponent
constexpr float kComboCloseIn = 1.0f;      // combo models close enough to start the move
constexpr float kTauntApart = 1.4f;        // taunts wait while the fighters are this close
constexpr float kPropReach = 1.0f;         // player at a prop
constexpr float kPropFightRange = 10.0f;   // prop attacks only while the fighters are this near
constexpr float kHammerCloseSwing = 1.5f;  // below: close swing
constexpr float kHammerStepBack = 2.5f;    // heavy swing below this steps back first
constexpr float kHammerHeavySwing = 3.3f;  // below: heavy swing
constexpr float kHammerButtonReach = 1.0f;
constexpr float kHammerOpponentReach = 1.2f;
constexpr float kHammerFightRange = 4.0f;
constexpr float kRoundEndMeeting = 1.0f;
constexpr float kStagingReach = 1.5f;  // player fighter near a round-end point

// The victim of a combo drops back onto the mat when the fighting models return.
constexpr float kMatHeight = 0.0f;
// A playback speed for the two combo models' animators; it leaves the game's own time scale alone.
constexpr float kComboSlowSpeed = 0.6f;
constexpr float kCameraReturnSeconds = 2.5f;
// The round-end view, relative to the camera's parent.
constexpr Vector3 kRoundEndViewPosition{0.35f, 1.25f, -2.71f};
constexpr Vector3 kRoundEndViewEuler{16.726f, -0.7f, -1.1136f};

// Copies position and rotation from one model of a wrestler to another.
void TakePose(const Ref<GameObject>& to, const Ref<GameObject>& from) {
    to->SetPositionAndRotation(from->Position(), from->Rotation());
}

float Apart(const Ref<GameObject>& a, const Ref<GameObject>& b) {
    return Distance(a->Position(), b->Position());
}

void Face(const Ref<GameObject>& who, const Ref<GameObject>& toward) {
    who->LookAt(toward->Position());
}

// A read-only view of the roster. The tag steps take LevelManager directly instead, because they
// write its index fields.
const LevelManager& Roster() {
    return *LevelManager::level_Manager;
}

// A fighter without User_Stats reads 0, so BothAboveEight then refuses the prop attack.
float HealthOf(const Ref<GameObject>& fighter) {
    const User_Stats* stats = fighter->GetComponent<User_Stats>();
    return stats ? stats->Health : 0.0f;
}

}  // namespace

// Throws with the object's name instead of returning null, so callers can use the result without a
// check.
Animator& ComboManager::ControllerOf(const Ref<GameObject>& object) {
    Animator* anim = object->GetComponent<Animator>();
    if (!anim) throw MissingReference("COMBO: " + object->name + " has no Animator");
    return *anim;
}

void ComboManager::Start() {
    // A director that has already registered keeps its place, and record_Instance then points at
    // that one as well.
    if (cm_Instance == nullptr) cm_Instance = this;
    record_Instance = cm_Instance;

    playerComboButton->SetActive(true);
    fillButton->SetActive(true);
    cameraPivot->SetActive(true);

    tauntOfEnemy = tauntOfPlayer = tauntDelay = false;
    isComboActive = isPostioned = forEnemyReaction = forPlayerReaction = false;
    isComboOver = isEntryCombo = isPlayerInside = isEnemyInside = false;
    ishammerPicked = hammerAttackGreater1 = hammerButtonClick = hammerButtonClickByPlayer = false;
    isHammerAttackHappend = isEnemyAttacking = false;
    isChairButtonPressed = isChairNear = isTableNear = isStairNear = false;
    isChairNear_Enemy = isTableNear_Enemy = isStairNear_Enemy = false;
    chairAttackPressed = isEnemyChairAttack = isRoundEned = false;
    isSecondCall = isPlayerEnter = isSecondCallForEnemy = isEnemyEnter = false;
    IsAttackByEnemy = false;
    // No hammer attack before the bout's first combo has ended.
    ComboDisabler = true;
    // WaitForHammer clears this, 8 seconds after onAnimationComplete has ended a combo.
    hammerAttackHappening = true;

    cameraViewValue = 47.0f;
    enemyComboCounter = randAnimator = hammerAttackCount = comboRandForEnemy = 0;
    comboPerson = "Player";
    winnerPerson.clear();
    tally = {};

    Animator& zoom = ControllerOf(cameraPivot);
    zoom.SetEnabled(true);
    zoom.SetInteger(anim::kZoom, 1);

    const LevelManager& roster = Roster();
    // The two starting wrestlers of each side are remembered here because a completed tag makes
    // both roster indices equal; the next tag finds the partner from these copies.
    TempValue1st = roster.playerRand;
    TempValuse2nd = roster.s_playerRand;
    TempValue1st_E = roster.enemyRand_1;
    TempValuse2nd_E = roster.s_enemyRand;
}

// --- Frame step ----------------------------------------------------------------------------
// Each part looks the roster and the fighters up only when its own condition needs them, so a
// missing roster or a bad index stops the frame step at the first part that needs it.

void ComboManager::Update() {
    TagWalks();
    OfferCombo();
    CloseInCombo();
    OpponentComboAttempt();
    TauntTriggers();
    PlayerAtProp();
    // This part can start a furniture attack at once. The hammer parts after it then already find
    // the fighting models hidden and stand back.
    OpponentAtProp();
    HammerInHand();
    HammerButton();
    OpponentGoesForHammer();
    RoundEndMeeting();
    KeepFightersWithTheStaging();
}

// The hidden fighting models carry the end-of-round camera's placements: they go where the
// staged wrestlers are, so that view frames the winner over the loser.
void ComboManager::KeepFightersWithTheStaging() {
    if (!RoundIsOver()) return;
    const LevelManager& roster = Roster();
    TakePose(roster.PlayerFighter(), roster.PlayerCombo());
    TakePose(roster.EnemyFighter(), roster.EnemyCombo());
}

// A tag has two walks. The outgoing wrestler goes to the tag point, and 6.1 seconds after reaching
// it SP_Entry or SE_Entry brings in the partner. The partner then walks toward the other side, and
// within 0.6 of it the fighting models return.
void ComboManager::TagWalks() {
    if (isSecondCall &&
        Distance(tempPos->Position(), Roster().PlayerCombo()->Position()) <= kTagReach) {
        // Cleared before the delayed call is queued; otherwise each further frame within reach
        // would queue another entry.
        isSecondCall = false;
        ControllerOf(Roster().PlayerCombo()).SetBool(anim::kIsReachNear, true);
        Invoke("SP_Entry", 6.1f, [this] { SP_Entry(); });
    }
    if (isPlayerEnter) {
        LevelManager& roster = *LevelManager::level_Manager;
        // The incoming wrestler is found by s_playerRand, since playerRand still names the
        // outgoing one until the tag is complete.
        const Ref<GameObject> incoming = At(roster.comboPlayers, roster.s_playerRand);
        if (Apart(roster.EnemyCombo(), incoming) <= kTagReach) {
            isPlayerEnter = false;
            // The incoming pair is passed by hand, because SwapToFightingModels would bring back
            // the models of the wrestler who has just left.
            PutBack(At(roster.players, roster.s_playerRand), incoming, roster.EnemyFighter(),
                    roster.EnemyCombo());
            CameraReturn();
            // Completes the tag. If the indices were 0 and 2, both are now 2, and SecondPlayerCall
            // takes equal indices as the sign that a new partner must be chosen.
            roster.playerRand = roster.s_playerRand;
            NoteSequenceEnd(SequenceKind::Tag, "Player");
        }
    }
    // The same two walks for the opponent's side, with its own tag point and indices.
    if (isSecondCallForEnemy &&
        Distance(tempPos_E->Position(), Roster().EnemyCombo()->Position()) <= kTagReach) {
        isSecondCallForEnemy = false;
        ControllerOf(Roster().EnemyCombo()).SetBool(anim::kIsReachNear, true);
        Invoke("SE_Entry", 6.1f, [this] { SE_Entry(); });
    }
    if (isEnemyEnter) {
        LevelManager& roster = *LevelManager::level_Manager;
        const Ref<GameObject> incoming = At(roster.comboEnemy, roster.s_enemyRand);
        if (Apart(roster.PlayerCombo(), incoming) <= kTagReach) {
            isEnemyEnter = false;
            PutBack(roster.PlayerFighter(), roster.PlayerCombo(),
                    At(roster.enemy, roster.s_enemyRand), incoming);
            CameraReturn();
            // Changed after PutBack has used the old and new indices; from here the roster's
            // opponent is the partner who came in.
            roster.enemyRand_1 = roster.s_enemyRand;
            NoteSequenceEnd(SequenceKind::Tag, "Enemy");
        }
    }
}

void ComboManager::OfferCombo() {
    // ComboDisabler is true while combos are allowed; PlayerComboButtonNonIteractive clears it for
    // a time. The inside zone withdraws the offer only when both fighters are in it.
    const bool offered = ComboDisabler && Roster().PlayerFighter()->ActiveSelf() &&
                         !(isPlayerInside && isEnemyInside);
    Button* button = playerComboButton->GetComponent<Button>();
    if (!button) throw MissingReference("COMBO: playerComboButton has no Button");
    // Written again on each frame, so a change made to the button elsewhere lasts no longer than
    // the next step unless ComboDisabler changes too.
    button->interactable = offered;
    fillButton->SetActive(offered);
}

// DelayForCombo has set up the models; this waits until they are within 1.0 of each other and then
// starts the paired move.
void ComboManager::CloseInCombo() {
    if (!isComboActive) return;
    const LevelManager& roster = Roster();
    const Ref<GameObject> playerCombo = roster.PlayerCombo();
    const Ref<GameObject> opponentCombo = roster.EnemyCombo();
    if (Apart(playerCombo, opponentCombo) > kComboCloseIn) return;
    // Cleared so that the move starts once, not on each frame the two stay close.
    isComboActive = false;
    randAnimator += 1;
    // Advances the pair for the next combo, as this one already has its controllers: with three
    // entries the index runs 0, 1, 2, 0. DelayForCombo reads both lists with it, so
    // comboPlayersAnimator must be at least as long as comboEnemiesAnimator.
    if (randAnimator >= static_cast<int>(comboEnemiesAnimator.size())) randAnimator = 0;
    if (comboPerson == "Player") {
        // The two parameters name roles, not sides: the attacker's model gets kPlayerCombo and the
        // victim's kEnemyCombo, which is why they change places in the branch for the opponent.
        ControllerOf(playerCombo).SetBool(anim::kPlayerCombo, true);
        ControllerOf(opponentCombo).SetBool(anim::kEnemyCombo, true);
        // Records that the opponent is the victim; onAnimationComplete uses it to choose which
        // model to set down on the mat.
        isPostioned = true;
    } else if (comboPerson == "Enemy") {
        ControllerOf(playerCombo).SetBool(anim::kEnemyCombo, true);
        ControllerOf(opponentCombo).SetBool(anim::kPlayerCombo, true);
        isPostioned = false;
    } else {
        return;
    }
    Invoke("AnimationSpeedSlower", 0.6f, [this] { AnimationSpeedSlower(); });
}

void ComboManager::OpponentComboAttempt() {
    // Reset even when the opponent fighter is switched off.
    if (enemyComboCounter != 2) return;
    // Cleared before the attempt, so the count starts again whether or not a combo follows.
    enemyComboCounter = 0;
    if (Roster().EnemyFighter()->ActiveSelf()) EnemyComboTurnOn();
}

void ComboManager::TauntTriggers() {
    const LevelManager& roster = Roster();
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    // A taunt asked for at close range is not lost: its flag stays set until the fighters are more
    // than 1.4 apart.
    if (Apart(opponent, player) <= kTauntApart) return;
    // This flag starts a taunt on the player's model, and tauntOfPlayer below starts one on the
    // opponent's. EnemyTaunt ends this one after 2 seconds and clears tauntDelay with it.
    if (tauntOfEnemy) {
        tauntDelay = true;
        tauntOfEnemy = false;
        ControllerOf(player).SetInteger(anim::kPlayerTaunt, Random::Range(1, 4));
        Invoke("EnemyTaunt", 2.0f, [this] { EnemyTaunt(); });
    }
    if (tauntOfPlayer) {
        tauntOfPlayer = false;
        ControllerOf(opponent).SetInteger(anim::kEnemyTaunt, Random::Range(1, 4));
        Invoke("PlayerTauntDelay", 2.0f, [this] { PlayerTauntDelay(); });
    }
}

// Chair, then stairs, then table: the first prop within reach decides, and a flag is set only
// while the other two are clear, so walking from one prop to the next keeps the first flag.
void ComboManager::PlayerAtProp() {
    const LevelManager& roster = Roster();
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    // Both arrays use the same order, so an index means the same prop in each. Reordering one
    // without the other would set the wrong flag.
    const std::array<const Ref<GameObject>*, 3> props{&chairOnGround, &stairOnGround,
                                                      &tableOnGround};
    const std::array<bool*, 3> flags{&isChairNear, &isStairNear, &isTableNear};
    for (size_t i = 0; i < props.size(); ++i) {
        const Ref<GameObject>& prop = *props[i];
        if (!(Apart(player, prop) < kPropReach && prop->ActiveSelf() &&
              Apart(player, opponent) < kPropFightRange))
            continue;
        // The two other indices wrap around: for the stairs, i is 1 and the flags checked are 2
        // and 0, table and chair.
        const bool othersClear = !*flags[(i + 1) % 3] && !*flags[(i + 2) % 3];
        if (player->ActiveSelf() && !isChairButtonPressed && othersClear &&
            !hammerAttackButton->ActiveSelf())
            *flags[i] = true;
        // Leaves at the first prop in reach even if its flag was refused, so the reset below runs
        // only when the player is at no prop.
        return;
    }
    // During an attack the flags must survive, although the attacker may have left the prop's
    // place: ChairTableAttackManager reads them to know what is in hand.
    if (!chairAttackPressed) isChairNear = isStairNear = isTableNear = false;
}

void ComboManager::OpponentAtProp() {
    const LevelManager& roster = Roster();
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    const std::array<const Ref<GameObject>*, 3> props{&chairOnGround, &stairOnGround,
                                                      &tableOnGround};
    const std::array<bool*, 3> flags{&isChairNear_Enemy, &isStairNear_Enemy, &isTableNear_Enemy};
    for (size_t i = 0; i < props.size(); ++i) {
        const Ref<GameObject>& prop = *props[i];
        // While isEnemyChairAttack is set, no prop counts as in reach. For 10 seconds after an
        // attempt the loop therefore falls through to the reset below.
        if (!(Apart(opponent, prop) < kPropReach && prop->ActiveSelf() && !isEnemyChairAttack &&
              Apart(player, opponent) < kPropFightRange))
            continue;
        const bool othersClear = !*flags[(i + 1) % 3] && !*flags[(i + 2) % 3];
        // The opponent goes for a prop only in free fighting, with both fighting models on and
        // both combo models off, so it cannot break into another sequence.
        if (opponent->ActiveSelf() && !isChairButtonPressed && othersClear &&
            player->ActiveSelf() && !roster.PlayerCombo()->ActiveSelf() &&
            !roster.EnemyCombo()->ActiveSelf()) {
            *flags[i] = true;
            // Called after the flag is set, since the throw reads that flag to choose the prop.
            // The call sets isEnemyChairAttack, which stops a new attempt on the next frame.
            AttackCallFunc_Enemy();
        }
        return;
    }
    // Kept during an attack for the same reason as the player's flags.
    if (!chairAttackPressed) isChairNear_Enemy = isStairNear_Enemy = isTableNear_Enemy = false;
}

// Picks the swing by distance. At 1.2 the attacker swings at once with attack 1, at 2.0 it steps
// back first, at 3.0 it makes the heavy swing 2. From 3.3 on nothing is chosen, and the test is
// repeated on the next frame.
void ComboManager::HammerInHand() {
    if (!ishammerPicked) return;
    const LevelManager& roster = Roster();
    const Ref<GameObject> playerCombo = roster.PlayerCombo();
    const Ref<GameObject> opponentCombo = roster.EnemyCombo();
    if (Apart(playerCombo, opponentCombo) < kHammerCloseSwing) {
        FaceEachOther();
        // The choice is made once for each pick-up; left set, this would restart the swing on each
        // frame.
        ishammerPicked = false;
        hammerAttackCount = 1;
        ControllerOf(AttackerCombo(hammerPerson)).SetInteger(anim::kHammerAttack, 1);
        // Queued for the close swing only: it takes hammerPick off the attacker again after 3.84
        // seconds.
        Invoke("WaitForHammerAttack", 3.84f, [this] { WaitForHammerAttack(); });
    }
    const float d = Apart(playerCombo, opponentCombo);
    // Cannot follow the close swing in the same frame, because turning the models does not change
    // their distance. HammerAttack clears hammerAttackGreater1, which opens this branch for a new
    // attack.
    if (d > kHammerCloseSwing && d < kHammerHeavySwing && !hammerAttackGreater1) {
        if (d < kHammerStepBack) {
            ControllerOf(AttackerCombo(hammerPerson)).SetBool(anim::kMoveBack, true);
            ControllerOf(cameraPivot).SetInteger(anim::kZoom, 2);
            FaceEachOther();
            // The count is already 2 here, though the animator has been told only to move back and
            // gets no swing number in this branch.
            hammerAttackCount = 2;
            hammerAttackGreater1 = true;
            ishammerPicked = false;
        } else {
            FaceEachOther();
            hammerAttackGreater1 = true;
            ishammerPicked = false;
            ControllerOf(AttackerCombo(hammerPerson)).SetInteger(anim::kHammerAttack, 2);
            hammerAttackCount = 2;
        }
    }
}

void ComboManager::HammerButton() {
    const LevelManager& roster = Roster();
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    // A hidden fighter, or both in the inside zone, leave the button as it is.
    if (!player->ActiveSelf() || !opponent->ActiveSelf() || (isPlayerInside && isEnemyInside))
        return;
    // The button needs the player within 1.0 of the hammer and the fighters less than 4.0 apart.
    // Once hammerButtonClick is set, this test fails and the button is hidden.
    if (Apart(player, hammerOnGround) <= kHammerButtonReach && !hammerButtonClick &&
        Apart(player, opponent) < kHammerFightRange) {
        if (hammerOnGround->ActiveSelf()) hammerAttackButton->SetActive(true);
        if (roster.PlayerCombo()->ActiveSelf() && roster.EnemyCombo()->ActiveSelf())
            hammerAttackButton->SetActive(false);
    } else {
        hammerAttackButton->SetActive(false);
    }
}

void ComboManager::OpponentGoesForHammer() {
    if (!hammerOnGround->ActiveSelf()) return;
    const LevelManager& roster = Roster();
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    // The opponent's reach is a little longer than the player's, 1.2 against 1.0.
    // hammerAttackHappening also keeps it away during a combo and for 8 seconds after one.
    if (Apart(opponent, hammerOnGround) < kHammerOpponentReach && !hammerButtonClick &&
        Apart(player, opponent) < kHammerFightRange && !isEnemyAttacking &&
        !hammerAttackHappening && player->ActiveSelf() && opponent->ActiveSelf() &&
        !roster.PlayerCombo()->ActiveSelf() && !roster.EnemyCombo()->ActiveSelf()) {
        // Set before the delayed call runs, so the frames in between do not queue a second one.
        isEnemyAttacking = true;
        // The attack starts from a delayed call and not inside the frame step; EnemyDelayForAttack
        // checks the situation again, as it can have changed by then.
        Invoke("EnemyDelayForAttack", 0.001f, [this] { EnemyDelayForAttack(); });
    }
}

void ComboManager::RoundEndMeeting() {
    if (!isRoundEned) return;
    const LevelManager& roster = Roster();
    const Ref<GameObject> playerCombo = roster.PlayerCombo();
    const Ref<GameObject> opponentCombo = roster.EnemyCombo();
    // RoundEnd starts the winner toward the loser; until they are within 1.0 of each other the
    // result waits.
    if (Apart(playerCombo, opponentCombo) >= kRoundEndMeeting) return;
    // Cleared so that the result is announced once.
    isRoundEned = false;
    // Stops the winner in front of the loser. A winner other than "Player" means the opponent.
    ControllerOf(winnerPerson == "Player" ? playerCombo : opponentCombo).SetBool(anim::kIdle, true);
    Invoke("WaitForLoser", 3.0f, [this] { WaitForLoser(); });
}

void ComboManager::EnemyComboTurnOn() {
    comboRandForEnemy = Random::Range(0, 2);
    // Only a draw of 0 asks for a combo, so reaching the count does not always lead to one.
    if (comboRandForEnemy == 0) OnComboClick("Enemy");
}

// --- Combos --------------------------------------------------------------------------------

void ComboManager::OnComboClick(const std::string& _comboPerson) {
    // At a prop the player's combo button throws furniture instead. ChairTableAttack then makes
    // its own checks, and no combo follows even if it refuses.
    if (_comboPerson == "Player" && (isChairNear || isTableNear || isStairNear)) {
        ChairTableAttack("Player");
        return;
    }
    // The opponent's request runs the same checks and set-up as the player's: every later
    // step of a combo is written for either attacker.
    if (_comboPerson != "Player" && _comboPerson != "Enemy") return;
    if (RoundIsOver()) return;
    const LevelManager& roster = Roster();
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    const User_Stats* playerStats = player->GetComponent<User_Stats>();
    const User_Stats* opponentStats = opponent->GetComponent<User_Stats>();
    if (!playerStats || !opponentStats) throw MissingReference("COMBO: fighter has no User_Stats");
    // Both fighters need strictly more than 8 health: 8.0 refuses the combo, 8.1 allows it.
    if (!(playerStats->Health > 8.0f && opponentStats->Health > 8.0f)) return;
    if (isEntryCombo) return;
    if (isPlayerInside && isEnemyInside) return;
    // Taunts end at the request itself, before the 0.4 second wait, so neither fighter goes into
    // the combo with one still set.
    ControllerOf(player).SetInteger(anim::kPlayerTaunt, 0);
    ControllerOf(opponent).SetInteger(anim::kEnemyTaunt, 0);
    StartCoroutine(DelayForCombo(_comboPerson), "DelayForCombo");
}

// The name is taken by value because the routine continues after the caller has returned; a
// reference could point at a string that is gone by then.
Routine ComboManager::DelayForCombo(std::string _comboPerson) {
    co_await WaitForSeconds{0.4f};
    const LevelManager& roster = Roster();
    // Looked up after the wait, so the decision rests on the models as they are now and not as
    // they were at the press.
    const bool fightersOut =
        roster.PlayerFighter()->ActiveSelf() && roster.EnemyFighter()->ActiveSelf();
    // Another sequence (or the round end) took the wrestlers during the wait: this request is
    // dropped, so that sequence keeps its models. A second press on the same combo, still
    // closing in, sets it up again where the models are.
    if (RoundIsOver() || !(fightersOut || isComboActive)) co_return;
    // The pair is looked up before anything changes: a missing pair drops the request instead
    // of leaving the wrestlers hidden with nothing to play.
    const ControllerRef attackerAsset = At(comboPlayersAnimator, randAnimator);
    // Attacker and victim clips belong together, so both lists are read with the same index.
    const ControllerRef victimAsset = At(comboEnemiesAnimator, randAnimator);
    isComboActive = true;
    comboPerson = _comboPerson;
    // Holds back hammer attacks until 8 seconds after the combo has ended.
    hammerAttackHappening = true;
    // On a repeated request the combo models are already out. Swapping again would copy the hidden
    // fighters' old poses over them and throw them back to where they started.
    if (fightersOut) SwapToComboModels();
    FaceEachOther();
    if (_comboPerson == "Player" || _comboPerson == "Enemy") {
        ControllerOf(AttackerCombo(_comboPerson)).SetController(attackerAsset);
        ControllerOf(VictimCombo(_comboPerson)).SetController(victimAsset);
    }
    Animator& zoom = ControllerOf(cameraPivot);
    zoom.SetEnabled(true);
    // Zoom 2 is the view during a sequence; onAnimationComplete and OnAttackComplete set it back
    // to 1.
    zoom.SetInteger(anim::kZoom, 2);
    NoteSequenceStart(SequenceKind::Combo, _comboPerson);
}

void ComboManager::AnimationSpeedSlower() {
    const LevelManager& roster = Roster();
    // With slowMotion off the same two calls still run, but at speed 1, so the combo keeps its
    // normal pace.
    const float speed = slowMotion ? kComboSlowSpeed : 1.0f;
    ControllerOf(roster.EnemyCombo()).speed = speed;
    ControllerOf(roster.PlayerCombo()).speed = speed;
    // The slow stretch lasts 0.6 seconds, after which both animators run at speed 1 again.
    Invoke("AnimationSpeedFaster", 0.6f, [this] { AnimationSpeedFaster(); });
}

void ComboManager::AnimationSpeedFaster() {
    const LevelManager& roster = Roster();
    ControllerOf(roster.EnemyCombo()).speed = 1.0f;
    ControllerOf(roster.PlayerCombo()).speed = 1.0f;
}

void ComboManager::onAnimationComplete() {
    // The first finished combo opens the hammer attacks, which HammerAttack refuses until this is
    // set.
    isComboOver = true;
    isComboActive = false;
    cameraViewValue = 47.0f;
    ControllerOf(cameraPivot).SetInteger(anim::kZoom, 1);
    const LevelManager& roster = Roster();
    const Ref<GameObject> victim = isPostioned ? roster.EnemyCombo() : roster.PlayerCombo();
    Vector3 at = victim->Position();
    // Only the height changes: a victim at (1.2, 0.8, 3.0) is set down at (1.2, 0.0, 3.0). This
    // has to come before the swap, which copies the combo model's position to the fighting model.
    at.y = kMatHeight;
    victim->SetPosition(at);
    SwapToFightingModels();
    // Counted before comboPerson is cleared, as the tally needs to know whose combo it was.
    if (comboPerson == "Player" || comboPerson == "Enemy")
        NoteSequenceEnd(SequenceKind::Combo, comboPerson);
    comboPerson.clear();
    Invoke("WaitForHammer", 8.0f, [this] { WaitForHammer(); });
}

void ComboManager::WaitForHammer() {
    hammerAttackHappening = false;
}

void ComboManager::OnTauntCall() {
    // Between combos comboPerson is empty and the call does nothing; AttackerCombo would throw on
    // an empty name.
    if (comboPerson != "Player" && comboPerson != "Enemy") return;
    ControllerOf(AttackerCombo(comboPerson)).SetInteger(anim::kTaunt, Random::Range(1, 4));
}

void ComboManager::LookAtTarget() {}

void ComboManager::PlayerComboButtonNonIteractive(float t) {
    Button* button = playerComboButton->GetComponent<Button>();
    if (!button) throw MissingReference("COMBO: playerComboButton has no Button");
    // Switches the button off at once. ComboDisabler, cleared next, is what keeps it off, because
    // OfferCombo writes the button anew on each frame.
    button->interactable = false;
    ComboDisabler = false;
    StartCoroutine(PlayerComboButtonIteractive(t), "PlayerComboButtonIteractive");
}

Routine ComboManager::PlayerComboButtonIteractive(float time) {
    co_await WaitForSeconds{time};
    // The button itself is not touched: OfferCombo turns it on again when its other conditions
    // hold too.
    ComboDisabler = true;
}

// --- Round end and taunt resets ------------------------------------------------------------

// The end-of-round shot is taken from the winner's cine placement, which rides on the winner's
// (hidden) fighting model: it is turned about the winner, as little as it takes, so that no
// post hides either wrestler once the winner has walked up to the loser and faces it.
void ComboManager::AimEndOfRoundShot(const Ref<GameObject>& winnerFighter,
                                     const GameObject& winnerCombo, const GameObject& loserCombo) {
    // A wrestler without a cine placement has no shot to aim.
    const User_Stats* stats = winnerFighter->GetComponent<User_Stats>();
    if (!stats || stats->CineTracker == nullptr) return;
    GameObject& shot = *stats->CineTracker;
    // Describes where the two will stand once the winner has arrived, because the shot is aimed
    // before the walk begins.
    StagingSight sight;
    sight.loser = loserCombo.Position();
    Vector3 towardWinner = winnerCombo.Position() - sight.loser;
    // Height is left out, so the distance and the direction are those along the mat.
    towardWinner.y = 0.0f;
    const float apart = glm::length(towardWinner);
    // With the two 4.0 apart, the offset is scaled by 1.0 / 4.0 and the winner is expected 1.0
    // from the loser on the line between them. A winner already nearer than that is taken where it
    // stands.
    sight.winner = apart > kRoundEndMeeting
                       ? sight.loser + towardWinner * (kRoundEndMeeting / apart)
                       : winnerCombo.Position();
    sight.pivot = sight.winner;
    // The direction is reversed so that the winner looks at the loser. When they stand on almost
    // the same spot there is no direction to use, and the winner's present rotation serves.
    sight.pivotRotation = apart > 1e-4f ? LookRotation(-towardWinner) : winnerCombo.Rotation();
    std::vector<Vector3> posts;
    for (const Ref<GameObject>& post : ringPosts)
        posts.push_back(post->Position());
    // The result is one angle about the vertical, applied below to both place and rotation so that
    // the shot keeps its framing. It must be worked out before the local position is overwritten.
    const float degrees = StagingTurn(sight, shot.LocalPosition(), posts);
    shot.SetLocalPosition(TurnedViewPosition(shot.LocalPosition(), degrees));
    // The turn is multiplied in from the left, so it acts about the parent's vertical axis and
    // does not tilt a shot that looks down.
    shot.SetLocalRotation(Euler(0.0f, degrees, 0.0f) * shot.LocalRotation());
}

void ComboManager::RoundEnd(const std::string& _winner) {
    // The knock-out is handed over once; a second one (the other fighter's watch in the same
    // frame) changes nothing.
    if (RoundIsOver()) return;
    const LevelManager& roster = Roster();
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    const bool playerWins = _winner == "Player";
    // Reach is measured from where the player stood: when several points are in reach the
    // last one places the wrestlers.
    const Vector3 playerWasAt = player->Position();
    // Points out of reach are passed over; with none in reach both wrestlers stay where they are.
    for (const Ref<GameObject>& point : roundEndPoints) {
        if (Distance(point->Position(), playerWasAt) >= kStagingReach) continue;
        // A point needs two children, in this order: the loser's spot, then the winner's.
        const auto& spots = point->Children();
        const Ref<GameObject> loserSpot = At(spots, 0);
        const Ref<GameObject> winnerSpot = At(spots, 1);
        // The fighting models are moved, not the combo models, since the swap below copies their
        // poses over.
        TakePose(player, playerWins ? winnerSpot : loserSpot);
        TakePose(opponent, playerWins ? loserSpot : winnerSpot);
    }
    winnerPerson = _winner;
    // Called directly, because SwapToComboModels refuses once the round is over.
    SwapForStaging();

    const Ref<GameObject> playerCombo = roster.PlayerCombo();
    const Ref<GameObject> opponentCombo = roster.EnemyCombo();
    ControllerOf(opponentCombo).SetController(playerWins ? loser : winner);
    ControllerOf(playerCombo).SetController(playerWins ? winner : loser);
    // Only the winner is turned, for its walk; the loser keeps the rotation it was staged with.
    if (playerWins)
        Face(playerCombo, opponentCombo);
    else
        Face(opponentCombo, playerCombo);

    // A camera return still running would fight the round-end view.
    if (pos != nullptr) Engine::Get().Destroy(pos.Get());
    if (rot != nullptr) Engine::Get().Destroy(rot.Get());
    GameObject& camera = *_Camera;
    auto* move = camera.GetComponent<PositionTween>();
    auto* turn = camera.GetComponent<RotationTween>();
    if (!move || !turn) throw MissingReference("COMBO: _Camera has no position or rotation tween");
    move->to = kRoundEndViewPosition;
    turn->to = kRoundEndViewEuler;
    move->SetEnabled(true);
    turn->SetEnabled(true);
    // Begun after the new end values are set, so both tweens run to the round-end view.
    move->Begin();
    turn->Begin();
    // Remembers the view the camera is heading for; CameraReturn starts from these values.
    lastPos = kRoundEndViewPosition;
    lastRot = kRoundEndViewEuler;
    // From here RoundEndMeeting watches the distance between the two combo models.
    isRoundEned = true;
    NoteSequenceStart(SequenceKind::RoundEnd, _winner);
    // Comes last, because it measures from the combo models after they have been placed and
    // swapped in.
    AimEndOfRoundShot(playerWins ? player : opponent, playerWins ? *playerCombo : *opponentCombo,
                      playerWins ? *opponentCombo : *playerCombo);
}

GameObject& ComboManager::FurnitureCameraTarget(const GameObject& comboModel) const {
    ChairTarget* target = comboModel.GetComponent<ChairTarget>();
    if (!target) throw MissingReference("CameraRig: combo model has no ChairTarget");
    return *target->cameraTarget;
}

void ComboManager::WaitForLoser() {
    AudioSource* music = boutMusic->GetComponent<AudioSource>();
    if (!music) throw MissingReference("COMBO: " + boutMusic->name + " has no AudioSource");
    // The bout music stops at the moment the win and lose animations begin.
    music->SetEnabled(false);
    const LevelManager& roster = Roster();
    const bool playerWins = winnerPerson == "Player";
    ControllerOf(playerWins ? roster.PlayerCombo() : roster.EnemyCombo()).SetBool(anim::kWin, true);
    ControllerOf(playerWins ? roster.EnemyCombo() : roster.PlayerCombo())
        .SetBool(anim::kLose, true);
    // The callback is optional, and the result is shown without it too.
    if (lastCounter) lastCounter();
    NoteSequenceEnd(SequenceKind::RoundEnd, winnerPerson);
}

// Ends the taunt that tauntOfEnemy started, which plays on the player's model.
void ComboManager::EnemyTaunt() {
    ControllerOf(Roster().PlayerFighter()).SetInteger(anim::kPlayerTaunt, 0);
    tauntDelay = false;
}

void ComboManager::PlayerTauntDelay() {
    ControllerOf(Roster().EnemyFighter()).SetInteger(anim::kEnemyTaunt, 0);
}

void ComboManager::CameraZoomIn() {
    // The limit is tested before the step, so the value can pass it by one: from 47 it goes to 46,
    // 45 and 44, and stops there.
    if (cameraViewValue >= 45.0f) cameraViewValue -= 1.0f;
}

void ComboManager::CameraZoomOut() {
    // Stops one step past the limit as well: 55 still becomes 56, and 56 stays.
    if (cameraViewValue <= 55.0f) cameraViewValue += 1.0f;
}

// --- Shared steps --------------------------------------------------------------------------

void ComboManager::SwapToComboModels() {
    if (RoundIsOver()) {
        Log::Debug("COMBO: swap to combo models refused, the round is over");
        return;
    }
    SwapForStaging();
}

void ComboManager::SwapForStaging() {
    const LevelManager& roster = Roster();
    const Ref<GameObject> player = roster.PlayerFighter();
    const Ref<GameObject> opponent = roster.EnemyFighter();
    const Ref<GameObject> playerCombo = roster.PlayerCombo();
    const Ref<GameObject> opponentCombo = roster.EnemyCombo();
    // The poses are copied before the models change over, so the combo models appear where the
    // fighters were and not where they last stood.
    TakePose(playerCombo, player);
    TakePose(opponentCombo, opponent);
    playerCombo->SetActive(true);
    player->SetActive(false);
    opponentCombo->SetActive(true);
    opponent->SetActive(false);
}

// The counterpart of SwapToComboModels. After the round has ended the staged models must stay, so
// a late completion callback changes nothing.
void ComboManager::SwapToFightingModels() {
    if (RoundIsOver()) {
        Log::Debug("COMBO: swap back refused, the round is over");
        return;
    }
    const LevelManager& roster = Roster();
    PutBack(roster.PlayerFighter(), roster.PlayerCombo(), roster.EnemyFighter(),
            roster.EnemyCombo());
}

// Brings the fighting models back where the combo models ended up. It takes the four models as
// arguments so that a tag can hand in a partner the roster's main index does not name yet.
void ComboManager::PutBack(const Ref<GameObject>& playerFighter, const Ref<GameObject>& playerCombo,
                           const Ref<GameObject>& opponentFighter,
                           const Ref<GameObject>& opponentCombo) {
    TakePose(playerFighter, playerCombo);
    TakePose(opponentFighter, opponentCombo);
    playerFighter->SetActive(true);
    playerCombo->SetActive(false);
    opponentFighter->SetActive(true);
    opponentCombo->SetActive(false);
}

void ComboManager::CameraReturn() {
    // A return still running is removed first; two pairs of tweens would pull the camera in
    // different directions.
    if (pos != nullptr) Engine::Get().Destroy(pos.Get());
    if (rot != nullptr) Engine::Get().Destroy(rot.Get());
    GameObject& camera = *_Camera;
    // Runs from the remembered view to zero, the camera's resting place relative to its parent, in
    // 2.5 seconds. lastPos and lastRot must therefore hold the view the camera is in.
    pos = camera.AddComponent<PositionTween>(
        TweenDef{.from = lastPos, .to = Vec3::zero, .duration = kCameraReturnSeconds});
    rot = camera.AddComponent<RotationTween>(
        TweenDef{.from = lastRot, .to = Vec3::zero, .duration = kCameraReturnSeconds});
}

Ref<GameObject> ComboManager::AttackerCombo(const std::string& person) const {
    if (person == "Player") return Roster().PlayerCombo();
    if (person == "Enemy") return Roster().EnemyCombo();
    // An empty name lands here too, so callers must ask while the sequence still has its attacker
    // recorded.
    throw MissingReference("COMBO: no side named \"" + person + "\"");
}

// The mirror of AttackerCombo: "Player" gives the opponent's model, because the name is that of
// the attacker.
Ref<GameObject> ComboManager::VictimCombo(const std::string& person) const {
    if (person == "Player") return Roster().EnemyCombo();
    if (person == "Enemy") return Roster().PlayerCombo();
    throw MissingReference("COMBO: no side named \"" + person + "\"");
}

// As VictimCombo, but for the fighting model, which stays hidden during a sequence and is where a
// thrown prop's damage goes.
Ref<GameObject> ComboManager::VictimFighter(const std::string& person) const {
    if (person == "Player") return Roster().EnemyFighter();
    if (person == "Enemy") return Roster().PlayerFighter();
    throw MissingReference("COMBO: no side named \"" + person + "\"");
}

// Works on the combo models and turns them where they stand, so distances measured before the call
// still hold after it.
void ComboManager::FaceEachOther() const {
    const LevelManager& roster = Roster();
    const Ref<GameObject> playerCombo = roster.PlayerCombo();
    const Ref<GameObject> opponentCombo = roster.EnemyCombo();
    Face(playerCombo, opponentCombo);
    Face(opponentCombo, playerCombo);
}

void ComboManager::NoteSequenceStart(SequenceKind kind, const std::string& person) const {
    // Leaves before the roster is looked up, so without tracing this note needs no roster.
    if (!Trace::IsOn()) return;
    const LevelManager& roster = Roster();
    Trace::Line("sequence_start")
        .Field("kind", SequenceKindName(kind))
        .Field("person", person)
        .Field("player_health", HealthOf(roster.PlayerFighter()))
        .Field("enemy_health", HealthOf(roster.EnemyFighter()));
}

void ComboManager::NoteSequenceEnd(SequenceKind kind, const std::string& person) {
    // The round end is traced but not counted; combos, tags, hammer and furniture attacks go into
    // the tally of the side that made them.
    if (kind != SequenceKind::RoundEnd) {
        SequenceTally::Sides& sides = tally.Of(kind);
        if (person == "Player") sides.player += 1;
        if (person == "Enemy") sides.enemy += 1;
    }
    // Comes after the count, so the tally is kept whether tracing is on or off.
    if (!Trace::IsOn()) return;
    const LevelManager& roster = Roster();
    Trace::Line("sequence_end")
        .Field("kind", SequenceKindName(kind))
        .Field("person", person)
        .Field("player_health", HealthOf(roster.PlayerFighter()))
        .Field("enemy_health", HealthOf(roster.EnemyFighter()));
}

}  // namespace tb

// --- Hammer attack -----------------------------------------------------------------------------

namespace tb {

namespace {

// Both wrestlers can still take a prop blow without it deciding the bout on its own.
bool BothAboveEight(const LevelManager& roster) {
    return HealthOf(roster.PlayerFighter()) > 8.0f && HealthOf(roster.EnemyFighter()) > 8.0f;
}

// Free fighting: both fighting models on, both combo models off.
bool FreeFight(const LevelManager& roster) {
    return roster.PlayerFighter()->ActiveSelf() && roster.EnemyFighter()->ActiveSelf() &&
           !roster.PlayerCombo()->ActiveSelf() && !roster.EnemyCombo()->ActiveSelf();
}

// Tag view of the camera, relative to its parent; the same for both sides.
constexpr Vector3 kTagViewPosition{1.87f, 1.76f, -7.15f};
constexpr Vector3 kTagViewRotation{7.6f, -0.4f, -1.076f};

}  // namespace

void ComboManager::HammerAttack(const std::string& HammerAttackPerson) {
    if (RoundIsOver()) return;
    const LevelManager& roster = *LevelManager::level_Manager;
    // Three gates for either side: both healths above 8, one combo finished in this bout, and no
    // hammer attack or combo in progress or just over.
    if (!BothAboveEight(roster) || !isComboOver || hammerAttackHappening) return;
    // Once per bout: the hammer leaves the arena when it is picked up. A button still showing
    // from before the attack (the frame step only shows it, it hides it only away from the
    // hammer) must not bring it back.
    GameObject& hammerProp = *hammerOnGround;
    if (!hammerProp.ActiveSelf()) return;
    hammerPerson = HammerAttackPerson;

    if (HammerAttackPerson == "Player") {
        hammerAttackGreater1 = false;
        // The first flag shuts out the opponent's hammer attack from here on; the second hides the
        // button and stops the opponent's approach.
        hammerButtonClickByPlayer = hammerButtonClick = true;
        hammerAttackHappening = isHammerAttackHappend = true;
        // The fighter is turned before the swap, which hands its rotation to the combo model. The
        // combo model is then turned again from its own place.
        roster.PlayerFighter()->LookAt(hammerProp.Position());
        SwapToComboModels();
        roster.PlayerCombo()->LookAt(hammerProp.Position());
        ControllerOf(roster.EnemyCombo()).SetController(hammerAttackRev);
        Animator& attacker = ControllerOf(roster.PlayerCombo());
        attacker.SetController(hammerAttack);
        // Set after the controller has been assigned, so that it acts on the hammer clips and not
        // on the controller they replace.
        attacker.SetBool("hammerPick", true);
        NoteSequenceStart(SequenceKind::Hammer, HammerAttackPerson);
        return;
    }
    if (HammerAttackPerson != "Enemy" || hammerButtonClickByPlayer) return;
    // Starts a 30 second pause even if the distance check below calls the attack off.
    // AttackCallFunc_Enemy respects the same flag, so hammer and furniture attacks share the
    // pause.
    IsAttackByEnemy = true;
    Invoke("AttackByEnemy", 30.0f, [this] { AttackByEnemy(); });
    // The opponent may have walked on since the frame step saw it within 1.2. From 1.5 on the
    // attempt is dropped, and clearing isEnemyAttacking lets the frame step ask again.
    if (Distance(roster.EnemyFighter()->Position(), hammerProp.Position()) >= 1.5f) {
        isEnemyAttacking = false;
        return;
    }
    hammerAttackGreater1 = false;
    // hammerButtonClickByPlayer stays false here, since this pick-up is the opponent's.
    hammerButtonClick = hammerAttackHappening = isHammerAttackHappend = true;
    roster.EnemyFighter()->LookAt(hammerProp.Position());
    SwapToComboModels();
    roster.EnemyCombo()->LookAt(hammerProp.Position());
    Animator& attacker = ControllerOf(roster.EnemyCombo());
    attacker.SetController(hammerAttack);
    ControllerOf(roster.PlayerCombo()).SetController(hammerAttackRev);
    attacker.SetBool("hammerPick", true);
    NoteSequenceStart(SequenceKind::Hammer, HammerAttackPerson);
}

void ComboManager::EnemyDelayForAttack() {
    const LevelManager& roster = *LevelManager::level_Manager;
    // Repeats the conditions that can have changed since the frame step queued the call, and waits
    // out the pause after an earlier attack.
    if (hammerButtonClickByPlayer || !FreeFight(roster) || IsAttackByEnemy) return;
    HammerAttack("Enemy");
}

void ComboManager::AttackByEnemy() {
    IsAttackByEnemy = false;
}

void ComboManager::WaitForHammerAttack() {
    ControllerOf(AttackerCombo(hammerPerson)).SetBool("hammerPick", false);
}

void ComboManager::PainByHammer() {
    AudioSource* voice = GetComponent<AudioSource>();
    if (!voice) throw MissingReference("COMBO: the director has no AudioSource for hammerPain");
    voice->PlayOneShot(hammerPain);
}

// --- Furniture attacks -------------------------------------------------------------------------

void ComboManager::AttackCallFunc_Enemy() {
    isEnemyChairAttack = true;
    // Only a draw of 1 leads to an attack, and none starts while the pause set by an earlier one
    // is running.
    if (Random::Range(0, 3) == 1 && !IsAttackByEnemy) ChairTableAttack("Enemy");
    // The 10 second wait follows a refused draw as well, so standing at a prop does not mean a new
    // draw on each frame.
    Invoke("Wait", 10.0f, [this] { Wait(); });
}

void ComboManager::Wait() {
    isEnemyChairAttack = false;
}

void ComboManager::ChairTableAttack(const std::string& HammerAttackPerson) {
    if (RoundIsOver()) return;
    const LevelManager& roster = *LevelManager::level_Manager;
    if (!FreeFight(roster) || !BothAboveEight(roster)) return;
    if (HammerAttackPerson != "Player" && HammerAttackPerson != "Enemy") return;
    // Recorded after the checks, so a refused request leaves the name alone.
    // ChairTableAttackManager reads it to tell attacker from victim.
    chairTablePerson = HammerAttackPerson;
    const bool byPlayer = HammerAttackPerson == "Player";
    if (!byPlayer) {
        IsAttackByEnemy = true;
        Invoke("AttackByEnemy", 30.0f, [this] { AttackByEnemy(); });
    }
    // The first flag keeps new near flags from being set, the second keeps the present ones from
    // being cleared, so the prop stays the same until the attack ends.
    isChairButtonPressed = chairAttackPressed = true;
    SwapToComboModels();
    const Ref<GameObject> attacker = AttackerCombo(HammerAttackPerson);
    const Ref<GameObject> victim = VictimCombo(HammerAttackPerson);
    ControllerOf(victim).SetController(chairTableAttackRev);
    // The attacker gets chairTableAttack and the victim the matching reaction clips, whichever
    // side attacks.
    ControllerOf(attacker).SetController(chairTableAttack);
    attacker->LookAt(victim->Position());
    // Starts the clip whose events drive the lift, the aim and the throw in
    // ChairTableAttackManager.
    ControllerOf(attacker).SetBool("PickUp", true);
    Animator& zoom = ControllerOf(cameraPivot);
    zoom.SetEnabled(true);
    zoom.SetInteger("Zoom", 2);
    NoteSequenceStart(SequenceKind::Furniture, HammerAttackPerson);
}

void ComboManager::OnAttackComplete() {
    SwapToFightingModels();
    // Counted while chairTablePerson still names the attacker; it is cleared a few lines below.
    NoteSequenceEnd(SequenceKind::Furniture, chairTablePerson);
    // The pick-up hid one of the three; switching them all on saves asking which.
    chairOnGround->SetActive(true);
    tableOnGround->SetActive(true);
    stairOnGround->SetActive(true);
    chairAttackPressed = isChairButtonPressed = false;
    // Only the player's flags are cleared here. OpponentAtProp clears the opponent's once it finds
    // no prop in reach.
    isChairNear = isTableNear = isStairNear = false;
    chairTablePerson.clear();
    ControllerOf(cameraPivot).SetInteger("Zoom", 1);
}

// --- Tag-team partner swap ---------------------------------------------------------------------

namespace {

// The tag view: the camera's tweens head for it, and the director remembers it for the return.
void StartTagView(GameObject& camera, Vector3& lastPos, Vector3& lastRot) {
    auto* move = camera.GetComponent<PositionTween>();
    auto* turn = camera.GetComponent<RotationTween>();
    if (!move || !turn) throw MissingReference("COMBO: " + camera.name + " has no view tweens");
    // Each runs from its authored start value, also when a second tag finds it still enabled.
    move->to = kTagViewPosition;
    // The end values are set before Begin, so both tweens head for the tag view from their start.
    turn->to = kTagViewRotation;
    move->SetEnabled(true);
    turn->SetEnabled(true);
    move->Begin();
    turn->Begin();
    // The arguments are the director's own fields; CameraReturn starts from them when the partner
    // has arrived.
    lastPos = kTagViewPosition;
    lastRot = kTagViewRotation;
}

}  // namespace

void ComboManager::SecondPlayerCall() {
    if (RoundIsOver()) return;
    LevelManager& roster = *LevelManager::level_Manager;
    // After a completed tag both indices name the wrestler in the ring: the partner is the
    // other starting wrestler.
    if (roster.playerRand == roster.s_playerRand) {
        // If the side began with 0 and 2 and has tagged once, both indices are 2, so the second
        // branch makes 0 the partner. Before the first tag the indices differ and this step is
        // passed over.
        if (roster.playerRand == TempValue1st) {
            roster.s_playerRand = TempValuse2nd;
            Log::Debug("COMBO: This 1st");
        } else if (roster.playerRand == TempValuse2nd) {
            roster.s_playerRand = TempValue1st;
            Log::Debug("COMBO: This 2nd");
        }
    }
    // A side whose two wrestlers are one and the same has nobody to tag.
    if (roster.playerRand == roster.s_playerRand) return;
    SwapToComboModels();
    // The opponent only stands by during the tag, while the player's model gets the clips for the
    // hand touch.
    ControllerOf(roster.EnemyCombo()).SetController(idleState);
    ControllerOf(roster.PlayerCombo()).SetController(HandTouch);
    // Turned toward the tag point, the place TagWalks waits for it to reach.
    roster.PlayerCombo()->LookAt(tempPos->Position());
    // Hands the tag over to the frame step, which queues SP_Entry once the walk is done.
    isSecondCall = true;
    StartTagView(*_Camera, lastPos, lastRot);
    NoteSequenceStart(SequenceKind::Tag, "Player");
}

void ComboManager::SP_Entry() {
    LevelManager& roster = *LevelManager::level_Manager;
    // Both indices are read once: out is the wrestler leaving, in the partner. They differ here,
    // as SecondPlayerCall turns back when they are equal.
    const int out = roster.playerRand;
    const int in = roster.s_playerRand;
    At(roster.comboPlayers, out)->SetActive(false);
    At(roster.playerSelector, out)->SetActive(false);
    // The outgoing wrestler's waiting model takes its place at the tag point as its combo model
    // goes off.
    const Ref<GameObject> waiting = At(roster.s_Player, out);
    waiting->SetActive(true);
    waiting->SetPosition(tempPos->Position());
    const Ref<GameObject> incoming = At(roster.comboPlayers, in);
    At(roster.s_Player, in)->SetActive(false);
    At(roster.playerSelector, in)->SetActive(true);
    // The partner's fighting model stays hidden until TagWalks puts it in place at the end of the
    // walk.
    At(roster.players, in)->SetActive(false);
    incoming->SetActive(true);
    // Starts where the waiting model stood; that model is already switched off but still holds its
    // position.
    incoming->SetPosition(At(roster.s_Player, in)->Position());
    // Arms the second walk in TagWalks, which ends the tag when the partner is near the opponent.
    isPlayerEnter = true;
    ControllerOf(incoming).SetController(EntryAfterHandTouch);
    incoming->LookAt(roster.EnemyCombo()->Position());
}

void ComboManager::SecondEnemyCall() {
    if (RoundIsOver()) return;
    LevelManager& roster = *LevelManager::level_Manager;
    // The same choice as for the player: equal indices mean that a tag has been completed, and the
    // partner is the other starting wrestler.
    if (roster.enemyRand_1 == roster.s_enemyRand) {
        if (roster.enemyRand_1 == TempValue1st_E)
            roster.s_enemyRand = TempValuse2nd_E;
        else if (roster.enemyRand_1 == TempValuse2nd_E)
            roster.s_enemyRand = TempValue1st_E;
    }
    if (roster.enemyRand_1 == roster.s_enemyRand) return;
    SwapToComboModels();
    ControllerOf(roster.EnemyCombo()).SetController(HandTouch);
    ControllerOf(roster.PlayerCombo()).SetController(idleState);
    roster.EnemyCombo()->LookAt(tempPos_E->Position());
    // The opponent's own flag, so that TagWalks measures from tempPos_E and queues SE_Entry.
    isSecondCallForEnemy = true;
    StartTagView(*_Camera, lastPos, lastRot);
    NoteSequenceStart(SequenceKind::Tag, "Enemy");
}

// The mirror of SP_Entry on the opponent's lists; a change to the order of steps in one belongs in
// the other too.
void ComboManager::SE_Entry() {
    LevelManager& roster = *LevelManager::level_Manager;
    const int out = roster.enemyRand_1;
    const int in = roster.s_enemyRand;
    At(roster.comboEnemy, out)->SetActive(false);
    At(roster.enemySelector, out)->SetActive(false);
    const Ref<GameObject> waiting = At(roster.s_Enemy, out);
    waiting->SetActive(true);
    waiting->SetPosition(tempPos_E->Position());
    const Ref<GameObject> incoming = At(roster.comboEnemy, in);
    At(roster.s_Enemy, in)->SetActive(false);
    At(roster.enemySelector, in)->SetActive(true);
    At(roster.enemy, in)->SetActive(false);
    incoming->SetActive(true);
    // As on the player's side, the start is the hidden waiting model's position, not the tag point
    // where the outgoing wrestler now stands.
    incoming->SetPosition(At(roster.s_Enemy, in)->Position());
    isEnemyEnter = true;
    ControllerOf(incoming).SetController(EntryAfterHandTouch);
    // Faces the player's combo model, whose distance TagWalks checks to end the tag.
    incoming->LookAt(roster.PlayerCombo()->Position());
}

}  // namespace tb
