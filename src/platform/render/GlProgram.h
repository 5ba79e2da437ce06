#pragma once
// Compiling and linking the renderer's shader programs: the one path every
// GL pass (the renderer, particles, depth of field) builds its programs by.

#include <epoxy/gl.h>

#include <string>

namespace rifle {

// Compiles one shader stage from `prefix` (defines, a version line) followed
// by `src`; 0 with the compiler's log in `error` when it does not compile.
GLuint CompileShader(GLenum type, const char* src, std::string& error, const char* prefix = nullptr);

// Compiles both stages and links them; the stages are freed either way.
// 0 with the reason in `error` when a stage does not compile or they do not link.
GLuint LinkProgram(const char* vs, const char* fs, std::string& error, const char* fsPrefix = nullptr,
                   const char* vsPrefix = nullptr);

}  // namespace rifle
