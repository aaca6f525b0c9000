/*
 * Sorts browser events by type and hands them to one shared translator, with positions first
 * scaled from page to buffer pixels. Touches keep their browser identifier, so several fingers can
 * be followed at once. The scale is read per event, so a new one applies from the next event on.
 */
#include "platform/web/PageInput.h"

#include "platform/web/BrowserKeys.h"

namespace tb::web {

void PageInput::Touch(int eventType, const EmscriptenTouchEvent& e) {
    for (int t = 0; t < e.numTouches; ++t) {
        const EmscriptenTouchPoint& p = e.touches[t];
        // The event also lists fingers that did not change; without this skip, one finger landing
        // would press the resting ones again.
        if (!p.isChanged) continue;
        const Vector2 at = Pixels(p.clientX, p.clientY);
        switch (eventType) {
            case EMSCRIPTEN_EVENT_TOUCHSTART:
                translator_.FingerDown(p.identifier, at);
                break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE:
                translator_.FingerMove(p.identifier, at);
                break;
            default:  // end, cancel
                translator_.FingerUp(p.identifier, at);
                break;
        }
    }
}

void PageInput::Mouse(int eventType, const EmscriptenMouseEvent& e) {
    const Vector2 at = Pixels(e.clientX, e.clientY);
    switch (eventType) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e.button == 0) translator_.MouseDown(at);
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            translator_.MouseMove(at);
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e.button == 0) translator_.MouseUp(at);
            break;
        default:
            break;
    }
}

bool PageInput::Key(int eventType, const EmscriptenKeyboardEvent& e) {
    // Any event type other than key down counts as a release.
    return translator_.Key(KeyCodeOf(e.code), eventType == EMSCRIPTEN_EVENT_KEYDOWN, e.repeat != 0,
                           e.shiftKey != 0);
}

}  // namespace tb::web
