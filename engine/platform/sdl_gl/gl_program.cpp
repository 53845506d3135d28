/*
 * Compiles a vertex and a fragment stage, links them into an owned program object and sends it
 * uniform values by name. The constructor passes the sources through shader_source() and logs the
 * driver's message when a step fails, leaving the id empty. The setters here find their uniform
 * through location(), which remembers earlier answers. They write to the program in use, so use()
 * must come first.
 */
#include "engine/platform/sdl_gl/gl_program.h"

#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"

namespace engine::gl {

namespace {

std::string info_log(GLuint object, bool is_program) {
    GLint length = 0;
    if (is_program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. At least one zero byte is kept, so an object
    // without a log gives an empty string.
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (is_program) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// A compiled stage, or 0 with the compiler's message logged.
GLuint compile(std::string_view program, GLenum stage, const char* source) {
    const std::string text = shader_source(source);
    const char*       code = text.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &code, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        log_error("Shader '" + std::string(program) + "' does not compile: " + info_log(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::Program(std::string_view name, const char* vertex_source, const char* fragment_source) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertex_source);
    // Compiled even when the vertex stage failed, so that one run logs the errors of both.
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragment_source);
    if (vs && fs) {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok) id_ = ProgramId(program);
        else {
            log_error("Shader '" + std::string(name) + "' does not link: " + info_log(program, true));
            glDeleteProgram(program);
        }
    }
    // A shader still attached to a program is just marked here and goes when the program is
    // deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GLint Program::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    // An answer of -1 is cached too, so an unknown name, or a program that failed, asks the driver
    // nothing again.
    GLint where = id_ ? glGetUniformLocation(id_.id(), uniform) : -1;
    locations_.emplace(uniform, where);
    return where;
}

void Program::set(const char* u, float v) { glUniform1f(location(u), v); }
void Program::set(const char* u, int v) { glUniform1i(location(u), v); }
void Program::set(const char* u, const Vec2& v) { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const char* u, const Vec3& v) { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const char* u, const Vec4& v) { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const char* u, const Mat4& v) { glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace engine::gl
