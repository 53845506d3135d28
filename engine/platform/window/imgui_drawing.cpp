/*
 * Copies the vertices and indices of ImGui's draw lists into one pair of buffers and replays their
 * commands as indexed triangle draws, each with its own scissor rectangle and texture. draw()
 * binds the vertex array, then uploads, then sets the state; the upload relies on that binding to
 * reach the index buffer. Running vertex and index totals turn a command's offsets within its list
 * into offsets within the shared buffers. pointed_at_ remembers where the attributes start, so
 * neighbouring commands with the same start skip the pointer setup.
 */
#include "engine/platform/window/imgui_drawing.h"

#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

// ImGui can be configured for 16 or 32 bit indices; the GL type has to match or the index buffer
// is misread.
constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

// ImGui's space from DisplayPos (top left) to DisplayPos + DisplaySize onto clip space, y down.
Mat4 layer_projection(const ImDrawData& data) {
    // For a display at (0, 0) of 800 by 600, x = 0 gives -1 and x = 800 gives 2 - 1 = 1, while y =
    // 0 gives 1 and y = 600 gives -2 + 1 = -1. A zero width or height would divide by zero, and
    // draw() returns before that.
    const float l = data.DisplayPos.x, r = data.DisplayPos.x + data.DisplaySize.x;
    const float t = data.DisplayPos.y, b = data.DisplayPos.y + data.DisplaySize.y;
    Mat4 m(0.0f);
    m[0][0] = 2.0f / (r - l);
    m[1][1] = 2.0f / (t - b);
    m[2][2] = -1.0f;
    m[3][0] = (r + l) / (l - r);
    m[3][1] = (t + b) / (b - t);
    m[3][3] = 1.0f;
    return m;
}

}  // namespace

ImGuiDrawing::ImGuiDrawing(gl::Program& pictures)
    : program_(pictures),
      font_(gl::make_texture()),
      vao_(gl::make_vertex_array()),
      vertices_(gl::make_buffer()),
      indices_(gl::make_buffer()) {
    projection_ = program_.location("u_projection");
    texture_    = program_.location("u_texture");

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "streetline-gl";
    // Lists past 65536 vertices are drawn from where each command's vertices start.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Builds the atlas if that has not happened yet. The pixels belong to the atlas, so they are
    // not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glBindTexture(GL_TEXTURE_2D, font_.id());
    // GL's default minifying filter expects mipmaps; with the single level uploaded here the
    // texture would be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The GL texture name travels through ImGui as an opaque id, and draw() casts it back before
    // binding.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(font_.id())));

    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());  // kept by the vertex array
    // Attribute 3, the kind, stays disabled so that the constant given in set_state() is used for
    // it.
    for (GLuint attribute : {0u, 1u, 2u}) glEnableVertexAttribArray(attribute);
    glBindVertexArray(0);
}

ImGuiDrawing::~ImGuiDrawing() {
    // The ImGui context may already be gone at this point. If it is still there, its atlas must
    // stop naming a texture that is about to be deleted.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

// Every list's vertices and indices one after another, sent in one piece each.
void ImGuiDrawing::upload(const ImDrawData& data) {
    // Clearing keeps the capacity, so later frames of similar size need no new allocation.
    vertex_data_.clear();
    index_data_.clear();
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        vertex_data_.insert(vertex_data_.end(), list.VtxBuffer.begin(), list.VtxBuffer.end());
        index_data_.insert(index_data_.end(), list.IdxBuffer.begin(), list.IdxBuffer.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_data_.size() * sizeof(ImDrawVert)), vertex_data_.data(),
                 GL_STREAM_DRAW);
    // The index buffer is not bound here: the vertex array bound by draw() supplies the binding.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(index_data_.size() * sizeof(ImDrawIdx)),
                 index_data_.data(), GL_STREAM_DRAW);
}

// Also run in the middle of a frame when a draw list asks for a reset, so it has to restore
// everything the following commands depend on.
void ImGuiDrawing::set_state(const ImDrawData& data, int framebuffer_width, int framebuffer_height) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha gets its own factors so that coverage adds up in the framebuffer: 0.5 drawn over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebuffer_width, framebuffer_height);
    program_.use();
    gl::Program::set(projection_, layer_projection(data));
    gl::Program::set(texture_, 0);
    glVertexAttrib1f(3, 0.0f);   // every vertex is of the picture kind
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_.id());
    // Forgets the attribute start, so the next command sets the pointers again even if a callback
    // changed them.
    pointed_at_ = -1;
}

// Indices count from first_vertex: the attributes start reading there.
void ImGuiDrawing::point_vertices_at(int first_vertex) {
    if (first_vertex == pointed_at_) return;
    pointed_at_ = first_vertex;
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    // The start is a byte offset into the shared buffer: with 20-byte vertices, first_vertex 100
    // begins at byte 2000.
    const auto base   = static_cast<std::uintptr_t>(first_vertex) * sizeof(ImDrawVert);
    auto at = [base](std::size_t field) { return reinterpret_cast<const void*>(base + field); };
    // glVertexAttribPointer captures the buffer bound at the time of the call, so this must come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(ImDrawVert, uv)));
    // Normalised bytes: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(ImDrawVert, col)));
}

void ImGuiDrawing::draw(const ImDrawData& data) {
    draws_ = 0;
    const int fb_width  = static_cast<int>(data.DisplaySize.x * data.FramebufferScale.x);
    const int fb_height = static_cast<int>(data.DisplaySize.y * data.FramebufferScale.y);
    // Returning here comes before any GL call and leaves draws_ at 0. A layer without vertices
    // also skips its user callbacks.
    if (fb_width <= 0 || fb_height <= 0 || data.TotalVtxCount == 0 || !ok()) return;

    glBindVertexArray(vao_.id());
    upload(data);
    set_state(data, fb_width, fb_height);
    const ImVec2 clip_off   = data.DisplayPos;
    const ImVec2 clip_scale = data.FramebufferScale;
    int list_vertex = 0, list_index = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset value is a marker rather than a real function, so it must be compared
                // and not called.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) set_state(data, fb_width, fb_height);
                else cmd.UserCallback(&list, &cmd);
                continue;
            }
            // Clip rectangles are in ImGui's display units. At a framebuffer scale of 2, an edge
            // at 60 with the display at 0 lands on pixel 120.
            const ImVec2 min((cmd.ClipRect.x - clip_off.x) * clip_scale.x, (cmd.ClipRect.y - clip_off.y) * clip_scale.y);
            const ImVec2 max((cmd.ClipRect.z - clip_off.x) * clip_scale.x, (cmd.ClipRect.w - clip_off.y) * clip_scale.y);
            if (max.x <= min.x || max.y <= min.y || cmd.ElemCount == 0) continue;
            // GL measures the scissor from the bottom: in a framebuffer 600 high, a lower edge at
            // 120 from the top becomes y = 480.
            glScissor(static_cast<int>(min.x), static_cast<int>(static_cast<float>(fb_height) - max.y),
                      static_cast<int>(max.x - min.x), static_cast<int>(max.y - min.y));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            point_vertices_at(list_vertex + static_cast<int>(cmd.VtxOffset));
            // Also a byte offset: list_index 300 plus IdxOffset 60 with 2-byte indices gives 720.
            const auto first = static_cast<std::uintptr_t>(list_index + static_cast<int>(cmd.IdxOffset)) * sizeof(ImDrawIdx);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType, reinterpret_cast<const void*>(first));
            ++draws_;
        }
        // Moves past the whole list, including vertices of skipped commands, because upload()
        // copied them too.
        list_vertex += list.VtxBuffer.Size;
        list_index += list.IdxBuffer.Size;
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace engine
