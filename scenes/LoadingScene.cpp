/*
 * Builds the loading screen: a canvas with title, caption, progress bar and tip, plus two audio
 * objects, all under one root. Nothing here advances the bar or changes scene; that is left to the
 * MainMenu component added at the end, which is handed the bar's fill image and both audio
 * objects.
 */
#include "scenes/LoadingScene.h"

#include "frontend/MainMenu.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace tb {

void BuildLoadingScene() {
    GameObject* root = CreateObject({.name = "LoadingRoot"});
    CreateObject({.name = "EventSystem", .parent = root})->AddComponent<EventSystem>();
    GameObject* canvas = CreateObject({.name = "LoadingCanvas", .parent = root});
    canvas->AddComponent<Canvas>();

    // Creates an object with its rectangle and returns it, so the caller can chain the visible
    // component onto it.
    auto widget = [](GameObject* parent, const char* name, const UIRectDef& rect) {
        GameObject* o = CreateObject({.name = name, .parent = parent});
        o->AddComponent<UIRect>(rect);
        return o;
    };
    widget(canvas, "Background", {.anchor = Anchor::Stretch})
        ->AddComponent<Image>(ImageDef{.color = Color::Rgb(14, 16, 26)});
    widget(canvas, "Title", {.anchor = Anchor::Center, .position = {0, -140}, .size = {900, 120}})
        ->AddComponent<Text>(TextDef{
            .text = "TURNBUCKLE", .fontSize = 96, .color = Color::Rgb(255, 200, 40), .bold = true});
    widget(canvas, "Caption", {.anchor = Anchor::Center, .position = {0, 40}, .size = {600, 50}})
        ->AddComponent<Text>(TextDef{.text = "LOADING...", .fontSize = 34});
    GameObject* bar = widget(canvas, "ProgressBar",
                             {.anchor = Anchor::Center, .position = {0, 110}, .size = {640, 34}});
    bar->AddComponent<Image>(ImageDef{.sprite = "bar", .color = Color::Rgb(40, 40, 55)});
    // Kept as an Image pointer because progress is shown through its fill amount: 0 is empty, and
    // the horizontal method uncovers it sideways. The margin of 4 leaves the darker bar visible as
    // a frame.
    auto* fill = widget(bar, "ProgressFill", {.anchor = Anchor::Stretch, .margin = {4, 4}})
                     ->AddComponent<Image>(ImageDef{.sprite = "bar",
                                                    .color = Color::Rgb(250, 180, 20),
                                                    .fillAmount = 0.0f,
                                                    .fillMethod = FillMethod::Horizontal});
    widget(canvas, "Tip", {.anchor = Anchor::Bottom, .position = {0, -60}, .size = {1000, 40}})
        ->AddComponent<Text>(
            TextDef{.text = "TIP: BLOCK WHEN YOUR OPPONENT WINDS UP, THEN STRIKE BACK",
                    .fontSize = 22,
                    .color = Color::Rgb(180, 180, 200)});

    GameObject* music = CreateObject({.name = "LoadingMusic", .parent = root});
    music->AddComponent<AudioSource>(AudioSourceDef{
        .clip = AudioClip::Get("menu_music"), .volume = 0.4f, .loop = true, .playOnAwake = true});
    // Has no clip of its own, unlike the looping music source, which starts by itself.
    GameObject* sound = CreateObject({.name = "LoadingSound", .parent = root});
    sound->AddComponent<AudioSource>();

    // The fields are filled in only after AddComponent returns, so MainMenu cannot count on them
    // in anything that runs during that call.
    auto* screen = root->AddComponent<MainMenu>();
    screen->fillImage = fill;
    screen->music = music;
    screen->sound = sound;
}

}  // namespace tb
