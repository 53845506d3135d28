/*
 * Carries a banner from request to events through the simulated network. load records the request
 * and schedules answer_load after the latency; that asks the network for the outcome, updates the
 * state and raises the events. The view holds the network weakly, and most operations do nothing
 * once the network is gone or the view destroyed. Showing and hiding only set a flag, independent
 * of loading.
 */
#include "kits/ads_sdk/banner_view.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kits/ads_sdk/network.h"

namespace kits::ads_sdk {

BannerView::BannerView(Key, Network& network, std::string unit, BannerSize size, AdPosition position)
    : network_(network.weak_from_this()),
      unit_(std::move(unit)),
      size_(size.resolved(network.settings().screen_width_dp)),
      position_(position),
      density_(network.settings().density) {}

std::shared_ptr<BannerView> BannerView::create(std::string unit, BannerSize size, AdPosition position) {
    Network& network = Network::current();
    // Shared ownership is required: load and answer_load take weak and shared pointers to the view
    // itself.
    auto     view    = std::make_shared<BannerView>(Key{}, network, std::move(unit), size, position);
    network.track_banner(view);
    return view;
}

void BannerView::load(const AdRequest& request) {
    auto net = network_.lock();
    if (!net || destroyed_) return;
    nlohmann::json extra = {{"position", static_cast<int>(position_)}, {"width", size_.width}, {"height", size_.height}};
    if (!request.extras.empty()) extra["extras"] = request.extras;
    net->record("load", AdFormat::banner, unit_, extra);
    // A waiting answer does not keep the view alive; if the view is released or destroyed first,
    // no load event follows.
    std::weak_ptr<BannerView> weak = weak_from_this();
    net->after_latency([weak] {
        if (auto view = weak.lock()) view->answer_load();
    });
}

void BannerView::answer_load() {
    auto net = network_.lock();
    if (!net || destroyed_) return;
    // Each raised event captures this pointer, so the view lives until its handlers have run.
    auto self    = shared_from_this();
    auto outcome = net->decide_load(unit_, false);
    if (outcome.kind == Network::LoadOutcome::failed) {
        loaded_ = false;
        net->record("load_failed", AdFormat::banner, unit_, {{"code", outcome.error.code}, {"message", outcome.error.message}});
        // The error is copied into the event because the local outcome ends with this call.
        net->raise([self, error = outcome.error] { self->on_load_failed.invoke(error); });
        return;
    }
    {
        // response_info reads the id under the same lock. The block ends before any event is
        // raised, so a handler can call response_info without blocking on it.
        std::lock_guard lock(mutex_);
        response_id_ = net->next_response_id();
    }
    loaded_ = true;
    net->record("loaded", AdFormat::banner, unit_);
    net->raise([self] { self->on_loaded.invoke(); });
    const auto settings = net->settings();
    std::optional<AdValue> value;
    if (!settings.paid_value_missing) value = settings.paid_value;
    net->raise([self] { self->on_impression.invoke(); });
    net->record_paid(AdFormat::banner, unit_, value ? &*value : nullptr);
    // Handlers get null when the settings leave the paid value out. Otherwise the pointer refers
    // to the event's own copy and is valid only during the call.
    net->raise([self, value] { self->on_paid.invoke(value ? &*value : nullptr); });
}

void BannerView::show() {
    auto net = network_.lock();
    if (!net || destroyed_) return;
    hidden_ = false;
    net->record("show", AdFormat::banner, unit_);
}

void BannerView::hide() {
    auto net = network_.lock();
    if (!net || destroyed_) return;
    hidden_ = true;
    net->record("hide", AdFormat::banner, unit_);
}

void BannerView::click() {
    auto net = network_.lock();
    // Visibility is tested at the moment of the press, as the reservation that led here may be
    // older than a hide or destroy.
    if (!net || !visible()) return;
    net->record("click", AdFormat::banner, unit_);
    engine::log_info("Banner ad pressed: its click-through opens (test ad, nothing leaves the game)");
    auto self = shared_from_this();
    net->raise([self] { self->on_clicked.invoke(); });
}

void BannerView::destroy() {
    // The atomic exchange lets only the first call record the destruction, even when calls
    // overlap.
    if (destroyed_.exchange(true)) return;
    if (auto net = network_.lock()) net->record("destroy", AdFormat::banner, unit_);
}

// A width of 320 at density 2.625 gives 840 pixels; a height of 50 gives 131.25, rounded to 131.
int BannerView::width_in_pixels() const { return static_cast<int>(std::lround(size_.width * density_)); }
int BannerView::height_in_pixels() const { return static_cast<int>(std::lround(size_.height * density_)); }

std::string BannerView::response_info() const {
    std::lock_guard lock(mutex_);
    // No load has succeeded yet. A later failure leaves the last id in place, so this then still
    // describes the earlier ad.
    if (response_id_.empty()) return "null";
    // The replace handler swaps invalid UTF-8 in the unit for a replacement character, where the
    // default would throw.
    return nlohmann::json{{"response_id", response_id_}, {"adapter", "simulated"}, {"format", "banner"}, {"unit", unit_}}
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kits::ads_sdk
