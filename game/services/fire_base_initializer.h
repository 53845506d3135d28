#pragma once
// Checks once per app run that the analytics SDK and its dependencies are usable, then
// initialises the analytics handler. The check's continuation runs on the main thread.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace kits::analytics_sdk {
enum class DependencyStatus : int;  // Available 0; failures 1-7, UnavailableOther 7
}

class FireBaseInitializer : public engine::Component {
public:
    static engine::Ref<FireBaseInitializer> Instance;   // the first initializer created
    kits::analytics_sdk::DependencyStatus   _dependencyStatus = static_cast<kits::analytics_sdk::DependencyStatus>(7);  // UnavailableOther
    bool                                    _firebaseInitialized = false;

    void on_create() override;

    void OnFireBase();
    void InitializeFirebase();
};
