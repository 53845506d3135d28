#include "game/services/other_ad_network_manager.h"
