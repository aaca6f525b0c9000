// Losing window focus taps the pause button once, and only while it is shown and enabled.
#include "platform/PauseOnFocusLoss.h"

#include "platform/Button.h"
#include "platform/Input.h"
#include "support/EngineFixture.h"

namespace tb::test {
namespace {

class PauseOnFocusLossTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        panel = Make({.name = "PausePanel", .active = false});
        pauseObject = Make({.name = "Pause"});
        pauseObject->AddComponent<Button>()->onClick.push_back([this] {
            ++pauses;
            panel->SetActive(true);
        });
        adapter = Make({.name = "Adapter"})->AddComponent<PauseOnFocusLoss>();
        adapter->pauseButton = pauseObject;
        adapter->pausePanel = panel;
        Frames(1);
    }
    GameObject* panel = nullptr;
    GameObject* pauseObject = nullptr;
    PauseOnFocusLoss* adapter = nullptr;
    int pauses = 0;
};

TEST_F(PauseOnFocusLossTest, FocusLossTapsPauseOnceUntilThePanelIsClosed) {
    ASSERT_TRUE(Input::onFocusLost);
    Input::onFocusLost();
    Input::onFocusLost();  // the panel is up: nothing more
    EXPECT_EQ(pauses, 1);
    panel->SetActive(false);
    Input::onFocusLost();
    EXPECT_EQ(pauses, 2);
}

TEST_F(PauseOnFocusLossTest, NothingHappensWhileTheButtonIsHiddenOrTheAdapterIsOff) {
    pauseObject->SetActive(false);
    Input::onFocusLost();
    pauseObject->SetActive(true);
    adapter->SetEnabled(false);
    Input::onFocusLost();
    EXPECT_EQ(pauses, 0);
    Engine::Get().Destroy(adapter->gameObject);
    Frames(1);
    Input::onFocusLost();  // the hook outlives its adapter harmlessly
    EXPECT_EQ(pauses, 0);
}

}  // namespace
}  // namespace tb::test
