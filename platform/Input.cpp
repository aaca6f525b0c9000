/*
 * Queues raw input events and, once per frame, turns them into a snapshot that the getters read.
 * Producers append to one shared feed; Sample passes its contents to the recorder and tape,
 * applies them to the snapshot kind by kind and empties the feed. Held buttons, axis values and
 * open touches carry over between frames, while the went-down and went-up marks are rebuilt. A
 * press and its release arriving in one frame are spread over two. PhysicsPhaseDone has to follow
 * the physics steps, since it ends the separate press list they read.
 */
#include "platform/Input.h"

#include "platform/Time.h"

#include <algorithm>
#include <stdexcept>

namespace tb {

int Screen::width = 1280;
int Screen::height = 720;

namespace {

// Touches are matched by id alone, so a finger reported under this id would be taken for the
// mouse.
constexpr int kMouseFingerId = 1000;

struct Snapshot {
    std::vector<std::pair<std::string, float>> axes;
    // held lasts until a release; down and up describe the current frame only.
    std::vector<std::string> held, down, up;
    // Presses since the last frame that ran a physics step: a frame may run none, and a press
    // must not be lost.
    std::vector<std::string> downForPhysics;
    std::vector<std::string> releaseNext;  // taps release on the following frame
    std::vector<Touch> touches;
    // mouseUpNext is the mouse's counterpart of releaseNext: a release waiting for the next frame.
    bool mouseHeld = false, mouseDown = false, mouseUp = false, mouseUpNext = false;
    Vector2 mousePosition{0.0f};
    bool back = false;
    int key = 0;
    int pad = -1;
};

InputFeed feed;
Snapshot snap;
// Touch events that could not be applied this frame (an up right after a down).
std::vector<std::pair<int, Vector2>> pendingUps;
// Kept apart from the snapshot, so restoring a saved state leaves the labels alone.
std::vector<std::pair<std::string, std::string>> keyLabels;

bool Contains(const std::vector<std::string>& v, std::string_view name) {
    for (const auto& s : v)
        if (s == name) return true;
    return false;
}

void Remove(std::vector<std::string>& v, std::string_view name) {
    v.erase(std::remove(v.begin(), v.end(), name), v.end());
}

// The pointer goes into the touch vector and is good only until a touch is added or erased.
Touch* FindTouch(int id) {
    for (auto& t : snap.touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

}  // namespace

// One entry per axis: when a frame sets the same axis twice, the later value wins.
void InputFeed::SetAxis(std::string_view name, float value) {
    for (auto& a : axes_)
        if (a.first == name) {
            a.second = value;
            return;
        }
    axes_.emplace_back(std::string(name), value);
}
// Queued without checking; Sample drops a press of a button already held.
void InputFeed::PressButton(std::string_view name) {
    buttons_.push_back({std::string(name), true});
}
void InputFeed::ReleaseButton(std::string_view name) {
    buttons_.push_back({std::string(name), false});
}
void InputFeed::TapButton(std::string_view name) {
    PressButton(name);
    ReleaseButton(name);
}
void InputFeed::TouchDown(int id, Vector2 p) {
    touches_.push_back({id, p, 0});
}
void InputFeed::TouchMove(int id, Vector2 p) {
    touches_.push_back({id, p, 1});
}
void InputFeed::TouchUp(int id, Vector2 p) {
    touches_.push_back({id, p, 2});
}
void InputFeed::MouseDown(Vector2 p) {
    mouse_.push_back({0, p, 0});
    if (mouseAsTouch) TouchDown(kMouseFingerId, p);
}
void InputFeed::MouseMove(Vector2 p) {
    mouse_.push_back({0, p, 1});
    if (mouseAsTouch) TouchMove(kMouseFingerId, p);
}
void InputFeed::MouseUp(Vector2 p) {
    mouse_.push_back({0, p, 2});
    if (mouseAsTouch) TouchUp(kMouseFingerId, p);
}
void InputFeed::Back() {
    back_ = true;
}
void InputFeed::KeyDown(int code) {
    // The first key since the last sample wins; 0 means none so far.
    if (key_ == 0) key_ = code;
}
void InputFeed::PadDown(int button) {
    // Button numbers start at 0, so a negative value stands for none, and negative input is
    // ignored.
    if (pad_ < 0 && button >= 0) pad_ = button;
}
void InputFeed::Clear() {
    axes_.clear();
    buttons_.clear();
    touches_.clear();
    mouse_.clear();
    back_ = false;
    key_ = 0;
    pad_ = -1;
}

void InputFeed::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::Axis:
            SetAxis(e.name, e.value);
            break;
        case K::ButtonDown:
        case K::ButtonUp:
            buttons_.push_back({std::string(e.name), e.kind == K::ButtonDown});
            break;
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
            // The touch kinds follow each other in the enum, so subtracting the first gives the
            // queue's 0, 1 or 2: TouchUp (5) minus TouchDown (3) is 2. Reordering the enum would
            // break this, the mouse case below and Record.
            touches_.push_back({e.fingerId, e.position,
                                static_cast<int>(e.kind) - static_cast<int>(K::TouchDown)});
            break;
        case K::MouseDown:
        case K::MouseMove:
        case K::MouseUp:
            // Queued directly rather than through MouseDown and its siblings: the touch made from
            // a mouse press is recorded as its own event, and would otherwise arrive twice.
            mouse_.push_back(
                {0, e.position, static_cast<int>(e.kind) - static_cast<int>(K::MouseDown)});
            break;
        case K::Back:
            back_ = true;
            break;
        case K::Key:
            KeyDown(e.fingerId);
            break;
        case K::PadButton:
            PadDown(e.fingerId);
            break;
        case K::FocusLost:
            break;
    }
}

bool InputFeed::HasButtonDown(std::string_view name) const {
    for (const auto& b : buttons_)
        if (b.down && b.name == name) return true;
    return false;
}

// Touches are searched before the mouse, whichever came first in time. The output is left
// untouched when the result is false.
bool InputFeed::HasPointerDown(Vector2& at) const {
    for (const auto& t : touches_)
        if (t.kind == 0) {
            at = t.position;
            return true;
        }
    for (const auto& m : mouse_)
        if (m.kind == 0) {
            at = m.position;
            return true;
        }
    return false;
}

// The delayed touch releases belong to the state: without them a touch whose release was still
// waiting would stay down after a restore.
struct InputState::Data {
    Snapshot snap;
    std::vector<std::pair<int, Vector2>> pendingUps;
};
InputState::InputState() : data_(std::make_unique<Data>()) {}
InputState::~InputState() = default;
// Copies the data itself, so two states never share it.
InputState::InputState(const InputState& other) : data_(std::make_unique<Data>(*other.data_)) {}
InputState& InputState::operator=(const InputState& other) {
    *data_ = *other.data_;
    return *this;
}

InputState Input::SaveState() {
    InputState state;
    state.data_->snap = snap;
    state.data_->pendingUps = pendingUps;
    return state;
}

// Leaves the feed as it is, so events already queued still apply at the next Sample.
void Input::RestoreState(const InputState& state) {
    snap = state.data_->snap;
    pendingUps = state.data_->pendingUps;
}

// Hands the recorder and the tape everything the feed holds, just before the frame consumes it.
void Input::Record(const InputFeed& q) {
    using K = InputEvent::Kind;
    // Event names are views into the feed's strings, which Sample clears soon after; a receiver
    // that keeps events must copy the name.
    const auto rec = [](const InputEvent& e) {
        if (Input::recorder) Input::recorder(e);
        if (Input::tape) Input::tape(e);
    };
    // Events leave grouped by kind, in order within each group. Sample works through the same
    // separate queues, so a replay loses nothing by this grouping.
    for (const auto& [name, value] : q.axes_)
        rec(InputEvent{K::Axis, name, 0, Vector2(0.0f), value});
    for (const auto& b : q.buttons_)
        rec(InputEvent{b.down ? K::ButtonDown : K::ButtonUp, b.name, 0, Vector2(0.0f), 0.0f});
    for (const auto& t : q.touches_)
        rec(InputEvent{static_cast<K>(static_cast<int>(K::TouchDown) + t.kind),
                       {},
                       t.fingerId,
                       t.position,
                       0.0f});
    for (const auto& m : q.mouse_)
        rec(InputEvent{
            static_cast<K>(static_cast<int>(K::MouseDown) + m.kind), {}, 0, m.position, 0.0f});
    if (q.back_) rec(InputEvent{K::Back, {}, 0, Vector2(0.0f), 0.0f});
    if (q.key_) rec(InputEvent{K::Key, {}, q.key_, Vector2(0.0f), 0.0f});
    if (q.pad_ >= 0) rec(InputEvent{K::PadButton, {}, q.pad_, Vector2(0.0f), 0.0f});
}

void Input::FocusLost() {
    // An ignored loss is not recorded either, so it leaves no event behind.
    if (ignoreFocusLoss) return;
    const InputEvent lost{InputEvent::Kind::FocusLost, {}, 0, Vector2(0.0f), 0.0f};
    if (tape) tape(lost);
    if (recorder) recorder(lost);
    if (onFocusLost) onFocusLost();
}

InputFeed& Input::Feed() {
    return feed;
}

// Drops the callbacks along with the queued and sampled input, so nothing captured by an old
// callback is called again. Held buttons are forgotten without a went-up mark.
void Input::Reset() {
    onFocusLost = nullptr;
    recorder = nullptr;
    tape = nullptr;
    fightControls = false;
    ignoreFocusLoss = false;
    feed.Clear();
    feed.mouseAsTouch = true;
    snap = Snapshot{};
    pendingUps.clear();
}

// Frame start: apply everything the feed collected since the last frame.
void Input::Sample() {
    // Has to come first, as the steps below empty the feed.
    if (recorder || tape) Record(feed);
    // Axes keep their last value.
    for (const auto& a : feed.axes_) {
        bool found = false;
        for (auto& s : snap.axes)
            if (s.first == a.first) {
                s.second = a.second;
                found = true;
            }
        if (!found) snap.axes.push_back(a);
    }
    feed.axes_.clear();

    // Buttons: a press and release in the same frame still reads as went-down this frame.
    snap.down.clear();
    snap.up.clear();
    // Delayed releases run before new presses, so a button tapped in two successive frames counts
    // as pressed in both; in the second it reads as up and down at once.
    for (const auto& name : snap.releaseNext) {
        Remove(snap.held, name);
        snap.up.push_back(name);
    }
    snap.releaseNext.clear();
    for (const auto& e : feed.buttons_) {
        if (e.down) {
            // Repeated downs of a held button are dropped, so key repeat gives one press only.
            if (!Contains(snap.held, e.name)) {
                snap.held.push_back(e.name);
                snap.down.push_back(e.name);
                if (!Contains(snap.downForPhysics, e.name)) snap.downForPhysics.push_back(e.name);
            }
        } else if (Contains(snap.down, e.name)) {
            // The button stays held for the rest of this frame and its release shows in the next:
            // a tap in frame 5 gives down in 5 and up in 6.
            snap.releaseNext.push_back(e.name);
        } else if (Contains(snap.held, e.name)) {
            // A release of a button that is not held matches no branch and is ignored.
            Remove(snap.held, e.name);
            snap.up.push_back(e.name);
        }
    }
    feed.buttons_.clear();

    // Touches: drop the ones that ended last frame, age the rest, then apply events.
    snap.touches.erase(std::remove_if(snap.touches.begin(), snap.touches.end(),
                                      [](const Touch& t) {
                                          // An ended touch thus stays readable for exactly one
                                          // frame.
                                          return t.phase == TouchPhase::Ended ||
                                                 t.phase == TouchPhase::Canceled;
                                      }),
                       snap.touches.end());
    for (auto& t : snap.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.0f);
    }
    // Finishes the releases put off last frame; the delta covers the way from the last known
    // position to where the finger lifted.
    for (const auto& [id, pos] : pendingUps)
        if (Touch* t = FindTouch(id)) {
            t->deltaPosition = pos - t->position;
            t->position = pos;
            t->phase = TouchPhase::Ended;
        }
    pendingUps.clear();
    for (const auto& e : feed.touches_) {
        Touch* t = FindTouch(e.fingerId);
        if (e.kind == 0) {
            // A second down for an id still in the list is ignored, keeping ids unique.
            if (t == nullptr) {
                snap.touches.push_back(
                    Touch{e.fingerId, e.position, Vector2(0.0f), TouchPhase::Began});
            }
        } else if (t != nullptr) {
            // An up right after the down waits, so that Began is seen for a frame. Down at (10,
            // 10) and up at (14, 10) read as Began at (10, 10), then as Ended at (14, 10) with
            // delta (4, 0).
            if (e.kind == 2 && t->phase == TouchPhase::Began) {
                pendingUps.emplace_back(e.fingerId, e.position);
                continue;
            }
            // Several moves in one frame add up: from x 10 to 13 and then 18 gives 3 + 5 = 8.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A touch that began this frame keeps that phase even if it also moved, or its start
            // would be missed.
            if (t->phase != TouchPhase::Began)
                t->phase = e.kind == 2 ? TouchPhase::Ended : TouchPhase::Moved;
        }
    }
    feed.touches_.clear();

    // Primary mouse button.
    snap.mouseDown = false;
    snap.mouseUp = false;
    // Runs before the new events, so a fresh press in this frame finds the button free.
    if (snap.mouseUpNext) {
        snap.mouseHeld = false;
        snap.mouseUp = true;
        snap.mouseUpNext = false;
    }
    for (const auto& e : feed.mouse_) {
        snap.mousePosition = e.position;
        if (e.kind == 0 && !snap.mouseHeld) {
            snap.mouseHeld = true;
            snap.mouseDown = true;
        } else if (e.kind == 2 && snap.mouseHeld) {
            // Same rule as for buttons: a click within one frame is held now and released in the
            // next.
            if (snap.mouseDown)
                snap.mouseUpNext = true;
            else {
                snap.mouseHeld = false;
                snap.mouseUp = true;
            }
        }
    }
    feed.mouse_.clear();

    // These three are overwritten every frame, also with their empty values, so they last one
    // frame.
    snap.back = feed.back_;
    feed.back_ = false;
    snap.key = feed.key_;
    feed.key_ = 0;
    snap.pad = feed.pad_;
    feed.pad_ = -1;
}

float Input::GetAxis(std::string_view name) {
    // An axis that was never set reads as 0.
    for (const auto& a : snap.axes)
        if (a.first == name) return a.second;
    return 0.0f;
}
bool Input::GetButton(std::string_view name) {
    return Contains(snap.held, name);
}
bool Input::GetButtonDown(std::string_view name) {
    return Contains(Time::inFixedStep ? snap.downForPhysics : snap.down, name);
}
void Input::PhysicsPhaseDone(int stepsRun, bool timeFrozen) {
    // With frames of 0, 0 and 2 steps, a press in the first is seen by both steps of the third and
    // then dropped.
    if (stepsRun > 0 || timeFrozen) snap.downForPhysics.clear();
}
bool Input::GetButtonUp(std::string_view name) {
    return Contains(snap.up, name);
}
int Input::TouchCount() {
    return static_cast<int>(snap.touches.size());
}
const Touch& Input::GetTouch(int index) {
    // The returned reference points into the snapshot, so use it before the next Sample, Reset or
    // RestoreState.
    if (index < 0 || index >= TouchCount()) throw std::out_of_range("touch index out of range");
    return snap.touches[static_cast<size_t>(index)];
}
bool Input::GetMouseButton(int b) {
    // Only button 0 is tracked; other numbers read as not pressed.
    return b == 0 && snap.mouseHeld;
}
bool Input::GetMouseButtonDown(int b) {
    return b == 0 && snap.mouseDown;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && snap.mouseUp;
}
Vector2 Input::MousePosition() {
    return snap.mousePosition;
}
bool Input::BackPressed() {
    return snap.back;
}
int Input::KeyPressed() {
    return snap.key;
}
int Input::PadPressed() {
    return snap.pad;
}

void Input::SetKeyLabel(std::string_view inputButton, std::string_view label) {
    for (auto& [name, text] : keyLabels)
        if (name == inputButton) {
            text.assign(label);
            return;
        }
    keyLabels.emplace_back(std::string(inputButton), std::string(label));
}

std::string_view Input::KeyLabel(std::string_view inputButton) {
    // The view points at the stored text, so it is good only until labels are set or cleared.
    for (const auto& [name, text] : keyLabels)
        if (name == inputButton) return text;
    return {};
}

void Input::ClearKeyLabels() {
    keyLabels.clear();
}

}  // namespace tb
