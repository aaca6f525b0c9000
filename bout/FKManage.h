#pragma once
// Match director: frames the bout around the two fighters (bars, round clock, start delay and
// bell, opponent AI switch, camera-holder poses, intro shots, HUD names, fist bump, end-of-round
// screen) and carries the touch-control operations of the player's fighter. Lives on the
// object tagged "GameSettings".
#include <string>
#include <vector>

#include "bout/CameraRig.h"
#include "bout/User_Stats.h"
#include "platform/Audio.h"
#include "platform/CachedComponent.h"
#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Slider.h"
#include "platform/Text.h"

namespace tb {

class IKControl;

class FKManage : public Component {
  public:
    FKManage() = default;

    int LocalScore = 0;
    ControlSetUp ControlScheme = ControlSetUp::Keyboard;
    bool IntroAct = false;
    bool OfflineReward = false;
    bool OnlineReward = false;
    bool AddedReward = false;
    bool playerwon = false;
    bool FriendlyStart = true;
    float BumpDistance = 1.5f;
    Ref<GameObject> fistTarget1;
    Ref<GameObject> fistTarget2;
    bool Fistbumped = false;
    bool exiting = false;
    Ref<GameObject> LocalPlayer;
    Ref<GameObject> Enemy;
    std::string Player1Name;
    std::string Player2Name;
    std::vector<std::string> RandomPlayerName;
    bool CinemeticStart = false;
    float WaitTimer = 5.0f;
    float waitTimer2 = 5.0f;
    int NumberOfRounds = 1;
    int PerRoundTime = 3;
    bool MatchStarted = true;
    bool MatchEnded = false;
    bool RoundStarted = false;
    bool RoundEnded = false;
    const AudioClip* StartingBell = nullptr;
    bool bellplayed = false;
    bool onHitClick = false;
    // A player's choice: a punch or kick button still held when the lockout ends is taken as
    // a new press, so holding attacks as often as the quickest taps could (see WaitForWhile).
    bool holdToRepeat = false;
    Ref<CameraRig> CameraScript;
    Ref<GameObject> CamStore;
    Vector3 StartUp{0.0f};
    Ref<GameObject> StartUpRot;
    Vector3 GamePos{0.0f};
    Ref<GameObject> GameRot;
    Vector3 Combo1Pos{0.0f};
    Ref<GameObject> Combo1Rot;
    Vector3 Combo2Pos{0.0f};
    Ref<GameObject> Combo2Rot;
    float seconds = 0.0f;
    float minutes = 0.0f;
    Ref<Text> Player1NameBanner;
    Ref<Text> Player2NameBanner;
    Ref<Slider> StaminaBar;
    Ref<Slider> EnemySBar;
    Ref<Slider> HealthBar;
    Ref<Slider> EnemyHBar;
    Ref<Image> playerHealth;
    Ref<Image> enemyHealth;
    Ref<Text> Player1NameUI;
    Ref<Text> Player2NameUI;
    Ref<Text> Player1NameUI2;
    Ref<Text> Player2NameUI2;
    Ref<Text> Timer;
    Ref<GameObject> EndScreenUI;
    Ref<GameObject> GameScreenUI;
    Ref<GameObject> ControlSchemeOBJ;
    Ref<GameObject> MobileControlOBJ;
    float Smoothness = 0.0f;
    float DeltaTime = 0.0f;
    bool ShowCam1 = false;
    bool ShowCam2 = false;
    bool ShowCam3 = false;
    bool ShowCamboCamera1 = false;
    bool ShowComboCamera2 = false;
    bool isPunchAttack = false;
    bool isKickAttack = false;
    bool AppliedName = false;
    bool AppliedControlScheme = false;
    float nameTimer = 2.0f;

    // Runs once before the first frame step: takes the fighters, fills the bars, draws names.
    void Start() override;
    // Runs every frame: bars, clock, round and match state, control, fist bump, names, touch.
    void Update() override;
    // Runs every physics step: re-reads the fighters so a tag-team swap is followed.
    void FixedUpdate() override;
    const char* TypeName() const override { return "FKManage"; }

    // Intro shots 2 and 3 (delayed calls "Show2", "Show3").
    void Show2();
    void Show3();

    // --- Touch controls (bound to the HUD buttons; value 1 = went down, else went up) -----
    void MobileInput();
    void PunchFunc(int value);
    void KickFunc(int value);
    void BlockFunc(int value);
    void DodgeFunc(int value);
    // The block and dodge buttons: the intent, shown on the player's fighter at once ("Block"
    // held while the button is, "DodgeStep" as it goes down).
    void BlockButton(int value);
    void DodgeButton(int value);
    // Ends the attack-button lockout (delayed call "WaitForWhile"); with `holdToRepeat` a
    // held punch (else kick) button presses again at once.
    void WaitForWhile();
    // Drop a held attack intent without touching the lockout.
    void DelayForAttackPunch();
    void DelayForAttackKick();

  private:
    void RoundSetUp();
    void MatchSetUp();
    void EndOfRound();
    void FistBump();
    void ApplyNames();
    void IntroShots();
    User_Stats& PlayerStats() const;
    Animator& PlayerAnimator() const;
    void EaseCamStore(Vector3 position, const Ref<GameObject>& rotation);

    // The attack buttons as the HUD last reported them (down until their release).
    bool punchHeld_ = false;
    bool kickHeld_ = false;
    std::string spaced1_;
    std::string spaced2_;
    // The round clock's text for the shown minutes and seconds, owned here: formatted again
    // only when either rounded value changes (-1: nothing formatted yet).
    int clockMinutes_ = -1;
    int clockSeconds_ = -1;
    std::string clockText_;
    // The fighters' parts read every frame.
    mutable CachedComponent<User_Stats> playerStats_;
    CachedComponent<User_Stats> enemyStats_;
    CachedComponent<IKControl> playerHand_;
    CachedComponent<IKControl> enemyHand_;
};

}  // namespace tb
