/*
 * Works as a small state machine that is either idle or listening for one action's key or pad
 * button. Listen and ListenPad enter the listening state through StartListening; Update then polls
 * once a frame and passes control to TakeKey or TakePad, which change the shared KeyBindings. Show
 * redraws the labels from those bindings and the listening fields, so it has to run after both
 * have been changed.
 */
#include "frontend/ControlsScreen.h"

#include <cstdio>

#include "frontend/LeaveScreen.h"
#include "platform/Input.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace tb {

namespace {
constexpr int kBackspace = 42;
}

void ControlsScreen::Start() {
    Show();
    Say("Choose a key or a gamepad button to change it");
}

void ControlsScreen::Update() {
    if (!listening_) {
        // Back leaves the screen only when idle; while listening, the same press just ends the
        // listening.
        if (Input::BackPressed()) Back();
        return;
    }
    // If listening began in frame 100, input is first read in frame 101.
    if (Time::frameCount <= listenFrame_) return;
    if (pad_) {
        TakePad();
    } else {
        TakeKey();
    }
}

void ControlsScreen::StopListening() {
    listening_ = false;
    Say(std::string(KeyBindings::ActionTitle(action_)) + " unchanged");
    Show();
}

void ControlsScreen::TakeKey() {
    // Back is tested before the key is read, so a back key cancels and never reaches Rebind.
    if (Input::BackPressed()) {
        StopListening();
        return;
    }
    const int key = Input::KeyPressed();
    if (key == 0) return;
    KeyBindings& bindings = KeyBindings::Get();
    // Backspace goes to Clear, so it can't be bound from this screen, and it ends the listening
    // even when Clear refuses.
    const RebindResult r =
        key == kBackspace ? bindings.Clear(action_, slot_) : bindings.Rebind(action_, slot_, key);
    // A refused key leaves the screen listening for another.
    if (r.kind != RebindResult::Kind::Refused || key == kBackspace) listening_ = false;
    Say(r.message.empty() ? std::string(KeyBindings::ActionTitle(action_)) + " unchanged"
                          : r.message);
    Show();
}

// B is also the back key in menus: a button that went down is the answer, before any back.
void ControlsScreen::TakePad() {
    const int button = Input::PadPressed();
    // Only a negative value means that no button went down; button 0 is a valid answer.
    if (button < 0) {
        if (Input::BackPressed()) StopListening();
        return;
    }
    const RebindResult r = KeyBindings::Get().RebindPad(action_, button);
    if (r.kind != RebindResult::Kind::Refused) listening_ = false;
    Say(r.message);
    Show();
}

void ControlsScreen::Listen(KeyAction action, size_t slot) {
    if (slot >= kKeysPerAction) return;
    StartListening(action, slot, false);
}

void ControlsScreen::ListenPad(KeyAction action) {
    // The pad's A clicks the focused button as it goes down: pressed to bind A to the action
    // being listened for, it must not start the listening over.
    if (ListeningForPad() && action == action_) return;
    // An action has one pad button, so the slot is a plain 0 that TakePad doesn't read.
    StartListening(action, 0, true);
}

// Calling this while already listening simply moves the listening to the new action, and the old
// one keeps its binding.
void ControlsScreen::StartListening(KeyAction action, size_t slot, bool pad) {
    listening_ = true;
    pad_ = pad;
    action_ = action;
    slot_ = slot;
    listenFrame_ = Time::frameCount;
    char line[128];
    // The text is cut at 127 characters if a title is too long, and the temporary string lives
    // until the call is over.
    std::snprintf(line, sizeof line, pad ? kListenPadText : kListenText,
                  std::string(KeyBindings::ActionTitle(action)).c_str());
    Say(line);
    Show();
}

void ControlsScreen::ResetDefaults() {
    // Cleared before Show, or the label being listened for would still read "..." after the reset.
    listening_ = false;
    KeyBindings::Get().ResetToDefaults();
    Say("Every key and button is back to its default");
    Show();
}

void ControlsScreen::Back() {
    listening_ = false;
    LeaveScreenFor(backScene);
}

void ControlsScreen::Show() {
    const KeyBindings& bindings = KeyBindings::Get();
    for (size_t a = 0; a < kKeyActionCount; ++a)
        for (size_t s = 0; s < kKeysPerAction; ++s) {
            Text* label = keyLabels[a][s].Get();
            if (!label) continue;
            const auto action = static_cast<KeyAction>(a);
            const bool waiting = listening_ && !pad_ && action == action_ && s == slot_;
            const std::string_view name = KeyBindings::KeyName(bindings.Keys(action)[s]);
            // Waiting wins over the bound name, and a slot with no key name shows a dash.
            label->text = waiting ? "..." : name.empty() ? "-" : std::string(name);
        }
    for (size_t a = 0; a < kKeyActionCount; ++a) {
        Text* label = padLabels[a].Get();
        if (!label) continue;
        const auto action = static_cast<KeyAction>(a);
        const bool waiting = listening_ && pad_ && action == action_;
        label->text = waiting ? "..." : std::string(KeyBindings::PadName(bindings.Pad(action)));
    }
}

void ControlsScreen::Say(const std::string& line) {
    if (Text* m = message.Get()) m->text = line;
}

}  // namespace tb
