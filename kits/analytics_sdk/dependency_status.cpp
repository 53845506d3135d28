/*
 * Maps each dependency status to a string literal spelled like its enumerator, so callers may keep
 * the pointer and must not free it.
 */
#include "kits/analytics_sdk/dependency_status.h"

namespace kits::analytics_sdk {

const char* status_name(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableBroken: return "UnavailableBroken";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableNoPermission: return "UnavailableNoPermission";
        case DependencyStatus::UnavailableOutdated: return "UnavailableOutdated";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a number cast from outside the list, such as 8, which would otherwise run
    // off the function's end.
    return "UnavailableOther";
}

}  // namespace kits::analytics_sdk
