#include "app/BotErrands.h"

#include <array>
#include <optional>

#include "platform/Random.h"
#include "scenes/BoutView.h"
#include "scenes/HudBuilder.h"
#include "scenes/PropsBuilder.h"

namespace tb {

namespace {

// Close enough to a prop for the combo button to pick it up.
constexpr float kAtProp = 0.6f;
// A walk to a prop that takes longer than this is given up.
constexpr double kErrandSeconds = 7.0;
constexpr double kTapEvery = 1.5;
constexpr double kTagEvery = 25.0;
// Seconds after a scripted move before the hammer can be taken (as a player learns by trying).
constexpr double kHammerRegain = 6.0;

constexpr std::array<const char*, 3> kFurniture = {prop::kChair, prop::kStairs, prop::kTable};

// Joystick toward a point: forward is toward the opponent, the way the wrestler faces.
Vector2 StickToward(const WrestlerOnScreen& me, Vector3 goal) {
    Vector3 to = goal - me.position;
    to.y = 0.0f;
    const Vector3 forward = glm::cross(me.right, Vec3::up);
    const Vector2 local{glm::dot(forward, to), glm::dot(me.right, to)};
    const float length = glm::length(local);
    return length > 1e-4f ? local / length : Vector2(0.0f);
}

}  // namespace

void BotErrands::Begin(double now) {
    goal_ = nullptr;
    nextErrandAt_ = now + random_.Range(8.0f, 16.0f);
    nextTapAt_ = 0.0;
    nextTagAt_ = 0.0;
    lastSequenceAt_ = -1e9;
}

BotErrands::Move BotErrands::Decide(double now, const BoutView& view) {
    const WrestlerOnScreen me = view.Player();
    // The hammer button shows only at the hammer: a thumb goes for it at once.
    if (now >= nextTapAt_ && view.Accepts(hud::kHammerButton)) {
        nextTapAt_ = now + kTapEvery;
        goal_ = nullptr;
        return {.busy = true, .tap = view.Control(hud::kHammerButton)};
    }
    // Worn down in a tag-team bout: out for the partner (the portrait takes touches only then).
    if (view.PlayerHealth() < kWornDown && now >= nextTagAt_ &&
        view.Accepts(hud::kPartnerPortrait)) {
        nextTagAt_ = now + kTagEvery;
        goal_ = nullptr;
        return {.busy = true, .tap = view.Control(hud::kPartnerPortrait)};
    }

    if (goal_ != nullptr && (!view.PropAt(goal_) || now >= errandUntil_)) goal_ = nullptr;
    const bool hammerLies = view.PropAt(prop::kHammer).has_value();
    // The hammer can be taken a while after a combo: be at it by then.
    const double sinceSequence = now - lastSequenceAt_;
    if (goal_ == nullptr && hammerLies && sinceSequence > kHammerRegain &&
        sinceSequence < kHammerRegain + 1.0) {
        goal_ = prop::kHammer;
        errandUntil_ = now + kErrandSeconds;
    }
    if (goal_ == nullptr && now >= nextErrandAt_) {
        // The nearest piece of furniture, or now and then the hammer.
        float best = 1e9f;
        for (const char* name : kFurniture)
            if (const std::optional<Vector3> at = view.PropAt(name);
                at && Distance(*at, me.position) < best) {
                best = Distance(*at, me.position);
                goal_ = name;
            }
        if (hammerLies && random_.Value() < 0.5f) goal_ = prop::kHammer;
        errandUntil_ = now + kErrandSeconds;
        nextErrandAt_ = now + random_.Range(14.0f, 26.0f);
    }
    if (goal_ == nullptr) return {};

    const Vector3 at = *view.PropAt(goal_);
    if (Distance(at, me.position) > kAtProp) return {.busy = true, .stick = StickToward(me, at)};
    // At the hammer the button shows once the opponent comes near: wait for it.
    if (goal_ == prop::kHammer) return {.busy = true};
    goal_ = nullptr;
    if (!view.ComboOffered()) return {};
    nextTapAt_ = now + kTapEvery;
    return {.busy = true, .tap = view.Control(hud::kComboButton)};
}

}  // namespace tb
