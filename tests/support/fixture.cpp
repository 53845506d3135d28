/*
 * Gives each test its own engine and data folder: the constructor picks the folder and starts the
 * engine, a restart builds a new engine on the same folder, and the destructor drops the engine
 * before the folder.
 */
#include "tests/support/fixture.h"

#include <atomic>
#include <unistd.h>

#include "engine/setup.h"

namespace testing_support {

static std::filesystem::path fresh_data_dir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path() /
                ("streetline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A folder left by an earlier process with the same id would bring old data into this test.
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    return base;
}

EngineTest::EngineTest() : data_dir_(fresh_data_dir()) { start_engine(); }

EngineTest::~EngineTest() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_dir_, ec);
}

void EngineTest::start_engine() {
    engine::EngineConfig config;
    config.headless = true;
    config.data_dir = data_dir_;
    config.echo_log = false;
    config.fatal_programming_errors = true;
    if (tweak_) tweak_(config);
    // Without this the old engine would live until the new one was built, with both on one data
    // folder.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(config);
    engine::install_modules(*engine_);
    engine_->open_empty_scene("test", 0);
}

void EngineTest::restart(std::function<void(engine::EngineConfig&)> tweak) {
    if (tweak) tweak_ = std::move(tweak);
    start_engine();
}

engine::SceneObject& EngineTest::make(std::string name) { return engine_->create_object(std::move(name)); }

}  // namespace testing_support
