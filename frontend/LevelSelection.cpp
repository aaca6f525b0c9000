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

// Assigns only on a change: the same sprite every frame would be a copy per frame.
void ShowSprite(Image& image, const std::string& sprite) {
    if (image.sprite != sprite) image.sprite = sprite;
}

// Of a side's two starting portraits, the one in the ring on `own` and the other on `partner`.
void ShowPair(Image& own, Image& partner, const std::string (&start)[2],
              const std::string& inRing) {
    const bool swapped = inRing == start[1];
    ShowSprite(own, start[swapped ? 1 : 0]);
    ShowSprite(partner, start[swapped ? 0 : 1]);
}

}  // namespace

// A tag swaps who is in the ring and who waits outside: the portraits follow the roster's
// indices, so the partner portrait (the tag control) always shows the wrestler it calls in.
void LevelSelection::ShowTagTeamPortraits() {
    const LevelManager& roster = *LevelManager::level_Manager;
    const auto player = static_cast<size_t>(roster.playerRand);
    if (player < playerImages.size()) ShowPair(*p1, *p2, playerStart, playerImages[player]);
    const auto opponent = static_cast<size_t>(roster.enemyRand_1);
    if (opponent < roster.enemySelector.size() && roster.enemySelector[opponent] != nullptr)
        ShowPair(*E1, *E2, enemyStart, roster.enemySelector[opponent]->name);
}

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
    playerStart[0] = p1->sprite;
    playerStart[1] = p2->sprite;
    enemyStart[0] = E1->sprite;
    enemyStart[1] = E2->sprite;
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

    if (!tagReady) return;
    if (!enemyIsCalled) {
        const Ref<User_Stats> opponent =
            LevelManager::level_Manager->EnemyFighter()->GetComponent<User_Stats>();
        if (opponent->Health <= 50.0f) {
            enemyIsCalled = true;
            ComboManager::cm_Instance->SecondEnemyCall();
            return;  // the call swaps to the combo models: no tag is possible now
        }
    }
    ShowTagTeamPortraits();
}

}  // namespace tb
