#pragma once
// The loading screen from the main menu into the city. The bar fills at a fixed 0.3 per second of
// scaled time, not at the engine's progress; the new scene is let in only once the bar is full
// and the background load waits at 0.9 for activation. A bar that is full at the start lets the
// scene in as soon as the load is ready.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class Loading : public engine::Component {
public:
    engine::Ref<engine::SceneObject> loadingScreen;  // the panel, shown when loading starts
    engine::Ref<engine::Image>       loadingSlider;  // the bar; its fill at the start is the starting point
    engine::Ref<engine::Text>        loadingText;    // the percentage

    static constexpr float kFillPerSecond   = 0.1f * 3;  // bar rate, per second of scaled time
    static constexpr float kReadyProgress   = 0.9f;      // the engine's progress while activation is held
    static constexpr const char* kTextFormat = "<size=100>{0}%</size>";

    // Starts loading the scene in the background; returns at once.
    void Scene(std::string leveName);

    // The bar's text for a fill amount: the percentage without decimals, in the size tag.
    static std::string percent_text(float fill);
    // The background load of the running loading, or null before it starts.
    const std::shared_ptr<engine::BackgroundLoad>& background_load() const { return async_; }

private:
    engine::Routine LoadScene(std::string name);
    void            advance_bar();

    std::string                             name_;   // the scene being loaded
    std::shared_ptr<engine::BackgroundLoad> async_;  // the engine's background load
};
