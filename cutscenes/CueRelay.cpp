/*
 * Adapts a plain callback to the event interface, dropping the event argument.
 */
#include "cutscenes/CueRelay.h"

#include <utility>

namespace tb {

void CueRelay::Forward(std::string cue, std::function<void()> operation) {
    OnAnimationEvent(std::move(cue), [op = std::move(operation)](const AnimationEvent&) { op(); });
}

}  // namespace tb
