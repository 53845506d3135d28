#include "engine/platform/sdl_gl/gl_api.h"

#include <string_view>

namespace engine::gl {

namespace {

constexpr std::string_view kDesktopVersion = "#version 330 core";
// ES has no default float precision in fragment shaders; high precision keeps the desktop's
// results (WebGL 2 requires highp in both stages).
constexpr std::string_view kEsVersion =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n";

}  // namespace

std::string shader_source(const char* source) {
    std::string text(source ? source : "");
#ifdef __EMSCRIPTEN__
    if (text.starts_with(kDesktopVersion)) {
        std::size_t line_end = text.find('\n');
        text.replace(0, line_end == std::string::npos ? text.size() : line_end + 1, kEsVersion);
    }
#else
    (void)kEsVersion;
    (void)kDesktopVersion;
#endif
    return text;
}

}  // namespace engine::gl
