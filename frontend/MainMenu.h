#pragma once
// The loading screen between the level map (or a restart) and the bout: a progress fill that
// grows while a 3 s timer runs, then the bout scene is loaded.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace tb {

class Image;

class MainMenu : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    Ref<Image> fillImage;   // filled progress image
    Ref<GameObject> music;  // carries the screen's music audio source
    Ref<GameObject> sound;  // carries the screen's effects audio source

    // Seconds the loading screen stays before the bout scene is loaded.
    static constexpr float kLoadDelay = 3.0f;
    // Fill gained per second of frame time (full after 4 s; the load comes first).
    static constexpr float kFillRate = 0.25f;

    // Runs once when the screen opens: schedules the bout load, applies the audio switches.
    void Start() override;
    // Runs every frame: grows the progress fill.
    void Update() override;
    const char* TypeName() const override { return "MainMenu"; }

    // Delayed call: loads the bout scene "GamePlay".
    void LoadNext();
    // Step of an optional repeating fill animation (not scheduled by the screen itself):
    // adds 0.02 to the fill and stops the repetition once the fill reaches 0.8.
    void Loading();
};

}  // namespace tb
