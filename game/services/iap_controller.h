#pragma once
// Hook reserved for in-app purchases; nothing sets its single instance yet.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class IAP_Controller : public engine::Component {
public:
    static engine::Ref<IAP_Controller> Instance;  // nothing sets it
};
