#include "game/city/life/traffic_data.h"
