#pragma once
// A push button. onClick runs on a tap (down and up over the button) while interactable;
// onPress when a finger goes down on it while interactable; onRelease when that finger comes
// up, even if the button stopped being interactable meanwhile, so a held control is always let
// go (a button switched off while held gets no more events).
//
// Every press shows: a PressAnimation on the same object plays when a finger goes down, a key
// presses it or Enter clicks it; a click that does something sounds the event system's click.
//
//   auto* punch = obj->AddComponent<Button>();
//   punch->onPress.push_back([fk] { fk->PunchFunc(1); });
//   punch->onRelease.push_back([fk] { fk->PunchFunc(0); });
#include <functional>
#include <vector>

#include "platform/Selectable.h"

namespace tb {

struct ButtonDef {
    bool interactable = true;
    bool navigable = true;
    ColorBlock colors{};
};

class Button : public Selectable {
  public:
    Button() = default;
    explicit Button(const ButtonDef& def);

    std::vector<std::function<void()>> onClick;
    std::vector<std::function<void()>> onPress;
    std::vector<std::function<void()>> onRelease;

    // Clicks from code, as a tap would (Enter on the focused button): only while interactable
    // and active.
    void Click();
    // Presses from code (a key held down): onPress only while interactable; the button shows
    // as pressed until Release.
    void Press();
    // Lets go from code: onRelease always, as a lifted thumb.
    void Release();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    // Drags pass on to an enclosing ScrollView.
    unsigned HandledPointerEvents() const override {
        return kPointerDownEvent | kPointerUpEvent | kPointerClickEvent;
    }
    const char* TypeName() const override { return "Button"; }

  private:
    // The pointer id a press from code holds the button with.
    static constexpr int kCodePointer = -100;
    void RunClick();
    void Animate();
};

}  // namespace tb
