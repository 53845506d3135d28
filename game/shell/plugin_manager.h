#pragma once
// Marks its own object to live for the whole run, as soon as it is created.
#include "engine/core/component.h"

class PluginManager : public engine::Component {
public:
    void on_create() override;
};
