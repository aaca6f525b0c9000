#pragma once
// The one table of which keyboard keys and game controller buttons play which action: the
// window's input mapping reads it, the controls screen shows and changes it, the key hints on
// the buttons are named from it, and the settings store keeps it ("Keys.Punch" = "J",
// "Keys.WalkUp" = "Up,W", "Pad.Kick" = "B").
//
// Keys are USB HID usage codes (the numbers SDL's scancodes use), so a key keeps its place
// whatever the keyboard layout; 0 is "no key".
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tb {

class SettingsStore;

enum class KeyAction {
    WalkUp,
    WalkDown,
    WalkLeft,
    WalkRight,
    Punch,
    Kick,
    Block,
    Dodge,
    Combo,
    Tag,
};
inline constexpr size_t kKeyActionCount = 10;
inline constexpr size_t kKeysPerAction = 2;

namespace keycode {
inline constexpr int kA = 4, kD = 7, kJ = 13, kK = 14, kL = 15, kS = 22, kT = 23, kU = 24, kW = 26;
inline constexpr int kReturn = 40, kEscape = 41, kTab = 43, kSpace = 44, kF11 = 68;
inline constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82, kKeypadEnter = 88;
inline constexpr int kMax = 512;  // codes are below this
}  // namespace keycode

using ActionKeys = std::array<int, kKeysPerAction>;

struct RebindResult {
    enum class Kind { Bound, Swapped, Refused };
    Kind kind = Kind::Bound;
    std::string message;  // one line for the player
};

class KeyBindings {
  public:
    static KeyBindings& Get();
    KeyBindings() { SetDefaults(); }

    static std::string_view ActionName(KeyAction action);   // "Punch", "WalkUp"
    static std::string_view ActionTitle(KeyAction action);  // "Walk up", shown to the player
    // The named input button an action presses ("Punch"); empty for the walking actions,
    // which drive the "Horizontal" and "Vertical" axes.
    static std::string_view InputButton(KeyAction action);
    static const ActionKeys& Defaults(KeyAction action);
    // "J", "Space", "Keypad 4", "Comma" (no name holds a comma); empty for a code without a name.
    static std::string_view KeyName(int code);
    // The code of a key name (as KeyName writes it); 0 when there is none.
    static int KeyFromName(std::string_view name);
    // Game controller buttons are numbered as SDL numbers a pad laid out like an Xbox one
    // (A = 0, B = 1, X = 2, Y = 3, shoulders 9 and 10, d-pad 11 to 14). Besides playing their
    // actions, A clicks the focused widget, the d-pad moves the focus, Start is the back key,
    // and B is too off the fight.
    static int DefaultPad(KeyAction action);
    // "A", "LB", "D-pad up"; empty for a button without a name.
    static std::string_view PadName(int button);
    // The button of a name (as PadName writes it); -1 when there is none.
    static int PadFromName(std::string_view name);
    // Buttons the pad keeps for itself: Back, Guide, Start.
    static bool IsReservedPad(int button);

    // Keys the menus and the window keep for themselves: Escape, Tab, F11, Enter.
    static bool IsReserved(int code);

    const ActionKeys& Keys(KeyAction action) const { return keys_[static_cast<size_t>(action)]; }
    // The action a key plays, if any.
    std::optional<KeyAction> ActionOf(int code) const;
    // The controller button that plays an action (each action has one).
    int Pad(KeyAction action) const { return pads_[static_cast<size_t>(action)]; }
    std::optional<KeyAction> ActionOfPad(int button) const;

    // Puts `code` in `slot` of `action`. A key another action uses moves over: that action
    // gets the key `action` had in this slot (or loses it, when there was none); a reserved
    // or unnamed key is refused. Stores the result.
    RebindResult Rebind(KeyAction action, size_t slot, int code);
    // Clears `slot` of `action`, unless it is the action's last key.
    RebindResult Clear(KeyAction action, size_t slot);
    // Gives `action` the controller button `button`; the action that had it gets `action`'s
    // old one in exchange. A reserved or unknown button is refused. Stores the result.
    RebindResult RebindPad(KeyAction action, int button);
    // Every action back to its default keys and buttons; stored.
    void ResetToDefaults();

    // Reads every action from the store; a missing value is the default, and a damaged or
    // hand-edited one (unknown key or button, reserved one, one another action has) gives that
    // action its default, with one log line.
    void Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;
    // "Keys.Punch", "Pad.Punch"
    static std::string StoreKey(KeyAction action);
    static std::string PadStoreKey(KeyAction action);
    // "J,Space"
    std::string Describe(KeyAction action) const;

    // Whether the key labels (Input::SetKeyLabel) follow this table: only where there is a
    // keyboard (the window build); headless runs show no key hints.
    void PublishLabels(bool publish);

  private:
    void SetDefaults();
    void Publish() const;
    void Store() const;

    void LoadPads(const SettingsStore& store);

    std::array<ActionKeys, kKeyActionCount> keys_{};
    std::array<int, kKeyActionCount> pads_{};
    bool publish_ = false;
};

}  // namespace tb
