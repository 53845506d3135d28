#pragma once
// The layout watch of the autoplay: after every frame it checks the screen against the layout
// rule (engine/ui/layout_check.h) and remembers each problem once, with the last milestone
// reached before it first showed. At the end it prints them; a run with problems fails.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay_driver.h"

namespace app {

class AutoplayLayout {
public:
    struct Problem {
        std::string text;   // what lies where it must not
        std::string after;  // the last milestone reached before it showed ("launch" before any)
    };

    // Checks the screen after every frame of the driver.
    void watch(AutoplayDriver& driver);
    // Checks the screen as it stands now.
    void check_now(engine::Engine& engine);

    const std::vector<Problem>& problems() const { return problems_; }
    // "layout: sound" or "layout: N problems" and a line per problem.
    void print(std::ostream& out) const;

private:
    std::vector<Problem> problems_;
    std::string          last_milestone_ = "launch";
    std::vector<std::uint64_t> open_scenes_;  // their serials as the last frame ended

    void check_after_frame(engine::Engine& engine);
};

}  // namespace app
