#pragma once
// A scene: a name, its build index and its root objects.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class SceneObject;
class Scene;

using SceneBuilder = std::function<void(Scene&)>;

// One entry of the build list.
struct SceneEntry {
    int          index;
    std::string  name;
    SceneBuilder build;
};

class Scene {
public:
    Scene(Engine& engine, std::string scene_name, int index) : engine_(engine), name_(std::move(scene_name)), index_(index) {}
    ~Scene();

    const std::string& name() const { return name_; }
    int                build_index() const { return index_; }
    // Which scene of the run this is, in the order the engine opened them (from 1; 0 for the
    // objects kept across loads). A scene that replaces another reads as new even when it is
    // made at the freed one's address.
    std::uint64_t      serial() const { return serial_; }
    Engine&            engine() const { return engine_; }

    // A new root object. Objects made while the scene is being built start their lifecycle
    // together once the builder returns.
    SceneObject& create(std::string object_name);
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // The first object of that name, depth-first over the roots (active or not).
    SceneObject* find(std::string_view object_name) const;

private:
    friend class Engine;
    friend class ObjectLifecycle;
    friend class SceneLoader;
    friend class SceneObject;

    std::unique_ptr<SceneObject> release(SceneObject& root);
    void                         adopt(std::unique_ptr<SceneObject> root);

    Engine&                                   engine_;
    std::string                               name_;
    int                                       index_;
    std::uint64_t                             serial_ = 0;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
