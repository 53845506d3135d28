#pragma once
// Hook reserved for the manager of a further ad network (the facade's `_Other` family); holds
// nothing.
#include "engine/core/component.h"

class OtherAdNetworkManager : public engine::Component {};
