#pragma once
// The career screens as the game builds them: the game's own scene list, recording services,
// and taps that land where a thumb would.
#include <string>

#include "frontend/FrontendFixture.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UISystem.h"
#include "scenes/SceneRegistry.h"

namespace tb::test {

class CareerFixture : public FrontendFixture {
  protected:
    static constexpr int kFinger = 7;

    void SetUp() override {
        FrontendFixture::SetUp();
        RegisterScenes();  // the real screens in place of the stand-ins
    }

    // Builds a scene of the game and runs its first frame.
    void Open(const char* scene) {
        Engine::Get().LoadSceneImmediate(scene);
        Frames(1);
    }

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
};

}  // namespace tb::test
