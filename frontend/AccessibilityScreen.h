#pragma once
// The accessibility screen: hold to repeat, camera shake, slow motion and flashes, and the
// size of menus and HUD. Every change is kept in the settings store at once; a new UI size
// lays this screen out again straight away, so the player sees what they chose.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "state/AccessibilitySettings.h"

namespace tb {

class Image;
class Text;

class AccessibilityScreen : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    // A switch's button: its picture is lit while on, its caption says "ON" or "OFF".
    struct SwitchView {
        Ref<Image> button;
        Ref<Text> caption;
    };
    SwitchView holdToRepeat;
    SwitchView cameraShake;
    SwitchView slowMotionFlashes;
    Ref<Text> uiScale;  // "120%"
    Color onColor = Color::Rgb(46, 184, 92);
    Color offColor = Color::Rgb(72, 78, 104);
    std::string backScene = "MainMenu";

    // Runs once when the screen opens: reads the stored choices and shows them.
    void Start() override;
    // Runs every frame: the back key leaves.
    void Update() override;
    const char* TypeName() const override { return "AccessibilityScreen"; }

    // Button bindings.
    void ToggleHoldToRepeat();
    void ToggleCameraShake();
    void ToggleSlowMotionFlashes();
    void LargerUi();
    void SmallerUi();
    void ResetDefaults();
    void Back();

    const AccessibilitySettings& Choices() const { return choices_; }

  private:
    void Keep();
    void Show();

    AccessibilitySettings choices_;
};

}  // namespace tb
