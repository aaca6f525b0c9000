#include "frontend/UI.h"

#include <string>

#include "attacks/ComboManager.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Trace.h"
#include "state/AudioSwitch.h"
#include "state/HealthManagerAccordingLevel.h"
#include "state/ModeKeys.h"

namespace tb {

namespace {

// The service reports only a video watched to its end; it may do so after the scene is gone.
void ShowRewardedVideo(UI& ui) {
    Ads::Get().ShowRewardedVideo([screen = Ref<UI>(&ui)] {
        if (screen != nullptr) screen->CompleteMethod(true);
    });
}

// The banner goes back to the top before a scene change, as every screen expects it there.
void ResetBanner() {
    Ads::Get().HideBanner();
    Ads::Get().ShowBanner(BannerPosition::Top);
}

}  // namespace

void UI::Start() {
    if (ui_Intance == nullptr) ui_Intance = this;
    Time::timeScale = 1.0f;
    pausePanel->SetActive(false);
    winPanel->SetActive(false);
    failPanel->SetActive(false);
    ratePanel->SetActive(false);
    Counter->gameObject->SetActive(false);
    SetAudioSourceEnabled(music, IsSwitchOn("Music"));
    SetAudioSourceEnabled(sound, IsSwitchOn("Sound"));
}

void UI::Update() {
    if (!BoutDecided()) return;
    WithdrawPause();
    if (GameObject* control = pauseButton.Get())
        if (auto* button = control->GetComponent<Button>()) button->interactable = false;
}

bool UI::BoutDecided() const {
    if (resultShown_) return true;
    const ComboManager* combos = ComboManager::cm_Instance.Get();
    return combos != nullptr && combos->isRoundEned;
}

// --- Pause ---------------------------------------------------------------------------------------

void UI::onPause() {
    // A pause after the knock-out would freeze the game before the result is paid, and its
    // panel would end up under the result panel.
    if (BoutDecided()) return;
    pausePanel->SetActive(true);
    Invoke("Wait", kPanelDelay, [this] { Wait(); });
}

void UI::WithdrawPause() {
    GameObject* panel = pausePanel.Get();
    if (panel == nullptr || !panel->ActiveSelf()) return;
    CancelInvoke("Wait");
    panel->SetActive(false);
}

void UI::Wait() {
    ShowRewardedVideo(*this);
    SetAudioSourceEnabled(music, false);
    Time::timeScale = 0.0f;
}

void UI::onResume() {
    if (resultShown_) return;  // the result screen stays frozen
    // A resume before the pending freeze would otherwise freeze the game again with no panel.
    CancelInvoke("Wait");
    Time::timeScale = 1.0f;
    pausePanel->SetActive(false);
    SetAudioSourceEnabled(music, IsSwitchOn("Music"));
}

// --- Fail ----------------------------------------------------------------------------------------

void UI::onFail() {
    if (resultShown_) return;
    resultShown_ = true;
    WithdrawPause();
    failPanel->SetActive(true);
    Invoke("Waiting", kPanelDelay, [this] { Waiting(); });
    PlayEffect(failSound);
    if (Trace::IsOn()) {
        const ModeKeys keys = KeysOfMode(PlayerPrefs::GetInt("Mode"));
        Trace::Line("result")
            .Field("result", "fail")
            .Field("mode", PlayerPrefs::GetInt("Mode"))
            .Field("level", keys.levelNumber ? PlayerPrefs::GetInt(keys.levelNumber) : -1);
    }
}

void UI::Waiting() {
    ShowRewardedVideo(*this);
    const ModeKeys keys = KeysOfMode(PlayerPrefs::GetInt("Mode"));
    if (keys.failEvent)
        Analytics::Get().CustomEvent(keys.failEvent,
                                     {{"GamePlay", PlayerPrefs::GetInt(keys.levelNumber)}});
    SetAudioSourceEnabled(music, false);
    Time::timeScale = 0.0f;
}

// --- Level complete ------------------------------------------------------------------------------

void UI::onLevelComplete() {
    if (resultShown_) return;
    resultShown_ = true;
    WithdrawPause();
    winPanel->SetActive(true);
    // Scheduled first: the freeze comes even when the reward cannot be paid.
    Invoke("WaitingForComplete", kPanelDelay, [this] { WaitingForComplete(); });
    PlayEffect(winSound);
    // Paid at once, with the panel: every button on it leaves the scene, and the value shows
    // from the first frame.
    PayWin();
}

void UI::PayWin() {
    const int coins = HealthManagerAccordingLevel::h_Instance->coins;
    PlayerPrefs::SetInt("Coin", SaturatingAdd(PlayerPrefs::GetInt("Coin"), coins));
    totalRewardOfLevel->text = std::to_string(coins);
    PlayEffect(coinSound);

    const int mode = PlayerPrefs::GetInt("Mode");
    const ModeKeys keys = KeysOfMode(mode);
    int level = -1;
    if (keys.winEvent) {
        level = PlayerPrefs::GetInt(keys.levelNumber);
        const int unlocked = PlayerPrefs::GetInt(keys.unlockLevel);
        // Winning the highest open level opens the next one.
        if (SaturatingAdd(level, 1) == unlocked)
            PlayerPrefs::SetInt(keys.unlockLevel, SaturatingAdd(unlocked, 1));
        Analytics::Get().CustomEvent(keys.winEvent, {{"GamePlay", level}});
    }
    if (Trace::IsOn())
        Trace::Line("result")
            .Field("result", "win")
            .Field("mode", mode)
            .Field("level", level)
            .Field("coins", coins);
}

void UI::PlayEffect(const AudioClip* clip) {
    if (clip == nullptr) return;
    GameObject* holder = sound.Get();
    AudioSource* source = holder ? holder->GetComponent<AudioSource>() : nullptr;
    // The effects switch silences the source by disabling it.
    if (source && source->IsEnabled() && holder->ActiveInHierarchy()) source->PlayOneShot(clip);
}

void UI::WaitingForComplete() {
    ShowRewardedVideo(*this);
    SetAudioSourceEnabled(music, false);

    // One rate decision per win: a second, delayed run would count the same win again and
    // freeze the game anew after a resume.
    if (PlayerPrefs::GetInt("RateUs") != 2 && Network::IsReachable())
        RateOnComplete();
    else
        Time::timeScale = 0.0f;
}

void UI::RateOnComplete() {
    Time::timeScale = 0.0f;
    const int count = SaturatingAdd(PlayerPrefs::GetInt("GAMEOVER_COUNT", 0), 1);
    if (count >= 3) {
        ratePanel->SetActive(true);
        PlayerPrefs::SetInt("GAMEOVER_COUNT", 0);
    } else {
        PlayerPrefs::SetInt("GAMEOVER_COUNT", count);
        ratePanel->SetActive(false);
    }
}

// --- Rate prompt ---------------------------------------------------------------------------------

void UI::onClickRate() {
    const bool reachable = Network::IsReachable();
    ratePanel->SetActive(false);
    PlayerPrefs::SetInt("GAMEOVER_COUNT", 0);
    if (!reachable) return;  // stays eligible: the player could not reach the store
    PlayerPrefs::SetInt("RateUs", 2);
    Links::Open("rate");  // the game's store page, as the main menu's rate button
}

void UI::onClickLater() {
    PlayerPrefs::SetInt("GAMEOVER_COUNT", 0);
    ratePanel->SetActive(false);
}

void UI::onClickLater_2() {
    Invoke("onClickLater", 1.0f, [this] { onClickLater(); });
}
void UI::onClickLater_3() {
    Invoke("onClickLater", 1.0f, [this] { onClickLater(); });
}
void UI::onClickRate_4() {
    Invoke("onClickRate", 1.0f, [this] { onClickRate(); });
}
void UI::onClickRate_5() {
    Invoke("onClickRate", 1.0f, [this] { onClickRate(); });
}

// --- Leaving the bout ----------------------------------------------------------------------------

void UI::onRestart() {
    PlayerPrefs::SetString("GamePlay", "Restart");
    Time::timeScale = 1.0f;
    Engine::Get().LoadScene("Loading");
}

void UI::OnNext() {
    const ModeKeys keys = KeysOfMode(PlayerPrefs::GetInt("Mode"));
    if (!keys.levelNumber) return;
    const char* target = "Level Selection";
    // The fifth Easy level opens Medium, the tenth Medium level opens Hard.
    if (keys.nextModeUnlock && PlayerPrefs::GetInt(keys.levelNumber) == keys.opensNextModeAt) {
        PlayerPrefs::SetInt(keys.nextModeUnlock, 1);
        target = "Modes Selection";
    }
    ResetBanner();
    Engine::Get().LoadScene(target);
}

void UI::Modes() {
    ResetBanner();
    Engine::Get().LoadScene("Modes Selection");
}

void UI::onHome() {
    ResetBanner();
    Time::timeScale = 1.0f;
    Engine::Get().LoadScene("MainMenu");
}

// --- End of the bout -----------------------------------------------------------------------------

void UI::LastCounter() {
    StartCoroutine(CounterAtEnd(), "CounterAtEnd");
}

Routine UI::CounterAtEnd() {
    co_await WaitForSeconds{0.5f};
    Counter->gameObject->SetActive(true);
    Ref<AudioSource>(GetComponent<AudioSource>())->PlayOneShot(At(counterSound, 0));
    Counter->text = "1";
    co_await WaitForSeconds{1.0f};
    Counter->text = "2";
    co_await WaitForSeconds{1.0f};
    Counter->text = "3";
    co_await WaitForSeconds{1.0f};
    Counter->gameObject->SetActive(false);
}

void UI::PlayerHealth(float health) {
    healthImage->fillAmount += health / -1000.0f;
}

void UI::CompleteMethod(bool complete) {}

}  // namespace tb
