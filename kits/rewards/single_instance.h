#pragma once
// The one instance of a reward component in an app run: the first one created keeps the place and
// a later one destroys itself with a warning; asked before any was created, the first found in the
// open scenes is taken. Declared once per type at namespace scope, so the run's reset reaches it.
#include <string>

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace kits::rewards {

template <class T>
class SingleInstance {
    engine::Ref<T>    instance_;                            // the instance that holds the place
    const char*       type_name_;                           // named in the warning for a second one
    engine::AppStatic reset_{[this] { instance_ = {}; }};   // a new app run starts without one

public:
    explicit SingleInstance(const char* type_name) : type_name_(type_name) {}
    SingleInstance(const SingleInstance&)            = delete;  // the reset holds its address
    SingleInstance& operator=(const SingleInstance&) = delete;

    T* get() {
        if (!instance_)
            if (auto* e = engine::Engine::current_or_null()) instance_ = e->find_first<T>();
        return instance_.get();
    }

    // From the component's creation: it takes the place, or destroys itself when another holds it.
    void claim(T& candidate) {
        if (instance_ && instance_.get() != &candidate) {
            engine::log_warning(std::string(type_name_) + ": a second instance on '" + candidate.object().name +
                                "' destroys itself");
            candidate.engine().destroy(candidate);
            return;
        }
        instance_ = &candidate;
    }

    // From the component's destruction: the place is free again if it held it.
    void release(const T& leaving) {
        if (instance_.get() == &leaving) instance_ = {};
    }
};

}  // namespace kits::rewards
