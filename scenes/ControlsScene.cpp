/*
 * Lays out the key binding table: one row per action with its title, its key buttons and a gamepad
 * button, then a message line and the reset and back buttons. The ControlsScreen component keeps
 * the caption of every binding button, indexed by action and key slot, and the buttons call it
 * with those same indices. A click therefore leads to the binding whose caption the screen can
 * then rewrite.
 */
#include "scenes/ControlsScene.h"

#include <functional>
#include <string>

#include "frontend/ControlsScreen.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "scenes/MenuKit.h"

namespace tb {

namespace {

// A key button; its caption (one label, no shadow: the screen rewrites it) is returned.
Text* KeyButton(GameObject* parent, const std::string& name, const UIRectDef& rect,
                std::function<void()> click) {
    // The button's built-in caption is empty so that the label added next is the only text on it.
    // That label is a direct child of the button, which the focus setup at the end of the scene
    // depends on.
    GameObject* o = menu::MakeButton(parent, name.c_str(), rect, "panel", Color::Rgb(52, 60, 90),
                                     "", 26, std::move(click));
    return menu::Label(o, "Caption", {.anchor = Anchor::Stretch},
                       {.text = "-", .fontSize = 26, .bold = true});
}

// Row a is centred at kTop + 42 * a, so row 0 is at -215 and row 3 at -89. With buttons 40 high
// this leaves a gap of 2 between rows.
constexpr float kRowHeight = 42.0f;
constexpr float kTop = -215.0f;
constexpr float kPadColumn = 390.0f;

}  // namespace

void BuildControlsScene() {
    using menu::Label;
    GameObject* root = CreateObject({.name = "ControlsRoot"});
    auto* events =
        CreateObject({.name = "EventSystem", .parent = root})->AddComponent<EventSystem>();
    GameObject* canvas = CreateObject({.name = "ControlsCanvas", .parent = root});
    canvas->AddComponent<Canvas>();
    menu::Backdrop(canvas, menu::kPanel, menu::kInk);
    Label(canvas, "Title", {.anchor = Anchor::Top, .position = {0, 42}, .size = {900, 70}},
          {.text = "CONTROLS", .fontSize = 56, .color = menu::kGold, .bold = true});
    const Color heading = Color::Rgb(160, 160, 190);
    Label(canvas, "Heading1",
          {.anchor = Anchor::Center, .position = {-20, kTop - 40}, .size = {200, 30}},
          {.text = "KEY", .fontSize = 20, .color = heading});
    Label(canvas, "Heading2",
          {.anchor = Anchor::Center, .position = {180, kTop - 40}, .size = {200, 30}},
          {.text = "SECOND KEY", .fontSize = 20, .color = heading});
    Label(canvas, "HeadingPad",
          {.anchor = Anchor::Center, .position = {kPadColumn, kTop - 40}, .size = {200, 30}},
          {.text = "GAMEPAD", .fontSize = 20, .color = heading});

    auto* screen = root->AddComponent<ControlsScreen>();
    // The click handlers outlive this function, so they capture this Ref and not the local
    // pointer.
    const Ref<ControlsScreen> ref(screen);
    Text* first = nullptr;
    for (size_t a = 0; a < kKeyActionCount; ++a) {
        // Works only while the KeyAction values run from 0 to kKeyActionCount - 1 without gaps.
        const auto action = static_cast<KeyAction>(a);
        const std::string name(KeyBindings::ActionName(action));
        const float y = kTop + kRowHeight * static_cast<float>(a);
        Label(canvas, ("Action" + name).c_str(),
              {.anchor = Anchor::Center, .position = {-350, y}, .size = {300, 40}},
              {.text = std::string(KeyBindings::ActionTitle(action)),
               .fontSize = 28,
               .alignment = TextAlign::Left});
        for (size_t s = 0; s < kKeysPerAction; ++s) {
            // Slot 0 is placed at x = -20 and slot 1 at 180, under their headings. Object names
            // count slots from 1, while Listen and keyLabels count from 0.
            Text* label = KeyButton(canvas, "Key" + name + std::to_string(s + 1),
                                    {.anchor = Anchor::Center,
                                     .position = {-20.0f + 200.0f * static_cast<float>(s), y},
                                     .size = {180, 40}},
                                    [ref, action, s] { ref->Listen(action, s); });
            screen->keyLabels[a][s] = label;
            if (!first) first = label;
        }
        screen->padLabels[a] =
            KeyButton(canvas, "Pad" + name,
                      {.anchor = Anchor::Center, .position = {kPadColumn, y}, .size = {200, 40}},
                      [ref, action] { ref->ListenPad(action); });
    }
    // Sits 10 units below where the next row would go, so it moves down by itself when actions are
    // added.
    screen->message = Label(canvas, "Message",
                            {.anchor = Anchor::Center,
                             .position = {0, kTop + kRowHeight * kKeyActionCount + 10},
                             .size = {1100, 40}},
                            {.text = "", .fontSize = 26, .color = Color::Rgb(250, 220, 120)});
    menu::MakeButton(canvas, "ResetButton",
                     {.anchor = Anchor::Bottom, .position = {-160, -60}, .size = {260, 64}},
                     "button", menu::kRed, "RESET", 28, [ref] { ref->ResetDefaults(); });
    menu::MakeButton(canvas, "BackButton",
                     {.anchor = Anchor::Bottom, .position = {160, -60}, .size = {260, 64}},
                     "button", menu::kGreen, "BACK", 28, [ref] { ref->Back(); });
    // The first label is the caption inside the first action's first key button, so its parent is
    // the button that takes the focus. This needs at least one action with one key slot; otherwise
    // first is still null.
    events->firstSelectedObject = first->gameObject->Parent();
}

}  // namespace tb
