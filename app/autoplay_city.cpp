#include "app/autoplay_city.h"

namespace app {

void play_city(AutoplayDriver& driver) {
    driver.run_phase("city", 5, [&] { driver.wait(1); });
}

}  // namespace app
