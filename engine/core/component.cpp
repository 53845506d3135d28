/*
 * Forwards a component's calls to the engine reached through its object: enabling goes to the
 * lifecycle, routines and timers to the scheduler. Those routine and timer calls need the object
 * to be set, while set_enabled and describe also cope without one.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"

namespace engine {

std::string readable_type_name(const std::type_info& type) {
    int         status = 0;
    char*       raw    = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out    = (status == 0 && raw) ? raw : type.name();
    std::free(raw);
    // Drop namespaces for readable log lines.
    auto colon = out.rfind("::");
    // engine::Light becomes Light; a name with template arguments stays whole, because its last ::
    // may lie inside the angle brackets.
    if (colon != std::string::npos && out.find('<') == std::string::npos) out = out.substr(colon + 2);
    return out;
}

Transform& Component::transform() const { return object_->transform; }
Engine&    Component::engine() const { return object_->engine(); }

void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Without an object in a scene only the flag changes, and the lifecycle is not told.
    if (object_ && object_->scene()) engine().lifecycle().enabled_changed(*this);
}

RoutineHandle Component::start_routine(Routine routine, std::string name) {
    return engine().start_routine(*this, std::move(routine), std::move(name));
}

void Component::stop_routine(std::string_view name) { engine().routines().stop_named(*this, name); }
void Component::stop_routine(RoutineHandle routine) { engine().routines().stop(routine); }
void Component::stop_all_routines() { engine().routines().stop_all_of(*this); }

void Component::repeat(std::function<void()> op, double first_delay, double period) {
    engine().routines().repeat(*this, std::move(op), first_delay, period);
}

void Component::cancel_repeats() { engine().routines().cancel_repeats(*this); }

std::string Component::describe() const {
    return readable_type_name(typeid(*this)) + " on '" + (object_ ? object_->name : std::string("?")) + "'";
}

}  // namespace engine
