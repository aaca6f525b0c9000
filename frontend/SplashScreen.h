#pragma once
// The splash: a progress fill that is full after 5 s, when the main menu loads. It sits on the
// splash object, so the timer starts only once the privacy notice is out of the way.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class Image;

class SplashScreen : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<Image> fillImage;  // filled progress image

    static constexpr float kDuration = 5.0f;
    static constexpr float kFillRate = 0.2f;  // per second of frame time: full after 5 s

    // Runs once when the splash shows: schedules the main menu.
    void Start() override;
    // Runs every frame: grows the fill.
    void Update() override;
    const char* TypeName() const override { return "SplashScreen"; }

    // Delayed call: loads "MainMenu".
    void LoadNext();
};

}  // namespace tb
