#pragma once
// What the analytics SDK's dependency check reports: Available means usable; every other value
// is a failure, and its name is what error messages show.
namespace kits::analytics_sdk {

enum class DependencyStatus : int {
    Available                 = 0,
    UnavailableDisabled       = 1,  // the platform's services are switched off
    UnavailableBroken         = 2,  // installed but not working
    UnavailableMissing        = 3,  // not installed
    UnavailableNoPermission   = 4,  // the app may not use them
    UnavailableOutdated       = 5,  // an update is required
    UnavailableUpdating       = 6,  // being updated right now
    UnavailableOther          = 7,
};

// "Available", "UnavailableDisabled", ..., "UnavailableOther"; "UnavailableOther" for a value
// outside the list.
const char* status_name(DependencyStatus status);

}  // namespace kits::analytics_sdk
