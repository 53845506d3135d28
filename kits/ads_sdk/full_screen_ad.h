#pragma once
// What the four full-screen formats share: the load path, the can-show query, show, destroy,
// response information and the ad events. A loaded ad can be shown once.
//
// Events (raised as the Network delivers them, see network.h):
//   on_paid(value)        revenue of the impression; the value may be missing (null)
//   on_impression, on_clicked
//   on_opened             the full-screen content opened
//   on_closed             the full-screen content closed
//   on_failed_to_open     show failed; error codes below
// The earned-reward callback of a rewarded format runs before on_closed.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "kits/ads_sdk/ad_types.h"
#include "kits/ads_sdk/signal.h"

namespace kits::ads_sdk {

class Network;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using RewardCallback = std::function<void(const Reward&)>;

    static constexpr int kShowInternalError = 0;  // the `fail_shows` injection
    static constexpr int kShowAlreadyUsed   = 1;  // the ad was shown before
    static constexpr int kShowDestroyed     = 2;  // the ad was destroyed
    static constexpr int kShowAnotherAdUp   = 3;  // another full-screen ad is up

    // Made only by a load; the constructor's key keeps it that way.
    class Key {
        friend class FullScreenAd;
        Key() = default;
    };
    FullScreenAd(Key, Network& network, AdFormat format, std::string unit, std::string response_id);
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&)            = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    Signal<const AdValue*>  on_paid;
    Signal<>                on_impression;
    Signal<>                on_clicked;
    Signal<>                on_opened;
    Signal<>                on_closed;
    Signal<const AdError&>  on_failed_to_open;

    AdFormat           format() const { return format_; }
    const std::string& unit() const { return unit_; }
    // A JSON text: response id, adapter, format, unit.
    std::string        response_info() const;
    // Loaded, not shown yet and not destroyed.
    bool               can_show() const;
    bool               showing() const;
    bool               destroyed() const;
    // Releases the ad: a later show raises on_failed_to_open; a show already under way finishes.
    void               destroy();
    // The player taps the ad that is up (the window's overlay).
    void               click();

protected:
    using Completion = std::function<void(std::shared_ptr<FullScreenAd> ad, const AdError* error)>;
    using Maker      = std::function<std::shared_ptr<FullScreenAd>(Key, Network&, std::string unit, std::string response)>;
    // The static-style load of every format: records the request, answers after the latency with
    // an ad, an error or (under the injection) neither.
    static void load_ad(AdFormat format, std::string unit, const AdRequest& request, Maker make, Completion completion);
    // Shows the ad; on_reward (rewarded formats) runs when the reward is earned.
    void show_ad(RewardCallback on_reward);

    template <class T>
    static Maker maker() {
        return [](Key key, Network& n, std::string unit, std::string response) -> std::shared_ptr<FullScreenAd> {
            return std::make_shared<T>(key, n, std::move(unit), std::move(response));
        };
    }
    template <class T>
    static Completion typed(std::function<void(std::shared_ptr<T>, const AdError*)> completion) {
        return [completion](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
            if (completion) completion(std::static_pointer_cast<T>(ad), error);
        };
    }

private:
    friend class Network;
    enum class State { loaded, claimed, showing, used };
    std::optional<AdError> refusal();
    void open();                    // at the frame end after show: opened, impression, paid
    void finish(bool earned);       // reward (when earned), closed
    void close_by_player();         // the overlay's close
    void fail_to_open(const AdError& error);

    std::weak_ptr<Network> network_;
    AdFormat               format_;
    std::string            unit_;
    std::string            response_id_;
    std::atomic<State>     state_{State::loaded};
    std::atomic<bool>      destroyed_{false};
    mutable std::mutex     mutex_;
    RewardCallback         on_reward_;
    double                 shown_at_ = 0;  // real time when it opened
};

}  // namespace kits::ads_sdk
