/*
 * The shared toolbox for putting the gameplay scene together. Most helpers create their object
 * through object() and take the Assembly, which also collects the zones and buttons made so far.
 * The layers are defined first, because zone() reads them, and name_zones belongs at the end,
 * because it compares names across the finished scene. Buttons hold operation names, not targets:
 * the registry and the live component are looked up at each click.
 */
#include "scenes/gameplay/gameplay_assembly.h"

#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "kits/traffic/traffic_car.h"
#include "scenes/city/city_materials.h"
#include "scenes/city/pedestrian_templates.h"
#include "scenes/city/shape_parts.h"
#include "scenes/gameplay/hud_labels.h"

namespace scenes::city_play {

PlayLayers PlayLayers::define() {
    engine::Layers& names = engine::physics().layers();
    PlayLayers      l;
    l.player      = names.define_layer("Player");
    l.zones       = names.define_layer("Zones");
    l.car_zones   = names.define_layer("CarZones");
    l.enemies     = names.define_layer("Enemies");
    // Traffic and pedestrian layers come from the functions the cars and figures use, so the rules
    // below apply to the same layers.
    l.traffic     = kits::traffic::traffic_layer();
    l.pedestrians = scenes::city::pedestrians_layer();
    l.buildings   = names.define_layer("Buildings");
    // Zones only matter to the player's bodies: traffic, pedestrians and enemies pass through
    // them unseen, which keeps the trigger pairs few. Boarding zones on the cars meet only the
    // on-foot body, so a driven car never meets a zone through its own boarding zone.
    for (int other = 0; other < engine::Layers::kCount; ++other) {
        // This also covers CarZones against itself and against Zones, which is why the next list
        // leaves CarZones out.
        if (other != l.player) engine::set_layers_collide(l.car_zones, other, false);
    }
    for (int other : {l.traffic, l.pedestrians, l.enemies, l.buildings, l.zones})
        engine::set_layers_collide(l.zones, other, false);
    // Traffic and pedestrians are kinematic and steer by their probes, which see every layer:
    // their bodies never test one another.
    for (const auto& [a, b] : {std::pair{l.traffic, l.traffic}, {l.pedestrians, l.pedestrians}, {l.traffic, l.pedestrians}})
        engine::set_layers_collide(a, b, false);
    return l;
}

engine::Quat Assembly::heading(std::string_view name) const {
    const auto* p = layout.find_place(name);
    // An unknown place gives heading 0 rather than an error.
    return engine::euler(engine::Vec3(0, p ? p->heading : 0, 0));
}

void Assembly::require_all(const std::string& component, const std::string& field, const std::vector<Object>& refs,
                           std::size_t at_least) {
    // Too few references are recorded as one requirement that always fails, named after the first
    // missing slot: 3 where 5 are needed reports "field[3]". The ones present are then not
    // checked. With enough, all are required, including those beyond at_least.
    if (refs.size() < at_least) {
        require_that(component, indexed(field, refs.size()), [] { return false; });
        return;
    }
    for (std::size_t i = 0; i < refs.size(); ++i) require(component, indexed(field, i), refs[i]);
}

std::string indexed(std::string_view field, std::size_t i) {
    return std::string(field) + "[" + std::to_string(i) + "]";
}

SceneObject& object(Assembly& a, std::string name, SceneObject* parent) {
    // Without a parent the object becomes a root of the scene.
    return parent ? parent->add_child(std::move(name)) : a.scene.create(std::move(name));
}

SceneObject& placement(Assembly& a, std::string name, const engine::Vec3& at, const engine::Quat& rotation,
                       SceneObject* parent) {
    SceneObject& o = object(a, std::move(name), parent);
    // World values, even under a parent; part() takes local ones.
    o.transform.set_position_and_rotation(at, rotation);
    return o;
}

SceneObject& part(SceneObject& parent, std::string name, engine::PrimitiveShape shape,
                  std::shared_ptr<engine::Material> material, const engine::Vec3& local_position,
                  const engine::Vec3& local_scale) {
    return scenes::city::add_shape(parent, std::move(name), shape, std::move(material), local_position, local_scale);
}

std::shared_ptr<engine::Material> paint(const std::string& name, const engine::Vec4& colour) {
    return scenes::city::coloured_material(name, colour);
}

SceneObject& zone(Assembly& a, const std::string& tag, const engine::Vec3& at, const engine::Vec3& size,
                  SceneObject* parent, int layer) {
    // Zones may share a tag, so the count keeps their names apart: the second "Shop" is named
    // "Shop 2" while its tag stays "Shop".
    const int   seen = ++a.zone_tags_used[tag];
    std::string name = seen == 1 ? tag : tag + " " + std::to_string(seen);
    SceneObject& z   = object(a, std::move(name), parent);
    // A plain pointer, so the zone has to stay alive until name_zones has run.
    a.zones_made.push_back(&z);
    z.tag            = tag;
    // Any negative layer means the general Zones layer; 0 is taken as a real layer.
    z.layer          = layer >= 0 ? layer : a.layers.zones;
    z.transform.set_position(at);
    auto& box      = z.add<engine::BoxCollider>();
    box.size       = size;
    // Raised by half the height so that `at` is the middle of the zone's floor: a zone 4 high
    // reaches from 0 to 4 above it.
    box.center     = engine::Vec3(0, size.y * 0.5f, 0);
    box.is_trigger = true;
    return z;
}

namespace {

// Counts the object itself and then everything below it, so one call per root covers the scene.
void count_names(const SceneObject& o, std::map<std::string, int>& counts) {
    ++counts[o.name];
    for (const auto& child : o.children()) count_names(*child, counts);
}

}  // namespace

// Renames zones whose name is also carried by another object, so that a search by name is not
// ambiguous. Objects created after this call are not taken into account.
void name_zones(Assembly& a) {
    std::map<std::string, int> counts;
    for (const auto& root : a.scene.roots()) count_names(*root, counts);
    std::map<std::string, int> renamed;
    for (SceneObject* z : a.zones_made) {
        if (counts[z->name] <= 1) continue;  // the tag (or "tag 2"...) is this zone's alone
        const int seen = ++renamed[z->tag];
        // The old name now has one holder fewer. If a zone and a sign are both "Shop", the zone
        // becomes "Shop zone" and the count drops to 1, so the sign's name is unique again.
        --counts[z->name];
        // Numbered per tag by renames, not by the zone's earlier number: if only "Shop 2" clashes,
        // it becomes "Shop zone".
        z->name = z->tag + " zone" + (seen == 1 ? "" : " " + std::to_string(seen));
    }
}

engine::Ref<engine::AudioSource> audio(Assembly& a, std::string name, std::shared_ptr<engine::AudioClip> clip,
                                       SceneObject& parent, bool loop) {
    auto& source = object(a, std::move(name), &parent).add<engine::AudioSource>();
    // The clip may be null, as for a source that is given its sounds later.
    source.clip  = std::move(clip);
    source.loop  = loop;
    return engine::Ref<engine::AudioSource>(source);
}

namespace {

engine::UiRect& rect(SceneObject& o, const engine::Vec2& at, const engine::Vec2& size) {
    auto& r             = o.add<engine::UiRect>();
    r.anchored_position = at;
    r.set_size(size);
    return r;
}

}  // namespace

SceneObject& panel(Assembly& a, std::string name, SceneObject& parent, const engine::Vec2& at, const engine::Vec2& size,
                   const engine::Vec4& colour) {
    SceneObject& p = object(a, std::move(name), &parent);
    rect(p, at, size);
    p.add<engine::Image>().colour = colour;
    return p;
}

engine::Text& label(SceneObject& parent, std::string name, std::string text, const engine::Vec2& at,
                    const engine::Vec2& size, int font_size) {
    SceneObject& o = parent.add_child(std::move(name));
    rect(o, at, size);
    auto& t          = o.add<engine::Text>();
    t.text           = std::move(text);
    t.font_size      = font_size;
    t.alignment      = engine::TextAlignment::middle_center;
    // The text must not catch the pointer, or it would take clicks meant for the button beneath
    // it.
    t.raycast_target = false;
    return t;
}

void call_operation(const std::string& operation) {
    engine::Engine&          e  = engine::Engine::current();
    // Looked up on each call, so a button can be wired before its operation is registered. An
    // unknown name or a missing component is logged and the click does nothing more.
    const engine::Operation* op = e.operations().find(operation);
    if (!op) {
        engine::log_error("button: no operation '" + operation + "' is registered");
        return;
    }
    engine::Component* target = op->find(e);
    if (!target) {
        engine::log_error("button: no live component for '" + operation + "'");
        return;
    }
    // Invoked with an empty argument list, so a button suits operations that can run without
    // arguments.
    op->invoke(*target, {});
}

void call_operation_on(engine::ListenerList<>& listeners, std::string operation) {
    // The listener owns its copy of the name, which outlives the caller's string.
    listeners.add([operation = std::move(operation)] { call_operation(operation); });
}

SceneObject& button(Assembly& a, std::string name, SceneObject& parent, std::string operation, const engine::Vec2& at,
                    const engine::Vec2& size) {
    // The name is copied here, not moved, because the label on the next line still needs it.
    SceneObject& b = panel(a, name, parent, at, size, {0.12f, 0.14f, 0.2f, 0.85f});
    label(b, "label", hud_label(name), {0, 0}, size, 20);
    auto& clicks = b.add<engine::Button>();
    call_operation_on(clicks.on_click, "gameplay.btn_sound");
    // A copy again: the string is moved only in the record below, its last use.
    call_operation_on(clicks.on_click, operation);
    a.buttons.push_back({engine::Ref<engine::Button>(clicks), b.name, std::move(operation)});
    return b;
}

}  // namespace scenes::city_play
