/*
 * Keeps the player's consent status in memory and in the preferences, and decides from the region
 * and the stored answer whether the form is needed. The status starts from storage; update() works
 * it out afresh after the network's latency, and without a successful update the form call ends in
 * an error. The form's answer is stored for later runs. The mutex guards the in-memory state and
 * is let go before storage, the network or a callback is used. Delayed work holds a weak reference
 * and ends silently when the object is gone.
 */
#include "kits/ads_sdk/consent_information.h"

#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "kits/ads_sdk/install.h"
#include "kits/ads_sdk/network.h"

namespace kits::ads_sdk {

namespace {

engine::Preferences& store(engine::Engine& engine) {
    if (auto* p = engine.service<engine::Preferences>()) return *p;
    return engine::prefs();  // logs that the store was missing and opens it
}

ConsentStatus stored_status(engine::Engine& engine) {
    const int value = store(engine).get_int(ConsentInformation::kStatusKey, 0);
    // A cast of a number outside the enum would give a status that no switch handles, so 7 or -1
    // is logged and read as Unknown; a missing key reads as 0, which is Unknown too.
    if (value < 0 || value > 3) {
        engine::log_error("Ad SDK: stored consent status " + std::to_string(value) + " is not valid; treating it as unknown");
        return ConsentStatus::Unknown;
    }
    return static_cast<ConsentStatus>(value);
}

}  // namespace

const char* consent_status_name(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

ConsentInformation::ConsentInformation(engine::Engine& engine, Network& network)
    : engine_(engine), network_(network), status_(stored_status(engine)) {}

ConsentInformation& ConsentInformation::current() {
    engine::Engine& engine = engine::Engine::current();
    if (auto* consent = engine.service<ConsentInformation>()) return *consent;
    engine::log_warning("Consent SDK used before kits::ads_sdk::install(); installing it now");
    install(engine);
    return *engine.service<ConsentInformation>();
}

ConsentStatus ConsentInformation::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool ConsentInformation::can_request_ads() const {
    // The status loaded from an earlier run counts here, so this can be true before any update in
    // this run.
    const ConsentStatus s = status();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

PrivacyOptionsRequirement ConsentInformation::privacy_options_requirement() const {
    {
        std::lock_guard lock(mutex_);
        if (!updated_) return PrivacyOptionsRequirement::Unknown;
    }
    return network_.settings().consent_region == ConsentRegion::Regulated ? PrivacyOptionsRequirement::Required
                                                                          : PrivacyOptionsRequirement::NotRequired;
}

// The region is asked first, so a stored yes does not matter where consent is not regulated. In a
// regulated region an answer of 1 gives Obtained; 0 or no answer gives Required.
ConsentStatus ConsentInformation::status_after_update() const {
    if (network_.settings().consent_region == ConsentRegion::NotRegulated) return ConsentStatus::NotRequired;
    return store(engine_).get_int(kAnswerKey, 0) == 1 ? ConsentStatus::Obtained : ConsentStatus::Required;
}

void ConsentInformation::update(const ConsentRequestParameters& parameters, Completion completion) {
    std::weak_ptr<ConsentInformation> weak = weak_from_this();
    network_.after_latency([weak, parameters, completion] {
        auto self = weak.lock();
        if (!self) return;
        // A failed update leaves the status and updated_ as they were, so an earlier success in
        // this run still lets the form be shown.
        if (self->network_.settings().fail_consent_update) {
            self->complete(completion, FormError{kUpdateFailed, "Consent information update failed: network error."});
            return;
        }
        const ConsentStatus status = self->status_after_update();
        {
            std::lock_guard lock(self->mutex_);
            self->status_    = status;
            self->updated_   = true;
            self->under_age_ = parameters.under_age_of_consent;
        }
        self->store_status(status);
        self->complete(completion, std::nullopt);
    });
}

void ConsentInformation::load_and_show_form_if_required(Completion completion) {
    bool updated, under_age;
    ConsentStatus status;
    {
        std::lock_guard lock(mutex_);
        updated   = updated_;
        under_age = under_age_;
        status    = status_;
    }
    if (!updated)
        return network_.at_frame_end([weak = weak_from_this(), completion] {
            if (auto self = weak.lock())
                self->complete(completion, FormError{kNotUpdated, "Consent information has not been updated in this run."});
        });
    // Having nothing to show counts as success; under-age users end here even with Required, and
    // their status stays so.
    if (status != ConsentStatus::Required || under_age)
        return network_.at_frame_end([weak = weak_from_this(), completion] {
            if (auto self = weak.lock()) self->complete(completion, std::nullopt);
        });
    // The form is up until the player answers, a network round trip later.
    network_.after_latency([weak = weak_from_this(), completion] {
        auto self = weak.lock();
        if (!self) return;
        const auto settings = self->network_.settings();
        if (settings.fail_consent_form) {
            self->network_.record("consent_form", std::nullopt, "", {{"error", kFormFailed}});
            self->complete(completion, FormError{kFormFailed, "The consent form could not be loaded."});
            return;
        }
        FormPresenter presenter;
        {
            // The presenter is copied and called after the lock is released: it may answer at
            // once, and answer_form() takes the same mutex.
            std::lock_guard lock(self->mutex_);
            presenter = self->presenter_;
        }
        if (!presenter) return self->answer_form(settings.consent_answer, completion);
        // Copies of the answer function share this flag. The first call swaps false for true and
        // goes on; a second finds true and is dropped.
        auto answered = std::make_shared<bool>(false);
        presenter([weak = std::weak_ptr<ConsentInformation>(self), completion, answered](bool yes) {
            if (std::exchange(*answered, true)) return;  // one answer per form
            if (auto me = weak.lock()) me->answer_form(yes, completion);
        });
    });
}

void ConsentInformation::answer_form(bool yes, Completion completion) {
    network_.record("consent_form", std::nullopt, "", {{"answer", yes ? "yes" : "no"}});
    store_answer(yes);
    const ConsentStatus status = yes ? ConsentStatus::Obtained : ConsentStatus::Required;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    store_status(status);
    // A no is a valid answer, so it completes without an error while the status stays Required.
    complete(completion, std::nullopt);
}

void ConsentInformation::set_form_presenter(FormPresenter presenter) {
    std::lock_guard lock(mutex_);
    presenter_ = std::move(presenter);
}

void ConsentInformation::reset() {
    {
        std::lock_guard lock(mutex_);
        status_  = ConsentStatus::Unknown;
        updated_ = false;
    }
    auto& p = store(engine_);
    p.delete_key(kAnswerKey);
    p.delete_key(kStatusKey);
    p.flush();
}

// Changes the network's region along with the status, or the next update() could work out a
// different one. Required gives a regulated region and a stored no; NotRequired leaves the stored
// answer alone, so an old yes counts again once the region is regulated.
void ConsentInformation::set_status(ConsentStatus status) {
    if (status == ConsentStatus::Unknown) return reset();
    network_.change_settings([status](NetworkSettings& s) {
        s.consent_region = status == ConsentStatus::NotRequired ? ConsentRegion::NotRegulated : ConsentRegion::Regulated;
    });
    if (status != ConsentStatus::NotRequired) store_answer(status == ConsentStatus::Obtained);
    {
        std::lock_guard lock(mutex_);
        status_ = status;
    }
    store_status(status);
}

// The SDK's own storage is written through at once, as a real SDK's is: a killed app keeps it.
void ConsentInformation::store_status(ConsentStatus status) {
    auto& p = store(engine_);
    if (p.has_key(kStatusKey) && p.get_int(kStatusKey, -1) == static_cast<int>(status)) return;
    p.set_int(kStatusKey, static_cast<int>(status));
    p.flush();
}

void ConsentInformation::store_answer(bool yes) {
    auto& p = store(engine_);
    p.set_int(kAnswerKey, yes ? 1 : 0);
    p.flush();
}

void ConsentInformation::complete(Completion completion, std::optional<FormError> error) {
    // The error lives in the posted function, so the pointer the completion gets is valid only
    // during that call.
    engine_.main_queue().post([completion, error] {
        if (completion) completion(error ? &*error : nullptr);
    });
}

}  // namespace kits::ads_sdk
