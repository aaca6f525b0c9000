/*
 * Holds the OpenGL function pointers and builds shader programs with them. The list in the header
 * is expanded once to define the pointers as null and again in Load to fill them, so Load must
 * succeed, and isES must be set, before BuildProgram is called.
 */
#include "platform/backend/GL.h"

#include <vector>

#include "platform/Log.h"

namespace tb::backend::gl {

#define TB_GL_DEFINE(type, name) type name = nullptr;
TB_GL_FUNCTIONS(TB_GL_DEFINE)
#undef TB_GL_DEFINE

bool isES = false;

// Stops at the first name that cannot be resolved, leaving the later pointers unset. The list
// entry Viewport, for example, is looked up as glViewport.
std::string Load(void* (*getProc)(const char*)) {
#define TB_GL_LOAD(type, name)                          \
    name = reinterpret_cast<type>(getProc("gl" #name)); \
    if (name == nullptr) return "gl" #name;
    TB_GL_FUNCTIONS(TB_GL_LOAD)
#undef TB_GL_LOAD
    return {};
}

namespace {

GLuint Compile(const char* program, GLenum kind, const char* body) {
    // The version line must come first in the source, so it is passed as a separate string ahead
    // of the body.
    const char* header =
        isES ? "#version 300 es\nprecision mediump float;\n" : "#version 330 core\n";
    const char* sources[2] = {header, body};
    GLuint shader = CreateShader(kind);
    ShaderSource(shader, 2, sources, nullptr);
    CompileShader(shader);
    GLint ok = 0;
    GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Keeps room for at least a terminator when the driver reports no log.
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
        GetShaderInfoLog(shader, length, nullptr, text.data());
        Log::Error("GL: %s shader of program '%s' does not compile: %s",
                   kind == GL_VERTEX_SHADER ? "vertex" : "fragment", program, text.data());
        DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    // Both shaders are compiled before this check, so errors in both get logged.
    if (vs == 0 || fs == 0) {
        if (vs) DeleteShader(vs);
        if (fs) DeleteShader(fs);
        return 0;
    }
    const GLuint program = CreateProgram();
    AttachShader(program, vs);
    AttachShader(program, fs);
    LinkProgram(program);
    // An attached shader is only marked here; it is freed along with the program.
    DeleteShader(vs);
    DeleteShader(fs);
    GLint ok = 0;
    GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        GetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
        GetProgramInfoLog(program, length, nullptr, text.data());
        Log::Error("GL: program '%s' does not link: %s", name, text.data());
        DeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace tb::backend::gl
