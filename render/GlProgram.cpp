/*
 * Compiles two GLSL texts and links them into one program, deleting the shaders on the way, so
 * that a caller owns nothing but the returned program. A GL context must be current.
 */
#include "render/GlProgram.h"

#include <epoxy/gl.h>

namespace rc {

namespace {

unsigned compile(GLenum type, const std::string& source, std::string& error) {
    unsigned s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

unsigned linkProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
    unsigned v = compile(GL_VERTEX_SHADER, vertex, error);
    // The fragment shader is skipped once the vertex shader has failed, so error keeps the first
    // log.
    unsigned f = v ? compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (!v || !f) {
        if (v) {
            glDeleteShader(v);
        }
        return 0;
    }
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are just flagged for deletion here; GL frees them when the program is
    // deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

int uniformLocation(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

} // namespace rc
