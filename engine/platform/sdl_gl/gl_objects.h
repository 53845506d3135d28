#pragma once
// Owning handles for OpenGL objects: each deletes its object when it goes, moves but never copies,
// and deleting an empty handle does nothing. Only the window's own files include this header.
#include <utility>

#include "engine/platform/sdl_gl/gl_api.h"

namespace engine::gl {

template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&)            = delete;
    Handle& operator=(const Handle&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

void delete_buffer(GLuint id);
void delete_vertex_array(GLuint id);
void delete_texture(GLuint id);
void delete_framebuffer(GLuint id);
void delete_renderbuffer(GLuint id);
void delete_program(GLuint id);

using Buffer       = Handle<delete_buffer>;
using VertexArray  = Handle<delete_vertex_array>;
using TextureId    = Handle<delete_texture>;
using Framebuffer  = Handle<delete_framebuffer>;
using Renderbuffer = Handle<delete_renderbuffer>;
using ProgramId    = Handle<delete_program>;

Buffer      make_buffer();
VertexArray make_vertex_array();
TextureId   make_texture();
Framebuffer make_framebuffer();
Renderbuffer make_renderbuffer();

}  // namespace engine::gl
