/*
 * Builds the main menu: a 3D stage with two wrestlers, and over it a canvas with the title, the
 * buttons and two windows, for settings and for quitting. Most buttons go through On, which turns
 * a call on the shared MainMenus component into a click handler; three settings buttons load
 * another scene directly. MainMenus therefore has to be added before the buttons, while its own
 * links to the panels and the audio are filled in at the end, once those objects exist.
 */
#include "scenes/MainMenuScene.h"

#include "frontend/ControllerRefocus.h"
#include "frontend/ExitOut.h"
#include "frontend/MainMenus.h"
#include "frontend/SettingSwitch.h"
#include "frontend/ShareApp.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/ShapeRenderer.h"
#include "platform/UI.h"
#include "scenes/ArenaBuilder.h"
#include "scenes/MenuKit.h"
#include "scenes/RosterBuilder.h"
#include "scenes/TouchLayoutScene.h"

namespace tb {

namespace {

using namespace menu;

// Stores a reference to the component and a copy of `call`, so whatever `call` captured by value
// is still there when the click comes, long after the builder has returned. The reference is
// dereferenced at each click.
template <class F>
std::function<void()> On(MainMenus* menus, F call) {
    return [m = Ref<MainMenus>(menus), call] { call(*m); };
}

// A music or sound row of the settings panel: the label and an ON / OFF pair.
void SwitchRow(GameObject* window, MainMenus* menus, const char* key, float y,
               void (MainMenus::*on)(), void (MainMenus::*off)()) {
    // `key` has three uses: it is the visible label, the prefix of the button names ("Music" gives
    // "MusicOnButton" and "MusicOffButton") and the key of the SettingSwitch. Rewording the label
    // therefore changes the other two as well.
    Label(window, key, {.anchor = Anchor::Center, .position = {-170, y}, .size = {220, 60}},
          {.text = key, .fontSize = 34, .alignment = TextAlign::Left, .bold = true});
    GameObject* onButton =
        MakeButton(window, (std::string(key) + "OnButton").c_str(),
                   {.anchor = Anchor::Center, .position = {60, y}, .size = {150, 64}}, "button",
                   kGreen, "ON", 28, On(menus, [on](MainMenus& m) { (m.*on)(); }));
    GameObject* offButton =
        MakeButton(window, (std::string(key) + "OffButton").c_str(),
                   {.anchor = Anchor::Center, .position = {225, y}, .size = {150, 64}}, "button",
                   kRed, "OFF", 28, On(menus, [off](MainMenus& m) { (m.*off)(); }));
    // Sits on the window, not on a row object, so the settings window carries one SettingSwitch
    // for each row. It gets the images of both buttons, so MakeButton's result must have an Image.
    auto* view = window->AddComponent<SettingSwitch>();
    view->key = key;
    view->onButton = onButton->GetComponent<Image>();
    view->offButton = offButton->GetComponent<Image>();
}

// Two wrestlers squaring up in the ring behind the menu, drawn as in the bout. The camera
// looks from the side the arena light comes from, so the wrestlers show their faces.
void BuildStage(GameObject* root) {
    // Looks straight along z from x 1.5, pitched 6 degrees, while the wrestlers stand around x
    // -0.7. That puts them left of centre and leaves the right side to the PLAY and MODES buttons.
    GameObject* cam = CreateObject({.name = "MenuCamera",
                                    .parent = root,
                                    .position = {1.5f, 1.75f, -7.8f},
                                    .euler = {6.0f, 0.0f, 0.0f}});
    cam->AddComponent<Camera>(
        CameraDef{.fieldOfView = 44.0f, .backgroundColor = Color::Rgb(14, 12, 26)});
    BuildArena(root, DefineArenaLooks());
    // Takes the first player wrestler and the tenth opponent, so the opponents' list must hold at
    // least ten entries.
    const WrestlerLook* cast[2] = {&PlayerWrestlers()[0], &Opponents()[9]};
    for (int i = 0; i < 2; ++i) {
        // Mirrors the pair about x -0.7: side -1 gives x -1.65 and a turn of 130 degrees, side 1
        // gives x 0.25 and a turn of -130.
        const float side = i == 0 ? -1.0f : 1.0f;
        GameObject* w = CreateObject({.name = cast[i]->name,
                                      .parent = root,
                                      .position = {0.95f * side - 0.7f, 0.0f, -1.2f},
                                      .euler = {0.0f, -side * 130.0f, 0.0f}});
        // Root motion is off so that the animation cannot carry the wrestlers away from their
        // marks.
        w->AddComponent<Animator>(
            AnimatorDef{.controller = ControllerAssets::Get("fighter"), .applyRootMotion = false});
        w->AddComponent<FigureRenderer>(FigureOf(*cast[i]));
    }
}

}  // namespace

void BuildMainMenuScene() {
    const menu::Screen s = BuildScreen("MainMenuRoot", {}, {}, false);
    BuildStage(s.root);
    auto* menus = s.root->AddComponent<MainMenus>();
    s.root->AddComponent<ExitOut>();
    GameObject* canvas = s.canvas;

    ShadowLabel(canvas, "Logo", {.anchor = Anchor::Top, .position = {0, 150}, .size = {1100, 140}},
                {.text = "TURNBUCKLE", .fontSize = 112, .color = kGold, .bold = true});
    Label(canvas, "Tagline", {.anchor = Anchor::Top, .position = {0, 232}, .size = {900, 40}},
          {.text = "WRESTLING  CHAMPIONSHIP", .fontSize = 28, .bold = true});

    // Kept in a variable because the event system needs it below as its first selection.
    GameObject* play =
        MakeButton(canvas, mainmenu::kPlayButton,
                   {.anchor = Anchor::Right, .position = {-230, 60}, .size = {360, 110}}, "button",
                   kGreen, "PLAY", 56, On(menus, [](MainMenus& m) { m.Play(); }));
    MakeButton(canvas, mainmenu::kModesButton,
               {.anchor = Anchor::Right, .position = {-230, 180}, .size = {300, 76}}, "button",
               kBlue, "MODES", 34, On(menus, [](MainMenus& m) { m.ModeSelecion(); }));

    menus->coin = CoinBadge(canvas);
    MakeButton(canvas, mainmenu::kSettingsButton,
               {.anchor = Anchor::TopLeft, .position = {60, 50}, .size = {80, 80}}, "round", kSlate,
               "SET", 22, On(menus, [](MainMenus& m) { m.OnSetting(); }));
    MakeButton(canvas, mainmenu::kExitButton,
               {.anchor = Anchor::TopLeft, .position = {155, 50}, .size = {80, 80}}, "round", kRed,
               "EXIT", 20, On(menus, [](MainMenus& m) { m.onClickExit(); }));

    // Links along the bottom edge.
    struct LinkButton {
        const char* name;
        const char* caption;
        Color color;
        // A member function pointer, so one loop can build all the links although each calls a
        // different MainMenus method.
        void (MainMenus::*call)();
    };
    const LinkButton links[] = {{"RateButton", "RATE US", kGold, &MainMenus::RateUs},
                                {"MoreGamesButton", "MORE GAMES", kPurple, &MainMenus::MoreGames},
                                {"PrivacyButton", "PRIVACY", kSlate, &MainMenus::Privacy},
                                {"ShareButton", "SHARE", kBlue, &MainMenus::Share}};
    for (int i = 0; const LinkButton& l : links) {
        // Four buttons 210 wide at steps of 230, centred on the screen: x is -345, -115, 115 and
        // 345. A fifth link would need a new starting value to stay centred.
        const float x = -345.0f + 230.0f * static_cast<float>(i++);
        // The handler copies the member pointer out of `l`. Capturing `l` by reference would leave
        // it pointing into `links`, a local array that is gone by the time of a click.
        MakeButton(canvas, l.name,
                   {.anchor = Anchor::Bottom, .position = {x, -52}, .size = {210, 60}}, "button",
                   l.color, l.caption, 24,
                   On(menus, [call = l.call](MainMenus& m) { (m.*call)(); }));
    }
    canvas->AddComponent<ShareApp>();

    // Both windows are built after the menu's buttons, so they lie over them. Window returns the
    // object that the contents are placed in, not the outermost one.
    GameObject* settings = Window(canvas, mainmenu::kSettingsPanel, "SETTINGS", {620, 500});
    // y grows downwards here: Music at -60 is the upper row, Sound at 20 the lower, and the
    // ACCESSIBILITY button at 110 comes below both.
    SwitchRow(settings, menus, "Music", -60, &MainMenus::MusicOn, &MainMenus::MusicOff);
    SwitchRow(settings, menus, "Sound", 20, &MainMenus::SoundOn, &MainMenus::SoundOff);
    MakeButton(settings, "SettingsAccessibilityButton",
               {.anchor = Anchor::Center, .position = {0, 110}, .size = {510, 64}}, "button",
               kPurple, "ACCESSIBILITY", 28, [] { Engine::Get().LoadScene("Accessibility"); });
    // The bottom row holds three buttons of 180 at x -195, 0 and 195. With gaps of 15 they span
    // 570 of the window's 620, so a wider button or a fourth one does not fit without a new
    // layout.
    MakeButton(settings, "SettingsControlsButton",
               {.anchor = Anchor::Bottom, .position = {-195, -56}, .size = {180, 64}}, "button",
               kSlate, "CONTROLS", 24, [] { Engine::Get().LoadScene("Controls"); });
    MakeButton(settings, mainmenu::kTouchLayoutButton,
               {.anchor = Anchor::Bottom, .position = {0, -56}, .size = {180, 64}}, "button",
               kSlate, "TOUCH", 24, [] { Engine::Get().LoadScene(kTouchLayoutScene); });
    MakeButton(settings, "SettingsDoneButton",
               {.anchor = Anchor::Bottom, .position = {195, -56}, .size = {180, 64}}, "button",
               kBlue, "DONE", 28, On(menus, [](MainMenus& m) { m.SettingBack(); }));

    GameObject* exit = Window(canvas, mainmenu::kExitPanel, "LEAVING SO SOON?", {620, 360});
    Label(exit, "Question", {.anchor = Anchor::Center, .position = {0, -10}, .size = {560, 50}},
          {.text = "Do you want to quit the game?", .fontSize = 30});
    MakeButton(exit, mainmenu::kExitYes,
               {.anchor = Anchor::Bottom, .position = {-130, -60}, .size = {220, 68}}, "button",
               kRed, "QUIT", 30, On(menus, [](MainMenus& m) { m.onClickYes(); }));
    MakeButton(exit, mainmenu::kExitNo,
               {.anchor = Anchor::Bottom, .position = {130, -60}, .size = {220, 68}}, "button",
               kGreen, "STAY", 30, On(menus, [](MainMenus& m) { m.onClickNo(); }));

    const MenuAudio audio = BuildMenuAudio(s.root);

    // MainMenus gets each window's parent rather than the window, so what it does to a panel takes
    // in everything under that parent.
    menus->exitPanel = exit->Parent();
    menus->settingPanel = settings->Parent();
    menus->music = audio.music;
    menus->sound = audio.sound;

    // The result is used without a check, so BuildScreen must have put an event system under the
    // root. Selecting PLAY first gives keyboard and controller users a starting point.
    EventSystem* events = s.root->GetComponentInChildren<EventSystem>();
    events->firstSelectedObject = play;
    s.root->AddComponent<ControllerRefocus>()->Menu = canvas;
}

}  // namespace tb
