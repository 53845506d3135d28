#include "engine/platform/sdl_gl/ui_drawing.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/assets.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "engine/ui/ui_rect.h"

namespace engine::gl {

namespace {

constexpr float kKindPicture = 0;
constexpr float kKindGlyph   = 1;

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in float a_kind;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_colour;
out float v_kind;
void main() {
    v_uv = a_uv;
    v_colour = a_colour;
    v_kind = a_kind;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// Radial fills cut the picture by the angle around their centre, clockwise from the origin.
const char* const kFragment = R"(#version 330 core
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
in float v_kind;
uniform sampler2D u_texture;
uniform int   u_radial;
uniform float u_fill;
uniform int   u_origin;
out vec4 o_colour;
const float PI = 3.14159265;
float turn_from(vec2 p, vec2 centre, vec2 start, float span) {
    vec2 d = p - centre;
    float a = atan(start.x * d.y - start.y * d.x, dot(start, d));   // counter-clockwise angle
    float clockwise = mod(-a, 2.0 * PI);
    return clockwise / span;
}
void main() {
    vec2 p = vec2(v_uv.x, 1.0 - v_uv.y);   // 0..1 from the bottom left
    if (u_radial == 1) {
        vec2 starts[4] = vec2[4](vec2(0.0, -1.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(-1.0, 0.0));
        if (turn_from(p, vec2(0.5), starts[u_origin], 2.0 * PI) > u_fill) discard;
    } else if (u_radial == 2) {
        vec2 centres[4] = vec2[4](vec2(0.5, 0.0), vec2(0.0, 0.5), vec2(0.5, 1.0), vec2(1.0, 0.5));
        vec2 starts[4]  = vec2[4](vec2(-1.0, 0.0), vec2(0.0, 1.0), vec2(1.0, 0.0), vec2(0.0, -1.0));
        if (turn_from(p, centres[u_origin], starts[u_origin], PI) > u_fill) discard;
    } else if (u_radial == 3) {
        vec2 centres[4] = vec2[4](vec2(0.0, 0.0), vec2(0.0, 1.0), vec2(1.0, 1.0), vec2(1.0, 0.0));
        vec2 starts[4]  = vec2[4](vec2(0.0, 1.0), vec2(1.0, 0.0), vec2(0.0, -1.0), vec2(-1.0, 0.0));
        if (turn_from(p, centres[u_origin], starts[u_origin], 0.5 * PI) > u_fill) discard;
    }
    vec4 t = texture(u_texture, v_uv);
    o_colour = v_kind > 0.5 ? vec4(v_colour.rgb, v_colour.a * t.r) : t * v_colour;
}
)";

// The topmost graphic taking the pointer, from the list being drawn (as UiSystem::target_at finds
// it), so that the list is built once a frame however many buttons there are.
const Graphic* topmost_at(const std::vector<DrawItem>& items, const Vec2& pointer) {
    if (pointer.x < 0) return nullptr;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->on_rect && it->graphic->raycast_target && it->screen_box.contains(pointer)) return it->graphic;
    return nullptr;
}

// The pointer is over `object` when the topmost graphic under it lies in the object's hierarchy.
bool under_pointer(const Graphic* hit, const SceneObject& object) {
    for (SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent())
        if (o == &object) return true;
    return false;
}

}  // namespace

UiDrawing::UiDrawing(Resources& resources, const std::string& font_path)
    : resources_(resources),
      atlas_(font_path),
      program_("user interface", kVertex, kFragment),
      vao_(make_vertex_array()),
      vbo_(make_buffer()) {
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
}

Vec4 UiDrawing::button_tint(bool interactable, bool hovered, bool pressed) {
    if (!interactable) return {0.62f, 0.62f, 0.62f, 0.55f};
    if (pressed) return {0.72f, 0.72f, 0.72f, 1};
    if (hovered) return {0.90f, 0.90f, 0.90f, 1};
    return {1, 1, 1, 1};
}

void UiDrawing::draw(UiSystem& ui, int screen_width, int screen_height, const PointerLook& pointer, double real_time,
                     const std::vector<DrawItem>& world_items) {
    quads_ = 0;
    glViewport(0, 0, screen_width, screen_height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("u_projection", glm::ortho(0.0f, float(screen_width), 0.0f, float(screen_height)));
    program_.set("u_texture", 0);
    program_.set("u_radial", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.id());
    texture_ = 0;
    radial_  = {};

    // World canvases take no pointer, so they are drawn as if the pointer were elsewhere.
    draw_items(ui, world_items, PointerLook{}, real_time);
    const std::vector<DrawItem> items = ui.draw_list();
    draw_items(ui, items, pointer, real_time);
    flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void UiDrawing::draw_items(UiSystem& ui, const std::vector<DrawItem>& items, const PointerLook& pointer,
                           double real_time) {
    const TextInput* focused = ui.focused_input();
    const Graphic*   hit     = topmost_at(items, pointer.position);
    for (const DrawItem& item : items) {
        if (!item.on_rect || item.screen_box.size.x <= 0 || item.screen_box.size.y <= 0) continue;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            Vec4 tint{1, 1, 1, 1};
            if (const Button* button = image->object().get<Button>(); button && button->is_live()) {
                const bool hovered = under_pointer(hit, image->object());
                tint = button_tint(button->interactable, hovered, hovered && pointer.held);
            }
            draw_image(*image, item.screen_box, tint);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            const bool caret = focused && focused->text_component.get() == text;
            draw_text(*text, item.screen_box, caret, real_time);
        }
    }
}

void UiDrawing::draw_image(const Image& image, const UiBox& box, const Vec4& tint) {
    const Vec4 colour = image.colour * tint;
    if (colour.a <= 0) return;
    GLuint texture = resources_.target_texture(image.picture);
    const bool drawn_target = texture != 0;   // a camera's target: its rows run from the bottom
    if (!texture) texture = image.picture.empty() ? resources_.white() : resources_.texture(assets().texture(image.picture));
    if (image.type == ImageType::simple || image.fill_amount() >= 1) {
        use_texture(texture);
        quad(box, {0, drawn_target ? 1.0f : 0.0f}, {1, drawn_target ? 0.0f : 1.0f}, colour, kKindPicture);
        return;
    }
    const float amount = image.fill_amount();
    if (amount <= 0) return;
    switch (image.fill_method) {
        case FillMethod::horizontal: {
            use_texture(texture);
            const bool from_right = image.fill_origin == 1;
            UiBox part{box.min, {box.size.x * amount, box.size.y}};
            if (from_right) part.min.x = box.max().x - part.size.x;
            quad(part, {from_right ? 1 - amount : 0, 0}, {from_right ? 1 : amount, 1}, colour, kKindPicture);
            return;
        }
        case FillMethod::vertical: {
            use_texture(texture);
            const bool from_top = image.fill_origin == 1;
            UiBox part{box.min, {box.size.x, box.size.y * amount}};
            if (from_top) part.min.y = box.max().y - part.size.y;
            // uv rows run from the top of the picture
            quad(part, {0, from_top ? 0 : 1 - amount}, {1, from_top ? amount : 1}, colour, kKindPicture);
            return;
        }
        default: {
            const int mode = image.fill_method == FillMethod::radial_360 ? 1 : image.fill_method == FillMethod::radial_180 ? 2 : 3;
            use_texture(texture, Radial{mode, amount, std::clamp(image.fill_origin, 0, 3)});
            quad(box, {0, 0}, {1, 1}, colour, kKindPicture);
            return;
        }
    }
}

void UiDrawing::draw_text(const Text& text, const UiBox& box, bool with_caret, double real_time) {
    const UiRect* rect = text.rect();
    if (!rect || text.colour.a <= 0) return;
    const float scale = rect->size().x > 0 ? box.size.x / rect->size().x : 1;
    const RichText   styled = text.styled();
    const TextLayout layout = text.layout();
    const Font&      font   = ui().font();
    const std::size_t shown = text.overflow == TextOverflow::truncate ? text.visible_line_count() : layout.lines.size();
    float block = 0;
    for (std::size_t i = 0; i < shown && i < layout.lines.size(); ++i) block += layout.lines[i].height;
    block *= scale;

    const int a = static_cast<int>(text.alignment);
    const int row = a / 3, column = a % 3;   // upper, middle, lower; left, centre, right
    float top = row == 0 ? box.max().y : row == 1 ? box.min.y + (box.size.y + block) / 2 : box.min.y + block;
    use_texture(atlas_.ok() ? atlas_.texture() : resources_.white());
    Vec2 caret{box.min.x, box.max().y - font.line_height(float(text.font_size)) * scale};
    float caret_height = font.line_height(float(std::max(text.font_size, 1))) * scale;
    for (std::size_t l = 0; l < shown && l < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        const float baseline = top - line.ascent * scale;
        float pen = column == 0 ? box.min.x : column == 1 ? box.min.x + (box.size.x - line.width * scale) / 2
                                                           : box.max().x - line.width * scale;
        for (std::size_t i = line.begin; i < line.end && i < styled.chars.size(); ++i) {
            const char32_t c    = styled.chars[i];
            const float    size = styled.sizes[i] * scale;   // pixels per em
            if (c != U' ' && c != U'\t') {
                if (const Glyph* g = atlas_.ok() ? atlas_.glyph(c) : nullptr) {
                    const UiBox glyph_box{{pen + g->min.x * size, baseline - g->max.y * size},
                                          {(g->max.x - g->min.x) * size, (g->max.y - g->min.y) * size}};
                    quad(glyph_box, g->uv_min, g->uv_max, text.colour, kKindGlyph);
                }
            }
            pen += font.advance(c, styled.sizes[i]) * scale;
            if (i + 1 < line.end && styled.sizes[i + 1] == styled.sizes[i])
                pen += font.kerning(c, styled.chars[i + 1], styled.sizes[i]) * scale;
        }
        caret        = {pen, top - line.height * scale};
        caret_height = line.height * scale;
        top -= line.height * scale;
    }
    // The caret blinks twice a second after the last character.
    if (with_caret && std::fmod(real_time, 1.0) < 0.5) {
        if (shown == 0) caret.x = column == 1 ? box.min.x + box.size.x / 2 : column == 2 ? box.max().x : box.min.x;
        use_texture(resources_.white());
        quad({{caret.x + 1, caret.y}, {std::max(1.0f, scale * 1.5f), caret_height}}, {0, 0}, {1, 1}, text.colour, kKindPicture);
    }
}

void UiDrawing::quad(const UiBox& box, Vec2 uv_min, Vec2 uv_max, const Vec4& c, float kind) {
    const Vec2 lo = box.min, hi = box.max();
    // uv v runs down the picture: the box's top edge takes uv_min.y
    const UiVertex corners[4] = {
        {lo.x, lo.y, uv_min.x, uv_max.y, c.r, c.g, c.b, c.a, kind},
        {hi.x, lo.y, uv_max.x, uv_max.y, c.r, c.g, c.b, c.a, kind},
        {hi.x, hi.y, uv_max.x, uv_min.y, c.r, c.g, c.b, c.a, kind},
        {lo.x, hi.y, uv_min.x, uv_min.y, c.r, c.g, c.b, c.a, kind},
    };
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
    ++quads_;
}

void UiDrawing::use_texture(GLuint texture) { use_texture(texture, Radial{}); }

void UiDrawing::use_texture(GLuint texture, Radial radial) {
    if (texture == texture_ && radial == radial_) return;
    flush();
    texture_ = texture;
    if (!(radial == radial_)) {
        radial_ = radial;
        program_.set("u_radial", radial.mode);
        program_.set("u_fill", radial.amount);
        program_.set("u_origin", radial.origin);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
}

void UiDrawing::flush() {
    if (vertices_.empty()) return;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    vertices_.clear();
}

}  // namespace engine::gl
