#pragma once
// The simulated analytics SDK of one app run (a service of the engine; install() makes it).
// Thread-safe: every call may come from the main thread or from a check's worker thread.
//
// - The dependency check runs on the SDK's worker (engine/core/worker.h) and reports the
//   `reported_status` setting. Its continuation runs on that worker, or on the main thread
//   (through the engine's main-thread queue, at the start of the next frame) when asked for, or
//   always on the main thread under the `continuations_on_main` setting. Under
//   EngineConfig::workers_on_main_thread the worker itself runs on the main thread at the start of
//   the frame after the check began, so every continuation comes at a frame fixed by game time.
//   Under the `hang_checks` setting a check never answers: it is held, its continuation not run,
//   until release_held_checks() (a late answer) or the end of the SDK (dropped).
// - The default app instance is made on first use, by default_app() or implicitly by any other
//   call, as a real SDK does; so no event is lost for want of it.
// - An event is kept while collection is on (the default) and the SDK is usable (the reported
//   status is Available); otherwise it is dropped silently. An event without a name is dropped
//   with a warning. Kept events go to the history and, one JSON object a line, to the event file
//   in the data folder: {"name": ..., "params": {...}, "time": unix seconds}.
#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/worker.h"
#include "kits/analytics_sdk/app.h"
#include "kits/analytics_sdk/dependency_status.h"

namespace kits::analytics_sdk {

// One string parameter of an event.
struct Parameter {
    std::string name;
    std::string value;
};

struct AnalyticsSettings {
    DependencyStatus reported_status       = DependencyStatus::Available;
    bool             continuations_on_main = false;  // every check continues on the main thread
    bool             hang_checks           = false;  // checks started while on are held unanswered
};

class Analytics {
public:
    using Continuation = std::function<void(DependencyStatus status)>;
    enum class ContinueOn { worker_thread, main_thread };

    static constexpr const char* kEventFile = "analytics_events.jsonl";

    explicit Analytics(engine::Engine& engine);
    ~Analytics();  // waits for running checks
    Analytics(const Analytics&)            = delete;
    Analytics& operator=(const Analytics&) = delete;

    // The current app run's instance (installed on first use when install() was not called).
    static Analytics& current();

    // --- settings for tests and the console
    AnalyticsSettings settings() const;
    void set_reported_status(DependencyStatus status);
    void set_continuations_on_main(bool on);
    void set_hang_checks(bool on);
    // Answers the held checks now, in the order they began, with the status reported now.
    void release_held_checks();
    std::size_t held_checks() const;

    // --- the SDK
    // Checks (and would fix) the SDK's dependencies on a worker thread; `then` gets the status.
    void check_dependencies(Continuation then, ContinueOn where = ContinueOn::worker_thread);
    // Blocks until every check started so far has run its continuation or handed it to the
    // main thread (tests); held checks are not waited for.
    void wait_for_checks();
    App& default_app();
    bool has_default_app() const;
    void set_collection_enabled(bool on);
    bool collection_enabled() const;
    void set_user_property(const std::string& name, const std::string& value);
    std::optional<std::string> user_property(const std::string& name) const;
    // How long the app may sit idle before the usage period ends.
    void set_session_timeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds session_timeout() const;
    void log_event(const std::string& name);
    void log_event(const std::string& name, const std::string& parameter, const std::string& value);
    void log_event(const std::string& name, const std::vector<Parameter>& parameters);

    // --- history: [{"name": ..., "params": {...}}], the latest kHistoryLimit events, so a long
    // session does not grow without end (the event file keeps them all).
    static constexpr std::size_t kHistoryLimit = 2000;
    nlohmann::json take_history();  // events since the previous take (those still kept)
    nlohmann::json history() const; // the events kept, oldest first
    std::map<std::string, std::size_t> event_counts() const;  // by name, over the whole run
    std::filesystem::path event_file() const;  // empty without a data folder

private:
    struct HeldCheck {
        Continuation then;
        bool         on_main;
    };
    void ensure_app();  // under the lock
    void answer(Continuation then, bool on_main, DependencyStatus status);
    void append_to_file(const nlohmann::json& line);

    engine::Engine&                    engine_;
    mutable std::mutex                 mutex_;
    AnalyticsSettings                  settings_;
    std::optional<App>                 app_;
    bool                               collection_ = true;
    std::map<std::string, std::string> user_properties_;
    std::chrono::milliseconds          session_timeout_ = std::chrono::minutes(30);
    std::deque<nlohmann::json>         history_;
    std::size_t                        dropped_ = 0;  // events kept before history_.front()
    std::size_t                        taken_   = 0;  // number of the first event not yet taken
    std::map<std::string, std::size_t> counts_;
    bool                               file_failure_told_ = false;
    std::vector<HeldCheck>             held_;
    engine::Worker                     checks_;
};

}  // namespace kits::analytics_sdk
