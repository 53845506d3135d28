#pragma once
// Checks on a scene assembled in code. The assembly code records, as it builds the scene, which
// operation each button calls and which component fields must be set; the records live on a check
// list inside the scene (a root object "scene checks"), so they go when the scene unloads.
// check_scene() then reports every button that calls an operation missing from the registry, every
// button with no listener at all, and every required field left empty. Components get no
// reflection: the assembly names each field it requires.
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/operations.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/text_input.h"

namespace scenes {

// Is a field set? A reference to a live target, a non-empty function (templates), a non-empty list
// whose entries are all set, a non-empty text.
template <class T>
bool is_field_set(const engine::Ref<T>& ref) {
    return bool(ref);
}
template <class Sig>
bool is_field_set(const std::function<Sig>& fn) {
    return bool(fn);
}
template <class T>
bool is_field_set(const std::shared_ptr<T>& asset) {
    return asset != nullptr;
}
inline bool is_field_set(const std::string& text) { return !text.empty(); }
template <class T>
bool is_field_set(const std::vector<T>& list) {
    if (list.empty()) return false;
    if constexpr (requires(const T& entry) { is_field_set(entry); }) {
        for (const T& entry : list)
            if (!is_field_set(entry)) return false;
    }
    return true;
}

class SceneChecks : public engine::Component {
public:
    // A control wired to an operation by name, or (empty operation) by a component that wires
    // it itself when it is enabled (the reward screens, the alert popup).
    struct Wiring {
        engine::Ref<engine::Component> control;      // the Button, EventTrigger or TextInput
        std::string                    control_name;
        std::string                    operation;
        std::string                    wired_by;     // the component that wires it, when no operation
    };
    // A field the scene must fill in.
    struct Requirement {
        std::string           component;     // e.g. "AdsController"
        std::string           field;         // e.g. "admobManager"
        std::string           object_name;   // the object that holds the component
        std::function<bool()> is_set;        // false also once the component is gone
    };

    std::vector<Wiring>      wirings;
    std::vector<Requirement> requirements;

    // Requires `component.*member` to be set (see is_field_set), e.g.
    //   checks.require(ads, "AdsController", "admobManager", &AdsController::admobManager);
    // The member may be declared in a base of the component.
    template <class C, class B, class M>
        requires std::derived_from<C, B>
    void require(C& component, std::string component_name, std::string field, M B::*member) {
        engine::Ref<C> target(component);
        requirements.push_back(Requirement{std::move(component_name), std::move(field), component.object().name,
                                           [target, member] { return target && is_field_set((*target).*member); }});
    }
    // A requirement with its own test (a field of a plain record, a count, ...).
    void require(std::string component_name, std::string field, std::string object_name, std::function<bool()> is_set);

    void record(engine::Component& control, std::string operation);
    // A button whose component wires it itself (while that component is enabled).
    void wired_by(engine::Component& control, std::string component_name);
};

// The scene's check list, made on first use.
SceneChecks& checks_of(engine::Scene& scene);
// The check list of the scene that holds this object (kept objects: the active scene's).
SceneChecks& checks_of(engine::SceneObject& object);

// Wires a button to a registered operation: a click calls `operation` on `target` or, with no
// target, on the first live component the operation finds, with `args`. The wiring is recorded on
// the check list of the scene the button is in. A click on an operation that is not registered, or
// with no component to run it on, logs an error.
void wire_button(engine::Button& button, std::string operation, engine::Component* target = nullptr,
                 std::vector<engine::Value> args = {});
// The same for an event trigger entry of the given kind (press and release controls).
void wire_trigger(engine::EventTrigger& trigger, engine::PointerEventKind kind, std::string operation,
                  engine::Component* target = nullptr, std::vector<engine::Value> args = {});

// The same for a text entry: the operation runs when an edit ends.
void wire_entry(engine::TextInput& entry, std::string operation, engine::Component* target = nullptr);

// Calls a registered operation by name, as a wired control does; false (and an error logged) when
// it is missing, has no component to run on, or fails.
bool call_operation(std::string_view operation, engine::Component* target, const std::vector<engine::Value>& args);

// Every problem of a built scene, one line each, naming the scene:
//   scene 'boot': button 'x' calls 'A.b', which is not registered
//   scene 'boot': button 'x' has no listener
//   scene 'boot': AdsController.admobManager on 'ads' is empty
// Empty when the scene is sound.
std::vector<std::string> check_scene(const engine::Scene& scene, const engine::OperationRegistry& operations);

}  // namespace scenes
