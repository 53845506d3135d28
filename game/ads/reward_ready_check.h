#pragma once
// Keeps a rewarded-ad button disabled, with its decorations hidden, until a rewarded ad is ready;
// checks every RecheckTime real seconds while the component is enabled.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class RewardReadyCheck : public engine::Component {
public:
    engine::Ref<engine::Button>                   RewardedBtn;       // empty: the button on this object
    float                                         RecheckTime = 2;   // real seconds between checks (0 to 20)
    std::vector<engine::Ref<engine::SceneObject>> heirarchy;         // the button's object, then all below it

    void on_create() override;
    void on_enable() override;
    void on_disable() override;

private:
    engine::Routine CheckIfRewardReady();
    void collect_hierarchy(engine::SceneObject& root);
    static bool rewarded_ad_ready();
};
