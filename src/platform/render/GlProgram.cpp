/*
 * Turns GLSL source into GL objects, LinkProgram calling CompileShader once per stage, and leaves
 * no shader or program object behind when a step fails.
 */
#include "platform/render/GlProgram.h"

namespace rifle {

GLuint CompileShader(GLenum type, const char* src, std::string& error, const char* prefix) {
    GLuint s = glCreateShader(type);
    // GL joins the two strings with nothing between them, so a prefix of whole lines must end in
    // its own newline.
    const char* parts[2] = {prefix ? prefix : "", src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint LinkProgram(const char* vs, const char* fs, std::string& error, const char* fsPrefix, const char* vsPrefix) {
    GLuint v = CompileShader(GL_VERTEX_SHADER, vs, error, vsPrefix);
    if (!v) return 0;
    GLuint f = CompileShader(GL_FRAGMENT_SHADER, fs, error, fsPrefix);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go when the program does, so neither
    // link outcome has to free them later.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace rifle
