#pragma once
// The frame of the headless autoplay: it runs the engine's frames, keeps the phases of the play
// with their time-outs, records the milestones (one line each on the output, with the game time),
// and gives the phases the player's hands: pointer clicks on buttons found by object name and held
// keys for the rig's and the car's input axes.
//
// A phase's time-out counts the virtual clock's seconds: game time, or real time where that runs
// ahead (the game paused, a full-screen ad up), so a phase that waits on a paused game still ends.
// Once a phase's time is up every wait returns false at once and the phase winds down. A wait's
// own limit counts the frames run (their game time, or their real time while the game is paused):
// a full-screen ad that comes up meanwhile, with the game held, does not use it up.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace app {

// The player's hands as the autoplay uses them. Without any, the driver presses through the
// input service; the windowed autoplay gives hands that post window events instead, which reach
// the game through the window as a player's would.
class AutoplayHands {
public:
    virtual ~AutoplayHands() = default;
    // A press (down) or release of the primary button at a screen point of the user interface.
    virtual void pointer(const engine::Vec2& at, bool down) = 0;
    // The pointer moved there with no button change (hovering first, as a hand does).
    virtual void move(const engine::Vec2& at) = 0;
    virtual void key(const std::string& name, bool down)    = 0;
    // A finger put down on (or lifted from) a screen point, as on a phone.
    virtual void touch(int finger, const engine::Vec2& at, bool down) = 0;
    // Something over the game takes the presses now (a full-screen ad in the window).
    virtual bool covered() const { return false; }
    // While something holds the game, passes one held frame instead of a game frame (true).
    virtual bool hold_step() { return false; }
};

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
    double                             framed_real_time_ = 0;  // real seconds of the frames run
    std::vector<std::string>           held_keys_;
    std::unique_ptr<AutoplayHands>     hands_;

public:
    AutoplayDriver(engine::Engine& engine, std::ostream& out);

    engine::Engine& engine() { return engine_; }
    // Presses from now on go through these hands (null: the input service).
    void use_hands(std::unique_ptr<AutoplayHands> hands) { hands_ = std::move(hands); }
    bool has_hands() const { return hands_ != nullptr; }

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
    // Waits for the named object to show, then holds a finger on the centre of its screen rect
    // for that long. False when it never shows or has no rect.
    bool hold_touch(std::string_view name, double seconds, double limit = 2);
    // Keys held from now until released; holding a held key or releasing a free one is harmless.
    void hold_key(const std::string& key);
    void release_key(const std::string& key);
    void hold_only(const std::vector<std::string>& keys);  // releases every other held key
    void release_all_keys();
    // Presses once more every key held now (after a hold of the window let them go).
    void press_held_keys_again();

private:
    bool          press_with_hands(const engine::Vec2& at);
    engine::UiBox drawn_box(const engine::SceneObject& object, const engine::UiBox& rect_box) const;
};

}  // namespace app
