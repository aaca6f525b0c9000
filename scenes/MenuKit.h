#pragma once
// The look shared by the career screens: widgets, buttons with their press animation, the
// backdrop, titles, the coin badge, modal windows, and the few colours they are made of.
#include <functional>
#include <string>

#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/UIRect.h"

namespace tb::menu {

inline constexpr Color kGold = Color::Rgb(255, 196, 36);
inline constexpr Color kGreen = Color::Rgb(46, 184, 92);
inline constexpr Color kBlue = Color::Rgb(48, 112, 224);
inline constexpr Color kRed = Color::Rgb(222, 56, 48);
inline constexpr Color kPurple = Color::Rgb(140, 64, 204);
inline constexpr Color kSlate = Color::Rgb(72, 78, 104);
inline constexpr Color kPanel = Color::Rgb(20, 24, 40);
inline constexpr Color kInk = Color::Rgb(14, 16, 28);

GameObject* Widget(GameObject* parent, const char* name, const UIRectDef& rect, bool active = true);
Image* Picture(GameObject* parent, const char* name, const UIRectDef& rect, ImageDef look);
Text* Label(GameObject* parent, const char* name, const UIRectDef& rect, TextDef text);
// A caption with a dark drop shadow under it.
Text* ShadowLabel(GameObject* parent, const char* name, const UIRectDef& rect, TextDef text);

// A button that animates when pressed; `click` runs on a tap. The picture takes the touches,
// the caption lets them through.
GameObject* MakeButton(GameObject* parent, const char* name, const UIRectDef& rect,
                       const char* sprite, Color color, const char* caption, int fontSize,
                       std::function<void()> click);

// Root of a screen: an event system, a camera-less backdrop canvas and the back key.
struct Screen {
    GameObject* root = nullptr;
    GameObject* canvas = nullptr;  // full-screen canvas for the screen's widgets
};
// `backdrop` false leaves the background clear (a 3D view shows through).
Screen BuildScreen(const char* name, Color top, Color bottom, bool backdrop = true);
// A full-screen backdrop fading from `top` to `bottom`.
GameObject* Backdrop(GameObject* parent, Color top, Color bottom);

// The menu music (a random loop of the menu list) and the effects source of a screen.
struct MenuAudio {
    GameObject* music = nullptr;
    GameObject* sound = nullptr;
};
MenuAudio BuildMenuAudio(GameObject* root);

// A title banner across the top of the screen.
void TopBar(GameObject* canvas, const char* title);
// The balance badge in the top-right corner; returns its label.
Text* CoinBadge(GameObject* canvas);
// A round back button in the top-left corner.
GameObject* BackButton(GameObject* canvas, std::function<void()> click,
                       const char* name = "BackButton");
// A modal window over a dimmed screen, hidden; returns the window (its parent is the panel).
GameObject* Window(GameObject* parent, const char* name, const char* title, Vector2 size);
// A padlock badge.
GameObject* Padlock(GameObject* parent, const char* name, const UIRectDef& rect);

}  // namespace tb::menu
