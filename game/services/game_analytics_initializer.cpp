#include "game/services/game_analytics_initializer.h"
