#pragma once
// The entry point through which the game logs analytics events. Events sent before
// InitializeFirebase_Analytics() are dropped, not queued.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class FirebaseAnalyticsHandler : public engine::Component {
public:
    static engine::Ref<FirebaseAnalyticsHandler> Instance;  // the single handler
    bool                                         isInitialized = false;

    void on_create() override;

    void InitializeFirebase_Analytics();
    void LogFirebaseEvent(std::string eventName);
    void LogFirebaseEvent(std::string eventName, std::string parameterName, std::string parameterValue);
    // One event with the first totalParameters name/value pairs, in index order. A count larger
    // than either array (or negative) logs an error and sends nothing.
    void LogFirebaseEvent_Group(std::string eventName, int totalParameters,
                                std::vector<std::string> parameterName, std::vector<std::string> parameterValue);
    // Status line: the engine log while the ad facade's DebugMode is set; errorLog has no effect.
    void PrintStatus(std::string _string, bool errorLog);
};

namespace services {

// A moment of a story mission ("Mission_Started", "Mission_Passed", "Mission_Failed") as one
// event through the handler's group form: "mission" (1 to 5) first, then `details` in order.
// Dropped while there is no handler or it is not initialised.
void log_mission_event(const std::string& event, int mission,
                       const std::vector<std::pair<std::string, std::string>>& details = {});

}  // namespace services
