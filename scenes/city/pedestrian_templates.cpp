/*
 * Builds pedestrians from code: a template keeps a look number and, when run on an empty object,
 * gives it a body of simple shapes, colliders, a path walker and health. The look decides colours,
 * height and pace, and the other sizes are shared. Limbs are handed to LimbSwing as they are made,
 * so the walk needs no animation data. The person's origin is at the feet, and heights are
 * measured up from there.
 */
#include "scenes/city/pedestrian_templates.h"

#include <string>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "kits/character/health.h"
#include "kits/character/path_walker.h"
#include "scenes/city/limb_swing.h"
#include "scenes/city/city_materials.h"
#include "scenes/city/shape_parts.h"

namespace scenes::city {

namespace {

struct Look {
    engine::Vec4 shirt, trousers, skin;
    float        pace;    // walking speed, metres a second
    float        height;  // of the figure
};
// A pedestrian's look number is its row here. Fewer rows than kPedestrianLooks would still compile
// and leave zeroed looks, with no height and no pace.
constexpr Look kLooks[kPedestrianLooks] = {
    {{0.75f, 0.20f, 0.20f, 1}, {0.15f, 0.17f, 0.30f, 1}, {0.93f, 0.76f, 0.62f, 1}, 1.4f, 1.80f},
    {{0.20f, 0.55f, 0.80f, 1}, {0.25f, 0.22f, 0.20f, 1}, {0.62f, 0.44f, 0.32f, 1}, 1.2f, 1.70f},
    {{0.95f, 0.80f, 0.25f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.85f, 0.66f, 0.52f, 1}, 1.6f, 1.75f},
    {{0.35f, 0.70f, 0.35f, 1}, {0.45f, 0.40f, 0.32f, 1}, {0.42f, 0.30f, 0.22f, 1}, 1.3f, 1.65f},
};

constexpr float kRadius       = 0.3f;
constexpr float kNoticeRadius = 1.0f;   // the trigger's size, a step in front of the figure
constexpr float kClearance    = 0.1f;   // colliders stop short of the ground, so they never touch it
constexpr float kHealth       = 50;

// The look number in the name, as in pedestrian_shirt_2, keeps looks from asking for one material
// name with different colours.
std::shared_ptr<engine::Material> cloth(const std::string& part, int look, const engine::Vec4& colour) {
    return coloured_material("pedestrian_" + part + "_" + std::to_string(look), colour);
}

void add_figure(engine::SceneObject& person, int look, const Look& l) {
    // The shares add up to 0.93 of the height: at 1.80 the legs take 0.81, the torso 0.63 and the
    // head 0.234, so the top of the head is at 1.674.
    const float legs  = l.height * 0.45f;
    const float torso = l.height * 0.35f;
    const float head  = l.height * 0.13f;
    const auto  shirt = cloth("shirt", look, l.shirt);
    const auto  pants = cloth("trousers", look, l.trousers);
    const auto  skin  = cloth("skin", look, l.skin);
    using engine::PrimitiveShape;
    // The capsule primitive is 2 high and 1 wide.
    add_shape(person, "Body", PrimitiveShape::capsule, shirt, {0, legs + torso * 0.5f, 0}, {0.5f, torso * 0.5f, 0.32f});
    add_shape(person, "Head", PrimitiveShape::sphere, skin, {0, legs + torso + head * 0.5f, 0}, engine::Vec3(head));
    // The arms and legs swing while the figure walks (a cube part is 1 long: its top is half its length up).
    auto& walk = person.add<LimbSwing>();
    // add_limb records the part's current pose as its rest pose, so the part must already be in
    // place. The half length is in the person's units, because the swing does not apply the part's
    // scale. At height 1.80 this arm is 0.567 long and hangs from 1.377 down to the hips at 0.81.
    walk.add_limb(add_shape(person, "Arm L", PrimitiveShape::cube, shirt, {-0.3f, legs + torso * 0.45f, 0}, {0.12f, torso * 0.9f, 0.14f}),
                  torso * 0.45f, 1);
    walk.add_limb(add_shape(person, "Arm R", PrimitiveShape::cube, shirt, {0.3f, legs + torso * 0.45f, 0}, {0.12f, torso * 0.9f, 0.14f}),
                  torso * 0.45f, -1);
    // The signs are opposite to those of the arm on the same side, so left arm and right leg go
    // forward together.
    walk.add_limb(add_shape(person, "Leg L", PrimitiveShape::cube, pants, {-0.11f, legs * 0.5f, 0}, {0.16f, legs, 0.18f}), legs * 0.5f, -1);
    walk.add_limb(add_shape(person, "Leg R", PrimitiveShape::cube, pants, {0.11f, legs * 0.5f, 0}, {0.16f, legs, 0.18f}), legs * 0.5f, 1);
}

void add_physics(engine::SceneObject& person, const Look& l) {
    const int layer = pedestrians_layer();
    person.layer    = layer;
    auto& capsule   = person.add<engine::CapsuleCollider>();
    capsule.radius  = kRadius;
    // At height 1.80 the capsule is 1.70 high with its centre at 0.95, and so spans 0.1 to 1.80.
    capsule.height  = l.height - kClearance;
    capsule.center  = {0, kClearance + capsule.height * 0.5f, 0};
    auto& body        = person.add<engine::RigidBody>();
    body.is_kinematic = true;
    body.use_gravity  = false;
    body.mass         = 70;
    body.constraints  = engine::Constraints::freeze_rotation;

    engine::SceneObject& sense = person.add_child("Sense");
    // Set on the child as well, so that body and trigger follow the same layer rules.
    sense.layer                = layer;
    auto& trigger              = sense.add<engine::SphereCollider>();
    trigger.is_trigger         = true;
    trigger.radius             = kNoticeRadius;
    // One radius forward along z, so the sphere starts at the person's axis and reaches 2 ahead;
    // as a child it turns with the person.
    trigger.center             = {0, kClearance + kNoticeRadius, kNoticeRadius};
}

void build_person(engine::SceneObject& person, int look) {
    const Look& l = kLooks[look];
    person.tag    = kPedestrianTag;
    add_figure(person, look, l);
    add_physics(person, l);
    person.add<kits::character::PathWalker>().walk_speed = l.pace;
    auto& health      = person.add<kits::character::Health>();
    // Both values are set, so a person starts at full health.
    health.health     = kHealth;
    health.max_health = kHealth;
}

}  // namespace

int pedestrians_layer() { return engine::physics().layers().define_layer(kPedestriansLayer); }

engine::Engine::Template pedestrian_template(int look) {
    // The second remainder brings negative numbers into range as well: -1 gives -1, then 3, and 5
    // gives 1.
    const int l = ((look % kPedestrianLooks) + kPedestrianLooks) % kPedestrianLooks;
    // The look is captured by value, because the template is run after this function has returned.
    return [l](engine::SceneObject& person) { build_person(person, l); };
}

std::vector<engine::Engine::Template> pedestrian_templates() {
    std::vector<engine::Engine::Template> templates;
    for (int look = 0; look < kPedestrianLooks; ++look) templates.push_back(pedestrian_template(look));
    return templates;
}

}  // namespace scenes::city
