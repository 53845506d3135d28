#pragma once
// The consent SDK of one app run (a service of the engine; install() makes it): the consent
// status, its update, the consent form, whether ads may be requested, the privacy-options
// requirement and a reset. Completions always run on the main thread, at the start of a frame.
//
// The player's answer is kept in the SDK's own preference keys ("ads_sdk.consent_status",
// "ads_sdk.consent_answer"), so the status of an earlier run is known at start-up.
//
// Simulation: in a regulated region (the Network's consent_region) the status after an update is
// obtained when the player said yes in an earlier form, otherwise required; elsewhere it is not
// required. The form takes the Network's consent_answer: yes obtains consent, no leaves it
// required (the form comes again at the next launch). A user under the age of consent is never
// shown the form and consent stays required.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/core/engine.h"

namespace kits::ads_sdk {

class Network;

enum class ConsentStatus : int { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
const char* consent_status_name(ConsentStatus status);  // "Unknown", "Required", ...

enum class PrivacyOptionsRequirement : int { Unknown = 0, Required = 1, NotRequired = 2 };

struct ConsentRequestParameters {
    bool under_age_of_consent = false;
};

struct FormError {
    int         code = 0;
    std::string message;
};

class ConsentInformation : public std::enable_shared_from_this<ConsentInformation> {
public:
    // Called once: with the error, or with none.
    using Completion = std::function<void(const FormError* error)>;
    // Shows the consent form to the player (the window's dialog) and calls the answer once,
    // on the main thread, with the player's choice.
    using FormPresenter = std::function<void(std::function<void(bool yes)> answer)>;

    static constexpr int kUpdateFailed = 1;  // the `fail_consent_update` injection
    static constexpr int kNotUpdated   = 2;  // form asked for before any update in this run
    static constexpr int kFormFailed   = 3;  // the `fail_consent_form` injection

    static constexpr const char* kStatusKey = "ads_sdk.consent_status";
    static constexpr const char* kAnswerKey = "ads_sdk.consent_answer";

    ConsentInformation(engine::Engine& engine, Network& network);

    // The current app run's instance (installed on first use when install() was not called).
    static ConsentInformation& current();

    // At start-up: the status stored by an earlier run, or unknown.
    ConsentStatus status() const;
    // Asks for the consent information; answers after the network's latency.
    void update(const ConsentRequestParameters& parameters, Completion completion);
    // Shows the consent form when consent is required (after the player's answer), otherwise
    // answers at once; an error when no update was made in this run.
    void load_and_show_form_if_required(Completion completion);
    // Ads may be requested: consent obtained or not required.
    bool can_request_ads() const;
    PrivacyOptionsRequirement privacy_options_requirement() const;
    // Forgets the stored answer; the status is unknown until the next update.
    void reset();
    // Console and tests: sets the status as if the player had answered in an earlier run
    // (obtained keeps a yes, required forgets it, not required makes the region unregulated,
    // unknown resets).
    void set_status(ConsentStatus status);
    // With a presenter, a form that loads waits for the player's answer instead of taking the
    // network's consent_answer; an empty presenter restores the simulated answer.
    void set_form_presenter(FormPresenter presenter);

private:
    ConsentStatus status_after_update() const;
    void          store_status(ConsentStatus status);
    void          store_answer(bool yes);
    void          complete(Completion completion, std::optional<FormError> error);
    void          answer_form(bool yes, Completion completion);

    engine::Engine&    engine_;
    Network&           network_;
    mutable std::mutex mutex_;
    ConsentStatus      status_  = ConsentStatus::Unknown;
    bool               updated_ = false;  // an update succeeded in this run
    bool               under_age_ = false;
    FormPresenter      presenter_;
};

}  // namespace kits::ads_sdk
