/*
 * Keeps the lists of renderers, cameras, lights and skies that take part in drawing, and installs
 * itself and the shared assets as engine services. Components join and leave by themselves. Each
 * renderer remembers its slot, so leaving empties that slot without a search, and a later pass
 * closes the gaps and renumbers the rest.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/render/assets.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sky_settings.h"

namespace engine {

bool RenderWorld::listed(const Renderer& r) const {
    // The remembered slot counts only if it points back at this renderer.
    return r.listed_at_ < renderers_.size() && renderers_[r.listed_at_].get() == &r;
}

void RenderWorld::join(Renderer& r) {
    if (listed(r)) return;
    if (renderers_.size() >= drop_pass_at_) drop_empty_renderer_slots();
    r.listed_at_ = renderers_.size();
    renderers_.emplace_back(r);
}

void RenderWorld::leave(Renderer& r) {
    if (!listed(r)) return;
    renderers_[r.listed_at_].reset();
    r.listed_at_ = static_cast<std::size_t>(-1);
    // The pass runs once more than half the slots are empty: of 10 slots, the sixth departure sets
    // it off.
    if (++empty_renderer_slots_ * 2 > renderers_.size()) drop_empty_renderer_slots();
}

// Keeps the live renderers in their order; slots of renderers destroyed unannounced go too.
void RenderWorld::drop_empty_renderer_slots() {
    std::size_t kept = 0;
    for (auto& slot : renderers_) {
        if (!slot) continue;
        slot.get()->listed_at_ = kept;
        // Until a gap has been met, kept is the slot's own place, and moving it onto itself is
        // avoided.
        if (&renderers_[kept] != &slot) renderers_[kept] = std::move(slot);
        ++kept;
    }
    renderers_.resize(kept);
    empty_renderer_slots_ = 0;
    // The next pass from join waits until the list has doubled, so 100 live renderers allow 200
    // slots and its cost stays spread over many joins.
    drop_pass_at_         = std::max<std::size_t>(64, kept * 2);
}

void RenderWorld::join(Camera& c) { add(cameras_, c); }
void RenderWorld::leave(Camera& c) { remove(cameras_, c); }
void RenderWorld::join(Light& l) { add(lights_, l); }
void RenderWorld::leave(Light& l) { remove(lights_, l); }
void RenderWorld::join(SkySettings& s) { add(skies_, s); }
void RenderWorld::leave(SkySettings& s) { remove(skies_, s); }

std::vector<Camera*> RenderWorld::cameras() const {
    auto out = live(cameras_);
    // A stable sort leaves cameras of equal depth in their listed order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

std::shared_ptr<Material> RenderWorld::sky_material() const {
    for (auto& s : skies_)
        if (s && s->material) return s->material;
    return default_sky_;
}

RenderWorld& render_world() {
    return Engine::current().require_service<RenderWorld>(install_render);
}

std::shared_ptr<Material> sky_material() { return render_world().sky_material(); }

void install_render(Engine& engine) {
    if (engine.installed_already<RenderWorld>()) return;
    engine.set_service(std::make_shared<RenderWorld>());
    // Assets set up earlier are kept, and are not added as a system a second time.
    if (!engine.service<Assets>()) {
        auto shared = std::make_shared<Assets>();
        engine.set_service(shared);
        engine.add_system(*shared);
    }
}

}  // namespace engine
