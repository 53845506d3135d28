#pragma once
// The frame of the headless autoplay: it runs the engine's frames, keeps the phases of the play
// with their time-outs, records the milestones (one line each on the output, with the game time),
// and gives the phases the player's hands: pointer clicks on buttons found by object name and held
// keys for the rig's and the car's input axes.
//
// Time-outs count the virtual clock's seconds: game time, or real time where that runs ahead (the
// game paused, a full-screen ad up), so a phase that waits on a paused game still ends. Once a
// phase's time is up every wait returns false at once and the phase winds down.
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace app {

class AutoplayDriver {
public:
    struct Milestone {
        double      time = 0;      // game seconds when it was recorded
        std::string text;
        bool        skipped = false;
    };

private:
    engine::Engine&                    engine_;
    std::ostream&                      out_;
    std::vector<Milestone>             milestones_;
    std::vector<std::function<void()>> observers_;     // run after every frame
    std::vector<std::function<void(const Milestone&)>> milestone_observers_;  // run at every milestone reached
    std::string                        phase_;         // the running phase's name
    double                             phase_start_game_ = 0;
    double                             phase_start_real_ = 0;
    double                             phase_timeout_    = 0;
    std::vector<std::string>           held_keys_;

public:
    AutoplayDriver(engine::Engine& engine, std::ostream& out);

    engine::Engine& engine() { return engine_; }
    double          game_time() const { return engine_.time().time(); }

    // --- frames
    // One frame, then the observers.
    void step();
    void add_observer(std::function<void()> observer) { observers_.push_back(std::move(observer)); }
    // Runs after every milestone reached (not skipped), with the screen as it stands then.
    void add_milestone_observer(std::function<void(const Milestone&)> observer) {
        milestone_observers_.push_back(std::move(observer));
    }
    // Runs frames until `done` holds (true), the phase's time is up, `limit` seconds have passed
    // or the game quit (false).
    bool wait_until(const std::function<bool()>& done, double limit = 1e9);
    // Runs frames for that many seconds (or until the phase's time is up); false when cut short.
    bool wait(double seconds);

    // --- phases
    // Runs `body` as one phase with a time-out. A phase that throws is logged and counts as over.
    void run_phase(const std::string& name, double timeout, const std::function<void()>& body);
    bool phase_over() const;
    double phase_elapsed() const;

    // --- milestones
    void reached(const std::string& text);
    // Logs the warning and records the milestone as skipped.
    void skipped(const std::string& text, const std::string& why);
    const std::vector<Milestone>& milestones() const { return milestones_; }
    bool was_reached(std::string_view text) const;

    // --- finding things
    // The first active object of that name in the loaded scenes, or null.
    engine::SceneObject* active_object(std::string_view name) const;
    // Waits until an object of that name is active; null when it never shows.
    engine::SceneObject* wait_for_object(std::string_view name, double limit);

    // --- the player's hands
    // Waits (up to `limit`) for the named object to show, then presses and releases the pointer
    // at the centre of its screen rect. False (with a warning) when it never shows or has no rect.
    bool click(std::string_view name, double limit = 10);
    bool click_object(engine::SceneObject& object);
    // Keys held from now until released; holding a held key or releasing a free one is harmless.
    void hold_key(const std::string& key);
    void release_key(const std::string& key);
    void hold_only(const std::vector<std::string>& keys);  // releases every other held key
    void release_all_keys();
};

}  // namespace app
