/*
 * Stages the run entrance by placing, tagging and animating the runner models and moving a camera
 * with each side. Start takes the opening poses, and YouEntry attaches the first camera to the
 * player's model; EnemyEntry later switches to the second camera on the opponent's model. Both
 * sides step through their tables with one shared counter and one set of tween fields, so their
 * steps must not overlap.
 */
#include "cutscenes/ThirdCutManager.h"

#include <string>

#include "cutscenes/AllCutSceneManager.h"
#include "cutscenes/EntranceTrace.h"
#include "platform/Animator.h"
#include "platform/SettingsStore.h"

namespace tb {

const std::array<CameraPose, 6> ThirdCutManager::kPlayerTable = {{
    {{0.725f, 2.869f, 8.967f}, {11.002f, -179.1f, 3.14f}, 50.0f, true},
    {{0.725f, 2.869f, 8.967f}, {11.002f, -179.1f, 3.14f}, 50.0f, true},
    {{0.725f, 2.869f, 8.967f}, {11.002f, -179.1f, 3.14f}, 40.0f, true},
    {{-0.037f, 2.215f, 6.75f}, {5.599f, -169.8f, 2.489f}, 60.0f},
    {{5.82f, 3.09f, -0.78f}, {10.34f, -85.7f, -1.77f}, 50.0f},
    {{5.22f, 3.25f, 6.13f}, {10.34f, -1.33f, 6.13f}, 50.0f},
}};

// Rows 3 to 5 equal the player's, so a change to one of those shots has to be made in both tables
// to keep them alike.
const std::array<CameraPose, 6> ThirdCutManager::kEnemyTable = {{
    {{-0.323f, -1.71f, -9.9314f}, {0.0001f, 0.998f, -0.0179f}, 50.0f},
    {{2.76f, 3.06f, -7.46f}, {10.34f, -29.299f, -4.77f}, 50.0f},
    {{-4.66f, 3.07f, -7.46f}, {10.34f, 50.7f, -2.603f}, 40.0f},
    {{-0.037f, 2.215f, 6.75f}, {5.599f, -169.8f, 2.489f}, 60.0f},
    {{5.82f, 3.09f, -0.78f}, {10.34f, -85.7f, -1.77f}, 50.0f},
    {{5.22f, 3.25f, 6.13f}, {10.34f, -1.33f, 6.13f}, 50.0f},
}};

void ThirdCutManager::SetRunnersAnimating(bool on) {
    for (const auto* models : {&Player, &Enemy})
        for (const Ref<GameObject>& model : *models)
            Ref<Animator>(model->GetComponent<Animator>())->SetEnabled(on);
}

// Holds both sides' animators until WaitingforCall, so models shown by YouEntry do not start
// running before the rest.
void ThirdCutManager::OnEnable() {
    SetRunnersAnimating(false);
}

void ThirdCutManager::Start() {
    if (t_Instance == nullptr) t_Instance = this;
    TakeOpeningPose(*_Camera, Path());
    TakeOpeningPose(*_camera2, Path());
    isReachNear1 = false;
    isReachNear2 = false;
    counter = -1;
    fade->SetActive(false);
    _Camera->SetActive(true);
    _camera2->SetActive(false);
    Invoke("WaitingforCall", 0.1f, [this] { WaitingforCall(); });
    YouEntry();
}

void ThirdCutManager::WaitingforCall() {
    SetRunnersAnimating(true);
}

// Sets positions only and leaves each model's rotation alone, unlike PlaceAt.
void ThirdCutManager::YouEntry() {
    HideAll(Player);
    const Ref<GameObject> player = PlayerModel();
    player->SetPosition(PP2->Position());
    player->SetActive(true);
    if (SingleBout()) {
        _Camera->SetParent(player.Get());
        _Camera->SetActive(true);
        _camera2->SetActive(false);
        player->tag = "P1";
    } else {
        player->tag = "P1";
        _Camera->SetActive(true);
        _camera2->SetActive(false);
        _Camera->SetParent(player.Get());
        const Ref<GameObject> partner = PartnerModel();
        partner->tag = "P2";
        partner->SetActive(true);
        partner->SetPosition(PP1->Position());
    }
    HideAll(Enemy);
}

void ThirdCutManager::EnemyEntry() {
    TakeOpeningPose(*_Camera, Path());
    // The counter is shared with the player side; without the reset its count would carry over
    // into the opponent's steps.
    counter = -1;
    const std::string first = PlayerPrefs::GetString("Enemy1");
    const std::string second = PlayerPrefs::GetString("Enemy2");
    const bool single = SingleBout();
    for (const Ref<GameObject>& model : Enemy) {
        model->SetActive(false);
        // The camera switch hangs on this match, so "Enemy1" must name a model in the list.
        if (model->name == first) {
            if (single) {
                _camera2->SetParent(model.Get());
                model->SetPosition(EP2->Position());
                model->tag = "E1";
                model->SetActive(true);
                _Camera->SetActive(false);
                _camera2->SetActive(true);
            } else {
                model->SetPosition(EP2->Position());
                model->SetActive(true);
                model->tag = "E1";
                _Camera->SetActive(false);
                _camera2->SetActive(true);
                _camera2->SetParent(model.Get());
            }
        }
        if (!single && model->name == second) {
            model->SetPosition(EP1->Position());
            model->SetActive(true);
            model->tag = "E2";
        }
    }
    // By now _Camera is a child of the player's model, so the view must already be on _camera2
    // when the players are hidden.
    HideAll(Player);
    TraceEntrance("side", "run", "opponent", 1);
}

void ThirdCutManager::CameraMovementManagerPlayer() {
    const int row = StepCamera(*_Camera, kPlayerTable, kStepSeconds, Path());
    if (row >= 0) TraceEntrance("camera", "run", "row", row);
}

void ThirdCutManager::CameraMovementManagerEnemy() {
    const int row = StepCamera(*_camera2, kEnemyTable, kStepSeconds, Path());
    if (row >= 0) TraceEntrance("camera", "run", "opponent_row", row);
}

// Runs 2 s into the second fade's 3 s overlay, and hands over through the entrance switch rather
// than calling OnStart itself.
void ThirdCutManager::WaitForPlay() {
    AllCutSceneManager::all_Instance->GamePlay_RunCut();
}

}  // namespace tb
