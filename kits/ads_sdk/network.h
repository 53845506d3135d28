#pragma once
// The simulated ad network of one app run (a service of the engine; install() makes it). It
// decides how every load, initialisation and consent step ends, times them in engine real time,
// delivers the SDK's events, keeps the full-screen ad that is up, and records a history of every
// request, show and event.
//
// Timing: a request made during frame N (or between frames) is answered at the end of the first
// frame whose real time is at least the request's frame time plus `latency`; its event reaches
// listeners on the main thread at the start of the next frame (through the engine's main-thread
// queue) when events on the main thread are asked for, otherwise at once on the SDK's callback
// thread (which, under EngineConfig::workers_on_main_thread, delivers on the main thread at the
// start of the next frame). Headless runs therefore stay fast and repeatable.
//
// Full-screen ads: while one is up the game is paused as on a phone. With `auto_close` (the
// default headless) the ad is shown at the end of the frame in which show was called, real time
// passes by `ad_duration` with no frame run, a rewarded format earns its reward, and the ad
// closes. Without it (the window's overlay) the ad stays up until close_current_ad().
//
// Load errors: 1 invalid request (empty ad-unit identifier), 2 network error (the `fail_loads`
// injection), 3 no fill (by `fill_rate`). Show errors: see FullScreenAd.
#include <cstdint>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "kits/ads_sdk/ad_types.h"
#include "kits/ads_sdk/callback_thread.h"

namespace kits::ads_sdk {

class BannerView;
class FullScreenAd;

// Whether the player's region asks for consent before ads.
enum class ConsentRegion : int { Regulated = 0, NotRegulated = 1 };

struct NetworkSettings {
    double        fill_rate           = 1.0;    // share of loads that get an ad, 0..1
    double        latency             = 0.5;    // real seconds of every network round trip
    bool          fail_loads          = false;  // every load answers with a network error
    bool          null_results        = false;  // full-screen loads answer with neither ad nor error
    bool          fail_init           = false;  // initialisation completes without a status
    bool          fail_shows          = false;  // full-screen ads fail to open
    bool          repeat_load_answers = false;  // full-screen loads call their completion twice
    bool          repeat_rewards      = false;  // a rewarded show grants its reward twice
    bool          close_before_open   = false;  // a full-screen ad reports closed before opened
    bool          fail_consent_update = false;  // the consent-information update answers with an error
    bool          fail_consent_form   = false;  // the consent form fails to load
    ConsentRegion consent_region      = ConsentRegion::Regulated;
    bool          consent_answer      = true;   // what the player answers in the consent form
    AdValue       paid_value{PaidPrecision::Precise, 1500, "USD"};  // every paid event's value
    bool          paid_value_missing  = false;  // paid events carry no value
    Reward        reward;                       // what rewarded formats grant
    double        ad_duration         = 5.0;    // real seconds a full-screen ad stays up
    bool          auto_close          = true;   // close full-screen ads by themselves (headless)
    int           screen_width_dp     = 640;    // for full-width adaptive banners
    float         density             = 2.0f;   // pixels per density-independent unit
};

class Network : public engine::FrameSystem, public std::enable_shared_from_this<Network> {
public:
    explicit Network(engine::Engine& engine);
    ~Network() override;
    Network(const Network&)            = delete;
    Network& operator=(const Network&) = delete;

    // The current app run's network (installed on first use when install() was not called).
    static Network& current();
    engine::Engine& engine() { return engine_; }

    // --- settings (thread-safe)
    NetworkSettings settings() const;
    void change_settings(const std::function<void(NetworkSettings&)>& edit);
    // Console setters. A value out of its range (fill 0 to 1; latency and ad duration 0 to
    // kMaxSimulatedSeconds) or not a number is refused: false, and nothing changes.
    static constexpr double kMaxSimulatedSeconds = 3600;
    bool set_fill_rate(double rate);
    bool set_latency(double seconds);
    void set_fail_loads(bool on);
    bool set_ad_duration(double seconds);
    void set_consent_answer(bool yes);

    // --- event delivery
    void set_events_on_main_thread(bool on);
    bool events_on_main_thread() const;
    // Hands a listener call to the main thread or the callback thread (see the top of the file).
    void raise(std::function<void()> call);
    bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }
    // Blocks until the callback thread has run everything handed to it (tests).
    void wait_for_callbacks();

    // --- SDK-internal steps, run on the main thread at the end of a frame
    // After `latency` real seconds (the first frame end at or past the due time).
    void after_latency(std::function<void()> step);
    // At the end of the current frame.
    void at_frame_end(std::function<void()> step);

    // --- decisions
    // How a load of `unit` ends. `may_be_neither`: the format's loads can answer with neither an
    // ad nor an error (full-screen formats, under the `null_results` injection).
    struct LoadOutcome {
        enum Kind { filled, failed, neither } kind = filled;
        AdError error;
    };
    LoadOutcome decide_load(const std::string& unit, bool may_be_neither);
    std::string next_response_id();

    // --- full-screen ads
    // The ad that is up, or none.
    std::shared_ptr<FullScreenAd> current_full_screen_ad() const;
    // The player closes the ad that is up (the window's overlay; main thread only). A rewarded
    // format earns its reward first when it has been up for its whole duration in real time (the
    // window passes real time with engine.pass_real_time while the overlay holds frames back).
    // False when no ad is up.
    bool close_current_ad();

    // --- banners
    // Every banner view of the run that still exists and is not destroyed, in the order made
    // (the window draws the visible ones at their positions).
    std::vector<std::shared_ptr<BannerView>> banners() const;
    void track_banner(const std::shared_ptr<BannerView>& view);

    // --- history: {"kind", "format", "unit", extra fields...}
    void record(const std::string& kind, std::optional<AdFormat> format, const std::string& unit,
                nlohmann::json extra = nlohmann::json::object());
    // A "paid" entry: precision, value_micros and currency, or a null value_micros when missing.
    void record_paid(AdFormat format, const std::string& unit, const AdValue* value);
    // The history keeps the latest kHistoryLimit entries, so a long session does not grow without
    // end; entries are numbered from 0 in the order recorded, over the whole run.
    static constexpr std::size_t kHistoryLimit = 2000;
    // Entries since the previous take (those still kept). Units are kept as given: dump with
    // nlohmann::json::error_handler_t::replace, as text from outside may not be UTF-8.
    nlohmann::json take_history();
    // The entries kept, oldest first.
    nlohmann::json history() const;
    // The kept entries numbered `first` and later.
    nlohmann::json history_since(std::size_t first) const;
    // How many entries the run has recorded (kept or not).
    std::size_t recorded() const;
    // How many entries of this kind and format name ("" for none) the run has recorded.
    std::size_t count(const std::string& kind, const std::string& format) const;

    // FrameSystem: answers due requests and runs the full-screen pause.
    void end_of_frame() override;

private:
    friend class FullScreenAd;
    struct Step {
        double                delay;
        std::optional<double> due;   // stamped on the main thread
        unsigned long long    order;
        std::function<void()> run;
    };
    void add_step(double delay, std::function<void()> run);
    bool claim_screen(const std::shared_ptr<FullScreenAd>& ad);  // false when another ad is up
    void release_screen(const FullScreenAd* ad);

    engine::Engine&               engine_;
    std::thread::id               main_thread_;
    mutable std::mutex            mutex_;
    NetworkSettings               settings_;
    bool                          main_thread_events_ = false;
    std::vector<Step>             steps_;
    unsigned long long            next_order_ = 0;
    unsigned long long            next_response_ = 1;
    std::mt19937_64               fill_random_;
    std::shared_ptr<FullScreenAd> screen_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::deque<nlohmann::json>    history_;
    std::size_t                   dropped_ = 0;  // entries recorded before history_.front()
    std::size_t                   taken_   = 0;  // number of the first entry not yet taken
    std::map<std::pair<std::string, std::string>, std::size_t> counts_;  // by kind and format
    CallbackThread                callbacks_;
};

}  // namespace kits::ads_sdk
