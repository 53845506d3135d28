// CarStats is a plain record filled in by the scene; it has no behaviour of its own.
#include "game/frontend/car_stats.h"
