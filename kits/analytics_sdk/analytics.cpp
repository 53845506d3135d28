/*
 * Runs dependency checks and records events for one app run. A check goes from
 * check_dependencies() through answer() to the worker and, when asked, on to the engine's
 * main-thread queue; a held check waits in held_ and enters answer() on release. One mutex guards
 * the settings, app instance, properties, history and counts, and it is released before a check is
 * posted. An event is built outside the lock, then filtered, counted, stored and appended to the
 * file in one locked step.
 */
#include "kits/analytics_sdk/analytics.h"

#include <fstream>

#include "engine/core/file_access.h"
#include "engine/core/log.h"
#include "kits/analytics_sdk/install.h"

namespace kits::analytics_sdk {

namespace {

// Text from the game is kept as given; invalid UTF-8 is replaced only when written out.
std::string json_line(const nlohmann::json& value) {
    // Indent -1 keeps the object on one line, as the event file needs; with the default strict
    // handler, dump() would throw on invalid UTF-8.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Analytics::Analytics(engine::Engine& engine)
    : engine_(engine), checks_("Analytics dependency check continuation", engine) {}

Analytics::~Analytics() {
    // Waits first, so that posted checks get to run or hand over their continuations; held checks
    // were not posted and are destroyed with held_.
    checks_.wait_idle();
    checks_.stop();
}

Analytics& Analytics::current() {
    engine::Engine& engine = engine::Engine::current();
    if (auto* analytics = engine.service<Analytics>()) return *analytics;
    engine::log_warning("Analytics SDK used before kits::analytics_sdk::install(); installing it now");
    install(engine);
    return *engine.service<Analytics>();
}

// ---------------------------------------------------------------- settings

AnalyticsSettings Analytics::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

// Affects more than checks: log_event() reads the same setting, so any status but Available also
// stops events. A check already posted keeps the status it was given.
void Analytics::set_reported_status(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    settings_.reported_status = status;
}

void Analytics::set_continuations_on_main(bool on) {
    std::lock_guard lock(mutex_);
    settings_.continuations_on_main = on;
}

// Switching this off does not answer the checks already held; they still wait for
// release_held_checks().
void Analytics::set_hang_checks(bool on) {
    std::lock_guard lock(mutex_);
    settings_.hang_checks = on;
}

// ---------------------------------------------------------------- dependency check

void Analytics::check_dependencies(Continuation then, ContinueOn where) {
    // Calling an empty std::function would throw on the worker, so such a check is not started.
    if (!then) return;
    const AnalyticsSettings s = settings();
    const bool on_main = where == ContinueOn::main_thread || s.continuations_on_main;
    if (s.hang_checks) {
        std::lock_guard lock(mutex_);
        // The thread is fixed when the check begins, but the status is not stored: a check held
        // under UnavailableBroken answers Available if that is the setting at release.
        held_.push_back(HeldCheck{std::move(then), on_main});
        return;
    }
    answer(std::move(then), on_main, s.reported_status);
}

void Analytics::answer(Continuation then, bool on_main, DependencyStatus status) {
    engine::MainThreadQueue& main_queue = engine_.main_queue();
    // The job captures the engine's queue rather than this, so it takes no lock on the SDK and the
    // continuation is free to call back into it.
    checks_.post([then = std::move(then), on_main, status, &main_queue] {
        if (on_main)
            main_queue.post([then, status] { then(status); });
        else
            then(status);
    });
}

void Analytics::release_held_checks() {
    std::vector<HeldCheck> held;
    DependencyStatus       status;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out lets answer() run without the lock; checks held from here on land
        // in the emptied list and wait for the next release.
        held.swap(held_);
        status = settings_.reported_status;
    }
    for (auto& check : held) answer(std::move(check.then), check.on_main, status);
}

std::size_t Analytics::held_checks() const {
    std::lock_guard lock(mutex_);
    return held_.size();
}

void Analytics::wait_for_checks() { checks_.wait_idle(); }

// ---------------------------------------------------------------- app, collection, properties

void Analytics::ensure_app() {
    // Takes no lock itself, because callers already hold mutex_ and a std::mutex cannot be locked
    // twice by one thread.
    if (!app_) app_.emplace(App::kDefaultName);
}

App& Analytics::default_app() {
    std::lock_guard lock(mutex_);
    ensure_app();
    // The reference stays valid after the lock ends, since app_ is filled once and not replaced
    // while the SDK lives.
    return *app_;
}

bool Analytics::has_default_app() const {
    std::lock_guard lock(mutex_);
    return app_.has_value();
}

void Analytics::set_collection_enabled(bool on) {
    std::lock_guard lock(mutex_);
    ensure_app();
    collection_ = on;
}

bool Analytics::collection_enabled() const {
    std::lock_guard lock(mutex_);
    return collection_;
}

void Analytics::set_user_property(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    ensure_app();
    user_properties_[name] = value;
}

std::optional<std::string> Analytics::user_property(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = user_properties_.find(name);
    if (it == user_properties_.end()) return std::nullopt;
    return it->second;
}

void Analytics::set_session_timeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(mutex_);
    ensure_app();
    session_timeout_ = timeout;
}

std::chrono::milliseconds Analytics::session_timeout() const {
    std::lock_guard lock(mutex_);
    return session_timeout_;
}

// ---------------------------------------------------------------- events

void Analytics::log_event(const std::string& name) { log_event(name, std::vector<Parameter>{}); }

void Analytics::log_event(const std::string& name, const std::string& parameter, const std::string& value) {
    log_event(name, std::vector<Parameter>{{parameter, value}});
}

void Analytics::log_event(const std::string& name, const std::vector<Parameter>& parameters) {
    if (name.empty()) {
        engine::log_warning("Analytics: an event without a name was dropped");
        return;
    }
    // Starting from an object gives {} for an event without parameters, where a default json would
    // be null. Of parameters sharing a name the last wins: level=1, level=2 keeps "2".
    nlohmann::json params = nlohmann::json::object();
    for (const auto& p : parameters) params[p.name] = p.value;
    nlohmann::json entry = {{"name", name}, {"params", params}};
    nlohmann::json line  = entry;
    line["time"]         = engine_.wall_clock().unix_seconds();
    std::lock_guard lock(mutex_);
    ensure_app();
    // Tested after ensure_app(), so even an event dropped here brings the default app into being.
    if (!collection_ || settings_.reported_status != DependencyStatus::Available) return;
    ++counts_[name];
    history_.push_back(std::move(entry));
    // Event 2001 pushes out the oldest and makes dropped_ 1, so dropped_ stays the run-wide number
    // of history_.front(), counted from 0.
    if (history_.size() > kHistoryLimit) {
        history_.pop_front();
        ++dropped_;
    }
    append_to_file(line);
}

// Under the lock, so lines from several threads never interleave.
void Analytics::append_to_file(const nlohmann::json& line) {
    const auto path = event_file();
    if (path.empty()) return;
    std::ofstream out;
    std::string   error;
    if (engine::open_for_writing(out, path, std::ios::app, error)) {
        out << json_line(line) << '\n';
        // Forces buffered bytes out now, so that a failed write shows in the stream state tested
        // next.
        out.flush();
        if (!out) error = path.string() + ": the write failed";
    }
    // Told once until a line goes through again, so a read-only folder does not flood the log.
    if (error.empty()) {
        file_failure_told_ = false;
    } else if (!file_failure_told_) {
        file_failure_told_ = true;
        engine::log_error("Analytics: cannot append to the event file (" + error + "); events are kept in memory only");
    }
}

std::filesystem::path Analytics::event_file() const {
    const auto& folder = engine_.config().data_dir;
    if (folder.empty()) return {};
    return folder / kEventFile;
}

nlohmann::json Analytics::take_history() {
    std::lock_guard lock(mutex_);
    nlohmann::json out = nlohmann::json::array();
    // Turns a run-wide event number into an index. With taken_ 150 and dropped_ 100 it starts at
    // 50; with taken_ 50 it starts at 0, as events 50 to 99 have already left the history.
    for (std::size_t i = taken_ > dropped_ ? taken_ - dropped_ : 0; i < history_.size(); ++i) out.push_back(history_[i]);
    taken_ = dropped_ + history_.size();
    return out;
}

nlohmann::json Analytics::history() const {
    std::lock_guard lock(mutex_);
    return nlohmann::json(history_);
}

std::map<std::string, std::size_t> Analytics::event_counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

}  // namespace kits::analytics_sdk
