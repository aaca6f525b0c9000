// The main menu: first-run writes, the 500-coin top-up, the audio switches acting at once, the
// exit confirmation and the links.
#include "frontend/MainMenus.h"

#include <string>

#include "frontend/CareerFixture.h"
#include "platform/Audio.h"
#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "scenes/MainMenuScene.h"

namespace tb::test {
namespace {

// Opens the main menu with chosen stored values, taps its buttons by name and checks the settings,
// the audio sources, the panels and the scene reached. Opening does the first-run writes and the
// coin top-up, so stored values must be in place before Open. The audio sources follow the stored
// On and Off words, which the settings buttons and the exit confirmation rewrite.
class MainMenusTest : public CareerFixture {
  protected:
    MainMenus& Menu() { return The<MainMenus>(); }
    AudioSource& Music() { return *Menu().music->GetComponent<AudioSource>(); }
};

TEST_F(MainMenusTest, FirstOpeningWritesTheStartingBalanceAndSwitchesAudioOn) {
    Open("MainMenu");
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 500);
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "On");
    EXPECT_EQ(PlayerPrefs::GetString("Sound"), "On");
    // This lower-case key is separate from "Music": it marks the first-run audio writes as done,
    // while "Music" holds the player's choice.
    EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 0) << "the mode is chosen by play or the mode screen";
    // The label puts a space in front of the number, so the expected text has one too.
    EXPECT_EQ(Menu().coin->text, " 500");
    EXPECT_TRUE(Music().IsEnabled());
    EXPECT_FALSE(Menu().exitPanel->ActiveSelf());
    EXPECT_FALSE(Menu().settingPanel->ActiveSelf());
    EXPECT_EQ(fakes.ads->Count("ShowBanner"), 1);
}

struct TopUpCase {
    const char* name;
    int stored;
    int shown;
};

class MainMenusTopUpTest : public MainMenusTest, public ::testing::WithParamInterface<TopUpCase> {};

TEST_P(MainMenusTopUpTest, OnlyAnEmptyBalanceIsToppedUp) {
    PlayerPrefs::SetInt("Coin", GetParam().stored);
    Open("MainMenu");
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), GetParam().shown);
    EXPECT_EQ(Menu().coin->text, " " + std::to_string(GetParam().shown));
}

// The top-up applies at zero and below: -40 becomes 500, while a balance of 1 is left as it is.
INSTANTIATE_TEST_SUITE_P(MainMenus, MainMenusTopUpTest,
                         ::testing::Values(TopUpCase{"Empty", 0, 500}, TopUpCase{"Low", 1, 1},
                                           TopUpCase{"Rich", 4200, 4200},
                                           TopUpCase{"HandEditedNegative", -40, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenusTest, LaterOpeningsKeepThePlayersAudioChoice) {
    // With the first-run mark already set, opening must not write "On" over the stored "Off".
    PlayerPrefs::SetInt("music", 1);
    PlayerPrefs::SetString("Music", "Off");
    Open("MainMenu");
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "Off");
    EXPECT_FALSE(Music().IsEnabled());
}

TEST_F(MainMenusTest, MusicSwitchSilencesTheMenuAtTheNextFrame) {
    Open("MainMenu");
    Tap(mainmenu::kSettingsButton);
    EXPECT_TRUE(Menu().settingPanel->ActiveSelf());
    Tap("MusicOffButton");
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "Off");
    EXPECT_FALSE(Music().IsEnabled());
    // Sound has its own source and key, so it is switched separately from the music.
    Tap("SoundOffButton");
    EXPECT_FALSE(Menu().sound->GetComponent<AudioSource>()->IsEnabled());
    Tap("MusicOnButton");
    EXPECT_TRUE(Music().IsEnabled());
}

TEST_F(MainMenusTest, QuittingSwitchesAudioBackOnForTheNextStart) {
    PlayerPrefs::SetInt("music", 1);
    PlayerPrefs::SetString("Music", "Off");
    PlayerPrefs::SetString("Sound", "Off");
    Open("MainMenu");
    Tap(mainmenu::kExitButton);
    // Answering no must close the panel without quitting. The panel is then opened again to take
    // the other answer.
    Tap(mainmenu::kExitNo);
    EXPECT_FALSE(Menu().exitPanel->ActiveSelf());
    EXPECT_FALSE(Engine::Get().QuitRequested());
    Tap(mainmenu::kExitButton);
    Tap(mainmenu::kExitYes);
    // Both switches were stored as "Off", so "On" here was written by confirming the exit.
    EXPECT_EQ(PlayerPrefs::GetString("Music"), "On");
    EXPECT_EQ(PlayerPrefs::GetString("Sound"), "On");
    EXPECT_TRUE(Engine::Get().QuitRequested());
}

TEST_F(MainMenusTest, PlayChoosesEasyOnAFreshCareerAndOpensTheCarousel) {
    Open("MainMenu");
    Tap(mainmenu::kPlayButton);
    // Opening the menu leaves the mode at 0, so this 1 comes from the press on Play.
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 1);
    EXPECT_EQ(fakes.ads->Count("ShowInterstitial"), 1);
    EXPECT_EQ(Scene(), "Character Selection");
}

TEST_F(MainMenusTest, ModesGoesStraightToTheModeScreen) {
    // 2 differs from the 1 that Play picks on a fresh career, so keeping it shows that this button
    // leaves the mode alone.
    PlayerPrefs::SetInt("Mode", 2);
    Open("MainMenu");
    Tap(mainmenu::kModesButton);
    EXPECT_EQ(PlayerPrefs::GetInt("Mode"), 2);
    EXPECT_EQ(Scene(), "Modes Selection");
}

TEST_F(MainMenusTest, LinkButtonsOpenTheirPages) {
    Open("MainMenu");
    for (const char* button : {"RateButton", "MoreGamesButton", "PrivacyButton", "ShareButton"})
        Tap(button);
    // The whole list is compared, so each tap must open exactly one page, in the order of the
    // taps.
    EXPECT_EQ(Links::Opened(), (std::vector<std::string>{"rate", "moreGames", "privacy", "share"}));
}

}  // namespace
}  // namespace tb::test
