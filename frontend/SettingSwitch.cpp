#include "frontend/SettingSwitch.h"

#include "frontend/AudioSwitch.h"
#include "platform/Image.h"

namespace tb {

void SettingSwitch::Update() {
    const bool on = IsSwitchOn(key);
    onButton->color = on ? onColor : idleColor;
    offButton->color = on ? idleColor : offColor;
}

}  // namespace tb
