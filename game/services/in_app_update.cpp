#include "game/services/in_app_update.h"
