// The start-up scene: the privacy notice on the first launch only, then the 5 s splash.
#include "frontend/PrivacyPolicy.h"

#include "frontend/CareerFixture.h"
#include "frontend/SplashScreen.h"
#include "platform/Image.h"
#include "platform/SettingsStore.h"
#include "scenes/StartupScene.h"

namespace tb::test {
namespace {

// Opens the start-up scene with different stored states and follows it to the main menu. The
// stored "PrivacyPolicy" value decides between the notice and the splash, and agreeing swaps the
// one for the other. Splash time counts from the moment its panel shows, so the tests advance to
// just before and just after 5 s. Opening the scene again within one test stands for a later
// launch, since the stored values stay.
class PrivacyPolicyTest : public CareerFixture {
  protected:
    PrivacyPolicy& Policy() { return The<PrivacyPolicy>(); }
};

TEST_F(PrivacyPolicyTest, FirstLaunchShowsTheNoticeAndHoldsTheSplashUntilAgreed) {
    Open(startup::kSceneName);
    // Already 2 while the notice is still up, before any agreement. This is why a launch after an
    // unanswered notice goes straight to the splash.
    EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicy"), 2);
    EXPECT_TRUE(Policy().privacyPolicy->ActiveSelf());
    EXPECT_FALSE(Policy().splashScreen->ActiveSelf());
    // Longer than the whole splash, so a timer running behind the notice would have left the
    // scene.
    Advance(6.0f);
    EXPECT_EQ(Scene(), startup::kSceneName) << "the splash timer waits for the agreement";

    Tap(startup::kAgreeButton);
    EXPECT_FALSE(Policy().privacyPolicy->ActiveSelf());
    EXPECT_TRUE(Policy().splashScreen->ActiveSelf());
    Advance(4.8f);
    EXPECT_EQ(Scene(), startup::kSceneName);
    Advance(0.3f);
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(PrivacyPolicyTest, LaterLaunchesGoStraightToTheSplashAgreedOrNot) {
    Open(startup::kSceneName);  // the first launch, closed without agreeing
    Open(startup::kSceneName);
    EXPECT_FALSE(Policy().privacyPolicy->ActiveSelf());
    EXPECT_TRUE(Policy().splashScreen->ActiveSelf());
    const Image& fill = *The<SplashScreen>().fillImage;
    // Half of the 5 s gives a fill of 0.5. The reference is read before the next Advance, which
    // leaves the scene that owns the image.
    Advance(2.5f);
    EXPECT_NEAR(fill.fillAmount, 0.5f, 0.02f);
    Advance(2.6f);
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(PrivacyPolicyTest, AdvertisingStartsOnceAndOnlyWithANetwork) {
    // An offline start must not use up the single initialization: the first opening with a network
    // makes the call, and the one after it must not repeat it.
    Network::SetReachable(false);
    Open(startup::kSceneName);
    EXPECT_EQ(fakes.ads->Count("Initialize"), 0);
    Network::SetReachable(true);
    Open(startup::kSceneName);
    Open(startup::kSceneName);
    EXPECT_EQ(fakes.ads->Count("Initialize"), 1);
}

}  // namespace
}  // namespace tb::test
