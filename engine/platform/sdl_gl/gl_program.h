#pragma once
// A linked GLSL program with its uniform locations looked up once by name. The shaders keep to
// "#version 330 core" features that OpenGL ES 3.0 also has (no geometry stages, no double types).
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/platform/sdl_gl/gl_objects.h"

namespace engine::gl {

class Program {
public:
    // Compiles and links; on failure logs the compiler's message and stays empty.
    Program(std::string_view name, const char* vertex_source, const char* fragment_source);

    bool   ok() const { return static_cast<bool>(id_); }
    GLuint id() const { return id_.id(); }
    void   use() const { glUseProgram(id_.id()); }

    GLint location(const char* uniform);
    void  set(const char* uniform, float value);
    void  set(const char* uniform, int value);
    void  set(const char* uniform, const Vec2& value);
    void  set(const char* uniform, const Vec3& value);
    void  set(const char* uniform, const Vec4& value);
    void  set(const char* uniform, const Mat4& value);
    // By a location found once with location(); -1 is ignored, as by OpenGL.
    static void set(GLint where, float value) { glUniform1f(where, value); }
    static void set(GLint where, int value) { glUniform1i(where, value); }
    static void set(GLint where, const Vec2& value) { glUniform2f(where, value.x, value.y); }
    static void set(GLint where, const Vec3& value) { glUniform3f(where, value.x, value.y, value.z); }
    static void set(GLint where, const Vec4& value) { glUniform4f(where, value.x, value.y, value.z, value.w); }
    static void set(GLint where, const Mat4& value) { glUniformMatrix4fv(where, 1, GL_FALSE, &value[0][0]); }

private:
    ProgramId                              id_;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
