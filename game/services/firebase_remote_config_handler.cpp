/*
 * Holds the remote configuration component's static reference and callbacks, and a status printer
 * that stays silent unless an ads controller exists with DebugMode on.
 */
#include "game/services/firebase_remote_config_handler.h"

#include "engine/core/app_statics.h"
#include "engine/core/log.h"
#include "game/ads/ads_controller.h"

engine::Ref<FirebaseRemoteConfigHandler> FirebaseRemoteConfigHandler::_instance;
std::function<void()>                    FirebaseRemoteConfigHandler::RemoteConfigUpdated;
std::function<void()>                    FirebaseRemoteConfigHandler::RemoteConfigureFailed;

// Emptying the two std::function objects also releases whatever their callbacks captured.
static engine::AppStatic reset_remote_config_statics{[] {
    FirebaseRemoteConfigHandler::_instance             = {};
    FirebaseRemoteConfigHandler::RemoteConfigUpdated   = {};
    FirebaseRemoteConfigHandler::RemoteConfigureFailed = {};
}};

void FirebaseRemoteConfigHandler::PrintStatus(std::string _string, bool /*errorLog*/) {
    if (AdsController::Instance && AdsController::Instance->DebugMode) engine::log_info(_string);
}
