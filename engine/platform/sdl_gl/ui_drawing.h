#pragma once
// Draws the retained user interface from UiSystem's draw lists: images (plain, textured, filled
// in every fill method), texts laid out by the same font that measures them, the looks of buttons
// (hover, press, disabled) and the caret of the focused text input. Screen pixels, origin bottom
// left, as the UI places its boxes.
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/sdl_gl/font_atlas.h"
#include "engine/platform/sdl_gl/gl_program.h"
#include "engine/platform/sdl_gl/gl_resources.h"
#include "engine/ui/ui_system.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace engine::gl {

// The pointer as the button looks see it.
struct PointerLook {
    Vec2 position{-1, -1};
    bool held = false;
};

class UiDrawing {
public:
    UiDrawing(Resources& resources, const std::string& font_path);

    bool ok() const { return program_.ok(); }
    // The world canvases' items (already placed on the screen) first, then the screen canvases.
    void draw(UiSystem& ui, int screen_width, int screen_height, const PointerLook& pointer, double real_time,
              const std::vector<DrawItem>& world_items = {});
    int  quads_drawn() const { return quads_; }

    // How a button's own image is tinted in each state (multiplied with the image's colour).
    static Vec4 button_tint(bool interactable, bool hovered, bool pressed);

private:
    struct UiVertex {
        float x, y, u, v, r, g, b, a, kind;
    };
    struct Radial {
        int   mode = 0;     // 0 none, 1 a full turn, 2 half a turn, 3 a quarter
        float amount = 1;
        int   origin = 0;
        bool operator==(const Radial&) const = default;
    };

    void draw_items(UiSystem& ui, const std::vector<DrawItem>& items, const PointerLook& pointer, double real_time);
    void draw_image(const Image& image, const UiBox& box, const Vec4& tint);
    void draw_text(const Text& text, const UiBox& box, bool with_caret, double real_time);
    void quad(const UiBox& box, Vec2 uv_min, Vec2 uv_max, const Vec4& colour, float kind);
    void use_texture(GLuint texture);
    void use_texture(GLuint texture, Radial radial);
    void flush();

    Resources&            resources_;
    FontAtlas             atlas_;
    Program               program_;
    VertexArray           vao_;
    Buffer                vbo_;
    std::vector<UiVertex> vertices_;
    GLuint                texture_ = 0;
    Radial                radial_;
    int                   quads_ = 0;
};

}  // namespace engine::gl
