// The consent gather step: update the consent information, then show the form only when consent
// is still required. Completes exactly once per call.
#include "game/ads/consent_controller.h"

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "game/ads/main_thread_handoff.h"
#include "kits/ads_sdk/consent_information.h"

std::function<void()> ConsentController::Showform;

static engine::AppStatic reset_consent_statics{[] { ConsentController::Showform = {}; }};

void ConsentController::GatherConsent(Completion onComplete) {
    engine::log_info("Gathering consent.");
    auto complete = [onComplete](std::optional<std::string> error) {
        if (onComplete) onComplete(std::move(error));
    };
    // The consent SDK may answer on a thread of its own; the steps after it run on the main thread.
    const game_ads::MainThreadHandoff on_main(engine());
    using kits::ads_sdk::FormError;
    kits::ads_sdk::ConsentInformation::current().update({.under_age_of_consent = false}, on_main.wrap<const FormError*>([complete, on_main](const FormError* error) {
        if (error) return complete(error->message);
        engine::log_info("Consent information updated.");
        if (kits::ads_sdk::ConsentInformation::current().can_request_ads()) return complete(std::nullopt);
        kits::ads_sdk::ConsentInformation::current().load_and_show_form_if_required(on_main.wrap<const FormError*>([complete](const FormError* form_error) {
            if (form_error) return complete(form_error->message);
            if (Showform) Showform();
            complete(std::nullopt);
        }));
    }));
}

bool ConsentController::CanRequestAds() const { return kits::ads_sdk::ConsentInformation::current().can_request_ads(); }
