/*
 * Keeps reset callbacks in a function-local list, so registration works during static
 * initialisation whichever source file is initialised first.
 */
#include "engine/core/app_statics.h"

#include <vector>

namespace engine {

static std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

AppStatic::AppStatic(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void reset_app_statics() {
    for (auto& r : resets()) r();
}

}  // namespace engine
