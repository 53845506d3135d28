/*
 * Turns requested scene names and indexes into build list entries, replaces the open scenes with a
 * newly built one and walks the loaded objects. load_scene only records a request; the swap
 * happens in the frame steps apply_requested_load and advance_background_loads, which both end in
 * apply_scene_load. Kept objects live in a Scene of their own outside scenes_, so
 * unload_open_scenes passes them by.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

namespace {
// With 2, a background load shows progress 0.45 after its first frame and 0.9 after its second.
constexpr int kPreparationFrames = 2;

// A false from visit travels up through every level and ends the whole walk. The child count is
// read anew each round, so children appended by the visit are reached too.
bool visit_tree(SceneObject& o, const std::function<bool(SceneObject&)>& visit) {
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.children().size(); ++i)
        if (!visit_tree(*o.children()[i], visit)) return false;
    return true;
}
}  // namespace

SceneLoader::SceneLoader(Engine& engine)
    : engine_(engine), kept_(std::make_unique<Scene>(engine, "kept across loads", -1)) {}

SceneLoader::~SceneLoader() = default;

// ---------------------------------------------------------------- the build list

void SceneLoader::set_build_list(std::vector<SceneEntry> entries) { build_list_ = std::move(entries); }

// The result points into build_list_ and holds only until the list is replaced. Of entries with
// equal names the first wins.
const SceneEntry* SceneLoader::find_entry(std::string_view name) const {
    for (auto& e : build_list_)
        if (e.name == name) return &e;
    return nullptr;
}

const SceneEntry* SceneLoader::find_entry(int index) const {
    for (auto& e : build_list_)
        if (e.index == index) return &e;
    return nullptr;
}

// ---------------------------------------------------------------- loads

bool SceneLoader::load_scene(std::string_view name) { return request_load(find_entry(name), "'" + std::string(name) + "'"); }

bool SceneLoader::load_scene(int index) { return request_load(find_entry(index), "index " + std::to_string(index)); }

bool SceneLoader::request_load(const SceneEntry* entry, const std::string& asked_for) {
    if (!entry) {
        engine_.log().write(LogLevel::error, "Scene " + asked_for + " is not in the build list");
        return false;
    }
    // A second request before the next frame replaces the first.
    requested_load_ = entry;
    return true;
}

std::shared_ptr<BackgroundLoad> SceneLoader::load_scene_in_background(std::string_view name) {
    auto load    = std::make_shared<BackgroundLoad>();
    load->scene_ = std::string(name);
    if (!find_entry(name)) {
        engine_.log().write(LogLevel::error, "Scene '" + std::string(name) + "' is not in the build list");
        return load;  // never progresses
    }
    // The load keeps the scene's name, not an entry pointer, so the build list may be replaced
    // while it prepares.
    background_loads_.push_back(load);
    return load;
}

void SceneLoader::apply_requested_load() {
    if (!requested_load_) return;
    const SceneEntry* entry = requested_load_;
    // Cleared before the build, so a load_scene call made by the builder stays pending for the
    // next frame instead of being wiped.
    requested_load_         = nullptr;
    apply_scene_load(*entry);
}

void SceneLoader::advance_background_loads() {
    if (background_loads_.empty()) return;
    // The loop runs over a copy because the erase below, and builders that start further loads,
    // change background_loads_. A load started here is first counted in the next call.
    auto loads = background_loads_;
    for (auto& load : loads) {
        if (load->done_) continue;
        if (load->frames_prepared_ < kPreparationFrames) {
            ++load->frames_prepared_;
            load->progress_ = 0.9f * float(load->frames_prepared_) / float(kPreparationFrames);
        }
        // Not an else: the last preparation frame can also activate. If two loads are ready in one
        // call, both are applied in turn and the later one's scene remains.
        if (load->frames_prepared_ >= kPreparationFrames && load->allow_activation) {
            const SceneEntry* entry = find_entry(load->scene_);
            load->progress_         = 1.0f;
            load->done_             = true;
            std::erase(background_loads_, load);
            // When the name has left the build list, the load still ends as done, but the open
            // scenes stay.
            if (entry) apply_scene_load(*entry);
        }
    }
}

void SceneLoader::keep_across_loads(SceneObject& root) {
    if (root.parent()) {
        engine_.log().write(LogLevel::warning, "keep_across_loads: '" + root.name + "' is not a root object; ignored");
        return;
    }
    if (!root.scene() || root.scene() == kept_.get()) return;
    // Ownership passes straight from the old scene's roots to kept_, so the object is never freed
    // on the way.
    kept_->adopt(root.scene()->release(root));
}

Scene* SceneLoader::active_scene() const { return scenes_.empty() ? nullptr : scenes_.back().get(); }

Scene& SceneLoader::open_empty_scene(std::string name, int index) {
    scenes_.push_back(std::make_unique<Scene>(engine_, std::move(name), index));
    // Counting before storing gives the first scene 1 and leaves 0 to kept_, which is not opened
    // here.
    scenes_.back()->serial_ = ++scenes_opened_;
    return *scenes_.back();
}

void SceneLoader::release_unused_assets() {
    engine_.frames().for_each_system("release unused assets", &FrameSystem::release_unused_assets);
    engine_.log().write(LogLevel::info, "Released unused assets");
}

void SceneLoader::apply_scene_load(const SceneEntry& entry) {
    // Must come first: unloading clears all of scenes_ and would take the new scene with it.
    unload_open_scenes();
    auto& scene = open_empty_scene(entry.name, entry.index);
    build_scene(scene, entry);
}

void SceneLoader::build_scene(Scene& scene, const SceneEntry& entry) {
    // The scope spans the whole build. An entry without a builder gives an empty scene.
    Engine::BuildScope build(engine_);
    engine_.guarded("building scene '" + entry.name + "'", [&] {
        if (entry.build) entry.build(scene);
    });
}

// The leaving hooks run in one walk that ends after the objects are freed.
void SceneLoader::unload_open_scenes() {
    ObjectLifecycle::Walk walk(engine_.lifecycle());
    for (auto& scene : scenes_)
        for (std::size_t i = 0; i < scene->roots_.size(); ++i) engine_.lifecycle().tear_down(*scene->roots_[i]);
    // Freed only after every scene is torn down, so a leaving hook can still reach objects of
    // another open scene.
    scenes_.clear();
}

void SceneLoader::unload_all() {
    unload_open_scenes();
    // A second walk, begun once the open scenes are gone, so their leaving hooks still find the
    // kept objects.
    ObjectLifecycle::Walk walk(engine_.lifecycle());
    for (auto& root : kept_->roots_) engine_.lifecycle().tear_down(*root);
    kept_->roots_.clear();
}

// ---------------------------------------------------------------- lookups

SceneObject* SceneLoader::find_object(std::string_view name, bool active_only) const {
    SceneObject* found = nullptr;
    visit_objects([&](SceneObject& o) {
        // With active_only, an inactive match is passed over and the search goes on to later
        // objects of the same name.
        if (o.name == name && (!active_only || o.active_in_hierarchy())) found = &o;
        return found == nullptr;
    });
    return found;
}

void SceneLoader::visit_objects(const std::function<bool(SceneObject&)>& visit) const {
    for (auto& r : kept_->roots_)
        if (!visit_tree(*r, visit)) return;
    for (auto& s : scenes_)
        for (auto& r : s->roots_)
            if (!visit_tree(*r, visit)) return;
}

}  // namespace engine
