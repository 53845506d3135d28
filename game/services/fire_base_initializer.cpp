/*
 * Starts the SDK's dependency check when the first instance is created and, if the status is
 * Available, has the analytics handler set itself up. Control passes from on_create through
 * OnFireBase and its main-thread continuation to InitializeFirebase.
 */
#include "game/services/fire_base_initializer.h"

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/services/firebase_analytics_handler.h"
#include "kits/analytics_sdk/analytics.h"

engine::Ref<FireBaseInitializer> FireBaseInitializer::Instance;

static engine::AppStatic reset_initializer{[] { FireBaseInitializer::Instance = {}; }};

namespace sdk = kits::analytics_sdk;

// A second initializer stays idle: only the first one checks.
void FireBaseInitializer::on_create() {
    if (Instance) return;
    Instance = this;
    if (!object().parent()) engine().keep_across_loads(object());
    OnFireBase();
}

void FireBaseInitializer::OnFireBase() {
    engine::Ref<FireBaseInitializer> self(this);
    // The check may end after this component is gone, so the continuation tests its Ref before it
    // touches a member.
    sdk::Analytics::current().check_dependencies([self](sdk::DependencyStatus status) {
        if (!self) return;
        self->_dependencyStatus = status;
        if (status == sdk::DependencyStatus::Available)
            self->InitializeFirebase();
        else
            engine::log_error(std::string("Could not resolve all Firebase dependencies: ") + sdk::status_name(status));
    }, sdk::Analytics::ContinueOn::main_thread);
}

void FireBaseInitializer::InitializeFirebase() {
    // Set before the handler is looked up: true means the dependencies were available, not that
    // analytics events are on.
    _firebaseInitialized = true;
    if (!FirebaseAnalyticsHandler::Instance) {
        engine::log_error("FireBaseInitializer: no FirebaseAnalyticsHandler in the scenes; analytics events stay off");
        return;
    }
    FirebaseAnalyticsHandler::Instance->InitializeFirebase_Analytics();
}
