/*
 * Registers with the render world on enable and withdraws on disable.
 */
#include "engine/render/sky_settings.h"

#include "engine/render/render_world.h"

namespace engine {

void SkySettings::on_enable() { render_world().join(*this); }

void SkySettings::on_disable() { render_world().leave(*this); }

}  // namespace engine
