// The loading screen: 3 s of growing progress fill, then the bout scene.
#include "frontend/MainMenu.h"

#include <string>

#include "frontend/FrontendFixture.h"
#include "platform/Audio.h"
#include "platform/Image.h"
#include "platform/SettingsStore.h"
#include "platform/Time.h"

namespace tb::test {
namespace {

// Builds a loading screen with a progress image and two audio sources, then runs the clock and
// checks the fill, the sources and the scene reached. The fields are wired while the root is
// inactive, and activating it starts the countdown. Audio settings must be stored before Build and
// take a frame to show on the sources.
class MainMenuTest : public FrontendFixture {
  protected:
    void Build() {
        GameObject* root = Make({.name = "Loading screen", .active = false});
        menu = root->AddComponent<MainMenu>();
        fill = Make({.name = "Fill", .parent = root})->AddComponent<Image>();
        fill->fillAmount = 0.0f;
        music = Make({.name = "Music", .parent = root})->AddComponent<AudioSource>();
        sound = Make({.name = "Sound", .parent = root})->AddComponent<AudioSource>();
        menu->fillImage = fill;
        menu->music = music->gameObject;
        menu->sound = sound->gameObject;
        root->SetActive(true);
    }

    MainMenu* menu = nullptr;
    Image* fill = nullptr;
    AudioSource* music = nullptr;
    AudioSource* sound = nullptr;
};

TEST_F(MainMenuTest, LoadsTheBoutThreeSecondsAfterOpening) {
    Build();
    // 2.9 s and then 3.1 s in total bracket the three-second mark from both sides.
    Advance(2.9f);
    EXPECT_EQ(Scene(), "");
    Advance(0.2f);
    EXPECT_EQ(Scene(), "GamePlay");
}

TEST_F(MainMenuTest, FillGrowsByAQuarterPerSecondOfGameTime) {
    Build();
    Advance(2.0f);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.02f);
    // At half speed, 0.8 s is 0.4 s of game time and adds 0.1, taking the fill from 0.5 to 0.6. At
    // full speed it would have reached 0.7.
    Time::timeScale = 0.5f;
    Advance(0.8f);
    EXPECT_NEAR(fill->fillAmount, 0.6f, 0.02f);
}

TEST_F(MainMenuTest, AudioSourcesFollowTheStoredSwitches) {
    struct Case {
        const char* music;
        const char* sound;
        bool musicOn;
        bool soundOn;
    };
    for (const Case& c : {Case{"On", "On", true, true}, Case{"Off", "On", false, true},
                          Case{"", "", false, false}}) {
        SCOPED_TRACE(std::string(c.music) + "/" + c.sound);
        Engine::Get().Reset();
        PlayerPrefs::SetString("Music", c.music);
        PlayerPrefs::SetString("Sound", c.sound);
        Build();
        Frames(1);
        EXPECT_EQ(music->IsEnabled(), c.musicOn);
        EXPECT_EQ(sound->IsEnabled(), c.soundOn);
    }
}

TEST_F(MainMenuTest, RepeatingLoadingStepStopsOnceTheFillReachesTheMark) {
    Build();
    // Disabling the component stops its per-frame growth, but the repeating call still runs.
    menu->SetEnabled(false);  // only the repeating step moves the fill
    menu->InvokeRepeating("Loading", 0.05f, 0.05f, [m = menu] { m->Loading(); });
    // There is time for about 50 steps, which would fill to 1.0, so ending at 0.8 shows that the
    // step cancelled its own repeat.
    Advance(2.5f);  // 40 steps of 0.02 would reach 0.8 after 2 s
    EXPECT_FALSE(menu->IsInvoking("Loading"));
    EXPECT_NEAR(fill->fillAmount, 0.8f, 1e-4f);
}

}  // namespace
}  // namespace tb::test
