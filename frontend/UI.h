#pragma once
// The bout scene's HUD frame: pause, fail, level-complete and rate panels; the rewards and
// career progress written after a bout; the closing count "1", "2", "3"; the bout's music and
// effects switches; and the buttons that leave the bout. Reached only through `ui_Intance`.
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

struct AudioClip;
class Image;
class Text;

class UI : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<GameObject> pausePanel;
    Ref<GameObject> winPanel;
    Ref<GameObject> failPanel;
    Ref<GameObject> ratePanel;
    std::vector<const AudioClip*> counterSound;  // only the first is played, at the count start
    Ref<GameObject> music;                       // its audio source plays the bout music
    Ref<GameObject> sound;                       // its audio source plays the bout effects
    Ref<Text> totalRewardOfLevel;                // coins just won, on the level-complete panel
    Ref<Image> healthImage;                      // filled health gauge (0 to 1)
    Ref<Text> Counter;            // closing count label; its object is shown only while counting
    Ref<GameObject> pauseButton;  // greyed once the bout has a winner
    const AudioClip* winSound = nullptr;  // effects played through `sound` as the panels open
    const AudioClip* failSound = nullptr;
    const AudioClip* coinSound = nullptr;  // as the reward is paid

    // The HUD of the running bout scene.
    static inline Ref<UI> ui_Intance;

    // Seconds from a result or pause panel to the freeze / bookkeeping.
    static constexpr float kPanelDelay = 1.8f;

    // Runs once when the bout starts: publishes the instance, hides the panels, audio switches.
    void Start() override;
    // Runs every frame: from the knock-out on, the pause is withdrawn.
    void Update() override;
    const char* TypeName() const override { return "UI"; }

    // --- Button bindings ---------------------------------------------------------------------
    void onPause();
    void onResume();
    void onClickRate();
    void onClickLater();
    void onClickLater_2();
    void onClickLater_3();
    void onClickRate_4();
    void onClickRate_5();
    void onRestart();
    void OnNext();
    void Modes();
    void onHome();

    // --- Called by the bout ------------------------------------------------------------------
    // The player's wrestler lost: fail panel now, bookkeeping and freeze 1.8 s later.
    void onFail();
    // The opponent lost: win panel, rewards, unlocking and the win event now; freeze 1.8 s
    // later. Only the first result of a bout counts.
    void onLevelComplete();
    // The loser is down: starts the closing count.
    void LastCounter();
    // Lowers the health gauge by health / 1000.
    void PlayerHealth(float health);
    // Completion callback of a rewarded video; watching grants nothing.
    void CompleteMethod(bool complete);

    // --- Delayed calls and sequences ---------------------------------------------------------
    void Wait();                // after onPause: video, music off, freeze
    void Waiting();             // after onFail: video, fail event, music off, freeze
    void WaitingForComplete();  // after onLevelComplete: video, music off, rate prompt, freeze
    void RateOnComplete();      // freeze; shows the rate prompt on every third eligible win
    Routine CounterAtEnd();     // "1", "2", "3" a second apart, then hidden

  private:
    // A knock-out happened or a result panel is up: there is nothing left to pause.
    bool BoutDecided() const;
    // Takes back a pause panel whose freeze is still pending.
    void WithdrawPause();
    // Coins, the reward label, the unlock and the win event.
    void PayWin();
    void PlayEffect(const AudioClip* clip);

    bool resultShown_ = false;
};

}  // namespace tb
