/*
 * Runs the level map from stored settings. Start corrects the mode and unlock count, shows that
 * mode's objects, clears the earned locks and starts one of three coroutines that share
 * ScrollToNewest. A press goes through SelectedLevel, which reads the opponents from the button's
 * own portraits, stores them with the level index and hands over to Play. The lock icon itself is
 * the gate, so Start has to clear the locks before a press can count.
 */
#include "frontend/Levels.h"

#include <algorithm>
#include <string>

#include "frontend/ScrollGlide.h"
#include "platform/Engine.h"
#include "platform/EventSystem.h"
#include "platform/Image.h"
#include "platform/Scrollbar.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"

namespace tb {

namespace {

// Pairs a mode's store key with its button list, so the rest of SelectedLevel is the same for the
// three modes.
struct ModeMap {
    const char* levelNumberKey = nullptr;
    std::vector<Ref<GameObject>>* buttons = nullptr;
};

// Compares whole names: "E11" matches, while "E12" or "E1" with anything appended does not.
bool IsTagTeamSprite(const std::string& sprite) {
    for (int k = 1; k <= 11; ++k)
        if (sprite == "E" + std::to_string(k)) return true;
    return false;
}

GameObject* LockOf(const Ref<GameObject>& button) {
    return At(button->Children(), 1);
}

GameObject* FirstPortraitOf(const Ref<GameObject>& button) {
    return At(button->Children(), 2);
}

const std::string& SpriteOf(GameObject* portrait) {
    const Image* image = portrait->GetComponent<Image>();
    if (!image) throw MissingReference("LEVELS: portrait " + portrait->name + " has no Image");
    return image->sprite;
}

}  // namespace

void Levels::Start() {
    // 0 (never chosen) and values outside the three modes both open the Easy map.
    const int stored = PlayerPrefs::GetInt("Mode");
    if (stored < 1 || stored > 3) PlayerPrefs::SetInt("Mode", 1);
    Time::timeScale = 1.0f;
    const int mode = PlayerPrefs::GetInt("Mode");

    E->SetActive(mode == 1);
    Easy->SetActive(mode == 1);
    M->SetActive(mode == 2);
    Medium->SetActive(mode == 2);
    H->SetActive(mode == 3);
    Hard->SetActive(mode == 3);

    // The last branch stands for mode 3 alone only because the stored mode was corrected above.
    const char* unlockKey = mode == 1   ? "E_UnlockLevel"
                            : mode == 2 ? "M_UnlockLevel"
                                        : "H_UnlockLevel";
    std::vector<Ref<GameObject>>& buttons = mode == 1 ? levels_E : mode == 2 ? levels_M : levels_H;
    // 0 is the first run and 11 follows a won tenth level; anything else outside 1 to 10 comes
    // from a hand-edited store and is brought to the nearest sound count the same way.
    const int count = PlayerPrefs::GetInt(unlockKey);
    const int sound = std::clamp(count, 1, kLevelsPerMode);
    // Written back before the coroutine starts, because ScrollToNewest reads the key again and
    // gives up outside 1 to 10.
    if (sound != count) PlayerPrefs::SetInt(unlockKey, sound);
    // Only clears locks: a count of 3 opens indices 0 to 2, and later buttons keep the state the
    // scene gave them.
    for (int i = 0; i < sound; ++i)
        LockOf(At(buttons, i))->SetActive(false);
    // Keyboard and gamepad focus starts on the newest open level, where the strip scrolls to.
    EventSystem& events = EventSystem::Get();
    events.firstSelectedObject = At(buttons, sound - 1);
    events.SetSelectedGameObject(events.firstSelectedObject.Get());

    if (mode == 1) StartCoroutine(WaitforWhile_Ring(), "WaitforWhile_Ring");
    if (mode == 2) StartCoroutine(WaitforWhile_Street(), "WaitforWhile_Street");
    if (mode == 3) StartCoroutine(WaitforWhile_Cage(), "WaitforWhile_Cage");
}

Routine Levels::WaitforWhile_Ring() {
    return ScrollToNewest(sb_Ring, "E_UnlockLevel");
}

Routine Levels::WaitforWhile_Street() {
    return ScrollToNewest(sb_Street, "M_UnlockLevel");
}

Routine Levels::WaitforWhile_Cage() {
    return ScrollToNewest(sb_Cage, "H_UnlockLevel");
}

Routine Levels::ScrollToNewest(Ref<Scrollbar> bar, const char* unlockKey) {
    const int n = PlayerPrefs::GetInt(unlockKey);
    // Guards the table lookup: 4 reads index 3 and scrolls to 0.34, while 0 would give index -1.
    if (n < 1 || n > kLevelsPerMode) co_return;
    const float target = kLevelScrollTable[static_cast<size_t>(n - 1)];
    for (float t = 0.0f; !GlideStep(*bar, target, t);)
        co_await NextFrame{};
}

void Levels::SelectedLevel(int levelNumber) {
    // Buttons count from 1, but the lists and the stored level number count from 0, so button 4
    // stores 3.
    const int i = levelNumber - 1;
    ModeMap map;
    switch (PlayerPrefs::GetInt("Mode")) {
        case 1:
            map = {"E_LevelNumber", &levels_E};
            break;
        case 2:
            map = {"M_LevelNumber", &levels_M};
            break;
        case 3:
            map = {"H_LevelNumber", &levels_H};
            break;
        default:
            return;
    }
    const Ref<GameObject>& button = At(*map.buttons, i);
    // Tests the icon, not the stored count, and leaves before anything is written.
    if (LockOf(button)->ActiveSelf()) return;

    GameObject* first = FirstPortraitOf(button);
    PlayerPrefs::SetString("Enemy1", SpriteOf(first));
    const std::string second = SpriteOf(At(first->Children(), 0));
    if (IsTagTeamSprite(second)) {
        PlayerPrefs::SetString("Enemy2", second);
        PlayerPrefs::SetInt("Players", 2);
    } else {
        // Replaces the partner an earlier tag-team level may have left in the store.
        PlayerPrefs::SetString("Enemy2", "No_Enemy");
        PlayerPrefs::SetInt("Players", 1);
    }
    PlayerPrefs::SetInt(map.levelNumberKey, i);
    Play();
}

void Levels::Play() {
    Engine::Get().LoadScene("Loading");
    PlayerPrefs::SetString("GamePlay", "SinglePlayer");
    Ads::Get().ShowInterstitial();
}

void Levels::Back() {
    Ads::Get().ShowInterstitial();
    Engine::Get().LoadScene("Modes Selection");
}

}  // namespace tb
