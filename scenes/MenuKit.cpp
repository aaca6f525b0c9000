/*
 * Builds menu screens from game objects: each helper creates a child under the parent it is given,
 * adds UI components and returns the pointer its caller needs next. Widget is the base step,
 * Picture and Label add one component to it, and the larger pieces are assembled from those.
 * BuildScreen comes first, since its canvas is the parent for a screen's widgets. Later siblings
 * draw over earlier ones, so the order of creation matters.
 */
#include "scenes/MenuKit.h"

#include <utility>

#include "frontend/ButtonAnimation.h"
#include "frontend/MusicMan.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace tb::menu {

GameObject* Widget(GameObject* parent, const char* name, const UIRectDef& rect, bool active) {
    GameObject* o = CreateObject({.name = name, .parent = parent, .active = active});
    o->AddComponent<UIRect>(rect);
    return o;
}

Image* Picture(GameObject* parent, const char* name, const UIRectDef& rect, ImageDef look) {
    return Widget(parent, name, rect)->AddComponent<Image>(std::move(look));
}

Text* Label(GameObject* parent, const char* name, const UIRectDef& rect, TextDef text) {
    return Widget(parent, name, rect)->AddComponent<Text>(std::move(text));
}

// The shadow is created first so that it lies under the text, and it is black whatever the text
// colour. Only the front label is returned: changing its text later leaves the old words in the
// shadow.
Text* ShadowLabel(GameObject* parent, const char* name, const UIRectDef& rect, TextDef text) {
    UIRectDef shadowRect = rect;
    shadowRect.position += Vector2(3.0f, 4.0f);
    TextDef shadow = text;
    shadow.color = Color::Rgb(0, 0, 0, 170);
    Label(parent, "Shadow", shadowRect, std::move(shadow));
    return Label(parent, name, rect, std::move(text));
}

GameObject* MakeButton(GameObject* parent, const char* name, const UIRectDef& rect,
                       const char* sprite, Color color, const char* caption, int fontSize,
                       std::function<void()> click) {
    GameObject* o = Widget(parent, name, rect);
    o->AddComponent<Image>(ImageDef{.sprite = sprite, .color = color});
    auto* button = o->AddComponent<Button>();
    auto* press = o->AddComponent<ButtonAnimation>();
    // Added even when there is no action, so such a button still animates.
    button->onClick.push_back([press = Ref<ButtonAnimation>(press)] { press->Go(); });
    // An empty std::function throws when called, so it is kept out of the list.
    if (click) button->onClick.push_back(std::move(click));
    // Null is tested before the first character is read. An empty caption adds no label, as for
    // the mode cards, which bring their own texts.
    if (caption && *caption)
        ShadowLabel(o, "Caption", {.anchor = Anchor::Stretch},
                    {.text = caption, .fontSize = fontSize, .bold = true});
    return o;
}

GameObject* Backdrop(GameObject* parent, Color top, Color bottom) {
    // One lit layer, one spotlight and the ropes: a software renderer fills every pixel of
    // every layer, so a backdrop stays within about one screenful.
    GameObject* back = Widget(parent, "Backdrop", {.anchor = Anchor::Stretch});
    // The image takes a single tint, so the two colours are averaged per channel: 24, 30, 64 and
    // 8, 10, 20 give 16, 20, 42. The result is opaque whatever alpha came in.
    const Color middle{(top.r + bottom.r) * 0.5f, (top.g + bottom.g) * 0.5f,
                       (top.b + bottom.b) * 0.5f, 1.0f};
    back->AddComponent<Image>(
        ImageDef{.sprite = "gradient", .color = middle, .raycastTarget = false});
    Picture(back, "Spotlight", {.anchor = Anchor::Top, .position = {0, 150}, .size = {1000, 460}},
            {.sprite = "round", .color = Color::Rgb(255, 240, 200, 22), .raycastTarget = false});
    // The ropes sit at y -150, -112 and -74 with alpha 70, 55 and 40, the last being the faintest.
    for (int i = 0; i < 3; ++i)
        Picture(back, "Rope",
                {.anchor = Anchor::Bottom, .position = {0, -150.0f + 38.0f * i}, .size = {4000, 6}},
                {.color = Color::Rgb(200, 40, 40, 70 - 15 * i), .raycastTarget = false});
    return back;
}

Screen BuildScreen(const char* name, Color top, Color bottom, bool backdrop) {
    Screen s;
    s.root = CreateObject({.name = name});
    CreateObject({.name = "EventSystem", .parent = s.root})->AddComponent<EventSystem>();
    s.canvas = CreateObject({.name = "Canvas", .parent = s.root});
    s.canvas->AddComponent<Canvas>();
    if (!backdrop) return s;
    Backdrop(s.canvas, top, bottom);
    return s;
}

// MusicMan shares its object with the looping music source. Effects get a separate source, so
// their volume does not depend on the music's 0.4.
MenuAudio BuildMenuAudio(GameObject* root) {
    MenuAudio audio;
    audio.music = CreateObject({.name = "MenuMusic", .parent = root});
    audio.music->AddComponent<AudioSource>(AudioSourceDef{.volume = 0.4f, .loop = true});
    audio.music->AddComponent<MusicMan>()->MusicList = {AudioClip::Get("menu_music"),
                                                        AudioClip::Get("menu_music_2"),
                                                        AudioClip::Get("menu_music_3")};
    audio.sound = CreateObject({.name = "MenuSound", .parent = root});
    audio.sound->AddComponent<AudioSource>();
    return audio;
}

// The title, CoinBadge and BackButton also sit at y 46, half the bar's height of 92; a new height
// means moving them all.
void TopBar(GameObject* canvas, const char* title) {
    Picture(canvas, "TopBar", {.anchor = Anchor::Top, .position = {0, 46}, .size = {4000, 92}},
            {.color = Color::Rgb(8, 10, 20, 200), .raycastTarget = false});
    Picture(canvas, "TopBarLine", {.anchor = Anchor::Top, .position = {0, 93}, .size = {4000, 4}},
            {.color = kGold, .raycastTarget = false});
    ShadowLabel(canvas, "Title", {.anchor = Anchor::Top, .position = {0, 46}, .size = {800, 70}},
                {.text = title, .fontSize = 46, .color = Color::White(), .bold = true});
}

Text* CoinBadge(GameObject* canvas) {
    GameObject* badge =
        Widget(canvas, "CoinBadge",
               {.anchor = Anchor::TopRight, .position = {-130, 46}, .size = {210, 58}});
    badge->AddComponent<Image>(
        ImageDef{.sprite = "bar", .color = Color::Rgb(0, 0, 0, 170), .raycastTarget = false});
    Picture(badge, "CoinIcon", {.anchor = Anchor::Left, .position = {6, 0}, .size = {64, 64}},
            {.sprite = "round", .color = kGold, .raycastTarget = false});
    Picture(badge, "CoinInner", {.anchor = Anchor::Left, .position = {6, 0}, .size = {40, 40}},
            {.sprite = "ring", .color = Color::Rgb(200, 130, 10), .raycastTarget = false});
    // Reads 0 until the balance is written through the returned pointer. A plain Label has no
    // shadow copy to keep in step.
    return Label(badge, "Coins", {.anchor = Anchor::Right, .position = {-72, 0}, .size = {150, 50}},
                 {.text = " 0",
                  .fontSize = 34,
                  .color = kGold,
                  .alignment = TextAlign::Center,
                  .bold = true});
}

GameObject* BackButton(GameObject* canvas, std::function<void()> click, const char* name) {
    return MakeButton(canvas, name,
                      {.anchor = Anchor::TopLeft, .position = {60, 46}, .size = {76, 76}}, "round",
                      kSlate, "<", 40, std::move(click));
}

// To open it, activate the returned window's parent; the window itself is already active and
// hidden only by the panel.
GameObject* Window(GameObject* parent, const char* name, const char* title, Vector2 size) {
    GameObject* panel = Widget(parent, name, {.anchor = Anchor::Stretch}, false);
    // Unlike the decorative pictures, this one keeps the default raycastTarget and takes touches,
    // which keeps them from the widgets it covers.
    panel->AddComponent<Image>(ImageDef{.color = Color::Rgb(0, 0, 0, 170)});
    GameObject* window = Widget(panel, "Window", {.anchor = Anchor::Center, .size = size});
    window->AddComponent<Image>(ImageDef{.sprite = "panel", .color = kPanel});
    Picture(window, "TitleStrip",
            {.anchor = Anchor::Top, .position = {0, 92}, .size = {size.x * 0.5f, 4}},
            {.color = kGold, .raycastTarget = false});
    ShadowLabel(window, "Title", {.anchor = Anchor::Top, .position = {0, 52}, .size = {size.x, 60}},
                {.text = title, .fontSize = 42, .color = kGold, .bold = true});
    return window;
}

// The parts have fixed sizes around the centre, so rect places the lock but does not scale it. The
// body is made after the shackle to cover its lower end, and the keyhole last to lie on the body.
GameObject* Padlock(GameObject* parent, const char* name, const UIRectDef& rect) {
    GameObject* lock = Widget(parent, name, rect);
    Picture(lock, "Shackle", {.anchor = Anchor::Center, .position = {0, -16}, .size = {40, 44}},
            {.sprite = "ring", .color = Color::Rgb(210, 210, 220), .raycastTarget = false});
    Picture(lock, "Body", {.anchor = Anchor::Center, .position = {0, 10}, .size = {54, 42}},
            {.sprite = "button", .color = kGold, .raycastTarget = false});
    Picture(lock, "Keyhole", {.anchor = Anchor::Center, .position = {0, 8}, .size = {10, 14}},
            {.sprite = "round", .color = kInk, .raycastTarget = false});
    return lock;
}

}  // namespace tb::menu
