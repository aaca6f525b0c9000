/*
 * Reads the stored switch anew every frame, so a change made elsewhere shows without notice.
 */
#include "frontend/SettingSwitch.h"

#include "platform/Image.h"
#include "state/AudioSwitch.h"

namespace tb {

void SettingSwitch::Update() {
    const bool on = IsSwitchOn(key);
    onButton->color = on ? onColor : idleColor;
    offButton->color = on ? idleColor : offColor;
}

}  // namespace tb
