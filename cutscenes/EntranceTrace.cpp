/*
 * Writes one "entrance" trace line per call, with the extra number only when it is named, and
 * nothing while tracing is off.
 */
#include "cutscenes/EntranceTrace.h"

#include "platform/Time.h"
#include "platform/Trace.h"

namespace tb {

void TraceEntrance(const char* what, const char* entrance, const char* numberName, int number) {
    if (!Trace::IsOn()) return;
    auto line = Trace::Line("entrance");
    line.Field("what", what).Field("entrance", entrance);
    if (numberName) line.Field(numberName, number);
    line.Field("game_time", Time::time);
}

}  // namespace tb
