#pragma once
// Small physics scenes for the physics tests: boxes, spheres, bodies and a component that
// records every trigger and contact callback it receives.
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/fixture.h"

namespace physics_tests {

using namespace engine;

// Records callbacks as "enter NAME", "exit NAME", "contact NAME", NAME being the other collider's object.
struct Recorder : Component {
    std::vector<std::string> events;
    std::vector<Contact>     contacts;
    void on_trigger_enter(Collider& other) override { events.push_back("enter " + other.object().name); }
    void on_trigger_exit(Collider& other) override { events.push_back("exit " + other.object().name); }
    void on_collision_enter(const Contact& c) override {
        events.push_back("contact " + c.other.object().name);
        contacts.push_back(c);
    }
};

class PhysicsTest : public testing_support::EngineTest {
protected:
    PhysicsWorld& world() { return physics(engine()); }

    SceneObject& box(const std::string& name, Vec3 position, Vec3 size = Vec3(1), bool trigger = false) {
        SceneObject& o = make(name);
        o.transform.set_position(position);
        auto& c      = o.add<BoxCollider>();
        c.size       = size;
        c.is_trigger = trigger;
        return o;
    }
    RigidBody& body_on(SceneObject& o, bool kinematic) {
        auto& b        = o.add<RigidBody>();
        b.is_kinematic = kinematic;
        return b;
    }
    // Enough frames for at least one fixed step (three frames of 1/60 s hold two).
    void step() { run_frames(3); }
};

}  // namespace physics_tests
