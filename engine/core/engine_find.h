#pragma once
// Finding the first live component of a type without including the whole engine header.
namespace engine {

class Engine;
class Component;
Component* find_first_live_matching(Engine& e, bool (*matches)(Component&));

template <class T>
T* find_first_live(Engine& e) {
    return static_cast<T*>(find_first_live_matching(e, [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; }));
}

}  // namespace engine
