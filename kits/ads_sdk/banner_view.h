#pragma once
// A banner view: made from an ad-unit identifier, a size and a screen position. It is visible
// from the moment it has loaded an ad unless hidden; show and hide switch that; destroy ends it
// (later calls do nothing). Each load answers after the network's latency with on_loaded or
// on_load_failed; a load that answers after destroy raises nothing.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "kits/ads_sdk/ad_types.h"
#include "kits/ads_sdk/banner_size.h"
#include "kits/ads_sdk/signal.h"

namespace kits::ads_sdk {

class Network;

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    class Key {
        friend class BannerView;
        Key() = default;
    };
    BannerView(Key, Network& network, std::string unit, BannerSize size, AdPosition position);
    BannerView(const BannerView&)            = delete;
    BannerView& operator=(const BannerView&) = delete;

    static std::shared_ptr<BannerView> create(std::string unit, BannerSize size, AdPosition position);

    Signal<>               on_loaded;
    Signal<const AdError&> on_load_failed;
    Signal<const AdValue*> on_paid;        // after each load that fills; the value may be missing
    Signal<>               on_impression;  // after each load that fills
    Signal<>               on_clicked;     // the player pressed the visible banner

    void load(const AdRequest& request);
    void show();
    void hide();
    void destroy();
    // The player presses the banner: its click-through opens (recorded and logged); nothing
    // when it is not visible.
    void click();

    bool        loaded() const { return loaded_; }
    bool        destroyed() const { return destroyed_; }
    bool        hidden() const { return hidden_; }
    // Shown on the screen: loaded, not hidden, not destroyed.
    bool        visible() const { return loaded_ && !hidden_ && !destroyed_; }
    const std::string& unit() const { return unit_; }
    AdPosition  position() const { return position_; }
    BannerSize  size() const { return size_; }     // resolved: full-width sizes carry the width
    int         width_in_pixels() const;
    int         height_in_pixels() const;
    // A JSON text: response id, adapter, format, unit; "null" before the first ad loaded.
    std::string response_info() const;

private:
    void answer_load();

    std::weak_ptr<Network> network_;
    std::string            unit_;
    BannerSize             size_;
    AdPosition             position_;
    float                  density_;
    std::atomic<bool>      loaded_{false};
    std::atomic<bool>      hidden_{false};
    std::atomic<bool>      destroyed_{false};
    mutable std::mutex     mutex_;
    std::string            response_id_;
};

}  // namespace kits::ads_sdk
