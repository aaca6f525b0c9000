#include "attacks/SettledCleanup.h"

#include "platform/Engine.h"
#include "platform/Physics.h"

namespace tb {

void SettledCleanup::Start() {
    settledFor_ = 0.0f;
    // Delayed calls keep running while the copy is hidden, so a hidden copy goes too.
    InvokeRepeating("CheckSettled", kCheckEvery, kCheckEvery, [this] { CheckSettled(); });
}

bool SettledCleanup::IsSettled() const {
    if (!gameObject->ActiveInHierarchy()) return true;
    // Checked twice a second for every copy: walked without making a list.
    return gameObject->ForEachComponentInChildren<Rigidbody>(
        [this](const Rigidbody* body) { return !(glm::length(body->velocity) >= restSpeed); });
}

void SettledCleanup::CheckSettled() {
    settledFor_ = IsSettled() ? settledFor_ + kCheckEvery : 0.0f;
    if (settledFor_ >= keepFor) {
        CancelInvoke("CheckSettled");
        Destroy(gameObject);
    }
}

}  // namespace tb
