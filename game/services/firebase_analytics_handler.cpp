/*
 * Passes named events, alone or with string parameters, to the analytics SDK. The log methods
 * share one gate, isInitialized, which InitializeFirebase_Analytics opens once the SDK is
 * configured. Mission events take the longer path: log_mission_event builds parallel name and
 * value lists, and the group method checks them and pairs them up by index.
 */
#include "game/services/firebase_analytics_handler.h"

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ads/ads_controller.h"
#include "kits/analytics_sdk/analytics.h"

engine::Ref<FirebaseAnalyticsHandler> FirebaseAnalyticsHandler::Instance;

static engine::AppStatic reset_analytics_handler{[] { FirebaseAnalyticsHandler::Instance = {}; }};

namespace sdk = kits::analytics_sdk;

void FirebaseAnalyticsHandler::on_create() {
    // The component is destroyed here, not object(), so a duplicate handler does not ask for its
    // whole object to go.
    if (Instance) {
        engine().destroy(*this);
        return;
    }
    Instance = this;
}

void FirebaseAnalyticsHandler::InitializeFirebase_Analytics() {
    PrintStatus("Enabling data collection.", false);
    sdk::Analytics::current().set_collection_enabled(true);
    PrintStatus("Set user properties.", false);
    sdk::Analytics::current().set_user_property("sign_up_method", "Google");
    sdk::Analytics::current().set_session_timeout(std::chrono::minutes(30));
    // Set last, so that no event passes the log methods' test before collection, the user property
    // and the session timeout are in place.
    isInitialized = true;
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(std::string eventName) {
    if (!isInitialized) return;
    sdk::Analytics::current().log_event(eventName);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(std::string eventName, std::string parameterName, std::string parameterValue) {
    if (!isInitialized) return;
    sdk::Analytics::current().log_event(eventName, parameterName, parameterValue);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent_Group(std::string eventName, int totalParameters,
                                                      std::vector<std::string> parameterName,
                                                      std::vector<std::string> parameterValue) {
    if (!isInitialized) return;
    // A negative total wraps to a huge count here, but the sign test below rejects it before count
    // serves as a size. With 3 names, 2 values and a total of 3, count exceeds the values and the
    // event is dropped.
    const auto count = static_cast<std::size_t>(totalParameters);
    if (totalParameters < 0 || count > parameterName.size() || count > parameterValue.size()) {
        engine::log_error("FirebaseAnalyticsHandler: event '" + eventName + "' asks for " + std::to_string(totalParameters) +
                          " parameters but has " + std::to_string(parameterName.size()) + " names and " +
                          std::to_string(parameterValue.size()) + " values; nothing sent");
        return;
    }
    std::vector<sdk::Parameter> parameters;
    parameters.reserve(count);
    for (std::size_t i = 0; i < count; ++i) parameters.push_back({parameterName[i], parameterValue[i]});
    sdk::Analytics::current().log_event(eventName, parameters);
}

void FirebaseAnalyticsHandler::PrintStatus(std::string _string, bool /*errorLog*/) {
    if (AdsController::Instance && AdsController::Instance->DebugMode) engine::log_info(_string);
}

namespace services {

void log_mission_event(const std::string& event, int mission,
                       const std::vector<std::pair<std::string, std::string>>& details) {
    if (!FirebaseAnalyticsHandler::Instance) return;
    std::vector<std::string> names{"mission"};
    // The mission argument counts from zero: 0 is sent as "1".
    std::vector<std::string> values{std::to_string(mission + 1)};
    for (const auto& [name, value] : details) {
        names.push_back(name);
        values.push_back(value);
    }
    // Taken before the call because names is moved into it. Argument order is not fixed in C++, so
    // names.size() written inline could read a vector already moved from. Two details give a count
    // of 3.
    const int count = static_cast<int>(names.size());
    FirebaseAnalyticsHandler::Instance->LogFirebaseEvent_Group(event, count, std::move(names), std::move(values));
}

}  // namespace services
