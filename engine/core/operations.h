#pragma once
// The operation registry: names such as "PlayerSelectionController.Next" mapped to callables on
// a component, with int, float, string or object arguments. Buttons, scene events and the
// scenario console all call operations through it.
#include <functional>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Component;
class Engine;
class SceneObject;

using Value = std::variant<std::monostate, int, float, std::string, SceneObject*>;

// Thrown for an argument that does not fit an operation; the caller reports it.
class BadArgument : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Parses a console word: an int when it is an integer, a float when it has a decimal point,
// otherwise a string.
Value parse_value(const std::string& word);
std::string value_text(const Value& v);

int          value_as_int(const Value& v);
float        value_as_float(const Value& v);
std::string  value_as_string(const Value& v);
bool         value_as_bool(const Value& v);
SceneObject* value_as_object(const Value& v);

template <class A>
auto convert_value(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>) return value_as_int(v);
    else if constexpr (std::is_same_v<D, float>) return value_as_float(v);
    else if constexpr (std::is_same_v<D, double>) return double(value_as_float(v));
    else if constexpr (std::is_same_v<D, bool>) return value_as_bool(v);
    else if constexpr (std::is_same_v<D, std::string>) return value_as_string(v);
    else if constexpr (std::is_same_v<D, SceneObject*>) return value_as_object(v);
    else static_assert(sizeof(D) == 0, "unsupported operation argument type");
}

struct Operation {
    std::string                                                  name;
    std::size_t                                                  arity = 0;
    std::function<Component*(Engine&)>                           find;    // first live component
    std::function<bool(Component&)>                              accepts; // is it of the right type
    std::function<void(Component&, std::span<const Value>)>      invoke;
};

class OperationRegistry {
public:
    void add(Operation op);
    const Operation* find(std::string_view name) const;
    std::vector<std::string> names() const;

    // Registers `Type.member` for a member function with plain arguments.
    template <class T, class... A>
    void add(std::string name, void (T::*fn)(A...));

    // Calls an operation on a given component; throws BadArgument or std::out_of_range.
    void call(std::string_view name, Component& target, std::span<const Value> args) const;

private:
    std::map<std::string, Operation, std::less<>> ops_;
};

}  // namespace engine

#include "engine/core/engine_find.h"

namespace engine {

template <class T, class... A>
void OperationRegistry::add(std::string name, void (T::*fn)(A...)) {
    Operation op;
    op.name    = name;
    op.arity   = sizeof...(A);
    op.find    = [](Engine& e) -> Component* { return find_first_live<T>(e); };
    op.accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
    op.invoke  = [fn, name](Component& c, std::span<const Value> args) {
        if (args.size() != sizeof...(A))
            throw BadArgument(name + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                              std::to_string(args.size()));
        T& target = dynamic_cast<T&>(c);
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (target.*fn)(convert_value<A>(args[I])...);
        }(std::index_sequence_for<A...>{});
    };
    add(std::move(op));
}

}  // namespace engine
