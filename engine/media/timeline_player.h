#pragma once
// Plays a timeline on its object: from the beginning each time the object becomes active, and
// stopped when it becomes inactive. While playing it moves the camera object along the path,
// hands caption changes to a callback (empty text when none shows) and switches objects at their
// times. Time is scaled game time, like the waits that game code pairs with a cut-scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/media/timeline.h"

namespace engine {

class TimelinePlayer : public Component {
public:
    std::shared_ptr<Timeline>               timeline;
    Ref<SceneObject>                        camera;        // the object the camera path moves
    std::function<void(const std::string&)> caption_text;  // receives every caption change
    Event<>                                 on_finished;   // once per play, at the timeline's end

    void on_enable() override;
    void on_disable() override;
    void on_update() override;

    void   play();  // from the beginning
    void   stop();
    double time() const { return time_; }
    bool   is_playing() const { return playing_; }

private:
    void          apply(double at);
    void          apply_switches(double at);
    void          show_caption(double at);
    SceneObject*  resolve(const ObjectSwitch& s);

    double                    time_    = 0;
    bool                      playing_ = false;
    std::string               caption_shown_;
    bool                      caption_sent_ = false;
    std::vector<std::string>  missing_warned_;
};

}  // namespace engine
