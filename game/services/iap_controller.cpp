/*
 * Defines the static Instance reference and an AppStatic callback that empties it.
 */
#include "game/services/iap_controller.h"

#include "engine/core/app_statics.h"

engine::Ref<IAP_Controller> IAP_Controller::Instance;

namespace {
engine::AppStatic reset_iap_controller_instance{[] { IAP_Controller::Instance = {}; }};
}  // namespace
