/*
 * Drives a match from one per-frame Update: intro shots, bars, clock, round state, end screen,
 * names and touch input. MatchSetUp opens a round when its wait runs out; EndOfRound raises
 * RoundEnded when a fighter is down, and MatchSetUp acts on that in the next frame. Start must run
 * first because the steps rely on LocalPlayer and Enemy, which FixedUpdate then keeps in line with
 * the roster. The button handlers write intents into the player's record, and punch and kick share
 * the lock `onHitClick`.
 */
#include "bout/FKManage.h"

#include <cctype>
#include <cstdio>

#include "bout/AIControlInput.h"
#include "bout/AnimationNames.h"
#include "bout/CameraRig.h"
#include "bout/ComboRecord.h"
#include "bout/IKControl.h"
#include "bout/LeftAndroidController.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

// Throws when there is no main camera, so callers can set the field of view without a check.
Camera& MainCamera() {
    Camera* cam = Camera::Main();
    if (!cam) throw MissingReference("no main camera");
    return *cam;
}

// The camera object takes a placement's world pose (intro and end-of-round shots).
void PlaceAt(GameObject& camera, const GameObject& placement) {
    camera.SetPositionAndRotation(placement.Position(), placement.Rotation());
}

void ShowStats(const User_Stats& stats, Slider& staminaBar, Slider& healthBar, Image& fill) {
    staminaBar.minValue = 0.0f;
    staminaBar.maxValue = 100.0f;
    staminaBar.value = stats.Stamina;
    healthBar.minValue = 0.0f;
    healthBar.maxValue = 100.0f;
    healthBar.value = stats.Health;
    // The fill takes a fraction while the bars take points: health 71 fills 0.71.
    fill.fillAmount = stats.Health / 100.0f;
}

// Every character followed by one space: "Ab" -> "A b ".
void Spaced(const std::string& name, std::string& out) {
    // Writes into the caller's string, so ApplyNames can reuse its two member buffers.
    out.clear();
    for (char c : name) {
        out += c;
        out += ' ';
    }
}

Animator& AnimatorOf(const GameObject& fighter) {
    Animator* anim = fighter.GetComponent<Animator>();
    if (!anim) throw MissingReference("FKManage: " + fighter.name + " has no Animator");
    return *anim;
}

// Works on a copy, so the caller's name keeps its case. The cast to unsigned char is needed
// because toupper is undefined for negative values other than EOF.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Asks the roster directly, so it does not depend on when LocalPlayer was last refreshed.
Animator& FKManage::PlayerAnimator() const {
    const Ref<GameObject> player = LevelManager::level_Manager->PlayerFighter();
    Animator* anim = player->GetComponent<Animator>();
    if (!anim) throw MissingReference("FKManage: player fighter has no Animator");
    return *anim;
}

User_Stats& FKManage::PlayerStats() const {
    User_Stats* stats = playerStats_.Of(*LocalPlayer);
    if (!stats) throw MissingReference("FKManage: player fighter has no User_Stats");
    return *stats;
}

void FKManage::Start() {
    const LevelManager& roster = *LevelManager::level_Manager;
    Enemy = roster.EnemyFighter();
    LocalPlayer = roster.PlayerFighter();

    enemyHealth->fillAmount = 1.0f;
    playerHealth->fillAmount = 1.0f;
    onHitClick = false;
    isPunchAttack = false;
    isKickAttack = false;

    if (!OnlineReward) Player1Name = "Player Name Offline";
    if (IntroAct) {
        AnimatorOf(*LocalPlayer).SetTrigger(anim::kIntro2);
        AnimatorOf(*Enemy).SetTrigger(anim::kIntro);
    }
    // The size is an excluded upper bound: five names draw 0 to 4. An empty list keeps the preset
    // name and draws no random number.
    if (!RandomPlayerName.empty())
        Player2Name =
            At(RandomPlayerName, Random::Range(0, static_cast<int>(RandomPlayerName.size())));
    if (Player1NameBanner != nullptr) Player1NameBanner->text = Player1Name;
    if (Player2NameBanner != nullptr) Player2NameBanner->text = Player2Name;

    seconds = 0.0f;
    minutes = static_cast<float>(PerRoundTime);
}

void FKManage::Update() {
    if (CinemeticStart) IntroShots();

    // Bars.
    const User_Stats& player = PlayerStats();
    ShowStats(player, *StaminaBar, *HealthBar, *playerHealth);
    // An opponent without a record leaves its bars unchanged instead of stopping the frame.
    if (const User_Stats* opponent = enemyStats_.Of(*Enemy))
        ShowStats(*opponent, *EnemySBar, *EnemyHBar, *enemyHealth);

    // Round clock; in its last minute it stands still (nothing ends a round on time).
    if (RoundStarted && minutes > 0.0f) {
        seconds -= Time::deltaTime;
        if (seconds <= 0.0f) {
            // Seconds start at 0, so a three minute round shows 2:59 after its first counted
            // frame.
            seconds = 59.0f;
            minutes -= 1.0f;
        }
    }
    if (!RoundEnded) {
        const int m = RoundToInt(minutes), s = RoundToInt(seconds);
        // The text is rebuilt when the rounded values change; the empty test covers the first
        // frame, when the cached numbers could already match.
        if (m != clockMinutes_ || s != clockSeconds_ || clockText_.empty()) {
            char clock[32];
            std::snprintf(clock, sizeof clock, "%d:%d", m, s);
            clockText_ = clock;
            clockMinutes_ = m;
            clockSeconds_ = s;
        }
        if (Timer->text != clockText_) Timer->text = clockText_;
    }

    // The order matters: EndOfRound runs last, so a knock-out it flags is taken up by MatchSetUp
    // in the next frame.
    RoundSetUp();
    MatchSetUp();
    EndOfRound();

    // Keyboard control is live whatever the round state; only the opponent AI waits for the bell.
    PlayerStats().SetInput = ControlScheme == ControlSetUp::Keyboard;

    FistBump();

    if (MatchStarted && !AppliedName) {
        // MoveTowards stops at its target, so the timer lands on exactly 0 and the equality test
        // works: 0.01 left with a step of 0.016 gives 0.
        if (nameTimer != 0.0f) nameTimer = MoveTowards(nameTimer, 0.0f, Time::deltaTime);
        if (nameTimer == 0.0f) ApplyNames();
    }

    // The panels are switched once. Changing ControlScheme later needs this flag cleared too,
    // while the input handling reads the scheme each frame.
    if (!AppliedControlScheme) {
        const bool keyboard = ControlScheme == ControlSetUp::Keyboard;
        ControlSchemeOBJ->SetActive(keyboard);
        MobileControlOBJ->SetActive(!keyboard);
        AppliedControlScheme = true;
    }

    if (ControlScheme == ControlSetUp::Mobile) MobileInput();
}

// Fetches both fighters again, so a change in the roster reaches the bars, the camera and the
// controls.
void FKManage::FixedUpdate() {
    const LevelManager& roster = *LevelManager::level_Manager;
    Enemy = roster.EnemyFighter();
    LocalPlayer = roster.PlayerFighter();
}

// Three shots in a chain: the player at once when the match starts, the opponent 3 seconds later,
// the fight view 3 seconds after that. Each flag opens the next step.
void FKManage::IntroShots() {
    if (!MatchStarted) return;
    if (!ShowCam1) {
        PlaceAt(*CameraScript->GameCamera, *PlayerStats().CineTracker);
        ShowCam1 = true;
        GameScreenUI->SetActive(false);
        MainCamera().fieldOfView = 35.0f;
    } else if (!ShowCam2) {
        // Re-scheduling on every frame until the first call has run is the same as keeping
        // one pending call: the first due one wins and the rest are cancelled below.
        if (!IsInvoking("Show2")) Invoke("Show2", 3.0f, [this] { Show2(); });
    } else {
        CancelInvoke("Show2");
        if (!ShowCam3) {
            if (!IsInvoking("Show3")) Invoke("Show3", 3.0f, [this] { Show3(); });
        } else {
            CancelInvoke("Show3");
        }
    }
}

void FKManage::Show2() {
    User_Stats* opponent = Enemy->GetComponent<User_Stats>();
    if (!opponent) throw MissingReference("FKManage: opponent fighter has no User_Stats");
    PlaceAt(*CameraScript->GameCamera, *opponent->CineTracker);
    ShowCam2 = true;
}

// Ends the intro by undoing the first shot: the camera returns to its holder, the game screen
// comes back and the field of view goes from 35 to 45.
void FKManage::Show3() {
    PlaceAt(*CameraScript->GameCamera, *CameraScript->MainCamHolder);
    ShowCam3 = true;
    GameScreenUI->SetActive(true);
    MainCamera().fieldOfView = 45.0f;
}

// Takes 1% of the remaining way per call, so the view drifts to its new place instead of cutting.
void FKManage::EaseCamStore(Vector3 position, const Ref<GameObject>& rotation) {
    CamStore->SetLocalPosition(Lerp(CamStore->LocalPosition(), position, 0.01f));
    CamStore->SetLocalRotation(NLerp(CamStore->LocalRotation(), rotation->LocalRotation(), 0.01f));
}

void FKManage::RoundSetUp() {
    if (RoundStarted) {
        if (ShowCamboCamera1) EaseCamStore(Combo1Pos, Combo1Rot);
        if (ShowComboCamera2)
            EaseCamStore(Combo2Pos, Combo2Rot);
        else
            EaseCamStore(GamePos, GameRot);
        if (AIControlInput* ai = Enemy->GetComponent<AIControlInput>()) ai->SetEnabled(true);
        // Rings once; `bellplayed` stays false as long as no clip is assigned.
        if (!bellplayed && StartingBell) {
            AudioSource::PlayClipAtPoint(StartingBell, gameObject->Position(), 1.0f);
            bellplayed = true;
        }
    } else {
        if (AIControlInput* ai = Enemy->GetComponent<AIControlInput>()) ai->SetEnabled(false);
        EaseCamStore(StartUp, StartUpRot);
    }
}

void FKManage::MatchSetUp() {
    if (RoundEnded) {
        if (NumberOfRounds != 0) {
            NumberOfRounds -= 1;
            WaitTimer = 5.0f;
            RoundEnded = false;
            return;
        }
        // No rounds are left. EndOfRound raises RoundEnded again later in the frame while a
        // fighter is down, so this part repeats and waitTimer2 keeps counting.
        MatchEnded = true;
        RoundStarted = false;
        RoundEnded = false;
        // AddedReward keeps the bell from ringing again on the repeated passes.
        if (playerwon && !AddedReward) {
            if (OfflineReward) {
                AudioSource::PlayClipAtPoint(StartingBell, gameObject->Position(), 1.0f);
                AddedReward = true;
            }
            if (OnlineReward) {
                AudioSource::PlayClipAtPoint(StartingBell, gameObject->Position(), 1.0f);
                AddedReward = true;
            }
        }
        if (waitTimer2 != 0.0f) waitTimer2 = MoveTowards(waitTimer2, 0.0f, Time::deltaTime);
        if (waitTimer2 == 0.0f) {
            // An online match just raises `exiting`; an offline one loads scene 0.
            if (OnlineReward)
                exiting = true;
            else
                Engine::Get().LoadScene(0);
        }
    } else if (NumberOfRounds != 0) {
        // Counts down to the bell. With NumberOfRounds at 0 this branch is skipped and no new
        // round opens.
        if (WaitTimer != 0.0f) WaitTimer = MoveTowards(WaitTimer, 0.0f, Time::deltaTime);
        if (WaitTimer == 0.0f) RoundStarted = true;
    }
}

void FKManage::EndOfRound() {
    const User_Stats* opponent = Enemy->GetComponent<User_Stats>();
    if (!opponent) return;
    const User_Stats& player = PlayerStats();
    if (player.Alive && opponent->Alive) {
        RoundEnded = false;
        EndScreenUI->SetActive(false);
        if (RoundStarted) {
            GameScreenUI->SetActive(true);
            const ComboRecord& combos = *ComboRecord::record_Instance;
            // CloseFraming narrows this value in LateUpdate, so writing it afresh each frame keeps
            // the narrowing from adding up.
            if (combos.cameraPivot->ActiveInHierarchy())
                MainCamera().fieldOfView = combos.cameraViewValue;
        }
        return;
    }
    RoundEnded = true;
    EndScreenUI->SetActive(true);
    GameScreenUI->SetActive(false);
    MainCamera().fieldOfView = 40.0f;
    if (!player.Alive) PlaceAt(*CameraScript->GameCamera, *opponent->CineTracker);
    // Runs after the player's check, so if both are down the player counts as the winner and the
    // shot shows the player.
    if (!opponent->Alive) {
        playerwon = true;
        PlaceAt(*CameraScript->GameCamera, *player.CineTracker);
    }
}

void FKManage::FistBump() {
    if (!RoundStarted || !FriendlyStart) return;
    const User_Stats* opponent = enemyStats_.Of(*Enemy);
    if (!opponent) return;
    IKControl* playerHand = playerHand_.Of(*LocalPlayer);
    IKControl* opponentHand = enemyHand_.Of(*Enemy);
    if (!playerHand || !opponentHand) throw MissingReference("FKManage: fighter has no IKControl");
    // After the greeting the hand targets are cleared on each frame, which releases both arms.
    if (Fistbumped) {
        playerHand->leftHandObj = nullptr;
        opponentHand->leftHandObj = nullptr;
        return;
    }
    const Vector3 apart = LocalPlayer->Position() - Enemy->Position();
    // Both hands reach out while the fighters are farther apart than BumpDistance. Coming closer
    // ends the greeting, and so does a punch or kick from either side.
    if (glm::dot(apart, apart) > BumpDistance * BumpDistance) {
        playerHand->leftHandObj = fistTarget1;
        opponentHand->leftHandObj = fistTarget2;
        const User_Stats& player = PlayerStats();
        if (player.Punch || player.Kick || opponent->Punch || opponent->Kick) Fistbumped = true;
    } else {
        Fistbumped = true;
    }
}

void FKManage::ApplyNames() {
    // Online, the object names replace the preset or drawn ones.
    if (OnlineReward) {
        Player1Name = LocalPlayer->name;
        Player2Name = Enemy->name;
    }
    Spaced(Player1Name, spaced1_);
    Spaced(Player2Name, spaced2_);
    // The mark goes on the spaced names alone: "Ab" becomes "A b (AI)" and is shown as "A B (AI)",
    // while the second pair of labels shows "AB".
    if (LocalPlayer->GetComponent<AIControlInput>()) spaced1_ += "(AI)";
    if (Enemy->GetComponent<AIControlInput>()) spaced2_ += "(AI)";
    Player1NameUI->text = Upper(spaced1_);
    Player2NameUI->text = Upper(spaced2_);
    Player1NameUI2->text = Upper(Player1Name);
    Player2NameUI2->text = Upper(Player2Name);
    AppliedName = true;
}

// --- Touch controls -----------------------------------------------------------------------

void FKManage::MobileInput() {
    // Turn about the vertical axis only.
    Quaternion look = LookRotation(Enemy->Position() - LocalPlayer->Position());
    look.x = 0.0f;
    look.z = 0.0f;
    // With a frame of 0.02 s the factor is 0.1, so about a tenth of the remaining turn is made up.
    LocalPlayer->SetRotation(NLerp(LocalPlayer->Rotation(), look, Time::deltaTime * 5.0f));

    User_Stats& player = PlayerStats();
    const Vector3 direction = LeftAndroidController::LeftController->FinalDirection;
    // The stick's vertical axis is negated into Speed and its horizontal axis becomes Dir: (0.5,
    // 1) gives Speed -1 and Dir 0.5.
    player.Speed = -direction.y;
    player.Dir = direction.x;
    if (player.Speed != 0.0f || player.Dir != 0.0f) {
        // Moving the stick ends the player's taunt, since 0 means none.
        AnimatorOf(*LocalPlayer).SetInteger(anim::kPlayerTaunt, 0);
    }
}

// Value 1 is a press, anything else a release. A press with the lock free sets Punch and takes the
// lock; the release clears Punch and frees the lock half a second later.
void FKManage::PunchFunc(int value) {
    punchHeld_ = value == 1;
    User_Stats& player = PlayerStats();
    if (value == 1 && !onHitClick) {
        player.Punch = true;
        onHitClick = true;
    } else {
        // A press while the lock is held also lands here, so it clears the intent instead of
        // starting a second punch.
        player.Punch = false;
        Invoke("WaitForWhile", 0.5f, [this] { WaitForWhile(); });
    }
}

// Uses the same lock as PunchFunc, so a kick pressed during a punch does not start.
void FKManage::KickFunc(int value) {
    kickHeld_ = value == 1;
    User_Stats& player = PlayerStats();
    if (value == 1 && !onHitClick) {
        player.Kick = true;
        onHitClick = true;
    } else {
        player.Kick = false;
        Invoke("WaitForWhile", 0.5f, [this] { WaitForWhile(); });
    }
}

void FKManage::BlockFunc(int value) {
    PlayerStats().Block = value == 1;
}

void FKManage::DodgeFunc(int value) {
    PlayerStats().Dodge = value == 1;
}

// Writes the guard to the controller as well as to the record, on press and on release.
void FKManage::BlockButton(int value) {
    BlockFunc(value);
    PlayerAnimator().SetBool(anim::kBlock, value == 1);
}

void FKManage::DodgeButton(int value) {
    DodgeFunc(value);
    // The step fires on the press; a release just clears the intent.
    if (value == 1) PlayerAnimator().SetTrigger(anim::kDodgeStep);
}

void FKManage::WaitForWhile() {
    // Must come before the repeat below, because with the lock still held PunchFunc(1) would act
    // as a release. If both buttons are held, the punch repeats.
    onHitClick = false;
    if (!holdToRepeat) return;
    if (punchHeld_)
        PunchFunc(1);
    else if (kickHeld_)
        KickFunc(1);
}

// Clears the intent but leaves the lock alone, so this does not allow the next attack any sooner.
void FKManage::DelayForAttackPunch() {
    PlayerStats().Punch = false;
}

void FKManage::DelayForAttackKick() {
    PlayerStats().Kick = false;
}

}  // namespace tb
