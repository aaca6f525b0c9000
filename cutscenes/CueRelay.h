#pragma once
// Passes the cues an entrance's route raises on its own object (waypoint events of a path
// follower, animation events) on to the director's operations, by name.
//
//   auto* cues = car->AddComponent<CueRelay>();
//   cues->Forward("Fade", [d = Ref<CutSceneManager>(director)] { d->Fade(); });
#include <functional>
#include <string>

#include "platform/Component.h"

namespace tb {

class CueRelay : public Component {
  public:
    // Calls `operation` whenever a cue named `cue` is raised on this object.
    void Forward(std::string cue, std::function<void()> operation);
    const char* TypeName() const override { return "CueRelay"; }
};

}  // namespace tb
