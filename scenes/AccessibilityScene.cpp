/*
 * Builds the object tree of a settings screen in code: a root with an event system, a canvas, four
 * rows of text with controls beside them, and two buttons at the bottom. The screen component is
 * added to the root before the controls, because each button's click handler holds a reference to
 * it. Clicks go from a button to a method of that component, which is also given views of the
 * switches and of the size label.
 */
#include "scenes/AccessibilityScene.h"

#include <functional>

#include "frontend/AccessibilityScreen.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "scenes/MenuKit.h"

namespace tb {

namespace {

using menu::Label;

// Rows fit the screen down to the smallest reference screen (the largest UI size).
constexpr float kFirstRow = -130.0f;
constexpr float kRowStep = 82.0f;
constexpr float kControlX = 260.0f;

// Y grows downwards, so rows run from the top: row 0 lies at -130 and row 3 at -130 + 3 * 82 =
// 116.
float RowY(int row) {
    return kFirstRow + kRowStep * static_cast<float>(row);
}

// A row's title and the line under it saying what the choice does.
void RowText(GameObject* canvas, const char* name, int row, const char* title, const char* help) {
    const float y = RowY(row);
    Label(canvas, name, {.anchor = Anchor::Center, .position = {-120, y - 14}, .size = {520, 36}},
          {.text = title, .fontSize = 30, .alignment = TextAlign::Left, .bold = true});
    // The suffix gives the second label its own object name, such as HoldToRepeatHelp.
    Label(canvas, (std::string(name) + "Help").c_str(),
          {.anchor = Anchor::Center, .position = {-120, y + 18}, .size = {520, 26}},
          {.text = help,
           .fontSize = 19,
           .color = Color::Rgb(170, 176, 204),
           .alignment = TextAlign::Left});
}

// An ON/OFF switch button; the screen paints it and writes its caption.
AccessibilityScreen::SwitchView Switch(GameObject* canvas, const char* name, int row,
                                       std::function<void()> click) {
    GameObject* o = menu::MakeButton(
        canvas, name,
        {.anchor = Anchor::Center, .position = {kControlX, RowY(row)}, .size = {180, 60}}, "button",
        menu::kSlate, "", 28, std::move(click));
    // The button is made with an empty caption and gets this label instead, so that its Text can
    // be handed to the screen; the dash stands until the screen writes the state.
    Text* caption = Label(o, "Caption", {.anchor = Anchor::Stretch},
                          {.text = "-", .fontSize = 28, .bold = true});
    return {o->GetComponent<Image>(), caption};
}

}  // namespace

void BuildAccessibilityScene() {
    GameObject* root = CreateObject({.name = "AccessibilityRoot"});
    auto* events =
        CreateObject({.name = "EventSystem", .parent = root})->AddComponent<EventSystem>();
    GameObject* canvas = CreateObject({.name = "AccessibilityCanvas", .parent = root});
    canvas->AddComponent<Canvas>();
    menu::Backdrop(canvas, menu::kPanel, menu::kInk);
    Label(canvas, "Title", {.anchor = Anchor::Top, .position = {0, 40}, .size = {900, 64}},
          {.text = "ACCESSIBILITY", .fontSize = 50, .color = menu::kGold, .bold = true});

    auto* screen = root->AddComponent<AccessibilityScreen>();
    const Ref<AccessibilityScreen> ref(screen);
    // Turns a method of the screen into a click handler. The handler copies the reference and the
    // method pointer, since it runs after this function has returned.
    const auto on = [ref](void (AccessibilityScreen::*call)()) {
        return [ref, call] { (ref.Get()->*call)(); };
    };

    RowText(canvas, "HoldToRepeat", 0, "HOLD TO REPEAT", "Hold punch or kick to keep attacking");
    screen->holdToRepeat =
        Switch(canvas, "HoldToRepeatButton", 0, on(&AccessibilityScreen::ToggleHoldToRepeat));
    RowText(canvas, "CameraShake", 1, "CAMERA SHAKE", "Landed blows shake the camera");
    screen->cameraShake =
        Switch(canvas, "CameraShakeButton", 1, on(&AccessibilityScreen::ToggleCameraShake));
    RowText(canvas, "SlowMotionFlashes", 2, "SLOW MOTION & FLASHES",
            "Slow-motion moments and bright hit sparks");
    screen->slowMotionFlashes = Switch(canvas, "SlowMotionFlashesButton", 2,
                                       on(&AccessibilityScreen::ToggleSlowMotionFlashes));
    RowText(canvas, "UiSize", 3, "MENU AND HUD SIZE", "Larger or smaller buttons and labels");
    // The two size buttons sit 70 either side of the control column and are 60 wide, which leaves
    // exactly the value label's width between their inner edges: 2 * 70 - 60 = 80.
    menu::MakeButton(
        canvas, "SmallerUiButton",
        {.anchor = Anchor::Center, .position = {kControlX - 70, RowY(3)}, .size = {60, 60}},
        "round", menu::kBlue, "-", 34, on(&AccessibilityScreen::SmallerUi));
    screen->uiScale =
        Label(canvas, "UiSizeValue",
              {.anchor = Anchor::Center, .position = {kControlX, RowY(3)}, .size = {80, 40}},
              {.text = "100%", .fontSize = 26, .bold = true});
    menu::MakeButton(
        canvas, "LargerUiButton",
        {.anchor = Anchor::Center, .position = {kControlX + 70, RowY(3)}, .size = {60, 60}},
        "round", menu::kBlue, "+", 34, on(&AccessibilityScreen::LargerUi));

    menu::MakeButton(canvas, "ResetButton",
                     {.anchor = Anchor::Bottom, .position = {-150, -50}, .size = {240, 60}},
                     "button", menu::kRed, "RESET", 28, on(&AccessibilityScreen::ResetDefaults));
    menu::MakeButton(canvas, "BackButton",
                     {.anchor = Anchor::Bottom, .position = {150, -50}, .size = {240, 60}},
                     "button", menu::kGreen, "BACK", 28, on(&AccessibilityScreen::Back));
    // Comes after the rows, since it reads the view stored for the first switch; its image leads
    // back to the button object that starts out selected.
    events->firstSelectedObject = screen->holdToRepeat.button->gameObject;
}

}  // namespace tb
