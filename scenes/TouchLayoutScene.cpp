/*
 * Builds the screen on which the player moves and sizes the touch controls. Over a faint sketch of
 * the bout's display it lays a tool panel, a selection mark and one editable copy of each control.
 * Pointer events, buttons and the slider all call one TouchLayoutEditor on the root, which in turn
 * holds the labels, slider, mark and controls it has to update. Creation order matters, because
 * what is created later is drawn on top.
 */
#include "scenes/TouchLayoutScene.h"

#include <functional>
#include <string>

#include "frontend/TouchLayoutEditor.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "scenes/HudBuilder.h"
#include "scenes/MenuKit.h"

namespace tb {

namespace {

using menu::Label;
using menu::Picture;
using menu::Widget;

// An alpha of 40 out of 255 is about 16 percent, enough to see where things lie without hiding the
// controls.
const Color kFaint = Color::Rgb(255, 255, 255, 40);

// The bout's top line, faint, so that the controls are placed against what the bout shows.
void HudSketch(GameObject* canvas) {
    // One set of numbers serves both corners: side flips the x offset, so the portrait is 70 in
    // from the left edge and then 70 in from the right. Both bars begin 155 from their edge, since
    // 365 - 210 and 325 - 170 are the same.
    for (const float side : {1.0f, -1.0f}) {
        const Anchor corner = side > 0 ? Anchor::TopLeft : Anchor::TopRight;
        // None of the sketch pieces is a raycast target; otherwise they could catch a press meant
        // for a control.
        Picture(canvas, "PortraitSketch",
                {.anchor = corner, .position = {70 * side, 72}, .size = {116, 116}},
                {.sprite = "round", .color = kFaint, .raycastTarget = false});
        Picture(canvas, "HealthSketch",
                {.anchor = corner, .position = {365 * side, 58}, .size = {420, 28}},
                {.sprite = "bar", .color = kFaint, .raycastTarget = false});
        Picture(canvas, "StaminaSketch",
                {.anchor = corner, .position = {325 * side, 86}, .size = {340, 14}},
                {.sprite = "bar", .color = kFaint, .raycastTarget = false});
    }
    Picture(canvas, "ClockSketch", {.anchor = Anchor::Top, .position = {0, 44}, .size = {150, 62}},
            {.sprite = "panel", .color = kFaint, .raycastTarget = false});
    // The buttons the controls keep clear of.
    Picture(canvas, "PauseSketch", hud::kPauseRect,
            {.sprite = "button", .color = kFaint, .raycastTarget = false});
    // The rectangles come from the HUD's own constants, so the sketch follows when the bout's
    // buttons are moved.
    for (const UIRectDef& zoom : {hud::kZoomInRect, hud::kZoomOutRect})
        Picture(canvas, "ZoomSketch", zoom,
                {.sprite = "round", .color = kFaint, .raycastTarget = false});
}

// A control as the bout draws it, taking the pointer events that move it. It is a button too,
// for the keys' focus; Enter on it is the editor's to read (a click would pick it up under a
// mouse as well).
GameObject* EditableControl(GameObject* canvas, TouchControl control, Ref<TouchLayoutEditor> ed) {
    const TouchControlLook& look = LookOf(control);
    const std::string name = "Edit" + std::string(TouchControlName(control));
    // The rect is left at its defaults because a control's place belongs to the layout being
    // edited; the editor reaches the object through its controls array.
    GameObject* o = Widget(canvas, name.c_str(), {});
    if (control == TouchControl::Joystick) {
        // Its touch area, with the ring and knob at rest in the middle.
        o->AddComponent<Image>(ImageDef{.sprite = "panel", .color = kFaint});
        // The ring and knob ignore the pointer, so a press on them reaches the parent, which has
        // the event trigger and covers the whole touch area.
        Picture(o, "Ring", {.anchor = Anchor::Center, .size = {210, 210}},
                {.sprite = look.sprite, .color = look.color, .raycastTarget = false});
        Picture(o, "Knob", {.anchor = Anchor::Center, .size = {100, 100}},
                {.sprite = "joystick_knob",
                 .color = Color::Rgb(255, 255, 255, 220),
                 .raycastTarget = false});
    } else {
        o->AddComponent<Image>(ImageDef{.sprite = look.sprite, .color = look.color});
        Label(o, "Caption", {.anchor = Anchor::Stretch},
              {.text = look.caption, .fontSize = look.fontSize, .bold = true});
    }
    o->AddComponent<Button>();
    auto* trigger = o->AddComponent<EventTrigger>();
    // The lambdas outlive this call, so they capture the editor reference and the control by
    // value. The control tells the editor which copy was touched, since all of them report to the
    // same three methods.
    trigger->AddListener(EventTriggerType::PointerDown, [ed, control](const PointerEventData& e) {
        ed->PointerDown(control, e.position);
    });
    trigger->AddListener(EventTriggerType::Drag, [ed, control](const PointerEventData& e) {
        ed->Drag(control, e.position);
    });
    trigger->AddListener(EventTriggerType::PointerUp,
                         [ed, control](const PointerEventData&) { ed->PointerUp(control); });
    return o;
}

// The slider works in whole percent while the layout limits are factors, hence the multiplication
// by 100: a factor of 1.25 is 125 on the slider.
Slider* SizeSlider(GameObject* parent, Ref<TouchLayoutEditor> ed) {
    // The track reaches 150 to either side of the centre. The shrink and grow buttons at 200 begin
    // 168 out, which leaves a gap of 18 on each side.
    GameObject* track = Widget(parent, "SizeSlider",
                               {.anchor = Anchor::Top, .position = {0, 145}, .size = {300, 36}});
    track->AddComponent<Image>(ImageDef{.sprite = "bar", .color = Color::Rgb(15, 15, 20, 220)});
    GameObject* fill = Widget(track, "Fill", {.anchor = Anchor::Stretch, .margin = {3, 3}});
    // The fill and the handle let the pointer through, so a drag is taken by the track that
    // carries the Slider.
    fill->AddComponent<Image>(
        ImageDef{.sprite = "bar", .color = menu::kGold, .raycastTarget = false});
    GameObject* handle = Widget(track, "Handle", {.anchor = Anchor::Left, .size = {34, 50}});
    handle->AddComponent<Image>(
        ImageDef{.sprite = "button", .color = Color::White(), .raycastTarget = false});
    // It starts at 100, a control's normal size, so the range between the two scale limits has to
    // include 1.
    auto* slider = track->AddComponent<Slider>(SliderDef{.minValue = kTouchMinScale * 100.0f,
                                                         .maxValue = kTouchMaxScale * 100.0f,
                                                         .value = 100.0f,
                                                         .wholeNumbers = true});
    slider->fillRect = fill;
    slider->handleRect = handle;
    // Added after the starting value is in place, so the editor hears of later changes and not of
    // the set-up.
    slider->onValueChanged.push_back([ed](float v) { ed->SetSizePercent(v); });
    return slider;
}

}  // namespace

void BuildTouchLayoutScene() {
    GameObject* root = CreateObject({.name = "TouchLayoutRoot"});
    auto* events =
        CreateObject({.name = "EventSystem", .parent = root})->AddComponent<EventSystem>();
    GameObject* canvas = CreateObject({.name = "TouchLayoutCanvas", .parent = root});
    canvas->AddComponent<Canvas>();
    menu::Backdrop(canvas, Color::Rgb(70, 74, 86), Color::Rgb(34, 36, 44));
    HudSketch(canvas);

    // The editor has to exist before the tools and controls, because their callbacks capture the
    // reference made from it here.
    auto* editor = root->AddComponent<TouchLayoutEditor>();
    const Ref<TouchLayoutEditor> ed(editor);
    editor->keepClear = TopButtonsKeptClear;

    // The tools sit between the top line and the controls' default places, where the fight is
    // and thumbs seldom go; the controls are drawn over them so that none is lost under them.
    GameObject* tools =
        Widget(canvas, "Tools", {.anchor = Anchor::Top, .position = {0, 268}, .size = {600, 244}});
    // The panel runs from 146 to 390 below the top edge, that is 268 less and plus 122, so it
    // starts just under the portrait sketches, which end at 130.
    tools->AddComponent<Image>(ImageDef{.sprite = "panel", .color = Color::Rgb(22, 26, 40, 225)});
    Label(tools, "Title", {.anchor = Anchor::Top, .position = {0, 30}, .size = {560, 46}},
          {.text = "TOUCH LAYOUT", .fontSize = 36, .color = menu::kGold, .bold = true});
    editor->hintLabel = Label(
        tools, "Hint", {.anchor = Anchor::Top, .position = {0, 62}, .size = {560, 28}},
        {.text = TouchLayoutEditor::kHint, .fontSize = 20, .color = Color::Rgb(190, 195, 215)});
    editor->selectedLabel =
        Label(tools, "Selected", {.anchor = Anchor::Top, .position = {0, 100}, .size = {400, 34}},
              {.text = "", .fontSize = 26, .bold = true});
    menu::MakeButton(tools, "ShrinkButton",
                     {.anchor = Anchor::Top, .position = {-200, 145}, .size = {64, 52}}, "button",
                     menu::kSlate, "-", 34, [ed] { ed->Shrink(); });
    editor->sizeSlider = SizeSlider(tools, ed);
    menu::MakeButton(tools, "GrowButton",
                     {.anchor = Anchor::Top, .position = {200, 145}, .size = {64, 52}}, "button",
                     menu::kSlate, "+", 34, [ed] { ed->Grow(); });
    // The button is made with an empty caption and gets its own label next, because the editor
    // needs that label to change its text when mirroring is switched.
    GameObject* mirror =
        menu::MakeButton(tools, "MirrorButton",
                         {.anchor = Anchor::Bottom, .position = {-190, -38}, .size = {190, 56}},
                         "button", menu::kPurple, "", 22, [ed] { ed->ToggleMirror(); });
    editor->mirrorLabel = Label(mirror, "Caption", {.anchor = Anchor::Stretch},
                                {.text = "MIRROR: OFF", .fontSize = 22, .bold = true});
    menu::MakeButton(tools, "ResetButton",
                     {.anchor = Anchor::Bottom, .position = {0, -38}, .size = {170, 56}}, "button",
                     menu::kRed, "RESET", 24, [ed] { ed->ResetDefaults(); });
    GameObject* done = menu::MakeButton(
        tools, "DoneButton", {.anchor = Anchor::Bottom, .position = {190, -38}, .size = {170, 56}},
        "button", menu::kGreen, "DONE", 24, [ed] { ed->Back(); });

    // Under the controls: the frame that says which one the slider sizes.
    GameObject* mark = Widget(canvas, "SelectionMark", {});
    // The negative margin pushes the frame 14 beyond the mark on every side: a mark 100 wide gets
    // a frame 128 wide that shows around the control drawn over it. The colour is the editor's
    // own, so the two cannot differ.
    editor->selectionFrame =
        Picture(mark, "Frame", {.anchor = Anchor::Stretch, .margin = {-14, -14}},
                {.sprite = "round", .color = editor->markColor, .raycastTarget = false});
    editor->selectionMark = mark;
    // The index is cast to the enum, so the TouchControl values must run from 0 without gaps, and
    // controls[i] is the copy of control i. Where two copies overlap, the later one is on top.
    for (size_t i = 0; i < kTouchControlCount; ++i)
        editor->controls[i] = EditableControl(canvas, static_cast<TouchControl>(i), ed);

    // Gives keyboard focus a starting point at DONE, so the screen can be left without a pointer.
    events->firstSelectedObject = done;
}

}  // namespace tb
