#pragma once
// Hook reserved for the store's in-app update prompt; holds nothing yet.
#include "engine/core/component.h"

class InAppUpdate : public engine::Component {};
