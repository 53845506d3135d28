#pragma once
// Marks its own object to live for the whole run, at its first frame (not at creation).
#include "engine/core/component.h"

class DontDestroyOnLoad : public engine::Component {
public:
    void on_start() override;
};
