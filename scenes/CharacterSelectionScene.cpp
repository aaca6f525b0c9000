/*
 * Puts together the wrestler selection screen: a 3D stage with one hidden figure per wrestler, and
 * a canvas with the name plate, stat bars, portrait strip and buttons. One CharacterSelection
 * component on the root is the hub: the builders store in it the figures, bars, labels and sounds
 * it works with, and the buttons call back into it. Figures, plate names and portraits all follow
 * the order of PlayerWrestlers(), so a place in that list means the same wrestler in each of them;
 * portrait tags and marks count from 1.
 */
#include "scenes/CharacterSelectionScene.h"

#include <string>

#include "frontend/CarouselNamePlate.h"
#include "frontend/CharacterSelection.h"
#include "frontend/ControllerRefocus.h"
#include "frontend/DistanceFinderCharacterSelection.h"
#include "frontend/ExitOut.h"
#include "frontend/OwnedMark.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ControllerAsset.h"
#include "platform/Engine.h"
#include "platform/ShapeRenderer.h"
#include "platform/UI.h"
#include "scenes/ArenaBuilder.h"
#include "scenes/MenuKit.h"
#include "scenes/RosterBuilder.h"

namespace tb {

namespace {

using namespace menu;

// Distance between neighbouring portraits. The strip's extent is derived from it, 124 / 0.0108 or
// about 11481, so one step of 0.0108 on the scrollbar shifts the strip by 124 units again.
// Changing the spacing here keeps steps and portraits aligned.
constexpr float kPortraitSpacing = 124.0f;
// Strip values advance 0.0108 per wrestler; the strip moves one spacing per step.
constexpr float kStripExtent = kPortraitSpacing / 0.0108f;

// Turns a call on the screen into a button handler. The handler holds a Ref to the screen instead
// of the raw pointer, and dereferences it at the moment of the click.
template <class F>
std::function<void()> On(CharacterSelection* screen, F call) {
    return [c = Ref<CharacterSelection>(screen), call] { call(*c); };
}

// The podium, the floor and the camera; the figure stands at the origin, left of the centre of
// the picture so the stats card fits on the right. The camera looks from the side the light
// comes from, so the wrestler shows a lit face.
void BuildStage(GameObject* root, CharacterSelection& screen) {
    GameObject* cam = CreateObject({.name = "CarouselCamera",
                                    .parent = root,
                                    .position = {1.3f, 1.15f, -5.6f},
                                    .euler = {4, 0, 0}});
    cam->AddComponent<Camera>(
        CameraDef{.fieldOfView = 38.0f, .backgroundColor = Color::Rgb(16, 14, 34)});
    // The arena stands behind the podium, its ring a few metres back.
    GameObject* arena = CreateObject({.name = "Arena", .parent = root, .position = {0, 0, 6.0f}});
    BuildArena(arena, DefineArenaLooks());
    GameObject* floor = CreateObject(
        {.name = "Floor", .parent = root, .position = {0, -0.01f, 0}, .scale = {0.5f, 1, 0.3f}});
    floor->AddComponent<ShapeRenderer>(ShapeRendererDef{
        .shape = Shape::Plane, .tint = Color::Rgb(34, 30, 64), .castShadow = false});
    GameObject* podium = CreateObject({.name = "Podium",
                                       .parent = root,
                                       .position = {0, -0.06f, 0},
                                       .scale = {1.5f, 0.06f, 1.5f}});
    podium->AddComponent<ShapeRenderer>(
        ShapeRendererDef{.shape = Shape::Cylinder, .tint = Color::Rgb(230, 170, 30)});
    // Narrower than the podium (1.3 against 1.5), so a gold rim stays visible around the dark top.
    GameObject* top = CreateObject({.name = "PodiumTop",
                                    .parent = root,
                                    .position = {0, 0.0f, 0},
                                    .scale = {1.3f, 0.01f, 1.3f}});
    top->AddComponent<ShapeRenderer>(
        ShapeRendererDef{.shape = Shape::Cylinder, .tint = Color::Rgb(60, 50, 110)});

    // All figures stand on the same spot and start inactive; with two active at once they would
    // overlap. Their order in Characters must match the names and portraits built further down.
    for (const WrestlerLook& look : PlayerWrestlers()) {
        GameObject* w = CreateObject({.name = look.name,
                                      .tag = "Player",
                                      .parent = root,
                                      .euler = {0, 162, 0},
                                      .active = false});
        // Root motion is off so that the animation cannot carry the figure off the podium.
        w->AddComponent<Animator>(
            AnimatorDef{.controller = ControllerAssets::Get("fighter"), .applyRootMotion = false});
        w->AddComponent<FigureRenderer>(FigureOf(look));
        screen.Characters.emplace_back(w);
    }
}

// Builds one row of the stats card and returns the fill image, not the track, because the value is
// shown through its fillAmount. Label and track share the height y + 30, so POWER at 70 lands on
// 100 and SPEED at 130 lands on 160.
Image* StatBar(GameObject* card, const char* name, float y, Color color) {
    Label(card, name, {.anchor = Anchor::TopLeft, .position = {110, y + 30}, .size = {180, 30}},
          {.text = name,
           .fontSize = 22,
           .color = Color::Rgb(200, 200, 215),
           .alignment = TextAlign::Left,
           .bold = true});
    GameObject* track = Widget(
        card, "Track", {.anchor = Anchor::TopLeft, .position = {345, y + 30}, .size = {330, 20}});
    track->AddComponent<Image>(
        ImageDef{.sprite = "bar", .color = Color::Rgb(8, 8, 16, 220), .raycastTarget = false});
    // The fill starts at zero, so the bar is empty until the screen sets a value. The 3 unit
    // margin leaves the dark track showing as a border.
    return Widget(track, "Fill", {.anchor = Anchor::Stretch, .margin = {3, 3}})
        ->AddComponent<Image>(ImageDef{.sprite = "bar",
                                       .color = color,
                                       .fillAmount = 0.0f,
                                       .fillMethod = FillMethod::Horizontal,
                                       .raycastTarget = false});
}

// Builds the strip around a scrollbar: the bar moves the portraits' parent, while the frame and
// the middle marker are siblings of that parent and stay put. The screen, the scroll view and the
// portraits all share this one bar.
void BuildStrip(GameObject* canvas, CharacterSelection& screen) {
    GameObject* view =
        Widget(canvas, "PortraitStrip",
               {.anchor = Anchor::Bottom, .position = {0, -78}, .size = {4000, 132}});
    view->AddComponent<Image>(ImageDef{.color = Color::Rgb(0, 0, 0, 130)});
    GameObject* middle = Widget(view, "ScreenMid", {.anchor = Anchor::Center, .size = {10, 10}});
    Picture(view, "Frame", {.anchor = Anchor::Center, .size = {122, 122}},
            {.sprite = "panel", .color = kGold, .raycastTarget = false});
    GameObject* content = Widget(view, "Portraits", {.anchor = Anchor::Center, .size = {100, 100}});

    GameObject* barObject = Widget(
        canvas, "StripScrollbar", {.anchor = Anchor::Bottom, .position = {0, -6}, .size = {10, 4}});
    auto* bar = barObject->AddComponent<Scrollbar>(ScrollbarDef{.contentExtent = kStripExtent});
    bar->content = content;
    view->AddComponent<ScrollView>(bar);
    screen.sb_Ring = bar;

    const auto& wrestlers = PlayerWrestlers();
    // Positions count from 1 while the wrestler list counts from 0, hence k - 1 below. The list
    // must hold at least kCarouselSize wrestlers, as the index is not checked.
    for (int k = 1; k <= kCarouselSize; ++k) {
        GameObject* p =
            CreateObject({.name = "Portrait", .tag = std::to_string(k), .parent = content});
        // Portrait 1 sits at x = 0, under the frame before any scrolling, and portrait 3 at 248.
        // At 104 wide inside a 122 wide frame, a centred portrait leaves 9 units of gold on each
        // side.
        p->AddComponent<UIRect>(
            UIRectDef{.anchor = Anchor::Center,
                      .position = {kPortraitSpacing * static_cast<float>(k - 1), 0},
                      .size = {104, 104}});
        p->AddComponent<Image>(ImageDef{.sprite = wrestlers[static_cast<size_t>(k - 1)].name});
        GameObject* badge = Widget(
            p, "ForSale", {.anchor = Anchor::TopRight, .position = {-14, 14}, .size = {34, 34}});
        badge->AddComponent<Image>(
            ImageDef{.sprite = "round", .color = Color::Rgb(0, 0, 0, 170), .raycastTarget = false});
        // Drawn at 80 units and scaled by 0.4, the padlock comes to 32 and fits the 34 unit badge.
        Padlock(badge, "Padlock",
                {.anchor = Anchor::Center, .size = {80, 80}, .scale = {0.4f, 0.4f}});
        auto* mark = p->AddComponent<OwnedMark>();
        mark->position = k;
        mark->badge = badge;
        // Each portrait gets the fixed middle marker and the shared bar, which is what it needs to
        // compare its own place with the centre and to move the strip.
        auto* snap = p->AddComponent<DistanceFinderCharacterSelection>();
        snap->secreenMid = middle;
        snap->sb = bar;
    }
}

}  // namespace

void BuildCharacterSelectionScene() {
    const menu::Screen s = BuildScreen("CharacterSelectionRoot", {}, {}, false);
    auto* screen = s.root->AddComponent<CharacterSelection>();
    s.root->AddComponent<ExitOut>();
    // The screen component has to exist before this call, because the stage adds its figures to
    // it.
    BuildStage(s.root, *screen);
    GameObject* canvas = s.canvas;

    TopBar(canvas, "CHOOSE YOUR WRESTLER");
    BackButton(canvas, On(screen, [](CharacterSelection& c) { c.Back(); }), carousel::kBackButton);
    screen->coin = CoinBadge(canvas);

    GameObject* plate =
        Widget(canvas, "NamePlate",
               {.anchor = Anchor::TopLeft, .position = {390, 140}, .size = {360, 64}});
    plate->AddComponent<Image>(
        ImageDef{.sprite = "bar", .color = Color::Rgb(0, 0, 0, 170), .raycastTarget = false});
    auto* names = plate->AddComponent<CarouselNamePlate>();
    names->screen = screen;
    // Copied in the same order as the figures, so one index serves for both the figure and its
    // name.
    for (const WrestlerLook& look : PlayerWrestlers())
        names->names.emplace_back(look.name);
    names->label = ShadowLabel(plate, "Name", {.anchor = Anchor::Stretch},
                               {.fontSize = 40, .color = kGold, .bold = true});

    // The arrows stand at x = -500 and 0, which centres the pair on -250, to the left like the
    // figure between them.
    MakeButton(canvas, carousel::kLeftButton,
               {.anchor = Anchor::Center, .position = {-500, -20}, .size = {90, 90}}, "round",
               kSlate, "<", 48, On(screen, [](CharacterSelection& c) { c.OnClickLeft(); }));
    MakeButton(canvas, carousel::kRightButton,
               {.anchor = Anchor::Center, .position = {0, -20}, .size = {90, 90}}, "round", kSlate,
               ">", 48, On(screen, [](CharacterSelection& c) { c.OnClickRight(); }));

    GameObject* card =
        Widget(canvas, "StatsCard",
               {.anchor = Anchor::Center, .position = {330, -40}, .size = {520, 330}});
    card->AddComponent<Image>(ImageDef{.sprite = "panel", .color = kPanel});
    Label(card, "StatsTitle", {.anchor = Anchor::Top, .position = {0, 40}, .size = {480, 44}},
          {.text = "FIGHTER STATS", .fontSize = 30, .color = kGold, .bold = true});
    // Bars in the card's own frame: labels on the left, tracks beside them.
    screen->power = StatBar(card, "POWER", 70, Color::Rgb(236, 72, 56));
    screen->speed = StatBar(card, "SPEED", 130, Color::Rgb(60, 170, 240));
    screen->health = StatBar(card, "HEALTH", 190, Color::Rgb(70, 210, 90));
    screen->strength = StatBar(card, "STRENGTH", 250, Color::Rgb(250, 180, 30));

    // Select and buy share one rectangle, so they must not be active together. The screen receives
    // both objects below and can show the one that applies.
    GameObject* select =
        MakeButton(canvas, carousel::kSelectButton,
                   {.anchor = Anchor::Center, .position = {330, 185}, .size = {340, 90}}, "button",
                   kGreen, "SELECT", 44, On(screen, [](CharacterSelection& c) { c.OnSelect(); }));
    GameObject* buy =
        MakeButton(canvas, carousel::kBuyButton,
                   {.anchor = Anchor::Center, .position = {330, 185}, .size = {340, 90}}, "button",
                   kGold, "", 40, On(screen, [](CharacterSelection& c) { c.OnBuyChar(); }));
    // The button's own caption is left empty because its face is made of three parts: the word, a
    // coin picture and the price, which the screen can rewrite through buyCoin.
    ShadowLabel(buy, "BuyCaption", {.anchor = Anchor::Left, .position = {95, 0}, .size = {150, 60}},
                {.text = "BUY", .fontSize = 40, .bold = true});
    Picture(buy, "PriceCoin", {.anchor = Anchor::Left, .position = {190, 0}, .size = {40, 40}},
            {.sprite = "round", .color = Color::Rgb(255, 230, 120), .raycastTarget = false});
    screen->buyCoin = ShadowLabel(
        buy, carousel::kPrice, {.anchor = Anchor::Left, .position = {265, 0}, .size = {120, 60}},
        {.text = " 0", .fontSize = 36, .alignment = TextAlign::Center, .bold = true});
    screen->SelectButton = select;
    screen->BuyButton = buy;

    BuildStrip(canvas, *screen);

    const MenuAudio audio = BuildMenuAudio(s.root);
    screen->music = audio.music;
    screen->sound = audio.sound;

    // Relies on BuildScreen having placed an EventSystem under the root; focus starts on the
    // select button.
    s.root->GetComponentInChildren<EventSystem>()->firstSelectedObject = select;
    s.root->AddComponent<ControllerRefocus>()->Menu = canvas;
}

}  // namespace tb
