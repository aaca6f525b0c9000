/*
 * Offers the replay through onWatch, which must be set before Start, since the buttons' visibility
 * is decided there once.
 */
#include "frontend/ReplayOffer.h"

#include <cstdio>

#include "platform/Log.h"
#include "platform/Text.h"

namespace tb {

void ReplayOffer::Start() {
    for (const Ref<GameObject>& b : buttons)
        if (b != nullptr) b->SetActive(static_cast<bool>(onWatch));
    ShowSpeed();
}

void ReplayOffer::OnWatch() {
    if (!onWatch) return;
    if (!onWatch(Speed())) Log::Debug("UI: no bout to watch back");
}

void ReplayOffer::OnSpeed() {
    // Wraps past the last speed: from index 2 (4x), (2 + 1) % 3 gives 0, which is 1x.
    speedIndex_ = (speedIndex_ + 1) % static_cast<int>(std::size(kSpeeds));
    ShowSpeed();
}

void ReplayOffer::ShowSpeed() {
    char caption[8];
    std::snprintf(caption, sizeof caption, "%dX", Speed());
    for (const Ref<Text>& label : speedLabels)
        if (label != nullptr) label->text = caption;
}

}  // namespace tb
