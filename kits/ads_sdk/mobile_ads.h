#pragma once
// Start-up of the ad SDK for one app run (a service of the engine; install() makes it):
// initialisation, the event-thread option, the request configuration and the app-state notifier.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/engine.h"
#include "kits/ads_sdk/ad_types.h"
#include "kits/ads_sdk/signal.h"

namespace kits::ads_sdk {

class Network;

class MobileAds : public std::enable_shared_from_this<MobileAds> {
public:
    // Called once: with the status, or with none when initialisation failed.
    using InitCompletion = std::function<void(const InitStatus* status)>;

    MobileAds(engine::Engine& engine, Network& network);
    ~MobileAds();
    MobileAds(const MobileAds&)            = delete;
    MobileAds& operator=(const MobileAds&) = delete;

    // The current app run's instance (installed on first use when install() was not called).
    static MobileAds& current();

    // Reports background and foreground as the engine's app focus changes, delivered like every
    // ad event (main thread or callback thread).
    Signal<AppState> on_app_state_changed;

    // Starts the SDK; answers after the network's latency. A later call answers again.
    void initialize(InitCompletion completion);
    bool initialized() const;
    // Every ad event on the engine's main thread (true), or on the SDK's callback thread (false,
    // the default, as a real SDK does).
    void set_events_on_main_thread(bool on);
    // Pause the app while a full-screen ad is up on iOS; kept, with no effect on this platform.
    void set_pause_on_background(bool on);
    bool pause_on_background() const;
    // Applies to every later request.
    void set_request_configuration(const RequestConfiguration& configuration);
    RequestConfiguration request_configuration() const;

private:
    void report_app_state(bool foreground);

    engine::Engine&      engine_;
    Network&             network_;
    int                  focus_listener_ = 0;
    mutable std::mutex   mutex_;
    bool                 initialized_ = false;
    bool                 pause_on_background_ = false;
    RequestConfiguration configuration_;
};

}  // namespace kits::ads_sdk
