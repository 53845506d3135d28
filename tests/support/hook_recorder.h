#pragma once
// A component that journals every hook it receives as "label:hook", for the lifecycle tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace testing_support {

// Shared, so that the hooks run when the engine shuts down still have somewhere to write.
using HookJournal = std::shared_ptr<std::vector<std::string>>;

class HookRecorder : public engine::Component {
public:
    explicit HookRecorder(HookJournal journal, std::string label = "r")
        : journal_(std::move(journal)), label_(std::move(label)) {}
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void on_update() override { note("update"); }
    void on_late_update() override { note("late"); }
    void on_physics_step() override { note("physics"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

protected:
    virtual void note(const char* hook) { journal_->push_back(label_ + ":" + hook); }

private:
    HookJournal journal_;
    std::string label_;
};

}  // namespace testing_support
