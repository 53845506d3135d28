#pragma once
// The scene loader of one engine: the build list, the open scenes and the objects kept across
// loads, loads now or in the background, and the lookups over every loaded object.
//
// A load replaces every open scene at the start of the next frame; a background load prepares
// for at least one frame and replaces them at the end of the frame in which its activation is
// allowed. Lookups walk the kept objects first, then the open scenes, each depth-first.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

class Engine;

// A scene preparing in the background.
class BackgroundLoad {
public:
    float progress() const { return progress_; }   // 0 to 0.9 while preparing or held back; 1 when done
    bool  done() const { return done_; }
    bool  allow_activation = true;                   // false holds the new scene back at 0.9
    const std::string& scene_name() const { return scene_; }

private:
    friend class SceneLoader;
    std::string scene_;
    float       progress_        = 0;
    bool        done_            = false;
    int         frames_prepared_ = 0;
};

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    ~SceneLoader();
    SceneLoader(const SceneLoader&)            = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // --- the build list
    void set_build_list(std::vector<SceneEntry> entries);
    const std::vector<SceneEntry>& build_list() const { return build_list_; }
    const SceneEntry* find_entry(std::string_view name) const;
    const SceneEntry* find_entry(int index) const;

    // --- loads; a scene not in the build list is an error in the log and nothing loads
    bool load_scene(std::string_view name);   // applied at the start of the next frame
    bool load_scene(int index);
    std::shared_ptr<BackgroundLoad> load_scene_in_background(std::string_view name);
    // Root objects only; they stay through every later load.
    void keep_across_loads(SceneObject& root);
    // The scene loaded last, or none.
    Scene* active_scene() const;
    Scene& kept_objects() { return *kept_; }
    // A scene made directly (tests, tools): it becomes the active scene.
    Scene& open_empty_scene(std::string name = "test", int index = -1);
    const std::vector<std::unique_ptr<Scene>>& open_scenes() const { return scenes_; }
    // Asks every frame system to drop the cached assets nothing uses.
    void release_unused_assets();

    // --- frame steps
    void apply_requested_load();      // step 1
    void advance_background_loads();  // step 9
    // The end of the run: open scenes, then the kept objects, are torn down.
    void unload_all();

    // --- lookups
    template <class T>
    T* find_first() const {
        T* found = nullptr;
        visit_objects([&](SceneObject& o) {
            if (!found)
                if (T* t = o.get<T>()) found = t;
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const {
        std::vector<T*> out;
        visit_objects([&](SceneObject& o) {
            if (include_inactive || o.active_in_hierarchy())
                for (auto& c : o.components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // First object of that name (depth-first); active_only skips inactive ones.
    SceneObject* find_object(std::string_view name, bool active_only = false) const;
    // Visits objects depth-first over kept objects then open scenes; stop by returning false.
    void visit_objects(const std::function<bool(SceneObject&)>& visit) const;

private:
    void apply_scene_load(const SceneEntry& entry);
    void unload_open_scenes();
    void build_scene(Scene& scene, const SceneEntry& entry);
    bool request_load(const SceneEntry* entry, const std::string& asked_for);

    Engine&                                      engine_;
    std::vector<SceneEntry>                      build_list_;
    std::vector<std::unique_ptr<Scene>>          scenes_;          // open scenes; the last is active
    std::unique_ptr<Scene>                       kept_;            // objects kept across loads
    const SceneEntry*                            requested_load_ = nullptr;
    std::vector<std::shared_ptr<BackgroundLoad>> background_loads_;
    std::uint64_t                                scenes_opened_ = 0;
};

}  // namespace engine
