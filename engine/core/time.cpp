/*
 * Gives code without an engine at hand the current run's time: each function forwards to the Time
 * of Engine::current(), so values and scale changes belong to whichever engine is current.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {

double scaled_time() { return Engine::current().time().time(); }
double delta_time() { return Engine::current().time().delta_time(); }
double real_time() { return Engine::current().time().real_time(); }
double real_delta_time() { return Engine::current().time().real_delta_time(); }
double time_scale() { return Engine::current().time().time_scale(); }
void   set_time_scale(double scale) { Engine::current().time().set_time_scale(scale); }
unsigned long long frame_count() { return Engine::current().time().frame_count(); }

}  // namespace engine
