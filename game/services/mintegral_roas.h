#pragma once
// Hook reserved for an ad network's revenue reporting; its start step is empty so far.
#include "engine/core/component.h"

class MintegralRoas : public engine::Component {
public:
    void on_start() override;
};
