#pragma once
// A texture that a camera draws into instead of the screen (the minimap's view). The back end
// owns the GPU side; here it is the size, the name and the frame it was last drawn in.
#include <string>

namespace engine {

class RenderTexture {
public:
    std::string        name;
    int                width  = 256;
    int                height = 256;
    unsigned long long drawn_frame = 0;  // set by the back end

    RenderTexture() = default;
    RenderTexture(std::string texture_name, int w, int h);

    float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace engine
