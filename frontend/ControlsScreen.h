#pragma once
// The controls screen: every action with its keys and its game controller button. A key
// button listens for the next key pressed and binds it (a key another action had is swapped
// over, a reserved one refused, the line under the table says which); Backspace clears a
// second key, Esc stops listening. A pad button listens for the next controller button the
// same way (Start stops listening). The reset button brings back the defaults of both.
// Everything is kept in the settings store at once.
#include <array>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/KeyBindings.h"
#include "platform/Ref.h"

namespace tb {

class Text;

class ControlsScreen : public Component {
  public:
    // --- Scene data --------------------------------------------------------------------------
    // The label of each key button, by action and slot.
    std::array<std::array<Ref<Text>, kKeysPerAction>, kKeyActionCount> keyLabels;
    std::array<Ref<Text>, kKeyActionCount> padLabels;  // the pad button of each action
    Ref<Text> message;  // one line: what the last change did, or what to press
    // The scene Back leads to ("MainMenu" once the menus exist; the start-up scene until then).
    std::string backScene = "MainMenu";

    // Runs once when the screen opens: shows the keys.
    void Start() override;
    // Runs every frame: while listening, takes the key or pad button that went down.
    void Update() override;
    const char* TypeName() const override { return "ControlsScreen"; }

    // Button bindings.
    void Listen(KeyAction action, size_t slot);
    void ListenPad(KeyAction action);
    void ResetDefaults();
    void Back();

    bool Listening() const { return listening_; }
    bool ListeningForPad() const { return listening_ && pad_; }
    static constexpr const char* kListenText = "Press a key for %s (Esc: keep, Backspace: clear)";
    static constexpr const char* kListenPadText = "Press a gamepad button for %s (Start: keep)";

  private:
    void Show();
    void Say(const std::string& line);
    void TakeKey();
    void TakePad();
    void StartListening(KeyAction action, size_t slot, bool pad);
    void StopListening();

    bool listening_ = false;
    KeyAction action_ = KeyAction::Punch;
    size_t slot_ = 0;
    bool pad_ = false;      // listening for a controller button, not a key
    long listenFrame_ = 0;  // the click that started listening is no answer
};

}  // namespace tb
