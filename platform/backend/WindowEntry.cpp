// The window module's one exported entry: the program looks it up by name after loading the
// module (see app/WindowModule.h), so the program itself never links SDL or OpenGL.
#include "platform/backend/Window.h"

extern "C" __attribute__((visibility("default"))) int tb_run_window(
    const tb::backend::WindowOptions* options) {
    return tb::backend::RunWindow(*options);
}
