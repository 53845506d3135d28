#pragma once
// A marker on traffic objects: no data and no behaviour.
#include "engine/core/component.h"

class TrafficData : public engine::Component {};
