#include "platform/PauseOnFocusLoss.h"

#include "platform/Button.h"
#include "platform/Input.h"

namespace tb {

void PauseOnFocusLoss::OnEnable() {
    // The hook outlives the scene; the Ref makes it a no-op once this component is gone.
    Input::onFocusLost = [self = Ref<PauseOnFocusLoss>(this)] {
        if (self) self->FocusLost();
    };
}

void PauseOnFocusLoss::FocusLost() {
    if (!IsActiveAndEnabled() || !pauseButton || !pauseButton->ActiveInHierarchy()) return;
    if (pausePanel && pausePanel->ActiveInHierarchy()) return;
    if (Button* button = pauseButton->GetComponent<Button>()) button->Click();
}

}  // namespace tb
