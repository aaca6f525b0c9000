#pragma once
// A room whose surfaces, with the sky panels listed here, hide the background from every view
// taken inside it: a software rasteriser then fills the panels in the background colour instead
// of testing a background over the whole screen, most of which the room's walls already cover.
//
//   room->AddComponent<ClosedRoom>(ClosedRoomDef{.half = {12, 5, 12}, .panels = {...}});
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

namespace tb {

// A box in the room object's space.
struct RoomPanel {
    Vector3 centre{0.0f};
    Vector3 size{1.0f};
};

struct ClosedRoomDef {
    Vector3 centre{0.0f};
    Vector3 half{1.0f};
    // Where the room's own surfaces leave gaps (above the walls, the open side): drawn in the
    // camera's background colour, unlit, only for a view from inside.
    std::vector<RoomPanel> panels;
};

class ClosedRoom : public Component {
  public:
    ClosedRoom() = default;
    explicit ClosedRoom(const ClosedRoomDef& def)
        : centre(def.centre), half(def.half), panels(def.panels) {}

    // The volume, in the object's space, from anywhere inside which a view sees no background.
    Vector3 centre{0.0f};
    Vector3 half{1.0f};
    std::vector<RoomPanel> panels;

    const char* TypeName() const override { return "ClosedRoom"; }
};

}  // namespace tb
