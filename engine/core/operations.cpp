/*
 * Turns words into typed values, converts those values to the argument types operations take, and
 * keeps the table of operations by name. A call looks the name up, checks that the target has the
 * right type, then invokes the operation, whose wrapper checks the argument count before running
 * the body. A value that does not fit throws BadArgument.
 */
#include "engine/core/operations.h"

#include <charconv>
#include <cstdlib>

#include "engine/core/engine.h"

namespace engine {

static bool is_integer(const std::string& w) {
    if (w.empty()) return false;
    std::size_t i = (w[0] == '-' || w[0] == '+') ? 1 : 0;
    if (i == w.size()) return false;
    for (; i < w.size(); ++i)
        if (w[i] < '0' || w[i] > '9') return false;
    return true;
}

// The point is required, so "1e5" is no decimal. strtod must also consume the whole word, so
// "1.5x" fails, and "." fails because nothing converts.
static bool is_decimal(const std::string& w) {
    if (w.find('.') == std::string::npos) return false;
    char* end = nullptr;
    std::strtod(w.c_str(), &end);
    return end && *end == '\0' && end != w.c_str();
}

Value parse_value(const std::string& word) {
    if (is_integer(word)) {
        long long v = std::strtoll(word.c_str(), nullptr, 10);
        // 2147483648 fails this check and stays a string; strtoll clamps longer digit runs to a
        // long long limit, which fails it too.
        if (v >= INT32_MIN && v <= INT32_MAX) return int(v);
        return word;
    }
    if (is_decimal(word)) return float(std::strtod(word.c_str(), nullptr));
    return word;
}

std::string value_text(const Value& v) {
    // The case numbers follow the order of the alternatives in Value, so reordering the variant
    // means renumbering them.
    switch (v.index()) {
        case 1: return std::to_string(std::get<int>(v));
        case 2: return std::to_string(std::get<float>(v));
        case 3: return std::get<std::string>(v);
        case 4: return std::get<SceneObject*>(v) ? std::get<SceneObject*>(v)->name : "null";
        default: return "";
    }
}

int value_as_int(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v)) return int(*f);
    throw BadArgument("expected an integer, got '" + value_text(v) + "'");
}

float value_as_float(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return float(*i);
    throw BadArgument("expected a number, got '" + value_text(v) + "'");
}

std::string value_as_string(const Value& v) {
    if (std::holds_alternative<std::monostate>(v)) throw BadArgument("expected a string");
    return value_text(v);
}

bool value_as_bool(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* s = std::get_if<std::string>(&v)) {
        if (*s == "true") return true;
        if (*s == "false") return false;
    }
    throw BadArgument("expected true, false or an integer, got '" + value_text(v) + "'");
}

SceneObject* value_as_object(const Value& v) {
    // A pointer held directly is returned as it is, null included; only a string is looked up by
    // name.
    if (auto* o = std::get_if<SceneObject*>(&v)) return *o;
    if (auto* s = std::get_if<std::string>(&v)) {
        if (SceneObject* found = Engine::current().find_object(*s)) return found;
        throw BadArgument("no object named '" + *s + "'");
    }
    throw BadArgument("expected an object, got '" + value_text(v) + "'");
}

void OperationRegistry::add(Operation op) {
    // Copied first because op is then moved as a whole; an entry already under this name is
    // replaced.
    auto name = op.name;
    ops_[name] = std::move(op);
}

const Operation* OperationRegistry::find(std::string_view name) const {
    auto it = ops_.find(name);
    return it == ops_.end() ? nullptr : &it->second;
}

std::vector<std::string> OperationRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [n, op] : ops_) out.push_back(n);
    return out;
}

void OperationRegistry::call(std::string_view name, Component& target, std::span<const Value> args) const {
    const Operation* op = find(name);
    if (!op) throw std::out_of_range("unknown operation " + std::string(name));
    if (!op->accepts(target)) throw BadArgument(std::string(name) + " does not apply to " + target.describe());
    op->invoke(target, args);
}

// A match on an active object wins over an earlier one on an inactive object, which is kept only
// as the fallback; null when nothing matches.
Component* find_first_live_matching(Engine& e, bool (*matches)(Component&)) {
    Component* any = nullptr;
    Component* active = nullptr;
    e.visit_objects([&](SceneObject& o) {
        for (auto& c : o.components()) {
            if (!c->alive() || !matches(*c)) continue;
            if (!any) any = c.get();
            if (o.active_in_hierarchy()) {
                active = c.get();
                return false;
            }
        }
        return true;
    });
    return active ? active : any;
}

}  // namespace engine
