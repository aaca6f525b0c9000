#include "frontend/DistanceFinder.h"

#include <cmath>
#include <string>

#include "frontend/Levels.h"
#include "frontend/ScrollGlide.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UIRect.h"

namespace tb {

namespace {

// Eases the item's scale toward a uniform size by the time spent in the band (at most 1).
void EaseScale(GameObject& item, float size, float factor) {
    item.SetLocalScale(Lerp(item.LocalScale(), Vector3(size), std::min(factor, 1.0f)));
}

}  // namespace

void DistanceFinder::Start() {
    screenWidth = static_cast<float>(Screen::width) / 6.0f;
}

float DistanceFinder::DistanceToMiddle() const {
    const Vector2 d =
        ResolveLayout(gameObject).rect.Center() - ResolveLayout(secreenMid.Get()).rect.Center();
    return std::sqrt(d.x * d.x + d.y * d.y) * CanvasScaler::Scale();
}

std::optional<float> DistanceFinder::TargetOfTag() const {
    for (size_t k = 1; k <= kLevelScrollTable.size(); ++k)
        if (gameObject->tag == std::to_string(k)) return kLevelScrollTable[k - 1];
    return std::nullopt;
}

void DistanceFinder::Update() {
    const float d = DistanceToMiddle();
    const float w = screenWidth;
    const float dt = Time::deltaTime;
    if (d < w) {
        temp += dt;
        EaseScale(*gameObject, 1.0f, temp);
        // A run acts only on a release in the frame that starts it, so runs are started only
        // then: the same behaviour without a new run every frame.
        if (FirstTouchEnded() || Input::GetMouseButtonUp(0))
            StartCoroutine(WaitforWhile(), "WaitforWhile");
    } else {
        temp = 0.0f;
    }
    if (w < d && d < 2 * w) {
        temp1 += dt;
        EaseScale(*gameObject, 0.9f, temp1);
    } else {
        temp1 = 0.0f;
    }
    if (2 * w < d && d < 3 * w) {
        temp2 += dt;
        EaseScale(*gameObject, 0.76f, temp2);
    } else {
        temp2 = 0.0f;
    }
    if (d > 3 * w) {
        temp3 += dt;
        EaseScale(*gameObject, 0.7f, temp3);
    } else {
        temp3 = 0.0f;
    }
    if (FirstTouchBegan() || Input::GetMouseButtonDown(0)) StopCoroutine("WaitforWhile");
}

Routine DistanceFinder::WaitforWhile() {
    const std::optional<float> target = TargetOfTag();
    // A tag outside the table scales but never snaps.
    if (!target) return {};
    return SnapOnRelease(sb, *target);
}

}  // namespace tb
