/*
 * Runs the SDK's start-up and holds its app-wide settings. initialize() answers through the
 * network after its latency, and changes of the engine's app focus are passed on as app-state
 * events by way of the network too. The mutex guards the initialized flag, the pause setting and
 * the request configuration; delayed work holds weak references, so it does nothing once the
 * services are gone.
 */
#include "kits/ads_sdk/mobile_ads.h"

#include "engine/core/log.h"
#include "kits/ads_sdk/install.h"
#include "kits/ads_sdk/network.h"

namespace kits::ads_sdk {

MobileAds::MobileAds(engine::Engine& engine, Network& network) : engine_(engine), network_(network) {
    focus_listener_ = engine_.app_focus().listen([this](bool foreground) { report_app_state(foreground); });
}

// The listener holds a plain pointer to this object, so it must be removed before the object goes.
MobileAds::~MobileAds() { engine_.app_focus().unlisten(focus_listener_); }

MobileAds& MobileAds::current() {
    engine::Engine& engine = engine::Engine::current();
    if (auto* ads = engine.service<MobileAds>()) return *ads;
    engine::log_warning("Ad SDK used before kits::ads_sdk::install(); installing it now");
    install(engine);
    return *engine.service<MobileAds>();
}

void MobileAds::initialize(InitCompletion completion) {
    network_.record("init", std::nullopt, "", {{"stage", "request"}});
    std::weak_ptr<Network> weak = network_.weak_from_this();
    std::weak_ptr<MobileAds> weak_self = weak_from_this();
    network_.after_latency([weak_self, weak, completion] {
        auto net  = weak.lock();
        auto self = weak_self.lock();
        if (!net || !self) return;
        const auto settings = net->settings();
        // A failed start answers with a null status and leaves initialized_ unchanged.
        if (settings.fail_init) {
            net->record("init", std::nullopt, "", {{"stage", "complete"}, {"ok", false}});
            net->raise([completion] {
                if (completion) completion(nullptr);
            });
            return;
        }
        {
            // Set before the answer is raised, so a completion that asks initialized() gets true.
            std::lock_guard lock(self->mutex_);
            self->initialized_ = true;
        }
        InitStatus status;
        status.adapters["simulated"] = AdapterStatus{AdapterState::Ready, "Ready", settings.latency};
        net->record("init", std::nullopt, "", {{"stage", "complete"}, {"ok", true}});
        // The status is copied into the callback, and the pointer is valid only during the call.
        net->raise([completion, status] {
            if (completion) completion(&status);
        });
    });
}

bool MobileAds::initialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void MobileAds::set_events_on_main_thread(bool on) { network_.set_events_on_main_thread(on); }

void MobileAds::set_pause_on_background(bool on) {
    std::lock_guard lock(mutex_);
    pause_on_background_ = on;
}

bool MobileAds::pause_on_background() const {
    std::lock_guard lock(mutex_);
    return pause_on_background_;
}

void MobileAds::set_request_configuration(const RequestConfiguration& configuration) {
    std::lock_guard lock(mutex_);
    configuration_ = configuration;
}

RequestConfiguration MobileAds::request_configuration() const {
    std::lock_guard lock(mutex_);
    return configuration_;
}

void MobileAds::report_app_state(bool foreground) {
    const AppState state = foreground ? AppState::Foreground : AppState::Background;
    std::weak_ptr<MobileAds> weak_self = weak_from_this();
    // Raised through the network rather than invoked here, so listeners are called where those of
    // the other SDK events are.
    network_.raise([weak_self, state] {
        if (auto self = weak_self.lock()) self->on_app_state_changed.invoke(state);
    });
}

}  // namespace kits::ads_sdk
