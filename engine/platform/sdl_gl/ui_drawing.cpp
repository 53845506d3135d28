/*
 * Turns the interface's images and texts into coloured, textured quads and draws them with GL.
 * draw() has record() walk a draw list; draw_image() and draw_text() choose a texture with
 * use_texture() and add vertices with quad(), and end_batch() closes each run of quads that share
 * their state. play() then issues one draw call per batch. The screen's recording stays in its own
 * buffer and is reused while its look and pictures hold, whereas the world canvases are recorded
 * anew on each draw. recording_ and batch_ carry the state between these steps and are only
 * meaningful inside record().
 */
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

// The kind travels with each vertex and the fragment shaders split at 0.5, so pictures and glyphs
// can share one program.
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

// Pictures and glyphs (a glyph takes its coverage from the font atlas's red channel).
const char* const kPictureFragment = R"(#version 330 core
precision mediump float;
in vec2 v_uv;
in vec4 v_colour;
in float v_kind;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
    vec4 t = texture(u_texture, v_uv);
    o_colour = v_kind > 0.5 ? vec4(v_colour.rgb, v_colour.a * t.r) : t * v_colour;
}
)";

// Quads on the plain white texture: the colour as it is (what sampling white would give).
const char* const kFlatFragment = R"(#version 330 core
precision mediump float;
in vec4 v_colour;
out vec4 o_colour;
void main() { o_colour = v_colour; }
)";

// Radial fills cut the picture by the angle around their centre, clockwise from the origin.
const char* const kRadialFragment = R"(#version 330 core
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

// The pointer is over `object` when the topmost graphic under it lies in the object's hierarchy.
bool under_pointer(const Graphic* hit, const SceneObject& object) {
    // Walks up from the hit graphic, so a label lying on a button still counts as the button. With
    // nothing hit the loop does not run and the answer is false.
    for (SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent())
        if (o == &object) return true;
    return false;
}

}  // namespace

namespace {

// Ties the buffer to the vertex array: glVertexAttribPointer remembers the buffer bound at the
// time, so play() needs to bind the array only. The offsets of 0, 2, 4 and 8 floats must follow
// the order in which quad() fills a UiVertex (position, uv, colour, kind), and the attribute
// numbers must match the locations in kVertex.
void describe_vertices(const VertexArray& vao, const Buffer& vbo, GLsizei stride) {
    glBindVertexArray(vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo.id());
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

}  // namespace

// Needs a current GL context, as programs, arrays and buffers are made here. The two array and
// buffer pairs share one layout but are kept apart, so that uploading the world's quads leaves the
// kept screen quads untouched.
UiDrawing::UiDrawing(Resources& resources, const std::string& font_path)
    : resources_(resources),
      atlas_(font_path),
      picture_program_("user interface", kVertex, kPictureFragment),
      flat_program_("user interface, plain colour", kVertex, kFlatFragment),
      radial_program_("user interface, radial fill", kVertex, kRadialFragment),
      stream_vao_(make_vertex_array()),
      stream_vbo_(make_buffer()),
      kept_vao_(make_vertex_array()),
      kept_vbo_(make_buffer()) {
    describe_vertices(stream_vao_, stream_vbo_, sizeof(UiVertex));
    describe_vertices(kept_vao_, kept_vbo_, sizeof(UiVertex));
}

// The first match wins: a disabled button ignores the pointer, and pressed beats hovered. The
// result multiplies the image's colour, so a disabled button also fades: an alpha of 0.8 becomes
// 0.8 * 0.55 = 0.44.
Vec4 UiDrawing::button_tint(bool interactable, bool hovered, bool pressed) {
    if (!interactable) return {0.62f, 0.62f, 0.62f, 0.55f};
    if (pressed) return {0.72f, 0.72f, 0.72f, 1};
    if (hovered) return {0.90f, 0.90f, 0.90f, 1};
    return {1, 1, 1, 1};
}

void UiDrawing::draw(UiSystem& ui, int screen_width, int screen_height, const PointerLook& pointer, double real_time,
                     const std::vector<DrawItem>& world_items) {
    const ScreenLook look = ui.screen_look(pointer.position, pointer.held, real_time);
    const std::vector<DrawItem>& items = ui.draw_list();
    // Recording is skipped only if all three tests pass. pictures_still_resolve() comes last
    // because it also refreshes the texture names in the kept batches, which is wasted work when a
    // new recording is due anyway.
    if (!screen_valid_ || !(look == screen_look_) || !pictures_still_resolve(screen_)) {
        record(items, {look.hovered, look.held, look.focused, look.caret_shown}, screen_);
        glBindBuffer(GL_ARRAY_BUFFER, kept_vbo_.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(screen_.vertices.size() * sizeof(UiVertex)),
                     screen_.vertices.data(), GL_STATIC_DRAW);
        screen_look_  = look;
        screen_valid_ = true;
        ++screen_recordings_;
    }
    // World canvases take no pointer, so they are drawn as if the pointer were elsewhere.
    record(world_items, {nullptr, false, look.focused, look.caret_shown}, world_);
    if (!world_.vertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, stream_vbo_.id());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(world_.vertices.size() * sizeof(UiVertex)),
                     world_.vertices.data(), GL_STREAM_DRAW);
    }

    quads_ = world_.quads + screen_.quads;
    glViewport(0, 0, screen_width, screen_height);
    // Without a depth test the order of drawing decides what covers what: the world canvases go
    // first and the screen's interface lies over them.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the framebuffer's alpha is not lowered by blending: a
    // source of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the bottom left, so boxes go into the vertices
    // unchanged.
    const Mat4 projection = glm::ortho(0.0f, float(screen_width), 0.0f, float(screen_height));
    // Uniforms belong to a program, so each of the three needs its own copy of the projection.
    for (Program* p : {&picture_program_, &flat_program_, &radial_program_}) {
        p->use();
        p->set("u_projection", projection);
    }
    picture_program_.use();
    picture_program_.set("u_texture", 0);
    radial_program_.use();
    radial_program_.set("u_texture", 0);
    // No recorded batch has mode -1, so the first radial batch of this draw is sure to send its
    // uniforms.
    radial_set_ = {-1, -1, -1};
    glActiveTexture(GL_TEXTURE0);
    play(world_, stream_vao_);
    play(screen_, kept_vao_);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

// Rebuilds a recording from nothing but makes no GL draw call. The order of the items is kept,
// since later quads cover earlier ones.
void UiDrawing::record(const std::vector<DrawItem>& items, const Look& look, Recording& into) {
    into.vertices.clear();
    into.batches.clear();
    into.quads = 0;
    recording_ = &into;
    batch_     = Batch{};
    for (const DrawItem& item : items) {
        if (!item.on_rect || item.screen_box.size.x <= 0 || item.screen_box.size.y <= 0) continue;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            Vec4 tint{1, 1, 1, 1};
            // A live button on the same object tints its image. Pressed needs both hovering and
            // holding, so a pointer held down elsewhere leaves the button in its normal look.
            if (const Button* button = image->object().get<Button>(); button && button->is_live()) {
                const bool hovered = under_pointer(look.hovered, image->object());
                tint = button_tint(button->interactable, hovered, hovered && look.held);
            }
            draw_image(*image, item.screen_box, tint);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            const bool caret = look.focused && look.focused->text_component.get() == text;
            draw_text(*text, item.screen_box, caret && look.caret_shown);
        }
    }
    // The last run of quads has no later texture change to close it and would be missing from the
    // batches without this call.
    end_batch();
    recording_ = nullptr;
}

// A camera's target of that name goes before an asset, and an empty name gives the white texture,
// on which the quad shows its plain colour. drawn_target tells the caller which way up the rows
// lie.
GLuint UiDrawing::picture_texture(const std::string& picture, bool& drawn_target) {
    GLuint texture = resources_.target_texture(picture);
    drawn_target   = texture != 0;   // a camera's target: its rows run from the bottom
    if (!texture) texture = picture.empty() ? resources_.white() : resources_.texture(assets().texture(picture));
    return texture;
}

// The kept quads hold when every picture still resolves to a texture of the same kind (a camera's
// target is drawn with its rows flipped); the texture names are refreshed on the way.
bool UiDrawing::pictures_still_resolve(Recording& recording) {
    for (Batch& b : recording.batches) {
        // Glyphs, carets and images without a picture have no name to look up, so they keep the
        // texture they were recorded with.
        if (b.picture.empty()) continue;
        bool target = false;
        b.texture   = picture_texture(b.picture, target);
        // The flip is baked into the recorded uvs, so new texture names cannot mend a change of
        // kind. Batches refreshed before this point do no harm, as draw() then records everything
        // again.
        if (target != b.drawn_target) return false;
    }
    return true;
}

Program& UiDrawing::program_for(const Batch& batch) {
    // The radial test comes first because a plain white image with a radial fill still has to be
    // cut, which the flat program cannot do.
    if (batch.radial.mode != 0) return radial_program_;
    return batch.texture == resources_.white() ? flat_program_ : picture_program_;
}

void UiDrawing::play(const Recording& recording, const VertexArray& vao) {
    if (recording.batches.empty()) return;
    glBindVertexArray(vao.id());
    const Program* in_use = nullptr;
    for (const Batch& b : recording.batches) {
        Program& program = program_for(b);
        if (&program != in_use) {
            program.use();
            in_use = &program;
        }
        // radial_set_ mirrors the uniforms the radial program now holds. They survive a switch to
        // another program and back, so equal values are not sent again, even from the world's
        // batches to the screen's.
        if (&program == &radial_program_ && !(b.radial == radial_set_)) {
            radial_set_ = b.radial;
            program.set("u_radial", b.radial.mode);
            program.set("u_fill", b.radial.amount);
            program.set("u_origin", b.radial.origin);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
}

void UiDrawing::draw_image(const Image& image, const UiBox& box, const Vec4& tint) {
    const Vec4 colour = image.colour * tint;
    if (colour.a <= 0) return;
    GLuint texture = resources_.target_texture(image.picture);
    const bool drawn_target = texture != 0;   // a camera's target: its rows run from the bottom
    if (!texture) texture = image.picture->empty() ? resources_.white() : resources_.texture(assets().texture(image.picture));
    // A full fill needs no cutting, whatever its method. For a camera's target the v range is
    // swapped, so the box's top edge takes v = 1 instead of 0.
    if (image.type == ImageType::simple || image.fill_amount() >= 1) {
        use_texture(texture, {}, image.picture, drawn_target);
        quad(box, {0, drawn_target ? 1.0f : 0.0f}, {1, drawn_target ? 0.0f : 1.0f}, colour, kKindPicture);
        return;
    }
    const float amount = image.fill_amount();
    if (amount <= 0) return;
    switch (image.fill_method) {
        // Box and uv are cut by the same share, so the picture is uncovered and not squeezed. With
        // amount 0.25 from the right, a box from x = 10 to 110 becomes 85 to 110 and u runs from
        // 0.75 to 1. Any origin other than 1 fills from the left.
        case FillMethod::horizontal: {
            use_texture(texture, {}, image.picture, drawn_target);
            const bool from_right = image.fill_origin == 1;
            UiBox part{box.min, {box.size.x * amount, box.size.y}};
            if (from_right) part.min.x = box.max().x - part.size.x;
            quad(part, {from_right ? 1 - amount : 0, 0}, {from_right ? 1 : amount, 1}, colour, kKindPicture);
            return;
        }
        // The same cut by height: 0.25 from the bottom keeps the lowest quarter of the box with v
        // from 0.75 to 1, and from the top the highest quarter with v from 0 to 0.25.
        case FillMethod::vertical: {
            use_texture(texture, {}, image.picture, drawn_target);
            const bool from_top = image.fill_origin == 1;
            UiBox part{box.min, {box.size.x, box.size.y * amount}};
            if (from_top) part.min.y = box.max().y - part.size.y;
            // uv rows run from the top of the picture
            quad(part, {0, from_top ? 0 : 1 - amount}, {1, from_top ? amount : 1}, colour, kKindPicture);
            return;
        }
        default: {
            // The modes are those kRadialFragment tests: 1 sweeps a full turn, 2 a half and 3 a
            // quarter, which also takes any method not named before. The whole box is drawn and
            // the shader discards what lies beyond the amount, so mode 2 at 0.5 keeps the first 90
            // degrees. The origin is clamped because the shader uses it as an index into arrays of
            // four.
            const int mode = image.fill_method == FillMethod::radial_360 ? 1 : image.fill_method == FillMethod::radial_180 ? 2 : 3;
            use_texture(texture, Radial{mode, amount, std::clamp(image.fill_origin.get(), 0, 3)}, image.picture, drawn_target);
            quad(box, {0, 0}, {1, 1}, colour, kKindPicture);
            return;
        }
    }
}

// Lays the lines out from the top down, in pixels, with pen as the x position and top as the upper
// edge of the current line. Leaving early on a fully transparent colour drops the caret as well.
void UiDrawing::draw_text(const Text& text, const UiBox& box, bool with_caret) {
    const UiRect* rect = text.rect();
    if (!rect || text.colour->a <= 0) return;
    // Pixels per layout unit, taken from the widths: a rect 200 wide shown in a box of 300 gives
    // 1.5. Line and font measures below are in layout units and have to be multiplied by it.
    const float scale = rect->size().x > 0 ? box.size.x / rect->size().x : 1;
    const RichText   styled = text.styled();
    const TextLayout layout = text.layout();
    const Font&      font   = ui().font();
    // Truncated text stops at the lines that fit; otherwise all lines are drawn, even past the
    // box. The block height is summed over the same lines, so that the alignment fits what is
    // shown.
    const std::size_t shown = text.overflow == TextOverflow::truncate ? text.visible_line_count() : layout.lines.size();
    float block = 0;
    for (std::size_t i = 0; i < shown && i < layout.lines.size(); ++i) block += layout.lines[i].height;
    block *= scale;

    // The alignment counts row by row: 5 gives row 1 and column 2, which is middle right.
    const int a = static_cast<int>(text.alignment);
    const int row = a / 3, column = a % 3;   // upper, middle, lower; left, centre, right
    // The upper edge of the first line. Centred, a block of 40 in a box from 0 to 100 starts at
    // (100 + 40) / 2 = 70 and ends at 30, leaving 30 on both sides.
    float top = row == 0 ? box.max().y : row == 1 ? box.min.y + (box.size.y + block) / 2 : box.min.y + block;
    use_texture(atlas_.ok() ? atlas_.texture() : resources_.white());
    // Where the caret goes if no line is laid out: one line's height below the top of the box.
    // Each line drawn below replaces it, so the last one decides.
    Vec2 caret{box.min.x, box.max().y - font.line_height(float(text.font_size)) * scale};
    float caret_height = font.line_height(float(std::max(text.font_size.get(), 1))) * scale;
    for (std::size_t l = 0; l < shown && l < layout.lines.size(); ++l) {
        const TextLine& line = layout.lines[l];
        const float baseline = top - line.ascent * scale;
        float pen = column == 0 ? box.min.x : column == 1 ? box.min.x + (box.size.x - line.width * scale) / 2
                                                           : box.max().x - line.width * scale;
        for (std::size_t i = line.begin; i < line.end && i < styled.chars.size(); ++i) {
            const char32_t c    = styled.chars[i];
            const float    size = styled.sizes[i] * scale;   // pixels per em
            // Blanks, and characters the atlas has no glyph for, add no quad but still move the
            // pen, so the following text keeps its place.
            if (c != U' ' && c != U'\t') {
                if (const Glyph* g = atlas_.ok() ? atlas_.glyph(c) : nullptr) {
                    // Glyph bounds are in ems with y running down from the baseline, while the
                    // screen's y runs up. At size 20 with min.y = -0.7 and max.y = 0.2 the box
                    // starts 4 below the baseline and is 18 high.
                    const UiBox glyph_box{{pen + g->min.x * size, baseline - g->max.y * size},
                                          {(g->max.x - g->min.x) * size, (g->max.y - g->min.y) * size}};
                    quad(glyph_box, g->uv_min, g->uv_max, text.colour, kKindGlyph);
                }
            }
            pen += font.advance(c, styled.sizes[i]) * scale;
            // Kerning applies only between neighbours on the same line that have the same size.
            if (i + 1 < line.end && styled.sizes[i + 1] == styled.sizes[i])
                pen += font.kerning(c, styled.chars[i + 1], styled.sizes[i]) * scale;
        }
        caret        = {pen, top - line.height * scale};
        caret_height = line.height * scale;
        top -= line.height * scale;
    }
    // The caret after the last character (it blinks: the look says when it shows).
    if (with_caret) {
        // Without lines the column still decides where typing would begin: the middle, the right
        // edge or the left edge.
        if (shown == 0) caret.x = column == 1 ? box.min.x + box.size.x / 2 : column == 2 ? box.max().x : box.min.x;
        use_texture(resources_.white());
        // The caret stands one pixel right of the text and is at least one pixel wide, so it does
        // not vanish at small scales; a scale of 2 makes it 3 wide.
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
    // Two triangles that share the diagonal from corner 0 to corner 2. There is no index buffer,
    // so each quad takes six vertices, which is what a batch's first and count are measured in.
    for (int i : {0, 1, 2, 0, 2, 3}) recording_->vertices.push_back(corners[i]);
    ++recording_->quads;
}

// For textures without a picture name, which pictures_still_resolve() passes over.
void UiDrawing::use_texture(GLuint texture) { use_texture(texture, Radial{}, {}, false); }

void UiDrawing::use_texture(GLuint texture, Radial radial, const std::string& picture, bool drawn_target) {
    // The name is compared as well as the texture: two names may share a texture now and differ
    // later, and each batch has only one name to look up again.
    if (texture == batch_.texture && radial == batch_.radial && picture == batch_.picture) return;
    // Has to come before batch_ is replaced, because the quads added so far belong to the old
    // state.
    end_batch();
    batch_ = Batch{texture, radial, picture, drawn_target, GLint(recording_->vertices.size()), 0};
}

void UiDrawing::end_batch() {
    const auto end = GLint(recording_->vertices.size());
    // A batch that got no quads is dropped, as when a text has only blanks. With first = 6 and 18
    // vertices recorded, count is 12, which is two quads.
    if (end > batch_.first) {
        batch_.count = end - batch_.first;
        recording_->batches.push_back(batch_);
    }
    batch_.first = end;
}

}  // namespace engine::gl
