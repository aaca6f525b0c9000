// The binding table: a key is never silently doubled (it swaps over or is refused with a line
// saying so), a reset brings back the defaults, and a damaged or hand-edited stored binding
// gives only that action its default.
#include "platform/KeyBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/SettingsStore.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

using namespace keycode;
// The stored-binding cases count on F, P and Q belonging to no action by default: loading one of
// them must not clash with another action's key.
constexpr int kF = 9, kP = 19, kQ = 20, kBackspace = 42;

// The tests share the one KeyBindings that Get() returns, so its bindings would carry over from
// test to test. They are reset after the base SetUp and before the base TearDown because a reset
// also writes to the settings store, and so runs while the engine fixture is up.
class KeyBindingsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        keys.ResetToDefaults();
    }
    void TearDown() override {
        keys.ResetToDefaults();
        EngineFixture::TearDown();
    }
    // Every key is held by at most one action.
    void ExpectNoKeyTwice() const {
        // Counting starts at 1 because 0 marks an empty slot, which several actions may have at
        // once.
        for (int code = 1; code < kMax; ++code) {
            int holders = 0;
            // Slots are counted, not actions, so a key in both slots of one action is caught too.
            for (size_t a = 0; a < kKeyActionCount; ++a)
                for (const int k : keys.Keys(static_cast<KeyAction>(a)))
                    holders += k == code;
            EXPECT_LE(holders, 1) << KeyBindings::KeyName(code);
        }
    }
    KeyBindings& keys = KeyBindings::Get();
};

// The steps build on each other: Punch starts with J and Kick with K, the first rebind exchanges
// them, and the later ones start from Punch holding K.
TEST_F(KeyBindingsTest, AKeyOfAnotherActionSwapsOverAndTheLineSaysSo) {
    const RebindResult r = keys.Rebind(KeyAction::Punch, 0, kK);
    EXPECT_EQ(r.kind, RebindResult::Kind::Swapped);
    EXPECT_EQ(keys.Keys(KeyAction::Punch)[0], kK);
    EXPECT_EQ(keys.Keys(KeyAction::Kick)[0], kJ) << "Kick takes Punch's old key";
    EXPECT_NE(r.message.find("Kick now has J"), std::string::npos) << r.message;
    ExpectNoKeyTwice();
    // Both sides of the swap must be stored. With only Punch written, the next load would find K
    // on two actions and put both back to their defaults.
    EXPECT_EQ(SettingsStore::Get().GetString("Keys.Punch"), "K");
    EXPECT_EQ(SettingsStore::Get().GetString("Keys.Kick"), "J");

    // Into an empty second slot there is nothing to give back: an action's only key stays.
    const RebindResult second = keys.Rebind(KeyAction::Block, 1, kK);
    EXPECT_EQ(second.kind, RebindResult::Kind::Refused);
    EXPECT_NE(second.message.find("only key of Punch"), std::string::npos) << second.message;
    // A refusal leaves the earlier state alone: Punch still has the K it took in the first step.
    EXPECT_EQ(keys.Keys(KeyAction::Punch)[0], kK);
    // A second key may move: the other action keeps its first.
    const RebindResult third = keys.Rebind(KeyAction::Block, 1, kW);
    EXPECT_EQ(third.kind, RebindResult::Kind::Swapped);
    // Walk up had Up and W. Block's second slot was empty, so nothing comes back for W and the
    // slot it left becomes 0, though the result is still called a swap.
    EXPECT_EQ(keys.Keys(KeyAction::WalkUp), (ActionKeys{kUp, 0}));
    EXPECT_NE(third.message.find("Walk up now keeps Up"), std::string::npos) << third.message;
    ExpectNoKeyTwice();
}

TEST_F(KeyBindingsTest, ReservedAndNamelessKeysAreRefusedAndChangeNothing) {
    // The first five keys have names but are reserved; the four numbers after them stand for no
    // key. Dodge is never reset in the loop, so each code is tried against the binding the refusal
    // before it left.
    for (const int code : {kEscape, kTab, kReturn, kKeypadEnter, kF11, 0, 300, -5, 9999}) {
        const RebindResult r = keys.Rebind(KeyAction::Dodge, 0, code);
        EXPECT_EQ(r.kind, RebindResult::Kind::Refused) << code;
        EXPECT_FALSE(r.message.empty()) << code;
        EXPECT_EQ(keys.Keys(KeyAction::Dodge)[0], kSpace) << code;
    }
    // Space is Dodge's only key, so clearing slot 0 would leave the action without one.
    EXPECT_EQ(keys.Clear(KeyAction::Dodge, 0).kind, RebindResult::Kind::Refused)
        << "an action keeps at least one key";
}

TEST_F(KeyBindingsTest, SameActionsOtherSlotTradesPlaces) {
    // Walk up goes from Up, W to W, Up. Writing W into slot 0 alone would give W, W, a doubled key
    // that loading also refuses.
    keys.Rebind(KeyAction::WalkUp, 0, kW);
    EXPECT_EQ(keys.Keys(KeyAction::WalkUp)[0], kW);
    EXPECT_EQ(keys.Keys(KeyAction::WalkUp)[1], kUp);
    ExpectNoKeyTwice();
}

// The three changes cover an only key replaced, a second key replaced and a second key removed, so
// the reset has to refill an empty slot as well as overwrite full ones.
TEST_F(KeyBindingsTest, ResetBringsBackEveryDefaultAndStoresThem) {
    keys.Rebind(KeyAction::Punch, 0, kF);
    keys.Rebind(KeyAction::WalkLeft, 1, kQ);
    // Allowed because Walk down has two keys, Down and S; its first one stays.
    keys.Clear(KeyAction::WalkDown, 1);
    keys.ResetToDefaults();
    for (size_t a = 0; a < kKeyActionCount; ++a) {
        const auto action = static_cast<KeyAction>(a);
        EXPECT_EQ(keys.Keys(action), KeyBindings::Defaults(action))
            << KeyBindings::ActionName(action);
    }
    // Bindings are stored as key names in slot order with a comma between, and the reset writes
    // them out again, so the next load does not bring the old keys back.
    EXPECT_EQ(SettingsStore::Get().GetString("Keys.WalkDown"), "Down,S");
}

// A second KeyBindings loaded from the same store plays the restarted game: it shares nothing with
// the first except what was written to the store.
TEST_F(KeyBindingsTest, StoredBindingsComeBackAfterARestart) {
    keys.Rebind(KeyAction::Punch, 0, kF);
    keys.Rebind(KeyAction::Punch, 1, kBackspace);
    keys.Rebind(KeyAction::Tag, 0, 54);  // Comma: a name that is not the separator
    KeyBindings fresh;
    fresh.Load(SettingsStore::Get());
    EXPECT_EQ(fresh.Keys(KeyAction::Punch), (ActionKeys{kF, kBackspace}));
    EXPECT_EQ(fresh.Keys(KeyAction::Tag)[0], 54);
}

TEST_F(KeyBindingsTest, DamagedOrHandEditedBindingFallsBackToThatActionsDefault) {
    struct Case {
        const char* value;
        ActionKeys punch;  // what Punch ends with
    };
    // A value is taken whole or not at all: one or two exact names with a comma between. "F," does
    // not count as F alone, and "F,Q,A" does not keep its first two keys. "K" is a good name, but
    // Kick holds it by default, so Punch goes back to J and Kick stays on K.
    const Case cases[] = {
        {"F", {kF, 0}},        {"F,Q", {kF, kQ}}, {"", {kJ, 0}},      {"Nonsense", {kJ, 0}},
        {"F,", {kJ, 0}},       {",F", {kJ, 0}},   {"F,Q,A", {kJ, 0}},  // three keys
        {"F,F", {kJ, 0}},                                              // one key twice
        {"Esc", {kJ, 0}},                                              // reserved
        {"Enter", {kJ, 0}},                                            // reserved
        {"f", {kJ, 0}},                                                // names are exact
        {"\xff\xfe", {kJ, 0}}, {"K", {kJ, 0}},  // Kick's key: both go back to their defaults
    };
    for (const Case& c : cases) {
        SettingsStore::Get().OpenInMemory();
        SettingsStore::Get().SetString("Keys.Punch", c.value);
        // P is a good binding for Block and must survive in each case, which shows that a bad
        // value for Punch costs only Punch its setting.
        SettingsStore::Get().SetString("Keys.Block", "P");
        KeyBindings loaded;
        loaded.Load(SettingsStore::Get());
        EXPECT_EQ(loaded.Keys(KeyAction::Punch), c.punch) << '"' << c.value << '"';
        EXPECT_EQ(loaded.Keys(KeyAction::Kick)[0], kK) << c.value;
        EXPECT_EQ(loaded.Keys(KeyAction::Block)[0], kP) << "the others keep theirs: " << c.value;
    }
}

// Pad buttons: one per action, so taking another action's button always hands it the old one.
TEST_F(KeyBindingsTest, PadButtonsSwapOverOrAreRefused) {
    // The second action shows the other side of the change: the button it was handed in a swap, or
    // its untouched default when the button was free or refused.
    struct Case {
        const char* name;
        KeyAction action;
        int button;
        RebindResult::Kind kind;
        int after;  // the action's button afterwards
        KeyAction other;
        int otherAfter;  // another action's button afterwards
        const char* message;
    };
    // By default Punch has 0 (A), Kick 1 (B), Tag 10 (RB) and Walk up 11 (D-pad up). When Tag
    // takes 11, Walk up is handed 10. There is always an old button to give back, so a taken one
    // leads to a swap and never to the "only key" refusal that keys have.
    const Case cases[] = {
        {"free button", KeyAction::Punch, 7, RebindResult::Kind::Bound, 7, KeyAction::Kick, 1,
         "Punch: L3"},
        {"taken button", KeyAction::Punch, 1, RebindResult::Kind::Swapped, 1, KeyAction::Kick, 0,
         "Punch: B; Kick now has A"},
        {"d-pad from a walk", KeyAction::Tag, 11, RebindResult::Kind::Swapped, 11,
         KeyAction::WalkUp, 10, "Tag: D-pad up; Walk up now has RB"},
        {"start", KeyAction::Punch, 6, RebindResult::Kind::Refused, 0, KeyAction::Kick, 1,
         "Start is kept for the menus; choose another"},
        {"guide", KeyAction::Dodge, 5, RebindResult::Kind::Refused, 3, KeyAction::Kick, 1,
         "Guide is kept for the menus; choose another"},
        {"unknown", KeyAction::Dodge, 40, RebindResult::Kind::Refused, 3, KeyAction::Kick, 1,
         "That button cannot be used; choose another"},
        {"negative", KeyAction::Dodge, -1, RebindResult::Kind::Refused, 3, KeyAction::Kick, 1,
         "That button cannot be used; choose another"},
    };
    for (const Case& c : cases) {
        // The cases share one table, and each expected button is counted from the defaults.
        keys.ResetToDefaults();
        const RebindResult r = keys.RebindPad(c.action, c.button);
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        EXPECT_EQ(keys.Pad(c.action), c.after) << c.name;
        EXPECT_EQ(keys.Pad(c.other), c.otherAfter) << c.name;
        // Compares each pair of actions once. There is no empty value to skip as with key slots,
        // so all actions must hold different buttons, also after a refusal.
        for (size_t a = 0; a < kKeyActionCount; ++a)
            for (size_t b = a + 1; b < kKeyActionCount; ++b)
                EXPECT_NE(keys.Pad(static_cast<KeyAction>(a)), keys.Pad(static_cast<KeyAction>(b)))
                    << c.name << ": no button twice";
    }
}

TEST_F(KeyBindingsTest, PadButtonsAreStoredResetAndComeBackAfterARestart) {
    keys.RebindPad(KeyAction::Punch, 1);
    keys.RebindPad(KeyAction::Combo, 8);
    EXPECT_EQ(SettingsStore::Get().GetString("Pad.Punch"), "B");
    // Kick's new button has to be stored too: if the store still gave it B, the load below would
    // see B twice and put both actions back to their defaults.
    EXPECT_EQ(SettingsStore::Get().GetString("Pad.Kick"), "A");
    KeyBindings fresh;
    fresh.Load(SettingsStore::Get());
    EXPECT_EQ(fresh.Pad(KeyAction::Punch), 1);
    EXPECT_EQ(fresh.Pad(KeyAction::Kick), 0);
    EXPECT_EQ(fresh.Pad(KeyAction::Combo), 8);
    keys.ResetToDefaults();
    for (size_t a = 0; a < kKeyActionCount; ++a) {
        const auto action = static_cast<KeyAction>(a);
        EXPECT_EQ(keys.Pad(action), KeyBindings::DefaultPad(action));
    }
    // The store must hold the default again, or the next start would bring B back.
    EXPECT_EQ(SettingsStore::Get().GetString("Pad.Punch"), "A");
}

TEST_F(KeyBindingsTest, DamagedOrHandEditedPadButtonFallsBackToThatActionsDefault) {
    struct Case {
        const char* value;
        int punch;  // what Punch ends with
    };
    // L3 is free and is taken. "D-pad down" and "B" are good names that clash with Walk down and
    // Kick, Start and Back are reserved, and "a" fails because names are exact.
    const Case cases[] = {
        {"L3", 7}, {"D-pad down", 0},  // Walk down's: both go back to their defaults
        {"", 0},   {"Nonsense", 0},    {"Start", 0}, {"Back", 0},
        {"a", 0},  {"\xff", 0},        {"B", 0},  // Kick's: both back to their defaults
    };
    for (const Case& c : cases) {
        SettingsStore::Get().OpenInMemory();
        SettingsStore::Get().SetString("Pad.Punch", c.value);
        SettingsStore::Get().SetString("Pad.Block", "R3");
        KeyBindings loaded;
        loaded.Load(SettingsStore::Get());
        EXPECT_EQ(loaded.Pad(KeyAction::Punch), c.punch) << c.value;
        EXPECT_EQ(loaded.Pad(KeyAction::Kick), 1) << c.value;
        // Walk down and Kick are looked at in each case, but they matter most where Punch asks for
        // their button: the rightful holder must not lose it.
        EXPECT_EQ(loaded.Pad(KeyAction::WalkDown), 12) << c.value;
        EXPECT_EQ(loaded.Pad(KeyAction::Block), 8) << "the others keep theirs: " << c.value;
    }
}

}  // namespace
}  // namespace tb::test
