// What a recording sees of the input, fed back, makes the very same frames: no event lost,
// none doubled (the mouse acts as a touch of its own, and must not come back as two).
#include "platform/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace tb::test {
namespace {

struct Recorded {
    long frame;
    InputEvent event;
    std::string name;  // the event's name outlives the frame
};

// What the game can read of one frame.
std::string Describe() {
    std::string s = "touches=" + std::to_string(Input::TouchCount());
    for (int i = 0; i < Input::TouchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        s += " [" + std::to_string(t.fingerId) + " " + std::to_string(static_cast<int>(t.phase)) +
             " " + std::to_string(t.position.x) + "," + std::to_string(t.position.y) + "]";
    }
    s += " mouse=" + std::to_string(Input::GetMouseButton(0)) +
         std::to_string(Input::GetMouseButtonDown(0)) + std::to_string(Input::GetMouseButtonUp(0));
    for (const char* b : {"Punch", "Kick"})
        s += std::string(" ") + b + "=" + std::to_string(Input::GetButton(b)) +
             std::to_string(Input::GetButtonDown(b)) + std::to_string(Input::GetButtonUp(b));
    s += " h=" + std::to_string(Input::GetAxis("Horizontal"));
    s += " back=" + std::to_string(Input::BackPressed());
    return s;
}

class InputRecordingTest : public EngineFixture {};

TEST_F(InputRecordingTest, RecordedEventsFedBackMakeTheSameFrames) {
    // Frame by frame, what a player does.
    const auto play = [](int frame, InputFeed& f) {
        switch (frame) {
            case 0:
                f.MouseDown({10, 20});
                f.PressButton("Punch");
                f.SetAxis("Horizontal", 0.5f);
                break;
            case 1:
                f.MouseMove({30, 40});
                f.TouchDown(2, {500, 300});
                f.ReleaseButton("Punch");
                break;
            case 2:
                f.MouseUp({31, 41});
                f.TapButton("Kick");
                f.TouchUp(2, {501, 301});
                f.Back();
                break;
            case 3:
                f.TouchDown(4, {1, 1});
                f.TouchUp(4, {2, 2});  // an up straight after a down lands a frame later
                f.SetAxis("Horizontal", 0.0f);
                break;
            default:
                break;
        }
    };
    constexpr int kFrames = 6;

    std::vector<Recorded> recorded;
    long frame = 0;
    Input::recorder = [&](const InputEvent& e) {
        recorded.push_back({frame, e, std::string(e.name)});
    };
    std::vector<std::string> live;
    for (frame = 0; frame < kFrames; ++frame) {
        play(static_cast<int>(frame), Input::Feed());
        Frames(1);
        live.push_back(Describe());
    }
    Input::recorder = nullptr;

    Engine::Get().Reset();
    std::vector<std::string> replayed;
    size_t next = 0;
    for (frame = 0; frame < kFrames; ++frame) {
        for (; next < recorded.size() && recorded[next].frame == frame; ++next) {
            InputEvent e = recorded[next].event;
            e.name = recorded[next].name;
            Input::Feed().Apply(e);
        }
        Frames(1);
        replayed.push_back(Describe());
    }
    EXPECT_EQ(live, replayed);
    EXPECT_NE(live[0].find("touches=1"), std::string::npos) << "the mouse is one touch";
}

TEST_F(InputRecordingTest, LostFocusReachesTheRecorderAndThenTheGame) {
    std::vector<InputEvent::Kind> seen;
    Input::recorder = [&](const InputEvent& e) { seen.push_back(e.kind); };
    int paused = 0;
    Input::onFocusLost = [&] { ++paused; };
    Input::FocusLost();
    EXPECT_EQ(seen, std::vector<InputEvent::Kind>{InputEvent::Kind::FocusLost});
    EXPECT_EQ(paused, 1);
    Input::recorder = nullptr;
}

}  // namespace
}  // namespace tb::test
