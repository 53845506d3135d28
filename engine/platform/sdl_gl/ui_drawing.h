#pragma once
// Draws the retained user interface from UiSystem's draw lists: images (plain, textured, filled
// in every fill method), texts laid out by the same font that measures them, the looks of buttons
// (hover, press, disabled) and the caret of the focused text input. Screen pixels, origin bottom
// left, as the UI places its boxes.
#include <string>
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

    bool ok() const { return picture_program_.ok() && flat_program_.ok() && radial_program_.ok(); }
    // The world canvases' items (already placed on the screen) first, then the screen canvases.
    // The screen canvases' quads are kept from frame to frame and made again only when their
    // look (UiSystem::screen_look) changes; the world canvases' are made every frame.
    void draw(UiSystem& ui, int screen_width, int screen_height, const PointerLook& pointer, double real_time,
              const std::vector<DrawItem>& world_items = {});
    int  quads_drawn() const { return quads_; }
    // How many times the screen canvases' quads were made (for checks and benchmarks).
    unsigned long long screen_recordings() const { return screen_recordings_; }

    // How a button's own image is tinted in each state (multiplied with the image's colour).
    static Vec4 button_tint(bool interactable, bool hovered, bool pressed);

    // The program of textured quads: position (location 0), uv (1), colour (2) and kind (3: 0 a
    // picture, the texture times the colour; 1 a glyph) under "u_projection" and "u_texture".
    // The ImGui layer draws its triangles with it too.
    Program& picture_program() { return picture_program_; }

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
    // A run of quads with one texture and one radial cut. Pictures are looked up again each time
    // the run is drawn, since a texture can arrive (a camera's target) after the quads were made.
    struct Batch {
        GLuint      texture = 0;
        Radial      radial;
        std::string picture;          // the image's picture, empty for the font or plain colour
        bool        drawn_target = false;
        GLint       first = 0;
        GLsizei     count = 0;
    };
    struct Recording {
        std::vector<UiVertex> vertices;
        std::vector<Batch>    batches;
        int                   quads = 0;
    };
    struct Look {
        const Graphic*   hovered = nullptr;
        bool             held    = false;
        const TextInput* focused = nullptr;
        bool             caret_shown = false;
    };

    void record(const std::vector<DrawItem>& items, const Look& look, Recording& into);
    void draw_image(const Image& image, const UiBox& box, const Vec4& tint);
    void draw_text(const Text& text, const UiBox& box, bool with_caret);
    void quad(const UiBox& box, Vec2 uv_min, Vec2 uv_max, const Vec4& colour, float kind);
    void use_texture(GLuint texture);
    void use_texture(GLuint texture, Radial radial, const std::string& picture, bool drawn_target);
    void end_batch();
    GLuint picture_texture(const std::string& picture, bool& drawn_target);
    bool   pictures_still_resolve(Recording& recording);
    void   play(const Recording& recording, const VertexArray& vao);
    Program& program_for(const Batch& batch);

    Resources&         resources_;
    FontAtlas          atlas_;
    Program            picture_program_;
    Program            flat_program_;     // plain colour: no texture fetch
    Program            radial_program_;   // radial fills
    VertexArray        stream_vao_;
    Buffer             stream_vbo_;
    VertexArray        kept_vao_;
    Buffer             kept_vbo_;
    Recording*         recording_ = nullptr;   // where quads go while recording
    Batch              batch_;                 // the run being recorded
    Recording          world_;
    Recording          screen_;
    ScreenLook         screen_look_;
    bool               screen_valid_ = false;
    Radial             radial_set_;
    int                quads_ = 0;
    unsigned long long screen_recordings_ = 0;
};

}  // namespace engine::gl
