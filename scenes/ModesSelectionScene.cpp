/*
 * Builds the mode screen from a table of cards and wires it to the ModeSelection component on the
 * root. That component is added before the widgets because the button callbacks hold a Ref to it.
 * The loop then fills its selector list and lock fields, and the audio objects follow. Taps call
 * the component's methods, so this code decides only looks and wiring.
 */
#include "scenes/ModesSelectionScene.h"

#include "frontend/ControllerRefocus.h"
#include "frontend/ExitOut.h"
#include "frontend/ModeSelection.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "scenes/MenuKit.h"

namespace tb {

namespace {

using namespace menu;

struct ModeCard {
    const char* button;
    const char* title;
    const char* place;
    const char* lockName;  // nullptr: always open
    const char* unlockHint;
    Color color;
    // From 1 to 3: lights that many of the card's dots and also picks its reward line.
    int stars;
    void (ModeSelection::*choose)();
};

// Row order is both the left-to-right order on screen and the order of the selector list, so Easy
// is index 0 and Hard index 2.
const ModeCard kCards[] = {
    {modes::kEasyButton, "EASY", "THE RING", nullptr, "", kGreen, 1, &ModeSelection::Easy},
    {modes::kMediumButton, "MEDIUM", "THE STREET", modes::kMediumLock, "WIN EASY LEVEL 5",
     Color::Rgb(236, 130, 30), 2, &ModeSelection::Medium},
    {modes::kHardButton, "HARD", "THE CAGE", modes::kHardLock, "WIN MEDIUM LEVEL 10", kRed, 3,
     &ModeSelection::Hard},
};

}  // namespace

void BuildModesSelectionScene() {
    const menu::Screen s =
        BuildScreen("ModesSelectionRoot", Color::Rgb(24, 30, 64), Color::Rgb(8, 10, 20));
    auto* screen = s.root->AddComponent<ModeSelection>();
    s.root->AddComponent<ExitOut>();
    GameObject* canvas = s.canvas;
    TopBar(canvas, "SELECT MODE");
    BackButton(canvas, [m = Ref<ModeSelection>(screen)] { m->Back(); });

    // Ends up as the Easy card, which has no lock, so the initial selection is a mode that is
    // open.
    GameObject* first = nullptr;
    for (int i = 0; const ModeCard& c : kCards) {
        // Gives x of -390, 0 and 390. Cards are 320 wide and glows 350, so a glow shows 15 units
        // past each side of its card and neighbouring glows stay 40 apart.
        const float x = -390.0f + 390.0f * static_cast<float>(i++);
        // The highlight sits behind the card as a glowing frame.
        GameObject* glow =
            Widget(canvas, "Selector",
                   {.anchor = Anchor::Center, .position = {x, 40}, .size = {350, 450}});
        glow->AddComponent<Image>(
            ImageDef{.sprite = "panel", .color = kGold, .raycastTarget = false});
        Picture(glow, "Halo", {.anchor = Anchor::Stretch, .margin = {-18, -18}},
                {.sprite = "panel", .color = Color::Rgb(255, 200, 40, 60), .raycastTarget = false});
        screen->selector.emplace_back(glow);

        // With an empty caption the font size 0 goes unused. In the callback, (*m).*call needs its
        // own parentheses because a function call binds tighter than the member pointer operator.
        GameObject* card = MakeButton(
            canvas, c.button, {.anchor = Anchor::Center, .position = {x, 40}, .size = {320, 420}},
            "panel", c.color, "", 0,
            [m = Ref<ModeSelection>(screen), call = c.choose] { ((*m).*call)(); });
        if (!first) first = card;
        Picture(card, "Shade", {.anchor = Anchor::Bottom, .position = {0, -70}, .size = {300, 120}},
                {.sprite = "panel", .color = Color::Rgb(0, 0, 0, 70), .raycastTarget = false});
        ShadowLabel(card, "Title", {.anchor = Anchor::Top, .position = {0, 80}, .size = {300, 80}},
                    {.text = c.title, .fontSize = 60, .bold = true});
        Label(card, "Place", {.anchor = Anchor::Top, .position = {0, 140}, .size = {300, 40}},
              {.text = c.place,
               .fontSize = 28,
               .color = Color::Rgb(255, 255, 255, 220),
               .bold = true});
        // Dots stand at x -60, 0 and 60; with 2 stars the first two are yellow and the last is
        // dark.
        for (int star = 0; star < 3; ++star)
            Picture(card, "Star",
                    {.anchor = Anchor::Center,
                     .position = {-60.0f + 60.0f * star, 10},
                     .size = {44, 44}},
                    {.sprite = "round",
                     .color = star < c.stars ? Color::Rgb(255, 230, 90) : Color::Rgb(0, 0, 0, 80),
                     .raycastTarget = false});
        Label(card, "Levels", {.anchor = Anchor::Bottom, .position = {0, -95}, .size = {300, 40}},
              {.text = "10 LEVELS", .fontSize = 30, .bold = true});
        Label(card, "Reward", {.anchor = Anchor::Bottom, .position = {0, -50}, .size = {300, 36}},
              {.text = c.stars == 1   ? "LEARN THE ROPES"
                       : c.stars == 2 ? "BIGGER PURSES"
                                      : "BEST PAID FIGHTS",
               .fontSize = 22,
               .color = Color::Rgb(255, 240, 200)});
        // Built last so that it covers the card's other parts. The name is compared by address at
        // the end of this block, which works because the table holds the kMediumLock pointer
        // itself. Any other non-null name goes to h_Lock, so a further locked card needs its own
        // field and case.
        if (c.lockName) {
            GameObject* lock = Widget(card, c.lockName, {.anchor = Anchor::Stretch});
            lock->AddComponent<Image>(
                ImageDef{.sprite = "panel", .color = Color::Rgb(6, 6, 14, 190)});
            Padlock(lock, "Padlock",
                    {.anchor = Anchor::Center, .position = {0, -10}, .size = {80, 80}});
            Label(lock, "Hint", {.anchor = Anchor::Center, .position = {0, 70}, .size = {300, 40}},
                  {.text = c.unlockHint,
                   .fontSize = 22,
                   .color = Color::Rgb(230, 230, 240),
                   .bold = true});
            (c.lockName == modes::kMediumLock ? screen->m_Lock : screen->h_Lock) = lock;
        }
    }

    const MenuAudio audio = BuildMenuAudio(s.root);
    screen->music = audio.music;
    screen->sound = audio.sound;

    // Screen keeps no pointer to the event system, so it is looked up under the root, where
    // BuildScreen put it.
    s.root->GetComponentInChildren<EventSystem>()->firstSelectedObject = first;
    s.root->AddComponent<ControllerRefocus>()->Menu = canvas;
}

}  // namespace tb
