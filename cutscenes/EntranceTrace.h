#pragma once
// The trace lines of the entrances: what happened ("start", "camera", "fade", "side",
// "handover"), in which entrance, at which game time.
//
//   {"frame":40,"time":3.1,"event":"entrance","what":"camera","entrance":"car","row":2,"game_time":2.6}
namespace tb {

// `number` names an extra field ("row", "count") when `numberName` is not null.
void TraceEntrance(const char* what, const char* entrance, const char* numberName = nullptr,
                   int number = 0);

}  // namespace tb
