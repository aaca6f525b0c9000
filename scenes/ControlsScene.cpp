#include "scenes/ControlsScene.h"

#include <string>

#include "frontend/ControlsScreen.h"
#include "platform/Engine.h"
#include "platform/PressAnimation.h"
#include "platform/UI.h"

namespace tb {

namespace {

GameObject* Widget(GameObject* parent, const std::string& name, const UIRectDef& rect) {
    GameObject* o = CreateObject({.name = name, .parent = parent});
    o->AddComponent<UIRect>(rect);
    return o;
}

Text* Label(GameObject* parent, const std::string& name, const UIRectDef& rect, TextDef text) {
    return Widget(parent, name, rect)->AddComponent<Text>(std::move(text));
}

// A button whose caption lets the touches through to its picture.
GameObject* MakeButton(GameObject* parent, const std::string& name, const UIRectDef& rect,
                       Color color, const char* caption, Text** label = nullptr) {
    GameObject* o = Widget(parent, name, rect);
    o->AddComponent<Image>(ImageDef{.sprite = "panel", .color = color});
    o->AddComponent<Button>();
    o->AddComponent<PressAnimation>();
    Text* t = Label(o, "Caption", {.anchor = Anchor::Stretch},
                    {.text = caption, .fontSize = 26, .bold = true});
    if (label) *label = t;
    return o;
}

const Color kKeyColor = Color::Rgb(52, 60, 90);
constexpr float kRowHeight = 42.0f;
constexpr float kTop = -215.0f;
constexpr float kPadColumn = 390.0f;

}  // namespace

void BuildControlsScene() {
    GameObject* root = CreateObject({.name = "ControlsRoot"});
    auto* events =
        CreateObject({.name = "EventSystem", .parent = root})->AddComponent<EventSystem>();
    GameObject* canvas = CreateObject({.name = "ControlsCanvas", .parent = root});
    canvas->AddComponent<Canvas>();
    Widget(canvas, "Background", {.anchor = Anchor::Stretch})
        ->AddComponent<Image>(ImageDef{.color = Color::Rgb(14, 16, 26)});
    Label(canvas, "Title", {.anchor = Anchor::Top, .position = {0, 42}, .size = {900, 70}},
          {.text = "CONTROLS", .fontSize = 56, .color = Color::Rgb(255, 200, 40), .bold = true});
    for (size_t s = 0; s < kKeysPerAction; ++s)
        Label(canvas, "Heading" + std::to_string(s + 1),
              {.anchor = Anchor::Center,
               .position = {-20.0f + 200.0f * static_cast<float>(s), kTop - 40},
               .size = {200, 30}},
              {.text = s == 0 ? "KEY" : "SECOND KEY",
               .fontSize = 20,
               .color = Color::Rgb(160, 160, 190)});

    Label(canvas, "HeadingPad",
          {.anchor = Anchor::Center, .position = {kPadColumn, kTop - 40}, .size = {200, 30}},
          {.text = "GAMEPAD", .fontSize = 20, .color = Color::Rgb(160, 160, 190)});

    auto* screen = root->AddComponent<ControlsScreen>();
    GameObject* first = nullptr;
    for (size_t a = 0; a < kKeyActionCount; ++a) {
        const auto action = static_cast<KeyAction>(a);
        const std::string name(KeyBindings::ActionName(action));
        const float y = kTop + kRowHeight * static_cast<float>(a);
        Label(canvas, "Action" + name,
              {.anchor = Anchor::Center, .position = {-350, y}, .size = {300, 40}},
              {.text = std::string(KeyBindings::ActionTitle(action)),
               .fontSize = 28,
               .alignment = TextAlign::Left});
        for (size_t s = 0; s < kKeysPerAction; ++s) {
            Text* label = nullptr;
            GameObject* key = MakeButton(canvas, "Key" + name + std::to_string(s + 1),
                                         {.anchor = Anchor::Center,
                                          .position = {-20.0f + 200.0f * static_cast<float>(s), y},
                                          .size = {180, 40}},
                                         kKeyColor, "-", &label);
            screen->keyLabels[a][s] = label;
            key->GetComponent<Button>()->onClick.push_back(
                [ref = Ref<ControlsScreen>(screen), action, s] { ref->Listen(action, s); });
            if (!first) first = key;
        }
        Label(canvas, "Pad" + name,
              {.anchor = Anchor::Center, .position = {kPadColumn, y}, .size = {200, 40}},
              {.text = std::string(KeyBindings::PadButtonName(action)),
               .fontSize = 26,
               .color = Color::Rgb(190, 200, 230)});
    }
    screen->message = Label(canvas, "Message",
                            {.anchor = Anchor::Center,
                             .position = {0, kTop + kRowHeight * kKeyActionCount + 10},
                             .size = {1100, 40}},
                            {.text = "", .fontSize = 26, .color = Color::Rgb(250, 220, 120)});

    GameObject* reset =
        MakeButton(canvas, "ResetButton",
                   {.anchor = Anchor::Bottom, .position = {-160, -60}, .size = {260, 64}},
                   Color::Rgb(170, 60, 50), "RESET");
    reset->GetComponent<Button>()->onClick.push_back(
        [ref = Ref<ControlsScreen>(screen)] { ref->ResetDefaults(); });
    GameObject* back = MakeButton(
        canvas, "BackButton", {.anchor = Anchor::Bottom, .position = {160, -60}, .size = {260, 64}},
        Color::Rgb(60, 130, 70), "BACK");
    back->GetComponent<Button>()->onClick.push_back(
        [ref = Ref<ControlsScreen>(screen)] { ref->Back(); });
    events->firstSelectedObject = first;
}

}  // namespace tb
