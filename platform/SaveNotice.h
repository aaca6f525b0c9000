#pragma once
// Tells the player, once per problem, that progress is not being saved (a full disk, a
// read-only save file, another game on the same save folder). Sits on a canvas object and
// shows the store's sentence on its label for a few seconds of real time, so it also appears
// over the frozen result screens.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

namespace tb {

class GameObject;
class Text;

struct SaveNoticeDef {
    float seconds = 6.0f;  // real seconds the notice stays up
};

class SaveNotice : public Component {
  public:
    SaveNotice() = default;
    explicit SaveNotice(SaveNoticeDef def) : seconds(def.seconds) {}

    // Scene data: the label that carries the sentence (switched off while nothing is told).
    Ref<Text> label;
    float seconds = 6.0f;

    // Runs once before the first frame step: hides the label.
    void Start() override;
    // Runs every frame: shows a problem the player has not been told of yet.
    void Update() override;
    const char* TypeName() const override { return "SaveNotice"; }

  private:
    Routine Show();
    bool showing_ = false;
};

}  // namespace tb
