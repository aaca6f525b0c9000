#pragma once
// Root of a tree of screen-space widgets. Canvases draw in ascending sortingOrder, ties in
// creation order; a widget drawn later lies on top and gets touches first. The canvas object
// covers the whole screen whatever its own UIRect says. A Canvas below another Canvas is drawn
// as part of the outer one.
#include "platform/Component.h"

namespace tb {

struct CanvasDef {
    int sortingOrder = 0;
};

class Canvas : public Component {
  public:
    Canvas();
    explicit Canvas(const CanvasDef& def);

    int sortingOrder = 0;

    const char* TypeName() const override { return "Canvas"; }
};

}  // namespace tb
