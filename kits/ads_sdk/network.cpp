/*
 * Plays the ad server inside the process: it decides how loads end, queues steps that fall due by
 * engine real time, and runs them at frame end. Listener calls leave through raise, which picks
 * the engine's main queue or the callback thread. One non-recursive mutex guards settings, steps,
 * the screen slot, banners and history, so outside code such as a step runs after it is released.
 */
#include "kits/ads_sdk/network.h"

#include <algorithm>

#include "engine/core/log.h"
#include "kits/ads_sdk/banner_view.h"
#include "kits/ads_sdk/full_screen_ad.h"
#include "kits/ads_sdk/install.h"

namespace kits::ads_sdk {

// The constructing thread is taken as the main thread. Seeding from the engine's configuration
// makes the fill draws repeat for the same seed and order of loads.
Network::Network(engine::Engine& engine)
    : engine_(engine), main_thread_(std::this_thread::get_id()), fill_random_(engine.config().seed), callbacks_(engine) {}

Network::~Network() {
    callbacks_.stop();
    engine_.remove_system(*this);
}

Network& Network::current() {
    engine::Engine& engine = engine::Engine::current();
    if (auto* network = engine.service<Network>()) return *network;
    engine::log_warning("Ad SDK used before kits::ads_sdk::install(); installing it now");
    install(engine);
    return *engine.service<Network>();
}

// ---------------------------------------------------------------- settings

NetworkSettings Network::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

// Fields changed in one edit become visible together. The edit runs under the mutex, so it must
// not call a method here that locks, such as settings(), or it deadlocks.
void Network::change_settings(const std::function<void(NetworkSettings&)>& edit) {
    std::lock_guard lock(mutex_);
    edit(settings_);
}

namespace {
bool within(double value, double low, double high) { return value >= low && value <= high; }  // false for NaN
}  // namespace

bool Network::set_fill_rate(double rate) {
    if (!within(rate, 0, 1)) return false;
    change_settings([&](NetworkSettings& s) { s.fill_rate = rate; });
    return true;
}
bool Network::set_latency(double seconds) {
    if (!within(seconds, 0, kMaxSimulatedSeconds)) return false;
    change_settings([&](NetworkSettings& s) { s.latency = seconds; });
    return true;
}
void Network::set_fail_loads(bool on) {
    change_settings([&](NetworkSettings& s) { s.fail_loads = on; });
}
bool Network::set_ad_duration(double seconds) {
    if (!within(seconds, 0, kMaxSimulatedSeconds)) return false;
    change_settings([&](NetworkSettings& s) { s.ad_duration = seconds; });
    return true;
}
void Network::set_consent_answer(bool yes) {
    change_settings([&](NetworkSettings& s) { s.consent_answer = yes; });
}

// ---------------------------------------------------------------- delivery

void Network::set_events_on_main_thread(bool on) {
    std::lock_guard lock(mutex_);
    main_thread_events_ = on;
}

bool Network::events_on_main_thread() const {
    std::lock_guard lock(mutex_);
    return main_thread_events_;
}

// The choice is made when the call is handed over; a later switch does not move calls already
// queued.
void Network::raise(std::function<void()> call) {
    if (events_on_main_thread())
        engine_.main_queue().post(std::move(call));
    else
        callbacks_.post(std::move(call));
}

void Network::wait_for_callbacks() { callbacks_.wait_idle(); }

// The latency is read at queueing time, so changing it leaves waiting steps as they were.
void Network::after_latency(std::function<void()> step) { add_step(settings().latency, std::move(step)); }

void Network::at_frame_end(std::function<void()> step) { add_step(0, std::move(step)); }

void Network::add_step(double delay, std::function<void()> run) {
    std::lock_guard lock(mutex_);
    // The due time stays empty until end_of_frame first sees the step; the order number settles
    // ties between equal due times.
    steps_.push_back(Step{delay, std::nullopt, next_order_++, std::move(run)});
}

// Steps are stamped with the frame's real time when first seen here, then run in due order. A
// step may add steps (a shown ad schedules its close): those with no delay run in the same pass,
// and real time passed by a step (the full-screen pause) makes later steps due.
void Network::end_of_frame() {
    // Each turn runs one step and searches afresh, because that step may have added others or
    // moved real time on.
    for (;;) {
        std::function<void()> run;
        {
            std::lock_guard lock(mutex_);
            const double now = engine_.time().real_time();
            // A step is stamped once, so later passes do not postpone it: with a delay of 0.5
            // first seen at 10.0, it is due at 10.5 and a frame ending at 10.6 runs it.
            for (auto& s : steps_)
                if (!s.due) s.due = now + s.delay;
            auto due = steps_.end();
            // Earliest due wins, then lowest order: dues 10.5 (order 4), 10.5 (order 2) and 10.3
            // (order 7) run as 7, 2, 4.
            for (auto it = steps_.begin(); it != steps_.end(); ++it) {
                if (*it->due > now + engine::Time::kWaitTolerance) continue;
                if (due == steps_.end() || *it->due < *due->due || (*it->due == *due->due && it->order < due->order))
                    due = it;
            }
            if (due == steps_.end()) return;
            // Taken out of the list before running, so a step that adds steps cannot invalidate it
            // and it runs only once.
            run = std::move(due->run);
            steps_.erase(due);
        }
        engine_.guarded("ad SDK", run);
    }
}

// ---------------------------------------------------------------- decisions

Network::LoadOutcome Network::decide_load(const std::string& unit, bool may_be_neither) {
    // The order of checks matters: a load settled by an earlier branch uses up no random number,
    // which would shift the outcome of later loads.
    std::lock_guard lock(mutex_);
    LoadOutcome out;
    // Also true for a unit made only of whitespace.
    if (unit.find_first_not_of(" \t\r\n") == std::string::npos) {
        out.kind  = LoadOutcome::failed;
        out.error = AdError{1, "Invalid request: the ad unit identifier is empty."};
    } else if (settings_.fail_loads) {
        out.kind  = LoadOutcome::failed;
        out.error = AdError{2, "Network error: the ad request did not reach the server."};
    } else if (may_be_neither && settings_.null_results) {
        out.kind = LoadOutcome::neither;
    } else if (!(std::uniform_real_distribution<double>(0.0, 1.0)(fill_random_) < settings_.fill_rate)) {
        // The draw lies in [0, 1), so a rate of 1 always fills and 0 never does; at 0.25 a draw of
        // 0.1 fills and 0.6 ends here.
        out.kind  = LoadOutcome::failed;
        out.error = AdError{3, "No fill."};
    }
    return out;
}

std::string Network::next_response_id() {
    std::lock_guard lock(mutex_);
    return "sim-" + std::to_string(next_response_++);
}

// ---------------------------------------------------------------- full-screen ads

std::shared_ptr<FullScreenAd> Network::current_full_screen_ad() const {
    std::lock_guard lock(mutex_);
    return screen_;
}

bool Network::close_current_ad() {
    // This copy keeps the ad alive during the close, and the mutex is free again by the time the
    // ad is called.
    auto ad = current_full_screen_ad();
    if (!ad) return false;
    ad->close_by_player();
    return true;
}

bool Network::claim_screen(const std::shared_ptr<FullScreenAd>& ad) {
    std::lock_guard lock(mutex_);
    // An ad that already holds the screen may claim it again.
    if (screen_ && screen_ != ad) return false;
    screen_ = ad;
    return true;
}

void Network::release_screen(const FullScreenAd* ad) {
    std::lock_guard lock(mutex_);
    // A release from an ad that does not hold the screen leaves the current holder in place.
    if (screen_.get() == ad) screen_.reset();
}

// ---------------------------------------------------------------- banners

std::vector<std::shared_ptr<BannerView>> Network::banners() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& weak : banners_)
        if (auto view = weak.lock(); view && !view->destroyed()) out.push_back(std::move(view));
    return out;
}

void Network::track_banner(const std::shared_ptr<BannerView>& view) {
    std::lock_guard lock(mutex_);
    // Dead and destroyed views are pruned on each addition, so the list does not grow with every
    // banner ever made.
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& weak) {
        auto v = weak.lock();
        return !v || v->destroyed();
    });
    banners_.push_back(view);
}

// ---------------------------------------------------------------- history

void Network::record(const std::string& kind, std::optional<AdFormat> format, const std::string& unit,
                     nlohmann::json extra) {
    nlohmann::json entry = nlohmann::json::object();
    entry["kind"] = kind;
    if (format) entry["format"] = format_name(*format);
    // With a format the unit is written even when empty; without one an empty unit is left out.
    if (format || !unit.empty()) entry["unit"] = unit;
    // Extra fields overwrite entry fields of the same name, while the count below still uses the
    // arguments.
    if (extra.is_object())
        for (auto& [key, value] : extra.items()) entry[key] = value;
    std::lock_guard lock(mutex_);
    // Counts cover the whole run and do not shrink when old entries are dropped.
    ++counts_[{kind, format ? format_name(*format) : std::string()}];
    history_.push_back(std::move(entry));
    // After 2001 entries, number 0 is gone, dropped_ is 1 and the front entry is number 1.
    if (history_.size() > kHistoryLimit) {
        history_.pop_front();
        ++dropped_;
    }
}

void Network::record_paid(AdFormat format, const std::string& unit, const AdValue* value) {
    if (!value) return record("paid", format, unit, {{"value_micros", nullptr}});
    record("paid", format, unit,
           {{"precision", static_cast<int>(value->precision)},
            {"value_micros", value->value_micros},
            {"currency", value->currency_code}});
}

// Under the lock.
static nlohmann::json kept_since(const std::deque<nlohmann::json>& kept, std::size_t dropped, std::size_t first) {
    nlohmann::json out = nlohmann::json::array();
    // Turns an entry number into an index: with 500 dropped, first 600 starts at index 100, while
    // first 300 starts at 0 instead of wrapping below zero.
    for (std::size_t i = first > dropped ? first - dropped : 0; i < kept.size(); ++i) out.push_back(kept[i]);
    return out;
}

nlohmann::json Network::take_history() {
    std::lock_guard lock(mutex_);
    nlohmann::json out = kept_since(history_, dropped_, taken_);
    // This is the number the next entry will get.
    taken_ = dropped_ + history_.size();
    return out;
}

nlohmann::json Network::history() const { return history_since(0); }

nlohmann::json Network::history_since(std::size_t first) const {
    std::lock_guard lock(mutex_);
    return kept_since(history_, dropped_, first);
}

std::size_t Network::recorded() const {
    std::lock_guard lock(mutex_);
    return dropped_ + history_.size();
}

std::size_t Network::count(const std::string& kind, const std::string& format) const {
    std::lock_guard lock(mutex_);
    // An empty format matches only entries recorded without one, not a total over formats.
    auto it = counts_.find({kind, format});
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace kits::ads_sdk
