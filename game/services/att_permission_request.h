#pragma once
// Hook reserved for the tracking-permission request; its creation step is empty so far.
#include "engine/core/component.h"

class AttPermissionRequest : public engine::Component {
public:
    void on_create() override;
};
