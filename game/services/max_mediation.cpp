#include "game/services/max_mediation.h"
