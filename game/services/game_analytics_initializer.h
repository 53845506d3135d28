#pragma once
// Placeholder for a further analytics service; no behaviour.
#include "engine/core/component.h"

class GameAnalyticsInitializer : public engine::Component {};
