/*
 * Keeps which keyboard keys and which pad button play each action, changes them on request and
 * saves them as readable names. The kActions table gives the names and defaults, while keys_ and
 * pads_ hold the current choice, indexed by the action's number. A rebind edits these arrays, then
 * Store writes all actions to the settings and, for keys, Publish refreshes the labels held by
 * Input. Load goes the other way and falls back to defaults for text it cannot use. Lookups return
 * the first match, so rebinding swaps keys between actions instead of sharing them.
 */
#include "platform/KeyBindings.h"

#include <algorithm>
#include <cstdio>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace tb {

namespace {

using namespace keycode;

// One row per action, found by casting KeyAction to an index, so the rows must stay in the enum's
// order. The name becomes part of the settings key, and renaming it would lose stored bindings. An
// empty inputButton means the action has no label to publish, and a 0 in defaults is an empty key
// slot.
struct ActionInfo {
    const char* name;
    const char* title;
    const char* inputButton;
    ActionKeys defaults;
    int padButton;
};
// clang-format off
constexpr ActionInfo kActions[kKeyActionCount] = {
    {"WalkUp",    "Walk up",    "",      {kUp, kW},    11},
    {"WalkDown",  "Walk down",  "",      {kDown, kS},  12},
    {"WalkLeft",  "Walk left",  "",      {kLeft, kA},  13},
    {"WalkRight", "Walk right", "",      {kRight, kD}, 14},
    {"Punch",     "Punch",      "Punch", {kJ, 0},      0},
    {"Kick",      "Kick",       "Kick",  {kK, 0},      1},
    {"Block",     "Block",      "Block", {kL, 0},      2},
    {"Dodge",     "Dodge",      "Dodge", {kSpace, 0},  3},
    {"Combo",     "Combo",      "Combo", {kU, 0},      9},
    {"Tag",       "Tag",        "Tag",   {kT, 0},      10},
};
// clang-format on

// SDL's game controller buttons, by number.
constexpr const char* kPadNames[] = {
    "A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L3",
    "R3", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};
// Indices into kPadNames, so they have to move with it.
constexpr int kPadBack = 4, kPadGuide = 5, kPadStart = 6;

struct KeyNameEntry {
    int code;
    const char* name;
};
// Named keys besides letters, digits, F-keys and the keypad digits (made below).
constexpr KeyNameEntry kNamedKeys[] = {
    {40, "Enter"},         {41, "Esc"},          {42, "Backspace"},   {43, "Tab"},
    {44, "Space"},         {45, "Minus"},        {46, "Equals"},      {47, "Left Bracket"},
    {48, "Right Bracket"}, {49, "Backslash"},    {51, "Semicolon"},   {52, "Quote"},
    {53, "Backquote"},     {54, "Comma"},        {55, "Period"},      {56, "Slash"},
    {57, "Caps Lock"},     {73, "Insert"},       {74, "Home"},        {75, "Page Up"},
    {76, "Delete"},        {77, "End"},          {78, "Page Down"},   {79, "Right"},
    {80, "Left"},          {81, "Down"},         {82, "Up"},          {84, "Keypad /"},
    {85, "Keypad *"},      {86, "Keypad -"},     {87, "Keypad +"},    {88, "Keypad Enter"},
    {99, "Keypad ."},      {224, "Left Ctrl"},   {225, "Left Shift"}, {226, "Left Alt"},
    {228, "Right Ctrl"},   {229, "Right Shift"}, {230, "Right Alt"},
};

// Names of every code, built once: "A".."Z", "1".."0", "F1".."F12", "Keypad 1".."Keypad 0".
const std::array<std::string, kMax>& Names() {
    // Built on the first call and kept until the program ends, which lets KeyName hand out views
    // into these strings. A code that gets no name stays empty, and Rebind refuses it for that
    // reason.
    static const std::array<std::string, kMax> names = [] {
        std::array<std::string, kMax> n{};
        for (int i = 0; i < 26; ++i)
            n[static_cast<size_t>(4 + i)] = std::string(1, char('A' + i));
        // Zero comes after nine in the code order: i = 0 puts "1" at 30, and i = 9 puts "0" at 39.
        for (int i = 0; i < 10; ++i)
            n[static_cast<size_t>(30 + i)] = std::string(1, char(i == 9 ? '0' : '1' + i));
        for (int i = 0; i < 12; ++i)
            n[static_cast<size_t>(58 + i)] = "F" + std::to_string(i + 1);
        for (int i = 0; i < 10; ++i)
            n[static_cast<size_t>(89 + i)] = std::string("Keypad ") + char(i == 9 ? '0' : '1' + i);
        for (const KeyNameEntry& e : kNamedKeys)
            n[static_cast<size_t>(e.code)] = e.name;
        return n;
    }();
    return names;
}

const ActionInfo& Info(KeyAction a) {
    return kActions[static_cast<size_t>(a)];
}

KeyAction ActionAt(size_t i) {
    return static_cast<KeyAction>(i);
}

}  // namespace

// InputTranslator::Key asks this same instance which codes are bound, so its answer follows a
// rebind from the next key event on.
KeyBindings& KeyBindings::Get() {
    static KeyBindings bindings;
    return bindings;
}

std::string_view KeyBindings::ActionName(KeyAction a) {
    return Info(a).name;
}
std::string_view KeyBindings::ActionTitle(KeyAction a) {
    return Info(a).title;
}
std::string_view KeyBindings::InputButton(KeyAction a) {
    return Info(a).inputButton;
}
const ActionKeys& KeyBindings::Defaults(KeyAction a) {
    return Info(a).defaults;
}

int KeyBindings::DefaultPad(KeyAction a) {
    return Info(a).padButton;
}

std::string_view KeyBindings::PadName(int button) {
    if (button < 0 || button >= static_cast<int>(std::size(kPadNames))) return {};
    return kPadNames[button];
}

int KeyBindings::PadFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kPadNames); ++i)
        if (name == kPadNames[i]) return static_cast<int>(i);
    return -1;
}

bool KeyBindings::IsReservedPad(int button) {
    return button == kPadBack || button == kPadGuide || button == kPadStart;
}

std::optional<KeyAction> KeyBindings::ActionOfPad(int button) const {
    for (size_t i = 0; i < pads_.size(); ++i)
        if (pads_[i] == button) return ActionAt(i);
    return std::nullopt;
}

// An action has exactly one pad button, so taking an owned one is always a swap and nobody ends up
// without. With the defaults, giving Punch button 1 hands button 0 to Kick, and the message reads
// "Punch: B; Kick now has A". Publish is not called because labels come from the keys alone.
RebindResult KeyBindings::RebindPad(KeyAction action, int button) {
    RebindResult r;
    const std::string_view name = PadName(button);
    if (name.empty() || IsReservedPad(button)) {
        r.kind = RebindResult::Kind::Refused;
        r.message = name.empty() ? "That button cannot be used; choose another"
                                 : std::string(name) + " is kept for the menus; choose another";
        return r;
    }
    int& mine = pads_[static_cast<size_t>(action)];
    r.message = std::string(ActionTitle(action)) + ": " + std::string(name);
    if (const std::optional<KeyAction> owner = ActionOfPad(button); owner && *owner != action) {
        pads_[static_cast<size_t>(*owner)] = mine;
        r.kind = RebindResult::Kind::Swapped;
        r.message +=
            "; " + std::string(ActionTitle(*owner)) + " now has " + std::string(PadName(mine));
    }
    mine = button;
    Store();
    return r;
}

std::string_view KeyBindings::KeyName(int code) {
    if (code <= 0 || code >= kMax) return {};
    return Names()[static_cast<size_t>(code)];
}

int KeyBindings::KeyFromName(std::string_view name) {
    if (name.empty()) return 0;
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return 0;
}

// Both Rebind and Load turn these down. InputTranslator::Key returns early for Escape and Tab, so
// an action bound to either would never see its key.
bool KeyBindings::IsReserved(int code) {
    return code == kEscape || code == kTab || code == kF11 || code == kReturn ||
           code == kKeypadEnter;
}

std::optional<KeyAction> KeyBindings::ActionOf(int code) const {
    // Zero marks an empty slot. Without this test, looking up 0 would match the first action that
    // has a slot free.
    if (code <= 0) return std::nullopt;
    for (size_t i = 0; i < keys_.size(); ++i)
        for (const int k : keys_[i])
            if (k == code) return ActionAt(i);
    return std::nullopt;
}

RebindResult KeyBindings::Rebind(KeyAction action, size_t slot, int code) {
    RebindResult r;
    const std::string title(ActionTitle(action));
    const std::string_view name = KeyName(code);
    if (slot >= kKeysPerAction) {
        r.kind = RebindResult::Kind::Refused;
        r.message = "No such key slot";
        return r;
    }
    if (name.empty() || IsReserved(code)) {
        r.kind = RebindResult::Kind::Refused;
        r.message = name.empty() ? "That key cannot be used; choose another"
                                 : std::string(name) + " is kept for the menus; choose another";
        return r;
    }
    ActionKeys& mine = keys_[static_cast<size_t>(action)];
    // Kept before anything is overwritten, since this is what the other action receives in
    // exchange.
    const int previous = mine[slot];
    r.message = title + ": " + std::string(name);
    const std::optional<KeyAction> owner = ActionOf(code);
    if (owner && *owner != action) {
        ActionKeys& theirs = keys_[static_cast<size_t>(*owner)];
        const size_t s = theirs[0] == code ? 0 : 1;
        const std::string other(ActionTitle(*owner));
        // Taking an action's only key without one to give back would leave it unplayable.
        if (previous == 0 && theirs[1 - s] == 0) {
            r.kind = RebindResult::Kind::Refused;
            r.message =
                std::string(name) + " is the only key of " + other + "; give it another key first";
            return r;
        }
        // With the defaults, putting K in Punch's first slot gives J to Kick. Putting W in Punch's
        // empty second slot passes on 0, so Walk up is left with Up alone and the message says it
        // "keeps Up".
        theirs[s] = previous;
        r.kind = RebindResult::Kind::Swapped;
        r.message +=
            "; " + other + " now " +
            (previous ? "has " + std::string(KeyName(previous)) : "keeps " + Describe(*owner));
    } else if (owner) {
        // The same key in this action's other slot: the two trade places.
        mine[1 - slot] = previous;
    }
    mine[slot] = code;
    Store();
    Publish();
    return r;
}

RebindResult KeyBindings::Clear(KeyAction action, size_t slot) {
    RebindResult r;
    ActionKeys& mine = keys_[static_cast<size_t>(action)];
    // The range test has to come before the array access. A bad or already empty slot changes
    // nothing and returns a result without a message.
    if (slot >= kKeysPerAction || mine[slot] == 0) return r;
    if (mine[1 - slot] == 0) {
        r.kind = RebindResult::Kind::Refused;
        r.message = std::string(ActionTitle(action)) + " needs at least one key";
        return r;
    }
    // The other key is not moved down. Clearing Walk up's first slot leaves {0, W}; that is saved
    // as "W", which Load later reads into the first slot.
    mine[slot] = 0;
    r.message = std::string(ActionTitle(action)) + ": " + Describe(action);
    Store();
    Publish();
    return r;
}

void KeyBindings::SetDefaults() {
    for (size_t i = 0; i < keys_.size(); ++i) {
        keys_[i] = kActions[i].defaults;
        pads_[i] = kActions[i].padButton;
    }
}

void KeyBindings::ResetToDefaults() {
    SetDefaults();
    Store();
    Publish();
}

std::string KeyBindings::StoreKey(KeyAction action) {
    return "Keys." + std::string(ActionName(action));
}

std::string KeyBindings::PadStoreKey(KeyAction action) {
    return "Pad." + std::string(ActionName(action));
}

// This text is both shown in messages and stored, for example "Up,W". Load splits it at commas, so
// no key name may contain one.
std::string KeyBindings::Describe(KeyAction action) const {
    std::string out;
    for (const int k : Keys(action)) {
        if (!k) continue;
        if (!out.empty()) out += ',';
        out += KeyName(k);
    }
    return out;
}

void KeyBindings::Load(const SettingsStore& store) {
    std::array<bool, kKeyActionCount> stored{};
    for (size_t i = 0; i < keys_.size(); ++i) {
        const KeyAction a = ActionAt(i);
        // The default goes in first, so every early exit below leaves the action playable.
        keys_[i] = kActions[i].defaults;
        const std::string text = store.GetString(StoreKey(a));
        if (text.empty()) continue;
        ActionKeys read{};
        size_t n = 0;
        bool ok = true;
        // For "Up,W" the first pass reads "Up" and moves start to 3; the second finds no comma,
        // takes "W" up to the end and stops. A trailing comma yields an empty last name, which is
        // rejected.
        for (size_t start = 0; ok;) {
            const size_t comma = std::min(text.find(',', start), text.size());
            const int code = KeyFromName(std::string_view(text).substr(start, comma - start));
            // One bad name discards the whole entry, as does a repeated key or one more than the
            // slots hold. The count is checked here so that the write below stays inside the
            // array.
            ok = code != 0 && !IsReserved(code) && n < kKeysPerAction &&
                 std::find(read.begin(), read.end(), code) == read.end();
            if (ok) read[n++] = code;
            if (comma == text.size()) break;
            start = comma + 1;
        }
        if (!ok || n == 0) {
            Log::Warning("INPUT: stored keys \"%s\" of %s make no sense; using its default",
                         text.c_str(), kActions[i].name);
            continue;
        }
        keys_[i] = read;
        stored[i] = true;
    }
    // A key two actions claim: both go back to their defaults (which never clash), until
    // none is claimed twice.
    for (bool clash = true; clash;) {
        // Each repair restarts the scan because a restored default may collide with a third
        // action. Say Punch and Combo both store T, and Tag stores U: the first pass returns Combo
        // to U, which then clashes with Tag, and the second pass resets those two. As defaults are
        // distinct, every repair resets at least one changed action, so the loop ends.
        clash = false;
        for (size_t i = 0; i < keys_.size() && !clash; ++i)
            for (size_t j = i + 1; j < keys_.size() && !clash; ++j)
                for (const int k : keys_[i])
                    if (k && std::find(keys_[j].begin(), keys_[j].end(), k) != keys_[j].end()) {
                        Log::Warning("INPUT: %s and %s share the key %s; both use their defaults",
                                     kActions[i].name, kActions[j].name,
                                     std::string(KeyName(k)).c_str());
                        keys_[i] = kActions[i].defaults;
                        keys_[j] = kActions[j].defaults;
                        clash = true;
                        // Leaves only the loop over keys; the !clash conditions end the two outer
                        // ones.
                        break;
                    }
    }
    LoadPads(store);
    Publish();
}

void KeyBindings::LoadPads(const SettingsStore& store) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        pads_[i] = kActions[i].padButton;
        const std::string text = store.GetString(PadStoreKey(ActionAt(i)));
        if (text.empty()) continue;
        const int button = PadFromName(text);
        if (button < 0 || IsReservedPad(button)) {
            Log::Warning("INPUT: stored pad button \"%s\" of %s makes no sense; using its default",
                         text.c_str(), kActions[i].name);
            continue;
        }
        pads_[i] = button;
    }
    // A button two actions claim: both go back to their defaults, until none is claimed twice.
    for (bool clash = true; clash;) {
        // A pair already on its defaults does not count as a clash, since resetting it again would
        // change nothing and the loop would never finish.
        clash = false;
        for (size_t i = 0; i < pads_.size() && !clash; ++i)
            for (size_t j = i + 1; j < pads_.size() && !clash; ++j)
                if (pads_[i] == pads_[j] &&
                    (pads_[i] != kActions[i].padButton || pads_[j] != kActions[j].padButton)) {
                    Log::Warning(
                        "INPUT: %s and %s share the pad button %s; both use their "
                        "defaults",
                        kActions[i].name, kActions[j].name, std::string(PadName(pads_[i])).c_str());
                    pads_[i] = kActions[i].padButton;
                    pads_[j] = kActions[j].padButton;
                    clash = true;
                }
    }
}

// Actions still on their defaults are written too. After one saved change, editing the defaults in
// kActions no longer affects that player until the stored text is gone or reset.
void KeyBindings::Save(SettingsStore& store) const {
    for (size_t i = 0; i < keys_.size(); ++i) {
        const KeyAction a = ActionAt(i);
        store.SetString(StoreKey(a), Describe(a));
        store.SetString(PadStoreKey(a), PadName(pads_[i]));
    }
}

void KeyBindings::Store() const {
    Save(SettingsStore::Get());
}

// Turning publishing on sends the current labels at once. Turning it off only stops later updates
// and does not take back labels already set.
void KeyBindings::PublishLabels(bool publish) {
    publish_ = publish;
    Publish();
}

void KeyBindings::Publish() const {
    if (!publish_) return;
    for (size_t i = 0; i < keys_.size(); ++i) {
        const std::string_view button = kActions[i].inputButton;
        if (button.empty()) continue;
        // The first slot may be empty after Clear, in which case the second key supplies the
        // label.
        const int first = keys_[i][0] ? keys_[i][0] : keys_[i][1];
        Input::SetKeyLabel(button, KeyName(first));
    }
    // Fixed texts are enough here, because Enter and Escape are reserved and cannot be rebound.
    Input::SetKeyLabel(ui_input::kSubmit, "Enter");
    Input::SetKeyLabel("Back", "Esc");
}

}  // namespace tb
