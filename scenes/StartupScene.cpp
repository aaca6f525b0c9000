/*
 * Builds the start-up screen from two panels on one canvas: a splash with the logo and a loading
 * bar, and a window with the privacy notice. A PrivacyPolicy on the root receives both panels and
 * the click on the agree button. A SplashScreen on the splash receives the image that fills the
 * bar. The builder only creates and wires these objects; it does not decide which panel shows.
 */
#include "scenes/StartupScene.h"

#include "frontend/PrivacyPolicy.h"
#include "frontend/SplashScreen.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "scenes/MenuKit.h"

namespace tb {

namespace {

using namespace menu;

// The player agrees to exactly this text, so it has to change whenever the game stores or sends
// something else. It must also fit the 760 by 330 label at font size 23.
constexpr const char* kNotice =
    "Turnbuckle keeps one file on this device: its settings file. It holds your coins, the "
    "wrestlers you own, how far your career has come, and whether music and sound are on.\n\n"
    "The game counts a few events, such as a level started, won or lost, to help balance the "
    "fights. Those counts are written to a file in the same folder and stay on this device.\n\n"
    "Nothing is sent anywhere. The game needs no account and no connection, and this build "
    "shows no advertisements.";

// Positions grow downwards: with y = -90 the name sits 90 above the centre and the tagline, at y +
// 92, just 2 below it.
void Logo(GameObject* parent, float y) {
    ShadowLabel(parent, "Logo", {.anchor = Anchor::Center, .position = {0, y}, .size = {1100, 150}},
                {.text = "TURNBUCKLE", .fontSize = 128, .color = kGold, .bold = true});
    Label(parent, "Tagline", {.anchor = Anchor::Center, .position = {0, y + 92}, .size = {900, 44}},
          {.text = "WRESTLING  CHAMPIONSHIP",
           .fontSize = 30,
           .color = Color::Rgb(230, 230, 240),
           .bold = true});
}

}  // namespace

void BuildStartupScene() {
    const menu::Screen s = BuildScreen("StartupRoot", Color::Rgb(30, 16, 40), Color::Rgb(8, 8, 16));
    // It sits on the root, not on a panel, so switching either panel does not touch it.
    auto* policy = s.root->AddComponent<PrivacyPolicy>();

    GameObject* splash = Widget(s.canvas, startup::kSplash, {.anchor = Anchor::Stretch}, false);
    Logo(splash, -90);
    GameObject* bar = Widget(splash, "LoadingBar",
                             {.anchor = Anchor::Center, .position = {0, 150}, .size = {620, 30}});
    bar->AddComponent<Image>(ImageDef{.sprite = "bar", .color = Color::Rgb(40, 40, 58)});
    // The fill stretches with the bar inside a margin of 4, and starts at 0 so that the bar is
    // empty at first.
    auto* fill = Widget(bar, "LoadingFill", {.anchor = Anchor::Stretch, .margin = {4, 4}})
                     ->AddComponent<Image>(ImageDef{.sprite = "bar",
                                                    .color = kGold,
                                                    .fillAmount = 0.0f,
                                                    .fillMethod = FillMethod::Horizontal});
    Label(
        splash, "Caption", {.anchor = Anchor::Center, .position = {0, 200}, .size = {600, 40}},
        {.text = "GETTING THE RING READY...", .fontSize = 24, .color = Color::Rgb(190, 190, 210)});
    splash->AddComponent<SplashScreen>()->fillImage = fill;

    GameObject* window = Window(s.canvas, startup::kNoticePanel, "YOUR PRIVACY", {860, 560});
    // Content goes into the window, but the policy is given the window's parent, so the notice is
    // handled as a whole.
    GameObject* notice = window->Parent();
    Label(window, "NoticeText",
          {.anchor = Anchor::Center, .position = {0, -10}, .size = {760, 330}},
          {.text = kNotice,
           .fontSize = 23,
           .color = Color::Rgb(225, 225, 235),
           .alignment = TextAlign::TopLeft});
    MakeButton(window, startup::kAgreeButton,
               {.anchor = Anchor::Bottom, .position = {0, -62}, .size = {300, 76}}, "button",
               kGreen, "I AGREE", 32, [p = Ref<PrivacyPolicy>(policy)] { p->onclickAgree(); });

    policy->privacyPolicy = notice;
    policy->splashScreen = splash;
}

}  // namespace tb
