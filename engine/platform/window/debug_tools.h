#pragma once
// The window's debug tools (ImGui): F3 toggles frame time and counters, F1 an inspector of the
// loaded scenes' objects (active flag, placement) and their components (enabled flag).
#include <array>
#include <string>

#include "engine/core/engine.h"

namespace engine {

struct FrameCounters {
    int       cameras = 0, draws = 0, culled = 0, shadows = 0, ui_quads = 0;
    long long triangles = 0;
};

class DebugTools {
public:
    explicit DebugTools(Engine& engine) : engine_(engine) {}

    bool stats_shown = false;       // F3
    bool inspector_shown = false;   // F1

    void record_frame_time(double seconds);
    double average_frame_ms() const;
    // ImGui drawing, inside a frame of the ImGui layer.
    void draw(const FrameCounters& counters);

private:
    void draw_stats(const FrameCounters& counters);
    void draw_inspector();
    void draw_object(SceneObject& object);

    Engine&                 engine_;
    std::array<float, 120>  frame_ms_{};
    std::size_t             next_ = 0;
    std::size_t             filled_ = 0;
};

// A component's type as a reader would write it ("engine::Camera").
std::string component_type_name(const Component& component);

}  // namespace engine
