/*
 * Registers every canvas with the UI system during construction, before a CanvasDef's sortingOrder
 * is applied.
 */
#include "platform/Canvas.h"

#include "platform/Engine.h"
#include "platform/UISystem.h"

namespace tb {

Canvas::Canvas() {
    Engine::Get().GetSystem<UISystem>().RegisterCanvas(this);
}

Canvas::Canvas(const CanvasDef& def) : Canvas() {
    sortingOrder = def.sortingOrder;
}

}  // namespace tb
