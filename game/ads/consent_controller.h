#pragma once
// The consent controller: updates the consent information through the consent SDK and shows the
// consent form when it is required, then reports back once with an error message or none.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"

class ConsentController : public engine::Component {
public:
    // Called once with the error's message, or with none when the gather step ended without one.
    using Completion = std::function<void(std::optional<std::string> error)>;

    static std::function<void()> Showform;  // invoked after a form step without error; nothing sets it

    void GatherConsent(Completion onComplete);
    // Ads may be requested: consent obtained or not required.
    bool CanRequestAds() const;
};
