#pragma once
// Shows a stored "On"/"Off" switch ("Music", "Sound") on its pair of buttons: the pressed side
// lit, the other dimmed, so the settings panel always says what is set.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class Image;

class SettingSwitch : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    std::string key;  // "Music" or "Sound"
    Ref<Image> onButton;
    Ref<Image> offButton;
    Color onColor = Color::Rgb(46, 184, 92);
    Color offColor = Color::Rgb(222, 56, 48);
    Color idleColor = Color::Rgb(60, 64, 84);

    // Runs every frame: lights the side that is stored (anything but "On" reads as off).
    void Update() override;
    const char* TypeName() const override { return "SettingSwitch"; }
};

}  // namespace tb
