#include "app/autoplay_layout.h"

#include <algorithm>

#include "engine/ui/layout_check.h"
#include "engine/ui/ui_system.h"

namespace app {

void AutoplayLayout::watch(AutoplayDriver& driver) {
    driver.add_milestone_observer([this](const AutoplayDriver::Milestone& m) { last_milestone_ = m.text; });
    driver.add_observer([this, &driver] { check_after_frame(driver.engine()); });
}

// A scene that opened at the end of this frame has not run its start step yet: the player first
// sees it drawn next frame, after the starts, so this frame's picture of it is not checked. Scenes
// are told apart by serial: a new one may be made where the one it replaced stood in memory.
void AutoplayLayout::check_after_frame(engine::Engine& engine) {
    std::vector<std::uint64_t> open;
    for (const auto& scene : engine.open_scenes()) open.push_back(scene->serial());
    const bool just_opened = open != open_scenes_;
    open_scenes_           = std::move(open);
    if (!just_opened) check_now(engine);
}

void AutoplayLayout::check_now(engine::Engine& engine) {
    for (std::string& text : engine::layout_problems(engine::ui(engine))) {
        const bool known = std::any_of(problems_.begin(), problems_.end(), [&](const Problem& p) { return p.text == text; });
        if (!known) problems_.push_back({std::move(text), last_milestone_});
    }
}

void AutoplayLayout::print(std::ostream& out) const {
    if (problems_.empty()) {
        out << "layout: sound\n";
        return;
    }
    out << "layout: " << problems_.size() << " problems\n";
    for (const Problem& p : problems_) out << "  after '" << p.after << "': " << p.text << '\n';
}

}  // namespace app
