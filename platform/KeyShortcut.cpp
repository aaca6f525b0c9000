/*
 * Passes an input key on to the Button of the same object and keeps a small badge with the key's
 * name on it. Construction registers the component with the UISystem; after that KeyDown and KeyUp
 * work as a pair joined by held_. LateUpdate looks the label up again on each run, so the badge is
 * built once a name exists and later only shown, hidden or given new text.
 */
#include "platform/KeyShortcut.h"

#include <algorithm>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/UIRect.h"
#include "platform/UISystem.h"

namespace tb {

namespace {

constexpr float kHintHeight = 26.0f;
constexpr int kHintFontSize = 17;

}  // namespace

KeyShortcut::KeyShortcut() : KeyShortcut(KeyShortcutDef{}) {}

KeyShortcut::KeyShortcut(KeyShortcutDef def)
    : inputButton(std::move(def.inputButton)), showHint(def.showHint), hintInset(def.hintInset) {
    Engine::Get().GetSystem<UISystem>().RegisterShortcut(this);
}

void KeyShortcut::KeyDown() {
    Button* button = GetComponent<Button>();
    if (button == nullptr) return;
    held_ = true;
    button->Press();
    button->Click();
}

void KeyShortcut::KeyUp() {
    // A release counts only after a KeyDown that found a button, so a stray one cannot let go of a
    // press this key did not make.
    if (!held_) return;
    held_ = false;
    if (Button* button = GetComponent<Button>()) button->Release();
}

void KeyShortcut::LateUpdate() {
    RefreshHint();
}

void KeyShortcut::RefreshHint() {
    // Turning showHint off gives an empty label, which hides an existing badge below instead of
    // destroying it.
    const std::string_view label = showHint ? Input::KeyLabel(inputButton) : std::string_view();
    if (Text* text = hintText_.Get()) {
        hint_->SetActive(!label.empty());
        if (!label.empty() && text->text != label) text->text.assign(label);
        return;
    }
    if (label.empty()) return;
    // A dark badge on the button's top-right corner, wide enough for the name.
    const float width = std::max(kHintHeight, 11.0f * static_cast<float>(label.size()) + 14.0f);
    // A one-letter name works out at 25 and takes the 26 minimum; "Space" gives 11 * 5 + 14 = 69.
    GameObject* badge = CreateObject({.name = "KeyHint", .parent = gameObject});
    badge->AddComponent<UIRect>(UIRectDef{
        .anchor = Anchor::TopRight,
        .position = {-width * 0.5f + 6.0f - hintInset, kHintHeight * 0.5f - 6.0f + hintInset},
        .size = {width, kHintHeight}});
    badge->AddComponent<Image>(
        ImageDef{.sprite = "button", .color = Color::Rgb(15, 15, 25, 215), .raycastTarget = false});
    GameObject* caption = CreateObject({.name = "KeyName", .parent = badge});
    caption->AddComponent<UIRect>(UIRectDef{.anchor = Anchor::Stretch});
    hintText_ = caption->AddComponent<Text>(TextDef{.text = std::string(label),
                                                    .fontSize = kHintFontSize,
                                                    .color = Color::Rgb(255, 235, 160),
                                                    .bold = true});
    hint_ = badge;
}

}  // namespace tb
