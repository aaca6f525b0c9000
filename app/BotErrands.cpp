#include "app/BotErrands.h"

#include <array>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"
#include "platform/UISystem.h"
#include "scenes/HudBuilder.h"

namespace tb {

namespace {

// Close enough to a prop for the combo button to pick it up.
constexpr float kAtProp = 0.6f;
// A walk to a prop that takes longer than this is given up.
constexpr double kErrandSeconds = 7.0;
constexpr double kTapEvery = 1.5;
constexpr double kTagEvery = 25.0;
// Seconds after a combo before the hammer can be taken (as a player learns by trying).
constexpr double kHammerRegain = 6.0;

// The props a wrestler can pick up, by object name; a prop that is not lying there is
// not found.
constexpr std::array<const char*, 3> kProps = {"ChairOnGround", "StairOnGround", "TableOnGround"};
constexpr const char* kHammer = "HammerOnGround";

// A control by name, shown or not (the hammer button starts hidden).
GameObject* Control(const char* name) {
    for (const auto& object : Engine::Get().Objects())
        if (object->name == name && !object->IsDestroyRequested()) return object.get();
    return nullptr;
}

}  // namespace

void BotErrands::Begin(double now) {
    combo_ = Control(hud::kComboButton);
    hammer_ = Control(hud::kHammerButton);
    partner_ = Control(hud::kPartnerPortrait);
    goal_ = nullptr;
    nextErrandAt_ = now + Random::Range(8.0f, 16.0f);
    nextTapAt_ = 0.0;
    nextTagAt_ = 0.0;
    lastSequenceAt_ = -1e9;
}

bool BotErrands::Accepts(const Ref<GameObject>& control) {
    if (control == nullptr || !control->ActiveInHierarchy()) return false;
    if (const Button* button = control->GetComponent<Button>(); button && !button->interactable)
        return false;
    UISystem& ui = Engine::Get().GetSystem<UISystem>();
    return ui.HitTest(ui.ScreenCenterOf(control.Get())) == control.Get();
}

BotErrands::Move BotErrands::WalkTo(const GameObject& me, Vector3 goal) const {
    Vector3 to = goal - me.Position();
    to.y = 0.0f;
    const Vector2 local{glm::dot(me.Forward(), to), glm::dot(me.Right(), to)};
    const float length = glm::length(local);
    return {.busy = true, .stick = length > 1e-4f ? local / length : Vector2(0.0f)};
}

BotErrands::Move BotErrands::Decide(double now, const GameObject& me, float myHealth) {
    // A scripted move is playing: the thumbs rest and remember when it ended.
    if (!me.ActiveSelf()) {
        lastSequenceAt_ = now;
        return {.busy = true};
    }
    // The hammer button shows only at the hammer: a thumb goes for it at once.
    if (now >= nextTapAt_ && Accepts(hammer_)) {
        nextTapAt_ = now + kTapEvery;
        goal_ = nullptr;
        return {.busy = true, .tap = hammer_};
    }
    // Worn down in a tag-team bout: out for the partner.
    if (PlayerPrefs::GetInt("Players") == 2 && myHealth < kWornDown && now >= nextTagAt_ &&
        Accepts(partner_)) {
        nextTagAt_ = now + kTagEvery;
        goal_ = nullptr;
        return {.busy = true, .tap = partner_};
    }

    if (goal_ != nullptr && (!goal_->ActiveInHierarchy() || now >= errandUntil_)) goal_ = nullptr;
    // The hammer can be taken a while after a combo: be at it by then.
    GameObject* lyingHammer = Engine::Get().Find(kHammer);
    if (goal_ == nullptr && lyingHammer && now - lastSequenceAt_ > kHammerRegain &&
        now - lastSequenceAt_ < kHammerRegain + 1.0) {
        goal_ = lyingHammer;
        errandUntil_ = now + kErrandSeconds;
    }
    if (goal_ == nullptr && now >= nextErrandAt_) {
        // The prop nearest to the wrestler, or now and then the hammer.
        Engine& engine = Engine::Get();
        GameObject* best = nullptr;
        for (const char* name : kProps) {
            GameObject* prop = engine.Find(name);
            if (prop && (!best || Distance(prop->Position(), me.Position()) <
                                      Distance(best->Position(), me.Position())))
                best = prop;
        }
        if (lyingHammer && Random::Value() < 0.5f) best = lyingHammer;
        goal_ = best;
        errandUntil_ = now + kErrandSeconds;
        nextErrandAt_ = now + Random::Range(14.0f, 26.0f);
    }
    if (goal_ == nullptr) return {};

    if (Distance(goal_->Position(), me.Position()) > kAtProp) return WalkTo(me, goal_->Position());
    // At the hammer the button shows once the opponent comes near: wait for it.
    if (goal_->name == kHammer) return {.busy = true};
    goal_ = nullptr;
    if (!Accepts(combo_)) return {};
    nextTapAt_ = now + kTapEvery;
    return {.busy = true, .tap = combo_};
}

}  // namespace tb
