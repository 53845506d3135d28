#include "app/autoplay.h"

#include "engine/core/log.h"

namespace app {

namespace {
constexpr double kBootSeconds = 3.0;
}  // namespace

int run_autoplay(engine::Engine& engine) {
    // TODO(autoplay): the player script (menus, driving, a mission) comes later. Until then the
    // autoplay only boots the game and lets it run for a few seconds.
    engine::log_info("Autoplay: the player script is not written yet; running the boot scene only");
    engine.load_scene(0);
    engine.run_seconds(kBootSeconds);
    return 0;
}

}  // namespace app
