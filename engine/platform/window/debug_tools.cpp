/*
 * Keeps a ring of recent frame times and draws two ImGui windows: one with timings and counters,
 * the other a tree of scene objects whose flags can be edited in place. The windows' close buttons
 * clear the same flags that draw() tests, so a window closed by mouse stays closed until its flag
 * is set again. Scene and object data are read from the engine anew on each draw, and no object
 * pointer is kept between frames.
 */
#include "engine/platform/window/debug_tools.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <typeinfo>

#include <imgui.h>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace engine {

std::string component_type_name(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. When
    // demangling fails, the raw type name is returned instead.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : mangled;
}

// next_ is the slot to overwrite, which is also the oldest once the ring is full. After 121 frames
// slot 0 holds the newest time, next_ is 1 and filled_ stays at 120.
void DebugTools::record_frame_time(double seconds) {
    frame_ms_[next_] = static_cast<float>(seconds * 1000);
    next_ = (next_ + 1) % frame_ms_.size();
    filled_ = std::min(filled_ + 1, frame_ms_.size());
}

double DebugTools::average_frame_ms() const {
    // Guards the division before the first frame is recorded. Until the ring wraps, the filled
    // slots are the first filled_ ones, so the unused zeros don't pull the average down.
    if (filled_ == 0) return 0;
    return std::accumulate(frame_ms_.begin(), frame_ms_.begin() + static_cast<long>(filled_), 0.0) / filled_;
}

void DebugTools::draw(const FrameCounters& counters) {
    if (stats_shown) draw_stats(counters);
    if (inspector_shown) draw_inspector();
}

void DebugTools::draw_stats(const FrameCounters& c) {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGui::Begin("Frame (F3)", &stats_shown, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings);
    const double ms = average_frame_ms();
    ImGui::Text("frame %.2f ms (%.0f per second)", ms, ms > 0 ? 1000 / ms : 0.0);
    // Passing next_ as the offset starts the graph at the oldest sample once the ring is full. The
    // vertical range is fixed at 0 to 50 ms.
    ImGui::PlotLines("##ms", frame_ms_.data(), static_cast<int>(frame_ms_.size()), static_cast<int>(next_), nullptr, 0, 50, {240, 40});
    const Time& t = engine_.time();
    ImGui::Text("frame %llu  time %.1f s  scale %.2f", t.frame_count(), t.time(), t.time_scale());
    ImGui::Text("components %zu  routines %zu", engine_.live_component_count(), engine_.routine_count());
    ImGui::Text("cameras %d  draws %d  culled %d  shadows %d", c.cameras, c.draws, c.culled, c.shadows);
    ImGui::Text("triangles %lld  UI quads %d", c.triangles, c.ui_quads);
    if (Scene* scene = engine_.active_scene()) ImGui::Text("scene \"%s\"", scene->name().c_str());
    ImGui::End();
}

void DebugTools::draw_inspector() {
    ImGui::SetNextWindowPos({10, 200}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({420, 480}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Inspector (F1)", &inspector_shown, ImGuiWindowFlags_NoSavedSettings);
    auto scene_tree = [&](Scene& scene, const char* label) {
        // The scene's address is the node's id, so scenes with equal names open and close
        // separately. A closed node must not reach TreePop.
        if (!ImGui::TreeNodeEx(&scene, ImGuiTreeNodeFlags_DefaultOpen, "%s (%zu roots)", label, scene.roots().size())) return;
        for (std::size_t i = 0; i < scene.roots().size(); ++i) draw_object(*scene.roots()[i]);
        ImGui::TreePop();
    };
    scene_tree(engine_.kept_objects(), "kept across loads");
    for (const auto& scene : engine_.open_scenes()) scene_tree(*scene, scene->name().c_str());
    ImGui::End();
}

void DebugTools::draw_object(SceneObject& object) {
    // With the address as id, the node stays open when the name or the inactive suffix changes.
    const bool open = ImGui::TreeNode(&object, "%s%s", object.name.c_str(), object.active_in_hierarchy() ? "" : " (inactive)");
    if (!open) return;
    bool active = object.active_self();
    if (ImGui::Checkbox("active", &active)) object.set_active(active);
    const Vec3 p = object.transform.position();
    ImGui::Text("position %.2f %.2f %.2f  tag \"%s\"  layer %d", p.x, p.y, p.z, object.tag.c_str(), object.layer);
    for (const auto& component : object.components()) {
        bool enabled = component->enabled();
        // ImGui hides what follows "##" but counts it in the id, so two components of one type get
        // separate checkboxes.
        const std::string label = component_type_name(*component) + "##" + std::to_string(reinterpret_cast<std::uintptr_t>(component.get()));
        if (ImGui::Checkbox(label.c_str(), &enabled)) component->set_enabled(enabled);
    }
    for (std::size_t i = 0; i < object.children().size(); ++i) draw_object(*object.children()[i]);
    ImGui::TreePop();
}

}  // namespace engine
