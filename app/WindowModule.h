#pragma once
// Runs the window through the window module (libturnbuckle_window.so beside the program), loaded
// only now: a headless run never maps SDL, OpenGL or the font libraries.
#include "platform/backend/Window.h"

namespace tb {

// True when the program was built with a window module.
bool HasWindowModule();
// Loads the module and runs the window; returns the exit status (1 when the module is missing).
int RunWindowModule(const backend::WindowOptions& options);
// True once a window ran with `leaveForExit`: the program must then end through std::_Exit,
// since the exit handlers of the graphics driver and SDL would close what was left open.
bool WindowLeftForExit();

}  // namespace tb
