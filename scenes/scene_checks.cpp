/*
 * Connects controls to operations by name and later verifies that the connections hold. The wire
 * functions do two things for each control: they record it on the scene's check list and attach a
 * listener that ends in call_operation. The operation is looked up on each use, so wiring may come
 * before registration. check_scene reads the records, runs the stored field tests, and then scans
 * the scene's buttons for any with neither a record nor a listener.
 */
#include "scenes/scene_checks.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace scenes {

namespace {

// Both checks_of and check_scene find the list by this name, so another object in the scene must
// not use it.
constexpr std::string_view kChecksName = "scene checks";

// Walks every object of a scene, active or not, depth-first.
void visit_scene(const engine::Scene& scene, const std::function<void(engine::SceneObject&)>& visit) {
    // A std::function rather than a plain lambda, because the walk has to call itself for the
    // children.
    std::function<void(engine::SceneObject&)> walk = [&](engine::SceneObject& object) {
        visit(object);
        for (auto& child : object.children()) walk(*child);
    };
    for (auto& root : scene.roots()) walk(*root);
}

std::string control_kind(const engine::Component& control) {
    if (dynamic_cast<const engine::Button*>(&control)) return "button";
    if (dynamic_cast<const engine::TextInput*>(&control)) return "text entry";
    // The fallback for whatever is neither a button nor a text entry; it only affects the wording
    // of a problem line.
    return "event trigger";
}

}  // namespace

void SceneChecks::require(std::string component_name, std::string field, std::string object_name,
                          std::function<bool()> is_set) {
    requirements.push_back(Requirement{std::move(component_name), std::move(field), std::move(object_name), std::move(is_set)});
}

void SceneChecks::record(engine::Component& control, std::string operation) {
    // The name is copied so that a problem can still name the control after it is gone.
    wirings.push_back(Wiring{engine::Ref<engine::Component>(control), control.object().name, std::move(operation), {}});
}

void SceneChecks::wired_by(engine::Component& control, std::string component_name) {
    // The empty operation marks this record as wired by a component, and check_scene skips the
    // registry lookup for it.
    wirings.push_back(Wiring{engine::Ref<engine::Component>(control), control.object().name, {}, std::move(component_name)});
}

SceneChecks& checks_of(engine::Scene& scene) {
    if (engine::SceneObject* found = scene.find(kChecksName))
        if (auto* checks = found->get<SceneChecks>()) return *checks;
    return scene.create(std::string(kChecksName)).add<SceneChecks>();
}

SceneChecks& checks_of(engine::SceneObject& object) {
    engine::Engine& engine = object.engine();
    engine::Scene*  scene  = object.scene();
    // Kept objects outlive scenes, so their records go to the active scene's list; if there is no
    // active scene either, an empty one is opened to hold them.
    if (!scene || scene == &engine.kept_objects()) scene = engine.active_scene();
    if (!scene) scene = &engine.open_empty_scene();
    return checks_of(*scene);
}

bool call_operation(std::string_view operation, engine::Component* target, const std::vector<engine::Value>& args) {
    engine::Engine& engine = engine::Engine::current();
    const engine::Operation* op = engine.operations().find(operation);
    if (!op) {
        engine::log_error("No operation '" + std::string(operation) + "' is registered");
        return false;
    }
    engine::Component* on = target;
    // A given target is never swapped for another component: if the operation does not accept it,
    // the call fails.
    if (on && !op->accepts(*on)) {
        engine::log_error("Operation '" + std::string(operation) + "' cannot run on " + on->describe());
        return false;
    }
    if (!on) on = op->find(engine);
    if (!on) {
        engine::log_error("Operation '" + std::string(operation) + "' has no live component to run on");
        return false;
    }
    // Runs the operation through the engine's guard and passes the guard's result back as success
    // or failure.
    return engine.guarded(operation, [&] { op->invoke(*on, args); });
}

namespace {

std::function<void()> operation_listener(std::string operation, engine::Component* target, std::vector<engine::Value> args) {
    engine::Ref<engine::Component> on(target);
    // Remembers whether a target was given, since a dead Ref and a never-set one both read as
    // empty. Without it, a click after the target is gone would fall through to the operation's
    // own search and run on some other component.
    bool                           has_target = target != nullptr;
    return [operation = std::move(operation), on, has_target, args = std::move(args)] {
        if (has_target && !on) {
            engine::log_error("Operation '" + operation + "': its component is gone");
            return;
        }
        call_operation(operation, on.get(), args);
    };
}

}  // namespace

void wire_button(engine::Button& button, std::string operation, engine::Component* target, std::vector<engine::Value> args) {
    // Record first, with a copy: the next line moves the string away. In the reverse order the
    // record would hold a moved-from name, and an empty one would pass for a control wired by its
    // component.
    checks_of(button.object()).record(button, operation);
    button.on_click.add(operation_listener(std::move(operation), target, std::move(args)));
}

void wire_trigger(engine::EventTrigger& trigger, engine::PointerEventKind kind, std::string operation,
                  engine::Component* target, std::vector<engine::Value> args) {
    checks_of(trigger.object()).record(trigger, operation);
    trigger.add_entry(kind, operation_listener(std::move(operation), target, std::move(args)));
}

void wire_entry(engine::TextInput& entry, std::string operation, engine::Component* target) {
    checks_of(entry.object()).record(entry, operation);
    auto call = operation_listener(std::move(operation), target, {});
    // The edited text is not passed on; the operation is called with an empty argument list.
    entry.on_end_edit.add([call](const std::string&) { call(); });
}

std::vector<std::string> check_scene(const engine::Scene& scene, const engine::OperationRegistry& operations) {
    std::vector<std::string> problems;
    const std::string        prefix = "scene '" + scene.name() + "': ";
    std::vector<const engine::Component*> recorded;

    // Looked up by hand instead of through checks_of, which would add a list to the scene being
    // checked. A scene without one still gets the button scan below.
    const SceneChecks* checks = nullptr;
    if (engine::SceneObject* found = scene.find(kChecksName)) checks = found->get<SceneChecks>();
    if (checks) {
        for (const auto& wiring : checks->wirings) {
            if (!wiring.control) {
                problems.push_back(prefix + "control '" + wiring.control_name + "' wired to '" + wiring.operation + "' is gone");
                continue;
            }
            // Noted before the operation is examined, so a button with an unregistered operation
            // is not also considered for the missing listener report.
            recorded.push_back(wiring.control.get());
            if (wiring.operation.empty()) continue;  // wired by its component
            if (!operations.find(wiring.operation))
                problems.push_back(prefix + control_kind(*wiring.control) + " '" + wiring.control_name + "' calls '" +
                                   wiring.operation + "', which is not registered");
        }
        // The tests run now, not when they were registered, so a field filled after its require
        // call still passes. A requirement without a test counts as empty.
        for (const auto& req : checks->requirements)
            if (!req.is_set || !req.is_set())
                problems.push_back(prefix + req.component + "." + req.field + " on '" + req.object_name + "' is empty");
    }

    // Buttons wired by components themselves (kits' screens) have listeners but no record.
    visit_scene(scene, [&](engine::SceneObject& object) {
        for (auto& component : object.components()) {
            auto* button = dynamic_cast<engine::Button*>(component.get());
            if (!button) continue;
            bool is_recorded = std::find(recorded.begin(), recorded.end(), button) != recorded.end();
            // A recorded button is exempt even with no listener, because a component that wires it
            // may add the listener only while enabled.
            if (!is_recorded && button->on_click.empty())
                problems.push_back(prefix + "button '" + object.name + "' has no listener");
        }
    });
    return problems;
}

}  // namespace scenes
