#pragma once
// What the drawing back end reads each frame: the renderers, cameras and lights that are enabled
// on active objects, the cameras in depth order, and the sky material of the loaded scenes.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace engine {

class Renderer;
class Camera;
class Light;
class SkySettings;

class RenderWorld {
public:
    // The live renderers; the list is refilled in place by each call (no fresh vector a frame), so
    // read it before asking again.
    const std::vector<Renderer*>& renderers() const {
        live_renderers_.clear();
        for (auto& r : renderers_)
            if (r) live_renderers_.push_back(r.get());
        return live_renderers_;
    }
    // Lowest depth first; cameras of equal depth in the order they became live.
    std::vector<Camera*>   cameras() const;
    std::vector<Light*>    lights() const { return live(lights_); }

    // The sky of the loaded scenes: the first live SkySettings with a material, else the default.
    std::shared_ptr<Material> sky_material() const;
    const std::shared_ptr<Material>& default_sky() const { return default_sky_; }
    void set_default_sky(std::shared_ptr<Material> material) { default_sky_ = std::move(material); }

    // Component side.
    void join(Renderer& r);
    void leave(Renderer& r);
    void join(Camera& c);
    void leave(Camera& c);
    void join(Light& l);
    void leave(Light& l);
    void join(SkySettings& s);
    void leave(SkySettings& s);

private:
    template <class T>
    static std::vector<T*> live(const std::vector<Ref<T>>& list) {
        std::vector<T*> out;
        for (auto& r : list)
            if (r) out.push_back(r.get());
        return out;
    }
    template <class T>
    static void add(std::vector<Ref<T>>& list, T& item) {
        std::erase_if(list, [](const Ref<T>& r) { return !r; });
        if (std::none_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == &item; }))
            list.emplace_back(item);
    }
    template <class T>
    static void remove(std::vector<Ref<T>>& list, T& item) {
        std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
    }

    bool listed(const Renderer& r) const;
    void drop_empty_renderer_slots();

    // Renderers in the order they became live; one that leaves empties its slot (found through the
    // slot it keeps), and empty slots are dropped in one pass once they are half the list (or the
    // list has doubled, for renderers destroyed unannounced), so joining and leaving cost the same
    // however many renderers are live.
    std::vector<Ref<Renderer>>    renderers_;
    std::size_t                   empty_renderer_slots_ = 0;
    std::size_t                   drop_pass_at_         = 64;
    mutable std::vector<Renderer*> live_renderers_;
    std::vector<Ref<Camera>>      cameras_;
    std::vector<Ref<Light>>       lights_;
    std::vector<Ref<SkySettings>> skies_;
    std::shared_ptr<Material>     default_sky_;
};

// The current app run's render world (set up by install_modules(); a use before that is a programming error), and
// its sky material (empty when there is none).
RenderWorld&              render_world();
std::shared_ptr<Material> sky_material();
// Installs the render world and the shared assets, and hooks the assets into the engine's
// release of unused assets.
void install_render(Engine& engine);

}  // namespace engine
