/*
 * Resolves one entry function from a shared library at run time and calls it, with
 * TB_WINDOW_MODULE deciding at compile time whether that path exists; a flag set just before the
 * call later tells main's Quit how to end the process.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace tb {

bool HasWindowModule() {
#ifdef TB_WINDOW_MODULE
    return true;
#else
    return false;
#endif
}

namespace {
// Sticky: a later run without leaveForExit does not clear it, and a failed load leaves it
// unchanged.
bool leftForExit = false;
}  // namespace

bool WindowLeftForExit() {
    return leftForExit;
}

int RunWindowModule(const backend::WindowOptions& options) {
#ifdef TB_WINDOW_MODULE
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Either branch gives a path with a slash, so dlopen opens that file instead of searching the
    // library directories.
    const std::string path =
        (ec ? std::filesystem::path(".") : self.parent_path()) / TB_WINDOW_MODULE;
    // RTLD_NOW makes unresolved functions fail here, where dlerror can be reported, not mid-run.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "turnbuckle: cannot load the window module %s: %s (try --headless)\n",
                     path.c_str(), dlerror());
        return 1;
    }
    using Entry = int (*)(const backend::WindowOptions*);
    // The cast is unchecked: the exported function's signature must match Entry.
    auto entry = reinterpret_cast<Entry>(dlsym(module, "tb_run_window"));
    if (entry == nullptr) {
        std::fprintf(stderr, "turnbuckle: %s has no window entry: %s\n", path.c_str(), dlerror());
        return 1;
    }
    // The module stays loaded: the graphics driver may leave exit handlers behind.
    leftForExit = leftForExit || options.leaveForExit;
    return entry(&options);
#else
    (void)options;
    std::fprintf(stderr, "turnbuckle: built without a window\n");
    return 1;
#endif
}

}  // namespace tb
