/*
 * Builds the level map: for each of three modes a heading and a strip of ten cards, all handed to
 * one Levels component that keeps the pieces and receives the card clicks. The career table
 * decides which portraits a card shows, and CareerLevels gives out the same table, so its readers
 * agree with the cards. Levels is added before the strips because each card keeps a reference to
 * it. Modes are matched purely by index: entry 0 of kCareer and of kStrips goes with Levels' Easy
 * and E fields, and so on.
 */
#include "scenes/LevelSelectionScene.h"

#include "frontend/ControllerRefocus.h"
#include "frontend/DistanceFinder.h"
#include "frontend/ExitOut.h"
#include "frontend/FollowActive.h"
#include "frontend/Levels.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "scenes/MenuKit.h"

namespace tb {

namespace {

using namespace menu;

// Opponents grow bigger and tag teams more frequent as the career climbs: two tag levels on the
// ring, four in the street, six in the cage.
constexpr std::array<CareerStrip, 3> kCareer{{
    {{{"E1", nullptr},
      {"E2", nullptr},
      {"E3", nullptr},
      {"E4", nullptr},
      {"E5", "E1"},
      {"E6", nullptr},
      {"E7", nullptr},
      {"E8", nullptr},
      {"E9", "E3"},
      {"E10", nullptr}}},
    {{{"E3", nullptr},
      {"E4", nullptr},
      {"E5", "E2"},
      {"E6", nullptr},
      {"E7", nullptr},
      {"E8", "E4"},
      {"E9", nullptr},
      {"E10", nullptr},
      {"E11", "E6"},
      {"E10", "E8"}}},
    {{{"E6", "E5"},
      {"E7", nullptr},
      {"E8", "E7"},
      {"E9", nullptr},
      {"E10", "E9"},
      {"E11", nullptr},
      {"E9", "E8"},
      {"E10", nullptr},
      {"E11", "E10"},
      {"E11", "E9"}}},
}};

// Distance between the centres of neighbouring cards. Cards are 280 wide, so 340 leaves a gap of
// 60. The scrollbar's travel is derived from it too.
constexpr float kCardSpacing = 340.0f;

// `strip` becomes the strip's object name, `title` the top bar's text, `card` the colour of the
// level buttons and `tint` the backdrop behind them.
struct StripLook {
    const char* strip;
    const char* title;
    Color card;
    Color tint;
};

// Same order as kCareer; reordering one without the other would put a mode's opponents under the
// wrong title.
const StripLook kStrips[3] = {
    {levelmap::kRingStrip, "EASY  -  THE RING", Color::Rgb(40, 96, 200), Color::Rgb(20, 40, 90)},
    {levelmap::kStreetStrip, "MEDIUM  -  THE STREET", Color::Rgb(200, 110, 30),
     Color::Rgb(80, 44, 16)},
    {levelmap::kCageStrip, "HARD  -  THE CAGE", Color::Rgb(170, 36, 40), Color::Rgb(70, 12, 16)},
};

// A level button: child 0 its caption, child 1 the lock, child 2 the first opponent's portrait
// with the second opponent's portrait as its own first child; decorations come after.
GameObject* LevelCard(GameObject* content, Levels& map, int level, const CareerLevel& who,
                      Color color) {
    const std::string name = levelmap::LevelButtonName(level);
    // The tag carries the level number as text, so level 3 has the tag "3".
    GameObject* card =
        CreateObject({.name = name, .tag = std::to_string(level), .parent = content});
    // Level 1 sits at x 0 of the content and level 10 at 340 * 9 = 3060, so an unscrolled strip
    // has level 1 in the middle.
    card->AddComponent<UIRect>(
        UIRectDef{.anchor = Anchor::Center,
                  .position = {kCardSpacing * static_cast<float>(level - 1), 0},
                  .size = {280, 380}});
    card->AddComponent<Image>(ImageDef{.sprite = "panel", .color = color});
    // The click passes only the number from 1 to 10, not the strip it came from.
    card->AddComponent<Button>()->onClick.push_back(
        [m = Ref<Levels>(&map), level] { m->SelectedLevel(level); });

    Label(card, "Caption", {.anchor = Anchor::Top, .position = {0, 42}, .size = {260, 50}},
          {.text = "LEVEL " + std::to_string(level), .fontSize = 36, .bold = true});

    // The lock flag itself; what a player sees of it is the cover drawn over the portraits.
    GameObject* lock = Widget(card, "Lock", {.anchor = Anchor::Stretch});

    // A null partner marks a one-on-one level. A tag level moves the first portrait 34 to the left
    // to make room for the second.
    const bool tag = who.partner != nullptr;
    GameObject* first = Widget(
        card, "Opponent",
        {.anchor = Anchor::Center, .position = {tag ? -34.0f : 0.0f, -10}, .size = {150, 150}});
    first->AddComponent<Image>(ImageDef{.sprite = who.opponent, .raycastTarget = false});
    // Created on one-on-one levels as well, with a clear colour, so the child layout is the same
    // on every card. Its position is relative to the first portrait: on a tag card its centre
    // lands at x -34 + 84 = 50 from the card's centre.
    GameObject* second =
        Widget(first, "SecondOpponent",
               {.anchor = Anchor::Center, .position = {84, 40}, .size = {110, 110}});
    second->AddComponent<Image>(ImageDef{.sprite = tag ? who.partner : "",
                                         .color = tag ? Color::White() : Color::Clear(),
                                         .raycastTarget = false});

    Picture(card, "Badge", {.anchor = Anchor::Bottom, .position = {0, -36}, .size = {200, 40}},
            {.sprite = "bar",
             .color = tag ? Color::Rgb(140, 64, 204) : Color::Rgb(0, 0, 0, 110),
             .raycastTarget = false});
    Label(card, "Format", {.anchor = Anchor::Bottom, .position = {0, -36}, .size = {200, 40}},
          {.text = tag ? "TAG TEAM" : "ONE ON ONE", .fontSize = 22, .bold = true});

    // Added after the portraits and the badge so that it lies over them. Its image is no raycast
    // target, so the cover image itself does not keep a tap from the card's button.
    GameObject* cover = Widget(card, "LockCover", {.anchor = Anchor::Stretch});
    cover->AddComponent<Image>(
        ImageDef{.sprite = "panel", .color = Color::Rgb(4, 4, 12, 190), .raycastTarget = false});
    Padlock(cover, "Padlock", {.anchor = Anchor::Center, .position = {0, -10}, .size = {90, 90}});
    Label(cover, "Locked", {.anchor = Anchor::Center, .position = {0, 62}, .size = {240, 36}},
          {.text = "LOCKED", .fontSize = 26, .color = Color::Rgb(220, 220, 230), .bold = true});
    // Ties the cover to the lock object, so code that switches the lock needs no knowledge of the
    // cover.
    auto* follow = card->AddComponent<FollowActive>();
    follow->source = lock;
    follow->target = cover;
    return card;
}

// Returns the strip and also fills two of the caller's variables: `bar` receives the scrollbar,
// and the cards are appended to `buttons` in level order, so in a list that starts empty level n
// is at index n - 1.
GameObject* BuildStrip(GameObject* canvas, Levels& map, const StripLook& look,
                       const CareerStrip& levels, std::vector<Ref<GameObject>>& buttons,
                       Ref<Scrollbar>& bar) {
    GameObject* strip = Widget(canvas, look.strip, {.anchor = Anchor::Stretch});
    GameObject* view = Widget(strip, "Viewport",
                              {.anchor = Anchor::Center, .position = {0, 20}, .size = {4000, 440}});
    // Draws nothing, but gives the viewport a surface for the pointer in the gaps between cards.
    view->AddComponent<Image>(ImageDef{.color = Color::Clear()});
    // A child of the viewport, not of the content, so it stays put while the cards scroll past;
    // the cards' DistanceFinders use it as their reference point.
    GameObject* middle = Widget(view, "ScreenMid", {.anchor = Anchor::Center, .size = {10, 10}});
    GameObject* content = Widget(view, "Levels", {.anchor = Anchor::Center, .size = {100, 100}});

    GameObject* track = Widget(strip, "Scrollbar",
                               {.anchor = Anchor::Bottom, .position = {0, -62}, .size = {820, 22}});
    track->AddComponent<Image>(ImageDef{.sprite = "bar", .color = Color::Rgb(0, 0, 0, 150)});
    // 82 is a tenth of the 820 track, matching the scrollbar's size of 0.1.
    GameObject* handle = Widget(track, "Handle", {.anchor = Anchor::Left, .size = {82, 22}});
    handle->AddComponent<Image>(ImageDef{.sprite = "bar", .color = kGold, .raycastTarget = false});
    // The extent is the nine gaps between ten cards, 3060, which is the distance from level 1's
    // centre to level 10's. A different number of levels per mode needs a different factor here.
    auto* scrollbar = track->AddComponent<Scrollbar>(
        ScrollbarDef{.size = 0.1f, .contentExtent = kCardSpacing * 9.0f});
    scrollbar->content = content;
    scrollbar->handleRect = handle;
    view->AddComponent<ScrollView>(scrollbar);
    bar = scrollbar;

    // Levels count from 1 and the table from 0. CareerStrip has ten entries, so kLevelsPerMode
    // must not exceed ten.
    for (int level = 1; level <= Levels::kLevelsPerMode; ++level) {
        GameObject* card =
            LevelCard(content, map, level, levels[static_cast<size_t>(level - 1)], look.card);
        auto* focus = card->AddComponent<DistanceFinder>();
        focus->secreenMid = middle;
        focus->sb = scrollbar;
        buttons.emplace_back(card);
    }
    return strip;
}

GameObject* BuildHeading(GameObject* canvas, const StripLook& look) {
    GameObject* heading = Widget(canvas, "Heading", {.anchor = Anchor::Stretch});
    Backdrop(heading, look.tint, Color::Rgb(6, 6, 14));
    TopBar(heading, look.title);
    return heading;
}

}  // namespace

std::string levelmap::LevelButtonName(int levelNumber) {
    return "Level" + std::to_string(levelNumber);
}

const std::array<CareerStrip, 3>& CareerLevels() {
    return kCareer;
}

void BuildLevelSelectionScene() {
    const menu::Screen s = BuildScreen("LevelSelectionRoot", {}, {}, false);
    auto* map = s.root->AddComponent<Levels>();
    s.root->AddComponent<ExitOut>();
    GameObject* canvas = s.canvas;

    // The headings carry full-screen backdrops, so all three are built before the strips; built
    // later, they would lie over the cards.
    map->Easy = BuildHeading(canvas, kStrips[0]);
    map->Medium = BuildHeading(canvas, kStrips[1]);
    map->Hard = BuildHeading(canvas, kStrips[2]);
    map->E = BuildStrip(canvas, *map, kStrips[0], kCareer[0], map->levels_E, map->sb_Ring);
    map->M = BuildStrip(canvas, *map, kStrips[1], kCareer[1], map->levels_M, map->sb_Street);
    map->H = BuildStrip(canvas, *map, kStrips[2], kCareer[2], map->levels_H, map->sb_Cage);
    BackButton(
        canvas, [m = Ref<Levels>(map)] { m->Back(); }, levelmap::kBackButton);
    Label(canvas, "Hint", {.anchor = Anchor::Bottom, .position = {0, -24}, .size = {800, 30}},
          {.text = "SWIPE TO BROWSE  -  TAP AN OPEN LEVEL TO FIGHT",
           .fontSize = 20,
           .color = Color::Rgb(190, 190, 210)});

    BuildMenuAudio(s.root);

    s.root->AddComponent<ControllerRefocus>()->Menu = canvas;
}

}  // namespace tb
