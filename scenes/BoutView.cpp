/*
 * Reads the state of a running bout from the scene without changing it. Attach looks up the HUD's
 * bars, clock and panels by name once and keeps references, while the fighters, controls and props
 * are looked up on each call. Shown tells whether the view still belongs to the bout on screen;
 * check it before reading bars or fighters, since a view may be empty or left over from an earlier
 * bout.
 */
#include "scenes/BoutView.h"

#include <string_view>

#include "attacks/ComboManager.h"
#include "bout/AnimationNames.h"
#include "bout/FKManage.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/SettingsStore.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/UISystem.h"
#include "scenes/HudBuilder.h"
#include "state/LevelManager.h"
#include "state/ModeKeys.h"

namespace tb {

namespace {

// Any object of the scene with the name, shown or not.
GameObject* Named(std::string_view name) {
    // Objects already marked for destruction are passed over, so a name in use again finds the
    // live object; the first match wins.
    for (const auto& object : Engine::Get().Objects())
        if (object->name == name && !object->IsDestroyRequested()) return object.get();
    return nullptr;
}

template <class T>
Ref<T> NamedComponent(std::string_view name) {
    GameObject* object = Named(name);
    return object ? Ref<T>(object->GetComponent<T>()) : Ref<T>();
}

float Fill(const Ref<Slider>& bar) {
    return bar->value;
}

WrestlerOnScreen Look(const Ref<GameObject>& wrestler) {
    WrestlerOnScreen seen;
    seen.position = wrestler->Position();
    seen.right = wrestler->Right();
    const Animator* anim = wrestler->GetComponent<Animator>();
    if (!anim) throw MissingReference("VIEW: " + wrestler->name + " has no Animator");
    const std::string_view state = anim->GetCurrentAnimatorStateInfo(0).name;
    // Attacks are told by the start of the state's name, so one prefix covers a family of states;
    // the poses below need an exact match.
    seen.attacking =
        state.starts_with(anim::kPunchStatePrefix) || state.starts_with(anim::kKickStatePrefix);
    seen.down = state == anim::kFall || state == anim::kGetUpSupine || state == anim::kGetUpProne;
    seen.inStance = state == anim::kLocomotion;
    seen.shown = wrestler->ActiveInHierarchy();
    return seen;
}

}  // namespace

// The address serves as the bout's identity, which Shown compares; it is null when no bout is on
// screen.
const void* BoutView::OnScreen() {
    if (Engine::Get().ActiveSceneName() != "GamePlay") return nullptr;
    return LevelManager::level_Manager.Get();
}

BoutView BoutView::Attach() {
    BoutView view;
    if (!OnScreen()) return view;
    view.roster_ = LevelManager::level_Manager;
    view.playerHealth_ = NamedComponent<Slider>(hud::kHealthBar);
    view.playerStamina_ = NamedComponent<Slider>(hud::kStaminaBar);
    view.opponentHealth_ = NamedComponent<Slider>(hud::kEnemyHealthBar);
    view.clock_ = NamedComponent<Text>(hud::kTimer);
    view.winPanel_ = Named(hud::kWinPanel);
    view.failPanel_ = Named(hud::kFailPanel);
    return view;
}

CareerOnScreen BoutView::Career() {
    CareerOnScreen career;
    career.mode = PlayerPrefs::GetInt("Mode");
    // The stored number counts from zero, so 4 is shown as level 5; the addition saturates, so the
    // largest int stays put instead of overflowing. A mode without a level key keeps the default
    // level.
    if (const ModeKeys keys = KeysOfMode(career.mode); keys.levelNumber)
        career.level = SaturatingAdd(PlayerPrefs::GetInt(keys.levelNumber), 1);
    career.coins = PlayerPrefs::GetInt("Coin");
    return career;
}

bool BoutView::Shown() const {
    // The null test comes first: an empty view and an empty screen would otherwise compare equal
    // as two null pointers.
    return roster_ != nullptr && OnScreen() == roster_.Get();
}

float BoutView::PlayerHealth() const {
    return Fill(playerHealth_);
}

float BoutView::OpponentHealth() const {
    return Fill(opponentHealth_);
}

float BoutView::PlayerStamina() const {
    return Fill(playerStamina_);
}

const std::string& BoutView::Clock() const {
    return clock_->text;
}

bool BoutView::BellRung() {
    GameObject* settings = Engine::Get().FindWithTag("GameSettings");
    const FKManage* director = settings ? settings->GetComponent<FKManage>() : nullptr;
    return director != nullptr && director->bellplayed;
}

bool BoutView::WinPanelShown() const {
    return winPanel_ != nullptr && winPanel_->ActiveInHierarchy();
}

bool BoutView::FailPanelShown() const {
    return failPanel_ != nullptr && failPanel_->ActiveInHierarchy();
}

WrestlerOnScreen BoutView::Player() const {
    return Look(roster_->PlayerFighter());
}

WrestlerOnScreen BoutView::Opponent() const {
    return Look(roster_->EnemyFighter());
}

GameObject* BoutView::Control(const char* hudName) const {
    return Engine::Get().Find(hudName);
}

bool BoutView::ComboOffered() const {
    const GameObject* glow = Control(hud::kComboReady);
    return glow != nullptr && glow->ActiveInHierarchy();
}

std::optional<Vector3> BoutView::PropAt(const char* propName) const {
    const GameObject* prop = Engine::Get().Find(propName);
    if (!prop) return std::nullopt;
    return prop->Position();
}

bool BoutView::Accepts(const char* hudName) const {
    GameObject* control = Control(hudName);
    if (!control) return false;
    if (const Button* button = control->GetComponent<Button>(); button && !button->interactable)
        return false;
    // A hit test at the control's own centre finds what would take a click there, so a control
    // covered by another one is not accepted.
    UISystem& ui = Engine::Get().GetSystem<UISystem>();
    return ui.HitTest(ui.ScreenCenterOf(control)) == control;
}

SequenceTally BoutView::Sequences() const {
    const ComboManager* combos = ComboManager::cm_Instance.Get();
    // Without a combo manager or with the view's bout off screen, the tally is a default one.
    return combos && Shown() ? combos->tally : SequenceTally{};
}

}  // namespace tb
