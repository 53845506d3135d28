#pragma once
// Draws Dear ImGui's layer (the window's overlays and debug tools) with OpenGL state it sets
// itself instead of reading the old state back: in a browser every read-back waits for all the
// commands sent before it (a round trip to the GPU process each frame). A frame whose layer holds
// nothing makes no GL call at all.
#include <vector>

#include <imgui.h>

#include "engine/platform/sdl_gl/gl_objects.h"
#include "engine/platform/sdl_gl/gl_program.h"

namespace engine {

class ImGuiDrawing {
public:
    // Draws with the UI's picture program (UiDrawing::picture_program), used only inside draw();
    // uploads ImGui's font atlas (its fonts added before this).
    explicit ImGuiDrawing(gl::Program& pictures);
    ~ImGuiDrawing();
    ImGuiDrawing(const ImGuiDrawing&)            = delete;
    ImGuiDrawing& operator=(const ImGuiDrawing&) = delete;

    bool ok() const { return program_.ok() && font_; }
    // Draws the layer into the bound framebuffer. Afterwards blending and the scissor test are
    // off, depth testing and culling off, and no vertex array is bound.
    void draw(const ImDrawData& data);
    // The draw calls of the last draw(); 0 when the layer held nothing.
    int draws() const { return draws_; }

private:
    void upload(const ImDrawData& data);
    void set_state(const ImDrawData& data, int framebuffer_width, int framebuffer_height);
    void point_vertices_at(int first_vertex);

    gl::Program&             program_;
    GLint                    projection_ = -1, texture_ = -1;
    gl::TextureId            font_;
    gl::VertexArray          vao_;
    gl::Buffer               vertices_, indices_;
    std::vector<ImDrawVert>  vertex_data_;
    std::vector<ImDrawIdx>   index_data_;
    int                      pointed_at_ = -1;  // the first vertex the attributes read now
    int                      draws_      = 0;
};

}  // namespace engine
