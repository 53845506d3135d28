#pragma once
// The analytics SDK's app instance: the handle every SDK feature hangs off. The SDK makes one
// default instance per app run (Analytics::default_app()).
#include <string>
#include <utility>

namespace kits::analytics_sdk {

class App {
public:
    static constexpr const char* kDefaultName = "default";

    explicit App(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

}  // namespace kits::analytics_sdk
