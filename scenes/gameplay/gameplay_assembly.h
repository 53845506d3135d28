#pragma once
// The shared state and small building helpers of the "gameplay" scene's assembly: the scene, the
// city plan and what build_city made, the scene controller being filled in, the HUD canvas, the
// physics layers of the zones and bodies, and the list of required fields and wired buttons that
// the scene checks read.
//
// Naming: an object a component field refers to is named after the field ("missions_panel[2]");
// a zone after its tag (a second zone with the same tag gets " 2"); a button no field refers to
// after the operation it calls.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "scenes/city/city_layout.h"
#include "scenes/city/city_objects.h"

class gameplay;

namespace scenes::city_play {

// Whether an object exists and is on in the scene (itself and every parent).
inline bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->active_in_hierarchy(); }
// Switches an object on or off, touching it only when that changes something.
inline void set_shown(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o && o->active_self() != on) o->set_active(on);
}

using engine::SceneObject;
using Object = engine::Ref<engine::SceneObject>;

// One field that the scene must fill in: which component, which field, and the test whether it
// is set (run when the checks are read, so a target destroyed since reads as empty).
struct RequiredField {
    std::string           component;
    std::string           field;
    std::function<bool()> is_set;
};

// One button and the operation its click calls.
struct WiredButton {
    engine::Ref<engine::Button> button;
    std::string                 object_name;
    std::string                 operation;
};

// The physics layers the scene uses, named on first use.
struct PlayLayers {
    int player    = 0;  // the on-foot body
    int zones     = 0;  // the static trigger zones
    int car_zones = 0;  // the boarding zones that ride on the player's cars (meet only the body)
    int enemies   = 0;
    int traffic   = 0;
    int pedestrians = 0;
    int buildings = 0;

    static PlayLayers define();
};

struct Assembly {
    engine::Scene&               scene;
    const scenes::city::CityLayout& layout;
    scenes::city::CityObjects    city;
    gameplay*                    controller = nullptr;
    SceneObject*                 hud        = nullptr;  // the screen canvas
    engine::Ref<engine::Text>    caption;                // the cut-scenes' caption line
    PlayLayers                   layers;
    std::vector<RequiredField>   required;
    std::vector<WiredButton>     buttons;
    std::map<std::string, int>   zone_tags_used;
    std::vector<SceneObject*>    zones_made;  // named after their tag until name_zones() runs

    Assembly(engine::Scene& s, const scenes::city::CityLayout& l) : scene(s), layout(l) {}

    // Places of the city plan.
    engine::Vec3 place(std::string_view name) const { return layout.place_position(name); }
    engine::Quat heading(std::string_view name) const;

    // Records a required field and whether it holds something.
    template <class R>
    void require(std::string component, std::string field, const R& ref) {
        required.push_back({std::move(component), std::move(field), [ref] { return static_cast<bool>(ref); }});
    }
    void require_that(std::string component, std::string field, std::function<bool()> is_set) {
        required.push_back({std::move(component), std::move(field), std::move(is_set)});
    }
    void require_all(const std::string& component, const std::string& field, const std::vector<Object>& refs,
                     std::size_t at_least);
};

// "field[i]".
std::string indexed(std::string_view field, std::size_t i);

// A root object of the scene, or a child of `parent` when it is given.
SceneObject& object(Assembly& a, std::string name, SceneObject* parent = nullptr);
// A placement (an empty object) at a world position and heading.
SceneObject& placement(Assembly& a, std::string name, const engine::Vec3& at, const engine::Quat& rotation,
                       SceneObject* parent = nullptr);

// A drawn part of the shared primitive meshes under `parent`.
SceneObject& part(SceneObject& parent, std::string name, engine::PrimitiveShape shape,
                  std::shared_ptr<engine::Material> material, const engine::Vec3& local_position,
                  const engine::Vec3& local_scale);
// The named shared material in a plain colour (made once per run).
std::shared_ptr<engine::Material> paint(const std::string& name, const engine::Vec4& colour);

// Zones keep their tag as their name only where no other object of the scene has it; the others
// become "TAG zone" ("TAG zone 2", ...), so that every name a tester gives finds one object. Run
// once the scene is built.
void name_zones(Assembly& a);
// A trigger box named after its tag, on the zone layer (or the one given).
SceneObject& zone(Assembly& a, const std::string& tag, const engine::Vec3& at, const engine::Vec3& size,
                  SceneObject* parent = nullptr, int layer = -1);

// An audio source with a generated clip on its own object.
engine::Ref<engine::AudioSource> audio(Assembly& a, std::string name, std::shared_ptr<engine::AudioClip> clip,
                                       SceneObject& parent, bool loop = false);

// User interface on the HUD: a panel (a rect with a plain image), a text label, a button wired to
// a registered operation ("gameplay.car_enter"); every button also plays the click sound first.
SceneObject& panel(Assembly& a, std::string name, SceneObject& parent, const engine::Vec2& at,
                   const engine::Vec2& size, const engine::Vec4& colour = {0, 0, 0, 0.6f});
engine::Text& label(SceneObject& parent, std::string name, std::string text, const engine::Vec2& at,
                    const engine::Vec2& size, int font_size = 22);
SceneObject& button(Assembly& a, std::string name, SceneObject& parent, std::string operation,
                    const engine::Vec2& at, const engine::Vec2& size = {160, 56});
// Adds a listener that calls the registered operation on its live component, or logs why not.
void call_operation_on(engine::ListenerList<>& listeners, std::string operation);
void call_operation(const std::string& operation);

}  // namespace scenes::city_play
