#pragma once
// Hook reserved for a mediation network's set-up; holds nothing.
#include "engine/core/component.h"

class MaxMediation : public engine::Component {};
