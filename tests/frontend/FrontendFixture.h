#pragma once
// Front-end screens leave their scene by name and talk to the advertising, analytics and link
// services. The fixture registers an empty stand-in for every scene they load (so a load can be
// seen in ActiveSceneName) and swaps the services for recorders.
#include <string>

#include "platform/Engine.h"
#include "platform/Services.h"
#include "scenes/SceneRegistry.h"
#include "support/EngineFixture.h"

namespace tb::test {

class FrontendFixture : public EngineFixture {
  protected:
    static constexpr const char* kLeftScenes[] = {"Loading", "GamePlay", "Level Selection",
                                                  "Modes Selection", "MainMenu"};

    void SetUp() override {
        EngineFixture::SetUp();
        for (int i = 0; const char* name : kLeftScenes)
            Engine::Get().RegisterScene(name, 100 + i++,
                                        [name] { CreateObject({.name = std::string(name)}); });
        fakes = Services::UseRecordingFakes();
        Network::SetReachable(true);
        Links::ClearOpened();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Services::UseDesktop();
        Network::SetReachable(true);
        RegisterScenes();  // the game's own builders back for whoever runs next
    }

    std::string Scene() const { return Engine::Get().ActiveSceneName(); }

    Services::Fakes fakes{};
};

}  // namespace tb::test
