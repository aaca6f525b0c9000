#pragma once
// A key that stands for an on-screen button: while the named input button ("Punch", "Submit",
// or "Back" for the back key) is held, the button on the same object is held as a thumb would
// hold it (press, click, tint, press animation; let go when the key is). The key's name shows
// on the button's corner as a small hint, when the keyboard has a name for it.
//
// A key works only on a button a tap could reach: one under an open panel is left alone. When
// several reachable buttons share a key, the top-most takes it, and one key press acts once:
// Escape on the pause button opens the pause panel, Escape again presses the panel's resume.
//
//   pause->AddComponent<KeyShortcut>(KeyShortcutDef{.inputButton = KeyShortcut::kBack});
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace tb {

class GameObject;
class Text;

struct KeyShortcutDef {
    std::string inputButton;
    bool showHint = true;
    float hintInset = 0.0f;  // reference pixels the hint sits in from the corner (round buttons)
};

class KeyShortcut : public Component {
  public:
    // The back key (Escape; the back button on Android) as an input button name.
    static constexpr const char* kBack = "Back";

    KeyShortcut();
    explicit KeyShortcut(KeyShortcutDef def);

    std::string inputButton;
    bool showHint = true;
    float hintInset = 0.0f;

    // The hint label, or nullptr while the key has no name.
    Text* Hint() const { return hintText_.Get(); }

    // Runs after the frame's steps: keeps the hint in step with the key's name.
    void LateUpdate() override;
    const char* TypeName() const override { return "KeyShortcut"; }

    // Engine entry points (the user-interface pass): the key went down on this button, or the
    // key that pressed it came up.
    void KeyDown();
    void KeyUp();
    bool IsHeld() const { return held_; }

  private:
    void RefreshHint();

    bool held_ = false;
    Ref<GameObject> hint_;
    Ref<Text> hintText_;
};

}  // namespace tb
