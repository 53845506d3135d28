#pragma once
// The test fixture: a fresh headless engine per test with a temporary data folder, objects built
// in code, frames and seconds driven, and the log captured.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    engine::Engine& engine() { return *engine_; }
    engine::Log&    log() { return engine_->log(); }
    const std::filesystem::path& data_dir() const { return data_dir_; }

    // A root object in the test scene.
    engine::SceneObject& make(std::string name = "object");
    void run_frames(int n) { engine_->run_frames(n); }
    void run_seconds(double s) { engine_->run_seconds(s); }
    bool logged(const std::string& text) const { return engine_->log().contains(text); }
    bool logged(const std::string& text, engine::LogLevel level) const { return engine_->log().contains(text, level); }

    // Starts a new app run on the same data folder (a restart of the game); `tweak` may change
    // the configuration of this and later runs.
    void restart(std::function<void(engine::EngineConfig&)> tweak = {});

private:
    void start_engine();
    std::function<void(engine::EngineConfig&)> tweak_;
    std::filesystem::path           data_dir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
