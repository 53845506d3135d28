/*
 * Carries a full-screen ad from load to close. A load asks the network for an outcome after its
 * latency and hands over a new ad, an error or neither. A show moves state_ from loaded to claimed
 * and takes the network's screen; the frame end moves it to showing, and closing moves it to used
 * and frees the screen. Queued events and steps keep the ad alive themselves, but the ad holds the
 * network only weakly.
 */
#include "kits/ads_sdk/full_screen_ad.h"

#include <nlohmann/json.hpp>

#include "kits/ads_sdk/network.h"

namespace kits::ads_sdk {

namespace {

nlohmann::json extras_of(const AdRequest& request) {
    nlohmann::json extra = nlohmann::json::object();
    if (!request.extras.empty()) extra["extras"] = request.extras;
    return extra;
}

}  // namespace

FullScreenAd::FullScreenAd(Key, Network& network, AdFormat format, std::string unit, std::string response_id)
    : network_(network.weak_from_this()), format_(format), unit_(std::move(unit)), response_id_(std::move(response_id)) {}

std::string FullScreenAd::response_info() const {
    // The replace handler swaps invalid UTF-8 in the unit for a replacement character, where the
    // default handler would throw.
    return nlohmann::json{{"response_id", response_id_}, {"adapter", "simulated"}, {"format", format_name(format_)},
                          {"unit", unit_}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Another ad on the screen is not looked at here, so a show after a true answer can still be
// refused.
bool FullScreenAd::can_show() const { return state_ == State::loaded && !destroyed_; }
bool FullScreenAd::showing() const { return state_ == State::claimed || state_ == State::showing; }
bool FullScreenAd::destroyed() const { return destroyed_; }

void FullScreenAd::destroy() {
    // The exchange lets one call record the destroy, however many are made. state_ is left alone,
    // so a show already claimed goes on to its close.
    if (destroyed_.exchange(true)) return;
    if (auto net = network_.lock()) net->record("destroy", format_, unit_);
}

void FullScreenAd::click() {
    if (state_ != State::showing) return;
    if (auto net = network_.lock()) {
        auto self = shared_from_this();
        net->raise([self] { self->on_clicked.invoke(); });
    }
}

void FullScreenAd::load_ad(AdFormat format, std::string unit, const AdRequest& request, Maker make, Completion completion) {
    Network& net = Network::current();
    net.record("load", format, unit, extras_of(request));
    std::weak_ptr<Network> weak = net.weak_from_this();
    net.after_latency([weak, format, unit, make, completion] {
        auto net = weak.lock();
        if (!net) return;
        auto outcome = net->decide_load(unit, true);
        if (outcome.kind == Network::LoadOutcome::failed) {
            net->record("load_failed", format, unit, {{"code", outcome.error.code}, {"message", outcome.error.message}});
            // The callback carries its own copy of the error, so the pointer is valid only while
            // the completion runs.
            net->raise([completion, error = outcome.error] {
                if (completion) completion(nullptr, &error);
            });
        } else if (outcome.kind == Network::LoadOutcome::neither) {
            net->record("load_failed", format, unit, {{"null_ad_null_error", true}});
            net->raise([completion] {
                if (completion) completion(nullptr, nullptr);
            });
        } else {
            auto ad = make(Key{}, *net, unit, net->next_response_id());
            net->record("loaded", format, unit, {{"response_id", ad->response_id_}});
            // A repeated answer hands over the same ad again, not a second one.
            const int answers = net->settings().repeat_load_answers ? 2 : 1;
            for (int i = 0; i < answers; ++i)
                net->raise([completion, ad] {
                    if (completion) completion(ad, nullptr);
                });
        }
    });
}

// Why a show is refused, or none; a show that is not refused holds the screen.
std::optional<AdError> FullScreenAd::refusal() {
    auto net = network_.lock();
    if (destroyed_) return AdError{kShowDestroyed, "The ad was destroyed."};
    State expected = State::loaded;
    // Of two shows racing for the ad, one finds loaded and claims it; the other finds claimed and
    // gets kShowAlreadyUsed.
    if (!state_.compare_exchange_strong(expected, State::claimed))
        return AdError{kShowAlreadyUsed, "The ad has already been shown."};
    if (!net->claim_screen(shared_from_this())) {
        state_ = State::loaded;  // still usable once the other ad is gone
        return AdError{kShowAnotherAdUp, "Another full-screen ad is already showing."};
    }
    if (net->settings().fail_shows) {
        // This failure uses the ad up, and the screen claimed just above must be given back or
        // later ads would be refused.
        net->release_screen(this);
        state_ = State::used;
        return AdError{kShowInternalError, "Internal error: the ad could not be presented."};
    }
    return std::nullopt;
}

void FullScreenAd::show_ad(RewardCallback on_reward) {
    auto net = network_.lock();
    if (!net) return;
    net->record("show", format_, unit_);
    auto self = shared_from_this();
    if (auto error = refusal()) {
        net->at_frame_end([self, error = *error] { self->fail_to_open(error); });
        return;
    }
    {
        // Stored only once the show is accepted, so a second, refused show cannot replace the
        // callback of the first.
        std::lock_guard lock(mutex_);
        on_reward_ = std::move(on_reward);
    }
    net->at_frame_end([self] { self->open(); });
}

void FullScreenAd::open() {
    auto net = network_.lock();
    // close_by_player() may have opened the ad already; the queued open() then finds showing or
    // used and does not raise the events twice.
    if (!net || state_ != State::claimed) return;
    state_    = State::showing;
    shown_at_ = net->engine().time().real_time();
    auto self = shared_from_this();
    const auto settings = net->settings();
    net->record("opened", format_, unit_);
    if (settings.close_before_open) net->raise([self] { self->on_closed.invoke(); });  // an SDK out of order
    net->raise([self] { self->on_opened.invoke(); });
    net->raise([self] { self->on_impression.invoke(); });
    std::optional<AdValue> value;
    if (!settings.paid_value_missing) value = settings.paid_value;
    net->record_paid(format_, unit_, value ? &*value : nullptr);
    net->raise([self, value] { self->on_paid.invoke(value ? &*value : nullptr); });
    if (!settings.auto_close) return;
    // The game is paused while the ad is up: real time passes with no frame run.
    net->at_frame_end([self, net_weak = network_, duration = settings.ad_duration] {
        auto net = net_weak.lock();
        if (!net || self->state_ != State::showing) return;
        net->engine().pass_real_time(duration);
        self->finish(true);
    });
}

void FullScreenAd::finish(bool earned) {
    auto net = network_.lock();
    if (!net || state_ != State::showing) return;
    state_ = State::used;
    auto self = shared_from_this();
    RewardCallback on_reward;
    {
        std::lock_guard lock(mutex_);
        // Moved out so that the ad no longer holds the callback, which may itself hold a reference
        // to the ad.
        on_reward = std::move(on_reward_);
    }
    const bool rewarded = format_ == AdFormat::rewarded || format_ == AdFormat::rewarded_interstitial;
    if (earned && rewarded) {
        const Reward reward = net->settings().reward;
        net->record("reward", format_, unit_, {{"type", reward.type}, {"amount", reward.amount}});
        const int grants = net->settings().repeat_rewards ? 2 : 1;
        for (int i = 0; i < grants; ++i)
            net->raise([on_reward, reward] {
                if (on_reward) on_reward(reward);
            });
    }
    net->record("closed", format_, unit_);
    // Freed before on_closed is raised, so a listener that shows the next ad finds the screen
    // free.
    net->release_screen(this);
    net->raise([self] { self->on_closed.invoke(); });
}

void FullScreenAd::close_by_player() {
    auto net = network_.lock();
    if (!net) return;
    if (state_ == State::claimed) open();  // closed in the frame it was shown
    const double up_for = net->engine().time().real_time() - shown_at_;
    // With a duration of 5, a rewarded ad opened at 100 and closed at 103 was up for 3 and earns
    // nothing; closed at 105 it earns the reward. The 1e-9 keeps rounding from taking away the
    // reward of a full view.
    finish(up_for + 1e-9 >= net->settings().ad_duration);
}

void FullScreenAd::fail_to_open(const AdError& error) {
    auto net = network_.lock();
    if (!net) return;
    net->record("failed_to_open", format_, unit_, {{"code", error.code}, {"message", error.message}});
    auto self = shared_from_this();
    net->raise([self, error] { self->on_failed_to_open.invoke(error); });
}

}  // namespace kits::ads_sdk
