#pragma once
// A hidden window with an OpenGL 3.3 core context on SDL's offscreen driver, which Mesa gives
// without a display, for tests that draw and read the pixels back. Where none opens, Open says
// why and the test skips.
#ifdef TB_HAS_BACKEND

#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <string>

#include "platform/backend/GL.h"

namespace tb::test {

class OffscreenContext {
  public:
    OffscreenContext() = default;
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    ~OffscreenContext() { Close(); }

    // Empty once the context is current and its entry points loaded; else why not (and a
    // failure when the context lacks entry points).
    std::string Open(int width, int height) {
#if defined(__SANITIZE_ADDRESS__)
        // The graphics driver's own leftovers cannot be told from ours once it is unloaded.
        __lsan_disable();
#endif
        sdl_ = true;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return std::string("no video: ") + SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        window_ =
            SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ != nullptr) context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) return std::string("no GL context: ") + SDL_GetError();
        SDL_GL_MakeCurrent(window_, context_);
        if (std::string missing = backend::gl::Load(SDL_GL_GetProcAddress); !missing.empty()) {
            ADD_FAILURE() << "the GL driver lacks "
                          << missing;  // a context without them is a fault
            return "the GL driver lacks " + missing;
        }
        return "";
    }
    // Runs after the renderers using the context have shut down.
    void Close() {
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        if (!sdl_) return;
        SDL_Quit();
        sdl_ = false;
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdl_ = false;
};

}  // namespace tb::test

#endif  // TB_HAS_BACKEND
