#pragma once
// The operation registry: names such as "PlayerSelectionController.Next" mapped to callables on
// a component, with int, float, string or object arguments. Buttons, scene events and the
// scenario console all call operations through it.
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

template <class T>
struct MemberOperation;

class OperationRegistry {
public:
    void add(Operation op);
    const Operation* find(std::string_view name) const;
    std::vector<std::string> names() const;

    // Registers `name` for a body that takes the component and exactly `arity` arguments as given
    // (for arguments the member form cannot take, such as a position).
    template <class T>
    void add(std::string name, std::size_t arity, std::function<void(T&, std::span<const Value>)> body);
    // Registers `Type.member` for a member function with plain arguments.
    template <class T, class... A>
    void add(std::string name, void (T::*fn)(A...));
    // Registers "<type>.<member>" for each row of one component type's table.
    template <class T>
    void add_table(std::string_view type, std::initializer_list<MemberOperation<T>> rows);

    // Calls an operation on a given component; throws BadArgument or std::out_of_range.
    void call(std::string_view name, Component& target, std::span<const Value> args) const;

private:
    std::map<std::string, Operation, std::less<>> ops_;
};

}  // namespace engine

#include "engine/core/engine_find.h"

namespace engine {

// One row of a component type's operation table: a member's name and the member it calls.
template <class T>
struct MemberOperation {
    template <class... A>
    MemberOperation(const char* member_name, void (T::*fn)(A...))
        : member(member_name), add_to([fn](OperationRegistry& ops, std::string name) { ops.add(std::move(name), fn); }) {}

    const char*                                          member;
    std::function<void(OperationRegistry&, std::string)> add_to;
};

template <class T>
void OperationRegistry::add(std::string name, std::size_t arity, std::function<void(T&, std::span<const Value>)> body) {
    Operation op;
    op.name    = name;
    op.arity   = arity;
    op.find    = [](Engine& e) -> Component* { return find_first_live<T>(e); };
    op.accepts = [](Component& c) { return dynamic_cast<T*>(&c) != nullptr; };
    op.invoke  = [name, arity, body = std::move(body)](Component& c, std::span<const Value> args) {
        if (args.size() != arity)
            throw BadArgument(name + " takes " + std::to_string(arity) + " argument(s), got " +
                              std::to_string(args.size()));
        body(dynamic_cast<T&>(c), args);
    };
    add(std::move(op));
}

template <class T, class... A>
void OperationRegistry::add(std::string name, void (T::*fn)(A...)) {
    add<T>(std::move(name), sizeof...(A), [fn](T& target, std::span<const Value> args) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (target.*fn)(convert_value<A>(args[I])...);
        }(std::index_sequence_for<A...>{});
    });
}

template <class T>
void OperationRegistry::add_table(std::string_view type, std::initializer_list<MemberOperation<T>> rows) {
    for (const MemberOperation<T>& row : rows) row.add_to(*this, std::string(type) + "." + row.member);
}

}  // namespace engine
