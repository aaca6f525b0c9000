/*
 * Polls the settings store each frame and shows a waiting notice on the label until a real-time
 * wait ends.
 */
#include "platform/SaveNotice.h"

#include "platform/GameObject.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"

namespace tb {

void SaveNotice::Start() {
    label->gameObject->SetActive(false);
}

void SaveNotice::Update() {
    // A further notice is not taken until the label is free.
    if (showing_) return;
    std::string notice = SettingsStore::Get().TakeSaveNotice();
    if (notice.empty()) return;
    label->text = std::move(notice);
    StartCoroutine(Show(), "Show");
}

Routine SaveNotice::Show() {
    showing_ = true;
    label->gameObject->SetActive(true);
    co_await WaitForSecondsRealtime{seconds};
    label->gameObject->SetActive(false);
    showing_ = false;
}

}  // namespace tb
