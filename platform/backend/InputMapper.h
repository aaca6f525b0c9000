#pragma once
// Turns SDL events into InputFeed calls, through the pointer and key translation the browser
// build shares (InputTranslator), with the game controllers on top: the mouse acts as a touch,
// real fingers are touches, the keyboard drives the named axes and buttons through the
// KeyBindings table, Escape and the Android back key are "back"; a game controller plays the
// same table, and off the fight (Input::fightControls) its B is "back". The arrows and Tab also
// move the interface focus (held, they repeat), and every key's name is published for the hints
// on the buttons it presses. Pure apart from the event structs, so it is tested without a video
// device.
#include <SDL.h>

#include <functional>

#include "platform/Input.h"
#include "platform/InputTranslator.h"
#include "platform/KeyBindings.h"

namespace tb::backend {

// What the window loop should do after an event.
enum class InputAction { None, Quit, FocusLost, Resized, PadAdded, PadRemoved };

// SDL's answer for a touch device (needs the video subsystem).
bool IsTouchpadDevice(SDL_TouchID device);

class InputMapper {
  public:
    // Publishes the names of the keys (Input::SetKeyLabel).
    explicit InputMapper(InputFeed& feed);

    // Window size in the coordinates of mouse events and in drawable pixels (they differ on
    // high-density displays); finger events come normalised to the window and are scaled to
    // drawable pixels too.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Applies one event to the feed.
    InputAction Handle(const SDL_Event& event);

    // Tells touchpads from touch screens; fingers of touchpads are ignored. Empty: every
    // touch device is a screen (the window installs IsTouchpadDevice).
    std::function<bool(SDL_TouchID)> isTouchpad;

    // Lets go of every key, the mouse and every finger (focus lost: the keys' up events go to
    // another window and would otherwise stay held).
    void ReleaseAll();

  private:
    Vector2 MousePixels(int x, int y) const;
    Vector2 FingerPixels(float x, float y) const;
    void HandleKey(const SDL_KeyboardEvent& key, bool down);
    void UpdateAxes();
    void HandlePadButton(Uint8 button, bool down);
    void HandlePadAxis(Uint8 axis, Sint16 value);

    InputFeed& feed_;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float pixelWidth_ = 1280.0f, pixelHeight_ = 720.0f;
    InputTranslator translator_{feed_};
    // Game controllers: buttons held (by SDL button) and the left stick, -1 to 1.
    bool padHeld_[SDL_CONTROLLER_BUTTON_MAX] = {};
    bool padBack_ = false;  // the held B went down as the back key
    float stickX_ = 0.0f, stickY_ = 0.0f;
};

}  // namespace tb::backend
