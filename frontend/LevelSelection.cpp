#include "frontend/LevelSelection.h"

#include "attacks/ComboManager.h"
#include "bout/User_Stats.h"
#include "platform/Image.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"
#include "state/LevelManager.h"
#include "state/ModeKeys.h"

namespace tb {

namespace {

// Sprite of the last entry named `name`; the image keeps its sprite when none matches.
void ShowNamedSprite(Image& image, const std::vector<std::string>& sprites,
                     const std::string& name) {
    for (const std::string& sprite : sprites)
        if (sprite == name) image.sprite = sprite;
}

}  // namespace

void LevelSelection::OnEnable() {
    if (levelSelection_Instance == nullptr) levelSelection_Instance = this;

    mobileController->SetActive(true);
    mobileControllerDummy->SetActive(false);
    Time::timeScale = 1.0f;

    p1->sprite = At(playerImages, PlayerPrefs::GetIndex("PlayerID", playerImages.size()));
    if (PlayerPrefs::GetInt("Players") == 1) {
        ShowNamedSprite(*E1, enemyImages, PlayerPrefs::GetString("Enemy1"));
        p2->SetEnabled(false);
        E2->SetEnabled(false);
    } else {
        p2->sprite = At(playerImages, PlayerPrefs::GetIndex("S_Player", playerImages.size()));
        ShowNamedSprite(*E1, enemyImages, PlayerPrefs::GetString("Enemy1"));
        ShowNamedSprite(*E2, enemyImages, PlayerPrefs::GetString("Enemy2"));
    }
}

void LevelSelection::Start() {
    for (const Ref<GameObject>& level : levels)
        level->SetActive(false);
    PlayerPrefs::SetInt("levelNumber", 0);
    At(levels, PlayerPrefs::GetInt("levelNumber"))->SetActive(true);

    enemyIsCalled = false;

    const ModeKeys keys = KeysOfMode(PlayerPrefs::GetInt("Mode"));
    if (!keys.levelStartEvent) return;
    Analytics::Get().CustomEvent(keys.levelStartEvent,
                                 {{"GamePlay", PlayerPrefs::GetInt(keys.levelNumber)}});
}

void LevelSelection::Update() {
    if (fade->ActiveSelf()) fade->SetActive(false);

    bool tagReady = false;
    if (PlayerPrefs::GetInt("Players") == 2) {
        const LevelManager& roster = *LevelManager::level_Manager;
        tagReady = roster.EnemyFighter()->ActiveInHierarchy() &&
                   roster.PlayerFighter()->ActiveInHierarchy() &&
                   !roster.EnemyCombo()->ActiveInHierarchy() &&
                   !roster.PlayerCombo()->ActiveInHierarchy();
    }
    p1->raycastTarget = tagReady;
    p2->raycastTarget = tagReady;
    E1->raycastTarget = tagReady;
    E2->raycastTarget = tagReady;

    if (!tagReady || enemyIsCalled) return;
    const Ref<User_Stats> opponent =
        LevelManager::level_Manager->EnemyFighter()->GetComponent<User_Stats>();
    if (opponent->Health > 50.0f) return;
    enemyIsCalled = true;
    ComboManager::cm_Instance->SecondEnemyCall();
}

}  // namespace tb
