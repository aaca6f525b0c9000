#pragma once
// The career screens as the game builds them: the game's own scene list, recording services,
// and taps that land where a thumb would.
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"
#include "platform/UISystem.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace tb::test {

class CareerFixture : public EngineFixture {
  protected:
    static constexpr int kFinger = 7;

    void SetUp() override {
        EngineFixture::SetUp();
        RegisterScenes();
        fakes = Services::UseRecordingFakes();
        Network::SetReachable(true);
        Links::ClearOpened();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Services::UseDesktop();
        Network::SetReachable(true);
    }

    // Builds a scene of the game and runs its first frame.
    void Open(const char* scene) {
        Engine::Get().LoadSceneImmediate(scene);
        Frames(1);
    }
    std::string Scene() const { return Engine::Get().ActiveSceneName(); }

    // Active object by name; fails the test when there is none.
    GameObject* Shown(const std::string& name) {
        GameObject* o = Engine::Get().Find(name);
        EXPECT_NE(o, nullptr) << name << " is not shown";
        return o;
    }
    template <class T>
    T& The() {
        T* t = Engine::Get().FindObjectOfType<T>(true);
        if (t == nullptr) throw std::runtime_error("no component of the asked type");
        return *t;
    }

    // A finger down on the object's centre in one frame and up in the next.
    void Tap(GameObject* object) {
        ASSERT_NE(object, nullptr);
        const Vector2 at = Engine::Get().GetSystem<UISystem>().ScreenCenterOf(object);
        Input::Feed().TouchDown(kFinger, at);
        Frames(1);
        Input::Feed().TouchUp(kFinger, at);
        Frames(1);
    }
    void Tap(const std::string& name) { Tap(Shown(name)); }

    Services::Fakes fakes{};
};

}  // namespace tb::test
