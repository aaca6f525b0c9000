/*
 * Builds the fight HUD, the touch controls and the pause and result panels, and connects their
 * buttons to the game. BuildHud creates the widgets and returns their pointers in HudParts; it
 * attaches no game actions. WireHud does that later, once the match director, screens and combo
 * director are available. Small helpers make buttons, bars and windows alike, while one touch
 * layout, loaded once, places the real controls, their greyed preview and the tag portrait. Two
 * canvases are used: the fight HUD at sorting order 0 and the panels above it at 10.
 */
#include "scenes/HudBuilder.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "attacks/ComboManager.h"
#include "bout/FKManage.h"
#include "bout/LeftAndroidController.h"
#include "frontend/ReplayOffer.h"
#include "frontend/UI.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyShortcut.h"
#include "platform/KeyboardShortcuts.h"
#include "platform/PadFightMode.h"
#include "platform/PauseOnFocusLoss.h"
#include "platform/PressAnimation.h"
#include "platform/SaveNotice.h"
#include "platform/UI.h"
#include "scenes/MenuKit.h"
#include "state/LevelManager.h"

namespace tb {

namespace {

const Color kPanelColor = Color::Rgb(22, 26, 40, 235);
const Color kDim = Color::Rgb(0, 0, 0, 150);
// Shared by the stamina bar and its label, so the word and the bar it names keep the same colour.
const Color kStaminaFill = Color::Rgb(70, 160, 255);

using menu::Label;
using menu::Picture;
using menu::Widget;

// How a button answers the keyboard: panel buttons take the focus and press in the full
// animation; the fight controls have keys of their own and give a lighter press, fast enough
// for every blow.
struct ButtonFeel {
    bool navigable = true;
    PressAnimationDef press{};
    // Null means that no KeyShortcut is added and the button has neither a key nor a hint.
    const char* key = nullptr;  // input button that presses it, with its hint
    float hintInset = 0.0f;     // round buttons: the hint sits on the rim, not the square corner
};
const ButtonFeel kPanelFeel{};
const ButtonFeel kFightFeel{.navigable = false, .press = {.factor = 0.85f, .speed = 1.06f}};

// A button: its picture takes the touches, the caption lets them through.
GameObject* MakeButton(GameObject* parent, const char* name, const UIRectDef& rect,
                       const char* sprite, Color color, const char* caption, int fontSize,
                       const ButtonFeel& feel) {
    // The button components sit on the picture's own object and the caption is a child stretched
    // over it. The label therefore follows the button when it is moved or scaled by the touch
    // layout.
    GameObject* o = Widget(parent, name, rect);
    o->AddComponent<Image>(ImageDef{.sprite = sprite, .color = color});
    o->AddComponent<Button>(ButtonDef{.navigable = feel.navigable});
    o->AddComponent<PressAnimation>(feel.press);
    Label(o, "Caption", {.anchor = Anchor::Stretch},
          {.text = caption, .fontSize = fontSize, .bold = true});
    if (feel.key)
        o->AddComponent<KeyShortcut>(
            KeyShortcutDef{.inputButton = feel.key, .hintInset = feel.hintInset});
    return o;
}

// Copies the fight feel and adds a key. The default inset of 14 suits round buttons; the square
// pause button passes 0 to keep its hint in the corner.
ButtonFeel Fight(const char* key, float hintInset = 14.0f) {
    ButtonFeel feel = kFightFeel;
    feel.key = key;
    feel.hintInset = hintInset;
    return feel;
}

// The panel counterpart of Fight: keeps focus navigation and the full press animation and adds a
// key. The hint inset stays at 0 because panel buttons are rectangular.
ButtonFeel PanelWithKey(const char* key) {
    ButtonFeel feel = kPanelFeel;
    feel.key = key;
    return feel;
}

// A bar that shows a value; not draggable.
Slider* Bar(GameObject* parent, const char* name, const UIRectDef& rect, Color fill,
            SliderDirection direction) {
    // Builds a dark track with a coloured fill inside it and lets the slider drive the fill. The
    // images are not raycast targets, so a touch on a bar is not caught by it.
    GameObject* o = Widget(parent, name, rect);
    o->AddComponent<Image>(
        ImageDef{.sprite = "bar", .color = Color::Rgb(15, 15, 20, 220), .raycastTarget = false});
    // The margin of 3 leaves a rim of the dark track visible around the fill, which keeps a full
    // bar's outline readable.
    GameObject* fillObject = Widget(o, "Fill", {.anchor = Anchor::Stretch, .margin = {3, 3}});
    fillObject->AddComponent<Image>(
        ImageDef{.sprite = "bar", .color = fill, .raycastTarget = false});
    // Values run from 0 to 100 and the bar starts full. Whoever writes the value has to use that
    // scale, not 0 to 1.
    auto* slider = o->AddComponent<Slider>(SliderDef{.minValue = 0.0f,
                                                     .maxValue = 100.0f,
                                                     .value = 100.0f,
                                                     .direction = direction,
                                                     .interactable = false});
    // Without this link the slider's value would change but the coloured part would not move.
    slider->fillRect = fillObject;
    return slider;
}

// A modal window with a dimmed background and a title.
GameObject* Window(GameObject* parent, const char* name, const char* title, Vector2 size,
                   Color titleColor) {
    // Returns the inner window, which is where callers add their buttons. The dimmed panel around
    // it is created inactive and is the object to switch on and off; callers reach it through
    // Parent().
    GameObject* panel = Widget(parent, name, {.anchor = Anchor::Stretch}, false);
    // Unlike the decorative images, this one is not excluded from raycasts, so the full-screen
    // dimming takes touches meant for what lies beneath.
    panel->AddComponent<Image>(ImageDef{.color = kDim});
    GameObject* window = Widget(panel, "Window", {.anchor = Anchor::Center, .size = size});
    window->AddComponent<Image>(ImageDef{.sprite = "panel", .color = kPanelColor});
    Label(window, "Title", {.anchor = Anchor::Top, .position = {0, 50}, .size = {size.x, 60}},
          {.text = title, .fontSize = 44, .color = titleColor, .bold = true});
    return window;
}

// The watch-back row at the foot of a result window: watch, and the speed to watch at.
void WatchRow(GameObject* window, float y, const char* watchName, const char* speedName,
              GameObject*& watch, GameObject*& speed) {
    // The two buttons are returned through pointer references. With centres at -70 and 115 and
    // widths of 230 and 120, they cover -185 to 45 and 55 to 175, leaving a gap of 10.
    watch = MakeButton(window, watchName,
                       {.anchor = Anchor::Center, .position = {-70, y}, .size = {230, 60}},
                       "button", Color::Rgb(200, 120, 30), "WATCH", 28, kPanelFeel);
    speed = MakeButton(window, speedName,
                       {.anchor = Anchor::Center, .position = {115, y}, .size = {120, 60}},
                       "button", Color::Rgb(70, 74, 96), "1X", 28, kPanelFeel);
}

// Gives a window's main buttons one size and centres them. They are 70 high, so callers that step
// y by 90, such as -70, 20 and 110, get gaps of 20.
GameObject* PanelButton(GameObject* window, const char* name, float y, const char* caption,
                        Color color, const ButtonFeel& feel = kPanelFeel) {
    return MakeButton(window, name,
                      {.anchor = Anchor::Center, .position = {0, y}, .size = {300, 70}}, "button",
                      color, caption, 30, feel);
}

// One side of the fight HUD; `side` is +1 for the player (left) and -1 for the opponent.
struct SideHud {
    // Collects the pointers from one BuildSide call so that BuildHud can copy them to the player's
    // or the opponent's fields. The scene owns the widgets, not this struct.
    Image* portrait;
    Image* partner;
    Image* healthRing;
    Text* spacedName;
    Text* plainName;
    Slider* health;
    Slider* stamina;
};

// The top bars run from beside the portrait to the clock, so a larger UI size (a narrower
// reference screen) shortens them instead of pushing them under the clock.
struct BarRow {
    static constexpr float kStart = 155.0f;        // from the screen's side edge
    static constexpr float kClockGap = 85.0f;      // half the clock and a margin
    static constexpr float kStaminaShort = 80.0f;  // room after the stamina bar for its label
    float health;
    float stamina;
    // On a screen 1280 wide the room is 640 - 85 - 155 = 400, giving a health bar of 400 and a
    // stamina bar of 320. From 1320 upward the health bar stays at 420. At 880 it reaches its
    // lower limit of 200; on narrower screens it no longer shrinks.
    static BarRow ForScreen() {
        const float room = CanvasScaler::ReferenceSize().x * 0.5f - kClockGap - kStart;
        const float health = std::clamp(room, 200.0f, 420.0f);
        return {health, health - kStaminaShort};
    }
};

// Builds both sides from the same numbers: x offsets are multiplied by side, and the anchor, fill
// direction and text alignment flip with it. Write a new x offset the same way, or the two halves
// stop mirroring each other.
SideHud BuildSide(GameObject* screen, float side) {
    const BarRow row = BarRow::ForScreen();
    // Widgets are placed by their centre, so half the bar's width is added to its starting edge. A
    // health bar of 400 has its centre at 355 and covers 155 to 555.
    const float healthAt = BarRow::kStart + row.health * 0.5f;
    const float staminaAt = BarRow::kStart + row.stamina * 0.5f;
    const Anchor corner = side > 0 ? Anchor::TopLeft : Anchor::TopRight;
    // Both bars fill from the portrait toward the clock, so losses show first at the end nearest
    // the middle of the screen.
    const SliderDirection toward =
        side > 0 ? SliderDirection::LeftToRight : SliderDirection::RightToLeft;
    const TextAlign align = side > 0 ? TextAlign::Left : TextAlign::Right;
    SideHud h;
    // The ring is created before the portrait, which is drawn over it. Both share a centre, and
    // 116 against 98 leaves a rim 9 wide where the health shows.
    h.healthRing = Picture(screen, side > 0 ? "PlayerHealthRing" : "EnemyHealthRing",
                           {.anchor = corner, .position = {70 * side, 72}, .size = {116, 116}},
                           {.sprite = "round",
                            .color = Color::Rgb(60, 220, 90),
                            .fillMethod = FillMethod::Radial360,
                            .fillOrigin = 2,
                            .raycastTarget = false});
    h.portrait = Picture(screen, side > 0 ? "PlayerPortrait" : "EnemyPortrait",
                         {.anchor = corner, .position = {70 * side, 72}, .size = {98, 98}},
                         {.raycastTarget = false});
    // The player's partner portrait doubles as the tag control, which explains its different name.
    // For that side BuildHud replaces this position with the one from the touch layout; the
    // opponent's stays as given here.
    h.partner = Picture(screen, side > 0 ? hud::kPartnerPortrait : "SecondEnemyPortrait",
                        {.anchor = corner, .position = {168 * side, 132}, .size = {58, 58}},
                        {.raycastTarget = false});
    h.plainName = Label(screen, side > 0 ? "Player1NameUI2" : "Player2NameUI2",
                        {.anchor = corner, .position = {140 * side, 172}, .size = {260, 24}},
                        {.fontSize = 17, .alignment = align, .bold = true});
    // This name sits above the health bar and takes its width, so it narrows together with the bar
    // on small screens. No text is set here; the match director receives the label.
    h.spacedName =
        Label(screen, side > 0 ? "Player1NameUI" : "Player2NameUI",
              {.anchor = corner, .position = {healthAt * side, 26}, .size = {row.health, 28}},
              {.fontSize = 17, .color = Color::Rgb(255, 230, 150), .alignment = align});
    // Health and stamina are told apart without their colours: the thick upper bar says HP,
    // the thin lower one is cut into tenths and says STAMINA, and their fills (green and sky
    // blue) differ in brightness for every kind of colour vision.
    h.health = Bar(screen, side > 0 ? hud::kHealthBar : hud::kEnemyHealthBar,
                   {.anchor = corner, .position = {healthAt * side, 58}, .size = {row.health, 28}},
                   Color::Rgb(70, 210, 80), toward);
    const Anchor start = side > 0 ? Anchor::Left : Anchor::Right;
    // Made a child of the bar, so the caption stays on it when the bar's position or length
    // changes.
    menu::ShadowLabel(h.health->gameObject, hud::kHealthLabel,
                      {.anchor = start, .position = {30 * side, 0}, .size = {44, 24}},
                      {.text = "HP", .fontSize = 18, .alignment = align, .bold = true});
    h.stamina =
        Bar(screen, side > 0 ? hud::kStaminaBar : hud::kEnemyStaminaBar,
            {.anchor = corner, .position = {staminaAt * side, 88}, .size = {row.stamina, 16}},
            kStaminaFill, toward);
    // Draws nine dividers, at one to nine tenths, as the bar's ends need none. On a bar 320 wide
    // they stand at 32, 64 and so on up to 288. Measuring from the left works for both sides
    // because the spacing is symmetrical.
    for (int tenth = 1; tenth < 10; ++tenth)
        Picture(h.stamina->gameObject, "StaminaNotch",
                {.anchor = Anchor::Left,
                 .position = {row.stamina * 0.1f * static_cast<float>(tenth), 0},
                 .size = {3, 16}},
                {.sprite = "bar", .color = Color::Rgb(15, 15, 20, 200), .raycastTarget = false});
    // The label is 80 wide and centred 43 past the bar's end, so it begins 3 beyond the bar.
    // BarRow shortens the stamina bar by 80 to make this room.
    Label(screen, hud::kStaminaLabel,
          {.anchor = corner,
           .position = {(BarRow::kStart + row.stamina + 43.0f) * side, 88},
           .size = {80, 20}},
          {.text = "STAMINA",
           .fontSize = 13,
           .color = kStaminaFill,
           .alignment = align,
           .bold = true});
    return h;
}

// Rows are found by the numeric value of TouchControl, so their order must match the enum. Too
// many rows fail to compile, but a forgotten one would leave an empty entry at the end without any
// error.
constexpr std::array<TouchControlLook, kTouchControlCount> kLooks = {{
    {hud::kJoystickArea, "joystick_base", Color::Rgb(255, 255, 255, 150), "", 0},
    {hud::kPunchButton, "round", Color::Rgb(215, 45, 45), "PUNCH", 28},
    {hud::kKickButton, "round", Color::Rgb(240, 140, 30), "KICK", 28},
    {hud::kBlockButton, "round", Color::Rgb(50, 110, 220), "BLOCK", 28},
    {hud::kDodgeButton, "round", Color::Rgb(40, 170, 110), "DODGE", 28},
    {hud::kComboButton, "round", Color::Rgb(150, 60, 200), "COMBO", 24},
    {hud::kHammerButton, "round", Color::Rgb(120, 120, 130), "HAMMER", 20},
    {hud::kPartnerPortrait, "round", Color::Rgb(190, 190, 205), "TAG", 16},
}};

// Used for the live ring and for its greyed preview, so the stick does not change size when one
// replaces the other.
constexpr Vector2 kRingSize{210, 210};
constexpr float kStickTravel = 90.0f;  // the knob's radius at 100 %

// Creates the area, ring, knob and two rest markers, then hands them to the joystick component.
// The area is placed through the touch layout and the rest are its children, so they follow its
// position and scale.
void BuildJoystick(GameObject* controls, HudParts& parts, const TouchPlace& place, Vector2 screen) {
    // A touch area around the ring; the ring and knob appear under the thumb.
    parts.joystickArea = Widget(controls, hud::kJoystickArea, {});
    PlaceTouchWidget(parts.joystickArea, TouchControl::Joystick, place, screen);
    // The fully transparent image draws nothing but gives the area a surface that can receive
    // touches.
    parts.joystickArea->AddComponent<Image>(ImageDef{.color = Color::Clear()});
    parts.joystickBase = Widget(parts.joystickArea, hud::kJoystickBase,
                                {.anchor = Anchor::Center, .size = kRingSize});
    parts.joystickBase->AddComponent<Image>(
        ImageDef{.sprite = LookOf(TouchControl::Joystick).sprite,
                 .color = LookOf(TouchControl::Joystick).color,
                 .raycastTarget = false});
    // Created after the ring so that it is drawn on top. Ring and knob both ignore raycasts, which
    // leaves the surrounding area as the one target for the thumb.
    parts.joystickKnob =
        Widget(parts.joystickArea, "JoystickKnob", {.anchor = Anchor::Center, .size = {100, 100}});
    parts.joystickKnob->AddComponent<Image>(ImageDef{.sprite = "joystick_knob",
                                                     .color = Color::Rgb(255, 255, 255, 220),
                                                     .raycastTarget = false});
    // This marker and the next have no image. They stay at the area's centre as fixed reference
    // points, since the ring and knob themselves move.
    parts.joystickBaseHome =
        Widget(parts.joystickArea, "JoystickBaseHome", {.anchor = Anchor::Center, .size = {1, 1}});
    parts.joystickKnobHome =
        Widget(parts.joystickArea, "JoystickKnobHome", {.anchor = Anchor::Center, .size = {1, 1}});

    auto* stick = parts.joystickArea->AddComponent<LeftAndroidController>();
    stick->JoyStickBackground = parts.joystickBase;
    stick->JoyStick = parts.joystickKnob;
    stick->JoyStickB = parts.joystickBaseHome;
    stick->joys = parts.joystickKnobHome;
    // The area's scale grows ring and knob; the travel grows with them.
    stick->MaxStickDistance = kStickTravel * place.scale;
    // The size already comes from the area's scale, so the component's own factors stay at 1 to
    // avoid scaling twice.
    stick->JoyStickBackgroundScaleFactor = 1.0f;
    stick->JoyStickScaleFactor = 1.0f;
    // The joystick takes its pointer events itself; the empty trigger marks the area as wired
    // for touch (listeners here would deliver every event twice).
    parts.joystickArea->AddComponent<EventTrigger>();
}

// Takes a control's name, picture and caption from the looks table and its place from the layout.
// The button starts with an empty rect, so PlaceTouchWidget must follow before it is usable.
GameObject* FightButton(GameObject* parent, TouchControl control, const ButtonFeel& feel,
                        const TouchLayout& layout, Vector2 screen) {
    const TouchControlLook& look = LookOf(control);
    GameObject* o = MakeButton(parent, look.hudName, {}, look.sprite, look.color, look.caption,
                               look.fontSize, feel);
    PlaceTouchWidget(o, control, layout[control], screen);
    return o;
}

// Builds two sets from one layout: the working controls, created inactive, and the preview, which
// is visible from the start. Sharing the layout keeps things from jumping when the sets are
// swapped.
void BuildTouchControls(GameObject* canvas, HudParts& parts, const TouchLayout& layout,
                        Vector2 screen) {
    parts.touchControls = Widget(canvas, "MobileController", {.anchor = Anchor::Stretch}, false);
    BuildJoystick(parts.touchControls, parts, layout[TouchControl::Joystick], screen);

    GameObject* controls = parts.touchControls;
    parts.punch = FightButton(controls, TouchControl::Punch, Fight("Punch"), layout, screen);
    parts.kick = FightButton(controls, TouchControl::Kick, Fight("Kick"), layout, screen);
    parts.block = FightButton(controls, TouchControl::Block, Fight("Block"), layout, screen);
    parts.dodge = FightButton(controls, TouchControl::Dodge, Fight("Dodge"), layout, screen);
    parts.combo = FightButton(controls, TouchControl::Combo, Fight("Combo"), layout, screen);
    // The negative margin extends the glow 10 beyond the button on each side. It lies over the
    // button as a child, so it must ignore raycasts or it would take the touches.
    parts.comboGlow =
        Widget(parts.combo, hud::kComboReady, {.anchor = Anchor::Stretch, .margin = {-10, -10}});
    parts.comboGlow->AddComponent<Image>(ImageDef{
        .sprite = "round", .color = Color::Rgb(255, 230, 120, 90), .raycastTarget = false});
    // Uses the plain fight feel without a key, so this button has no keyboard shortcut.
    parts.hammer = FightButton(controls, TouchControl::Hammer, kFightFeel, layout, screen);
    // Starts hidden even when the other controls are shown. The combo director receives the
    // pointer and can reveal it.
    parts.hammer->SetActive(false);

    // Shown until the bout takes over: the same controls, greyed and inert.
    parts.touchControlsDummy = Widget(canvas, "MobileControllerDummy", {.anchor = Anchor::Stretch});
    const Color grey = Color::Rgb(120, 120, 120, 110);
    // Mirrors the real joystick's structure: an area placed by the layout with the ring centred
    // inside. Placing the ring directly would give it the area's rect instead of its own size.
    GameObject* stick = Widget(parts.touchControlsDummy, "JoystickPreviewArea", {});
    PlaceTouchWidget(stick, TouchControl::Joystick, layout[TouchControl::Joystick], screen);
    Picture(stick, "JoystickPreview", {.anchor = Anchor::Center, .size = kRingSize},
            {.sprite = "joystick_base", .color = grey, .raycastTarget = false});
    // The preview shows the joystick and these four buttons; combo, hammer and tag have no grey
    // counterpart here.
    for (const TouchControl c :
         {TouchControl::Punch, TouchControl::Kick, TouchControl::Block, TouchControl::Dodge}) {
        // A bare picture without a Button component, so it cannot trigger anything.
        Image* preview = Picture(parts.touchControlsDummy, "ButtonPreview", {},
                                 {.sprite = "round", .color = grey, .raycastTarget = false});
        PlaceTouchWidget(preview->gameObject, c, layout[c], screen);
    }
}

// Takes the HUD's parent rather than its canvas, because the panels get a canvas of their own. Its
// order of 10 keeps them above the fight HUD and its fade.
void BuildPanels(GameObject* parent, HudParts& parts) {
    GameObject* canvas = CreateObject({.name = "PanelsCanvas", .parent = parent});
    canvas->AddComponent<Canvas>(CanvasDef{.sortingOrder = 10});

    // Over everything, also the frozen result panels: progress that cannot be saved.
    canvas->AddComponent<SaveNotice>()->label = Label(
        canvas, "SaveNotice", {.anchor = Anchor::Top, .position = {0, 40}, .size = {1100, 50}},
        {.text = "", .fontSize = 30, .color = Color::Rgb(255, 200, 80), .bold = true});

    parts.counter =
        Label(canvas, "Counter", {.anchor = Anchor::Center, .size = {400, 220}},
              {.text = "1", .fontSize = 160, .color = Color::Rgb(255, 220, 60), .bold = true});

    GameObject* pause = Window(canvas, "PausePanel", "PAUSED", {520, 470}, Color::White());
    // Window returned the inner frame. The stored panel is its dimmed parent, which has to be
    // switched so that background and window appear together.
    parts.pausePanel = pause->Parent();
    // Escape closes the panel it opened.
    parts.resume = PanelButton(pause, "ResumeButton", -70, "RESUME", Color::Rgb(40, 170, 90),
                               PanelWithKey(KeyShortcut::kBack));
    parts.pauseRestart =
        PanelButton(pause, "PauseRestartButton", 20, "RESTART", Color::Rgb(50, 110, 220));
    parts.pauseHome = PanelButton(pause, "PauseHomeButton", 110, "HOME", Color::Rgb(90, 90, 110));
    // Positions grow downward, so -36 from the bottom anchor lifts the gauge into the window.
    GameObject* gauge = Widget(pause, "HealthGauge",
                               {.anchor = Anchor::Bottom, .position = {0, -36}, .size = {300, 14}});
    // Shows its value through the image's horizontal fill and not through a slider, so it is
    // driven by a fill amount and not by the 0 to 100 scale of the bars.
    parts.healthGauge = gauge->AddComponent<Image>(ImageDef{.sprite = "bar",
                                                            .color = Color::Rgb(70, 210, 80),
                                                            .fillMethod = FillMethod::Horizontal,
                                                            .raycastTarget = false});

    GameObject* win =
        Window(canvas, hud::kWinPanel, "LEVEL COMPLETE", {600, 580}, Color::Rgb(255, 220, 60));
    parts.winPanel = win->Parent();
    Label(win, "RewardCaption",
          {.anchor = Anchor::Center, .position = {-90, -95}, .size = {200, 50}},
          {.text = "REWARD", .fontSize = 30, .alignment = TextAlign::Right});
    // Left-aligned from x = 20, while the caption is right-aligned and ends at x = 10. The two
    // stay together however many digits the reward has.
    parts.totalReward = Label(win, "TotalReward",
                              {.anchor = Anchor::Center, .position = {95, -95}, .size = {150, 50}},
                              {.fontSize = 38,
                               .color = Color::Rgb(255, 220, 60),
                               .alignment = TextAlign::Left,
                               .bold = true});
    parts.winNext = PanelButton(win, hud::kWinNextButton, -10, "NEXT", Color::Rgb(40, 170, 90));
    parts.winRestart =
        PanelButton(win, hud::kWinRestartButton, 80, "RESTART", Color::Rgb(50, 110, 220));
    parts.winHome = PanelButton(win, "WinHomeButton", 170, "HOME", Color::Rgb(90, 90, 110),
                                PanelWithKey(KeyShortcut::kBack));
    // At 248 the row covers 218 to 278. The Home button above ends at 205 and the window's edge is
    // at 290, so a taller row or another button needs a taller window.
    WatchRow(win, 248, hud::kWinWatchButton, hud::kWinSpeedButton, parts.winWatch, parts.winSpeed);

    GameObject* fail =
        Window(canvas, hud::kFailPanel, "YOU LOST", {600, 550}, Color::Rgb(240, 70, 60));
    parts.failPanel = fail->Parent();
    parts.failRestart =
        PanelButton(fail, hud::kFailRestartButton, -50, "RESTART", Color::Rgb(50, 110, 220));
    parts.failModes = PanelButton(fail, "FailModesButton", 40, "MODES", Color::Rgb(150, 60, 200));
    parts.failHome = PanelButton(fail, "FailHomeButton", 130, "HOME", Color::Rgb(90, 90, 110),
                                 PanelWithKey(KeyShortcut::kBack));
    // Here the last button ends at 165 and this row begins at 178, the same gap of 13 as in the
    // win window.
    WatchRow(fail, 208, hud::kFailWatchButton, hud::kFailSpeedButton, parts.failWatch,
             parts.failSpeed);

    // The rate prompt sits over the top of the level-complete window, leaving its buttons free.
    parts.ratePanel =
        Widget(canvas, "RatePanel",
               {.anchor = Anchor::Top, .position = {0, 110}, .size = {620, 190}}, false);
    parts.ratePanel->AddComponent<Image>(ImageDef{.sprite = "panel", .color = kPanelColor});
    Label(parts.ratePanel, "Question",
          {.anchor = Anchor::Top, .position = {0, 40}, .size = {600, 50}},
          {.text = "ENJOYING THE FIGHTS? RATE US!", .fontSize = 28});
    // The two buttons are 240 wide with centres at -140 and 140, which leaves 40 between them
    // inside the 620 wide panel.
    parts.rate = MakeButton(parts.ratePanel, "RateButton",
                            {.anchor = Anchor::Bottom, .position = {-140, -55}, .size = {240, 64}},
                            "button", Color::Rgb(250, 180, 20), "RATE", 28, kPanelFeel);
    parts.rateLater =
        MakeButton(parts.ratePanel, hud::kRateLaterButton,
                   {.anchor = Anchor::Bottom, .position = {140, -55}, .size = {240, 64}}, "button",
                   Color::Rgb(90, 90, 110), "LATER", 28, PanelWithKey(KeyShortcut::kBack));
}

// Calls an operation of a component that may have gone with its scene.
template <class T, class F>
std::function<void()> On(T& component, F&& call) {
    // The callable is copied into the closure, because the lambdas passed in are temporaries that
    // end with the calling statement. The component is held through a Ref, so the stored function
    // contains no plain reference to it.
    return [ref = Ref<T>(&component), call]() { call(*ref); };
}

// Adds listeners for the start and end of a press, for actions that last as long as the button is
// held. Empty functions are left out, since calling an empty std::function throws. Listeners add
// up, so binding a button twice runs both. The object must have a Button component.
void Bind(GameObject* button, std::function<void()> press, std::function<void()> release = {}) {
    Button* b = button->GetComponent<Button>();
    if (press) b->onPress.push_back(std::move(press));
    if (release) b->onRelease.push_back(std::move(release));
}

// For actions that happen once per completed click. Like Bind, it appends to the existing
// listeners and needs a Button on the object.
void BindClick(GameObject* button, std::function<void()> click) {
    button->GetComponent<Button>()->onClick.push_back(std::move(click));
}

}  // namespace

namespace {

// A rect anchored to the whole screen, in reference pixels.
Rect OnScreen(const UIRectDef& def, Vector2 screen) {
    // Turns an anchor into a fraction of the screen's width: 0 for the left edge, 1 for the right.
    // Other anchors, including Stretch, count as the centre, so a stretched rect is not measured
    // correctly by this function.
    const auto column = [](Anchor a) {
        if (a == Anchor::TopLeft || a == Anchor::Left || a == Anchor::BottomLeft) return 0.0f;
        if (a == Anchor::TopRight || a == Anchor::Right || a == Anchor::BottomRight) return 1.0f;
        return 0.5f;
    };
    const auto row = [](Anchor a) {
        if (a == Anchor::TopLeft || a == Anchor::Top || a == Anchor::TopRight) return 0.0f;
        if (a == Anchor::BottomLeft || a == Anchor::Bottom || a == Anchor::BottomRight) return 1.0f;
        return 0.5f;
    };
    // The position is an offset from the anchor point to the widget's centre. On a screen 1280
    // wide, a top-right anchor with position (-60, 40) gives a centre of (1220, 40). The size is
    // scaled around that centre.
    const Vector2 point{screen.x * column(def.anchor), screen.y * row(def.anchor)};
    return Rect::FromCenter(point + def.position, def.size * def.scale);
}

}  // namespace

// Computed from the same rect constants that BuildHud uses for these buttons, so moving one of
// them also moves the area that touch controls should avoid.
std::vector<Rect> TopButtonsKeptClear(Vector2 screen) {
    return {OnScreen(hud::kPauseRect, screen), OnScreen(hud::kZoomInRect, screen),
            OnScreen(hud::kZoomOutRect, screen)};
}

// The value is used directly as an index and is not checked, so it must be a real control and not
// the count. The returned reference points into a constant table and stays valid.
const TouchControlLook& LookOf(TouchControl control) {
    return kLooks[static_cast<size_t>(control)];
}

// The touch layout is settled first because the tag portrait, the controls and the preview all
// depend on it. Widgets on one canvas are then created from back to front, so a change of order
// can change what covers what.
HudParts BuildHud(GameObject* parent) {
    HudParts parts;
    const Vector2 screen = CanvasScaler::ReferenceSize();
    const std::vector<Rect> keepClear = TopButtonsKeptClear(screen);
    // The stored layout is passed through placement together with the top buttons' rectangles.
    // Later steps use this result and not the loaded layout, so they agree on where a control
    // sits.
    const TouchLayout layout = PlacedTouchLayout(LoadTouchLayout(screen), screen, keepClear);
    parts.events =
        CreateObject({.name = "EventSystem", .parent = parent})->AddComponent<EventSystem>();
    // This sets the sound alone. The source that plays it is assigned in WireHud, when the scene's
    // audio objects are at hand.
    parts.events->clickSound = AudioClip::Get("click");
    GameObject* canvas = CreateObject({.name = "HudCanvas", .parent = parent});
    canvas->AddComponent<Canvas>(CanvasDef{.sortingOrder = 0});

    parts.gameScreen = Widget(canvas, "GameScreenUI", {.anchor = Anchor::Stretch});
    const SideHud player = BuildSide(parts.gameScreen, 1.0f);
    const SideHud enemy = BuildSide(parts.gameScreen, -1.0f);
    parts.p1 = player.portrait;
    parts.p2 = player.partner;
    parts.e1 = enemy.portrait;
    parts.e2 = enemy.partner;
    // The partner's portrait is the tag control: the player may have moved it.
    PlaceTouchWidget(parts.p2->gameObject, TouchControl::Tag, layout[TouchControl::Tag], screen);
    parts.playerHealth = player.healthRing;
    parts.enemyHealth = enemy.healthRing;
    parts.player1NameUI = player.spacedName;
    parts.player2NameUI = enemy.spacedName;
    parts.player1NameUI2 = player.plainName;
    parts.player2NameUI2 = enemy.plainName;
    parts.healthBar = player.health;
    parts.staminaBar = player.stamina;
    parts.enemyHealthBar = enemy.health;
    parts.enemyStaminaBar = enemy.stamina;

    // Half of the width of 150 plus a margin of 10 gives BarRow's clock gap of 85. Widening the
    // clock means raising that constant, or the health bars will come too close.
    GameObject* clock = Widget(parts.gameScreen, "Clock",
                               {.anchor = Anchor::Top, .position = {0, 44}, .size = {150, 62}});
    clock->AddComponent<Image>(
        ImageDef{.sprite = "panel", .color = kPanelColor, .raycastTarget = false});
    parts.timer = Label(clock, hud::kTimer, {.anchor = Anchor::Stretch},
                        {.text = "3:0", .fontSize = 40, .bold = true});
    // Answers the back key, as the Resume button does, but with the fight feel: it is not
    // navigable, so keyboard focus does not land on it during the bout.
    parts.pause =
        MakeButton(parts.gameScreen, hud::kPauseButton, hud::kPauseRect, "button",
                   Color::Rgb(60, 60, 80, 220), "II", 30, Fight(KeyShortcut::kBack, 0.0f));
    parts.zoomIn = MakeButton(parts.gameScreen, "ZoomInButton", hud::kZoomInRect, "round",
                              Color::Rgb(60, 60, 80, 200), "+", 32, kFightFeel);
    parts.zoomOut = MakeButton(parts.gameScreen, "ZoomOutButton", hud::kZoomOutRect, "round",
                               Color::Rgb(60, 60, 80, 200), "-", 32, kFightFeel);

    // Starts inactive and covers the screen without an image of its own; the match director
    // receives it as the end screen.
    parts.endScreen = Widget(canvas, "EndScreenUI", {.anchor = Anchor::Stretch}, false);
    Label(parts.endScreen, "KnockOut",
          {.anchor = Anchor::Center, .position = {0, -150}, .size = {900, 170}},
          {.text = "K.O.!", .fontSize = 150, .color = Color::Rgb(240, 50, 40), .bold = true});

    BuildTouchControls(canvas, parts, layout, screen);
    parts.keyboardControls =
        Widget(canvas, "KeyboardControls",
               {.anchor = Anchor::Bottom, .position = {0, -36}, .size = {900, 40}}, false);
    parts.keyboardControls->AddComponent<Text>(
        TextDef{.text = "ARROWS OR WASD MOVE    J PUNCH    K KICK", .fontSize = 24});

    // Created after the other widgets on this canvas so that it covers them. It ignores raycasts,
    // so the black image does not block touches while it is shown.
    parts.fade = Widget(canvas, "Fade", {.anchor = Anchor::Stretch}, false);
    parts.fade->AddComponent<Image>(ImageDef{.color = Color::Black(), .raycastTarget = false});

    BuildPanels(parent, parts);
    return parts;
}

// Connects the finished widgets to the game. Listeners and components are added, not replaced, so
// call it once per HUD. The effects object must carry an AudioSource for the click sounds.
void WireHud(const HudParts& hud, FKManage& director, UI& screens, ComboManager& combos,
             GameObject* effects) {
    hud.events->clickSource = effects->GetComponent<AudioSource>();

    // Attacks set their intent while held; block and dodge also show on the fighter.
    Bind(hud.punch, On(director, [](FKManage& d) { d.PunchFunc(1); }),
         On(director, [](FKManage& d) { d.PunchFunc(0); }));
    // The director gets 1 when the button goes down and 0 when it is let go. Both halves are
    // needed: without the release the intent would stay set.
    Bind(hud.kick, On(director, [](FKManage& d) { d.KickFunc(1); }),
         On(director, [](FKManage& d) { d.KickFunc(0); }));
    Bind(hud.block, On(director, [](FKManage& d) { d.BlockButton(1); }),
         On(director, [](FKManage& d) { d.BlockButton(0); }));
    Bind(hud.dodge, On(director, [](FKManage& d) { d.DodgeButton(1); }),
         On(director, [](FKManage& d) { d.DodgeButton(0); }));

    // These act on a completed click instead of a hold, so they have no release half. The argument
    // names the side that attacks.
    BindClick(hud.combo, On(combos, [](ComboManager& c) { c.OnComboClick("Player"); }));
    BindClick(hud.hammer, On(combos, [](ComboManager& c) { c.HammerAttack("Player"); }));
    BindClick(hud.zoomIn, On(combos, [](ComboManager& c) { c.CameraZoomIn(); }));
    BindClick(hud.zoomOut, On(combos, [](ComboManager& c) { c.CameraZoomOut(); }));
    // The partner's portrait is the tag control; it takes touches only while a tag is possible.
    hud.p2->gameObject->AddComponent<EventTrigger>()->AddListener(
        EventTriggerType::PointerClick,
        [ref = Ref<ComboManager>(&combos)](const PointerEventData&) { ref->SecondPlayerCall(); });

    BindClick(hud.pause, On(screens, [](UI& u) { u.onPause(); }));
    BindClick(hud.resume, On(screens, [](UI& u) { u.onResume(); }));
    // The pause, win and lose windows have their own restart buttons but share one action, as do
    // the Home buttons below. A button added to another window has to join the list.
    for (GameObject* restart : {hud.pauseRestart, hud.winRestart, hud.failRestart})
        BindClick(restart, On(screens, [](UI& u) { u.onRestart(); }));
    for (GameObject* home : {hud.pauseHome, hud.winHome, hud.failHome})
        BindClick(home, On(screens, [](UI& u) { u.onHome(); }));
    BindClick(hud.winNext, On(screens, [](UI& u) { u.OnNext(); }));
    BindClick(hud.failModes, On(screens, [](UI& u) { u.Modes(); }));
    BindClick(hud.rate, On(screens, [](UI& u) { u.onClickRate(); }));
    BindClick(hud.rateLater, On(screens, [](UI& u) { u.onClickLater(); }));
    // Lives on the screens' object, so the watch-back feature shares the lifetime of the result
    // screens.
    auto* offer = screens.gameObject->AddComponent<ReplayOffer>();
    for (GameObject* watch : {hud.winWatch, hud.failWatch}) {
        BindClick(watch, On(*offer, [](ReplayOffer& o) { o.OnWatch(); }));
        offer->buttons.emplace_back(watch);
    }
    // The speed buttons join the same list as the watch buttons, so the offer can handle all four
    // together. Their captions are kept separately because that text, first "1X", changes with the
    // chosen speed.
    for (GameObject* speed : {hud.winSpeed, hud.failSpeed}) {
        BindClick(speed, On(*offer, [](ReplayOffer& o) { o.OnSpeed(); }));
        offer->buttons.emplace_back(speed);
        // The result windows are still inactive here, so the search has to include inactive
        // objects to find the caption.
        offer->speedLabels.emplace_back(speed->GetComponentInChildren<Text>(true));
    }

    // Desktop adapters: losing window focus mid-bout taps the pause button; the movement keys
    // steer the joystick (the buttons carry their own keys).
    auto* focus = director.gameObject->AddComponent<PauseOnFocusLoss>();
    // Receives the button and the pause panel, so the component can tap the one and check whether
    // the other is already open.
    focus->pauseButton = hud.pause;
    focus->pausePanel = hud.pausePanel;
    auto* pad = director.gameObject->AddComponent<PadFightMode>();
    // The game screen stands for the fight and the four panels below for the menus over it. A new
    // panel that should take over the pad has to be added to that list.
    pad->controls = hud.gameScreen;
    for (GameObject* panel : {hud.pausePanel, hud.winPanel, hud.failPanel, hud.ratePanel})
        pad->panels.emplace_back(panel);
    auto* keys = director.gameObject->AddComponent<KeyboardShortcuts>();
    // The joystick is looked up at each call because it may not exist yet, or no longer. In that
    // case the direction is dropped. Otherwise it is written straight into the stick's result, so
    // keys and thumb feed the same field.
    keys->steer = [](const Vector3& direction) {
        if (LeftAndroidController* stick = LeftAndroidController::LeftController.Get())
            stick->FinalDirection = direction;
    };
}

}  // namespace tb
