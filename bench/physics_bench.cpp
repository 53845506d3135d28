// One physics step and one sphere query of a small city block, each beside the bare Bullet call
// on an identical bare world: 300 static boxes (a floor and 299 obstacles), 50 moving bodies and
// 30 trigger zones. The bodies are thrown again every 100 steps so the world never falls asleep.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Vec3;

// Four benchmarks time the same scene on two sides: a step and a sphere query through the engine's
// PhysicsWorld, and the same through raw Bullet. OurWorld and BareWorld each fill themselves from
// city_block, so positions, sizes and launch velocities agree between them. Both step benchmarks
// relaunch on the same schedule with the timer paused, and both query benchmarks first run ten
// steps. A change to shapes, layout or schedule on one side has to be made on the other, or the
// comparison loses its meaning.
constexpr int   kRelaunchEvery = 100;
constexpr float kStep          = 0.02f;
// The centre lies inside the obstacle built for i = 170 (10 * 4 - 38 = 2 and 8 * 4 - 30 = 2) and
// 0.5 above the floor's top, so the query's radius of 1.5 reaches both.
const Vec3      kQueryCenter(2, 0.5f, 2);

struct Block {
    Vec3 position, size;
};

struct Layout {
    std::vector<Block> statics;   // [0] is the floor
    std::vector<Block> zones;
    std::vector<Vec3>  starts, velocities;
};

Layout city_block() {
    Layout l;
    l.statics.push_back({Vec3(0, -0.5f, 0), Vec3(200, 1, 200)});
    // i counts obstacles from 0 to 298, the floor being already in the list. They stand in rows of
    // 20, 4 apart, with widths of 1, 1.5 and 2; a centre at 0.75 rests a box 1.5 high on y = 0.
    for (int i = 0; l.statics.size() < 300; ++i) {
        float x = float(i % 20) * 4 - 38, z = float(i / 20) * 4 - 30;
        l.statics.push_back({Vec3(x, 0.75f, z), Vec3(1 + float(i % 3) * 0.5f, 1.5f, 1)});
    }
    for (int i = 0; i < 30; ++i) l.zones.push_back({Vec3(float(i % 6) * 8 - 18, 1, float(i / 6) * 8 - 14), Vec3(3, 2, 3)});
    for (int i = 0; i < 50; ++i) {
        // Starts fall midway in x between obstacle columns: they sit at multiples of 4, the
        // obstacles 2 off them. An obstacle's half width is at most 1, which leaves room for the
        // bare world's sphere of radius 0.5.
        l.starts.push_back(Vec3(float(i % 10) * 4 - 20, 1.5f, float(i / 10) * 4 - 10));
        l.velocities.push_back(Vec3(float(i % 5) - 2, 0, float(i % 7) - 3));
    }
    return l;
}

// --- ours

class Counter : public engine::Component {
public:
    int  events = 0;
    void on_trigger_enter(engine::Collider&) override { ++events; }
    void on_trigger_exit(engine::Collider&) override { ++events; }
    void on_collision_enter(const engine::Contact&) override { ++events; }
};

struct OurWorld {
    engine::Engine                 engine{quiet()};
    engine::PhysicsWorld*          world = nullptr;
    std::vector<engine::RigidBody*> bodies;
    Layout                         layout = city_block();

    static engine::EngineConfig quiet() {
        engine::EngineConfig c;
        c.echo_log = false;
        return c;
    }
    OurWorld() {
        engine::install_physics(engine);
        world = &engine::physics(engine);
        engine.open_empty_scene("bench");
        for (const Block& b : layout.statics) add_box(b, false);
        for (const Block& b : layout.zones) add_box(b, true);
        for (std::size_t i = 0; i < layout.starts.size(); ++i) {
            auto& o = engine.create_object("mover");
            o.transform.set_position(layout.starts[i]);
            o.add<engine::SphereCollider>();
            o.add<Counter>();
            bodies.push_back(&o.add<engine::RigidBody>());
        }
        relaunch();
    }
    void add_box(const Block& b, bool trigger) {
        auto& o = engine.create_object(trigger ? "zone" : "box");
        o.transform.set_position(b.position);
        auto& c      = o.add<engine::BoxCollider>();
        c.size       = b.size;
        c.is_trigger = trigger;
    }
    void relaunch() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->object().transform.set_position(layout.starts[i]);
            bodies[i]->set_velocity(layout.velocities[i]);
            bodies[i]->set_angular_velocity(Vec3(0));
        }
    }
};

// --- bare Bullet

struct BareWorld {
    // The dispatcher reads the configuration as it is built, and the world takes pointers to all
    // four of these, so they are declared ahead of it.
    btDefaultCollisionConfiguration     configuration;
    btCollisionDispatcher               dispatcher{&configuration};
    btDbvtBroadphase                    broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld             world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>>  shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*>                        bodies;
    Layout                                           layout = city_block();

    BareWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Block& b : layout.statics) add_box(b, false);
        for (const Block& b : layout.zones) add_box(b, true);
        for (Vec3 p : layout.starts) {
            shapes.push_back(std::make_unique<btSphereShape>(0.5f));
            btVector3 inertia;
            // Inertia for a mass of 1, to match the mass given below; the body does not work it
            // out from its shape.
            shapes.back()->calculateLocalInertia(1, inertia);
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, shapes.back().get(), inertia));
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            // Group 4 with mask 15 meets statics (1), zones (2) and other bodies (4). Both sides
            // must agree to a pair, and since statics and zones accept only 4 | 8, which is 12, a
            // box and a zone never pair: 1 & 12 is 0.
            world.addRigidBody(body.get(), 4, 15);
            bodies.push_back(body.get());
            objects.push_back(std::move(body));
        }
        relaunch();
    }
    void add_box(const Block& b, bool trigger) {
        // btBoxShape takes half extents, while Block::size is the full size.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shapes.back().get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(b.position.x, b.position.y, b.position.z)));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        world.addCollisionObject(o.get(), trigger ? 2 : 1, 4 | 8);
        // Marks the object inactive, so the dispatcher drops its pair with a body that has gone to
        // sleep too.
        o->setActivationState(ISLAND_SLEEPING);
        objects.push_back(std::move(o));
    }
    void relaunch() {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            Vec3 p = layout.starts[i], v = layout.velocities[i];
            btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            bodies[i]->setWorldTransform(t);
            bodies[i]->setInterpolationWorldTransform(t);
            bodies[i]->setLinearVelocity(btVector3(v.x, v.y, v.z));
            bodies[i]->setAngularVelocity(btVector3(0, 0, 0));
            // Setting a velocity does not wake a sleeping Bullet body; without this it would stay
            // where it was put.
            bodies[i]->activate(true);
        }
    }
};

// Filters like a body would: it meets static boxes, zones and bodies.
struct CountContacts : btCollisionWorld::ContactResultCallback {
    CountContacts() {
        m_collisionFilterGroup = 4;
        m_collisionFilterMask  = 15;
    }
    int      hits = 0;
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper*,
                             int, int) override {
        // Called once per contact point, so one box can add several; the points counter is
        // therefore not the same measure as found in BM_OurOverlapSphere.
        ++hits;
        return 0;
    }
};

// --- benchmarks

void BM_OurStep(benchmark::State& state) {
    OurWorld w;
    int      n = 0;
    for (auto _ : state) {
        // The constructor has made the first throw, so the next falls just before step 100. At
        // 0.02 s a step that is about 2 simulated seconds, which is also Bullet's default time
        // before a slow body may sleep.
        if (++n % kRelaunchEvery == 0) {
            state.PauseTiming();
            w.relaunch();
            state.ResumeTiming();
        }
        w.world->fixed_step(kStep);
    }
    int events = 0;
    for (auto* b : w.bodies) events += b->object().get<Counter>()->events;
    state.counters["callbacks_per_step"] = double(events) / double(state.iterations());
}
BENCHMARK(BM_OurStep);

void BM_BareStep(benchmark::State& state) {
    BareWorld w;
    int       n = 0;
    for (auto _ : state) {
        if (++n % kRelaunchEvery == 0) {
            state.PauseTiming();
            w.relaunch();
            state.ResumeTiming();
        }
        // Zero substeps turns off Bullet's own time accumulator, so each call makes one step of
        // exactly kStep.
        w.world.stepSimulation(kStep, 0, kStep);
    }
}
BENCHMARK(BM_BareStep);

void BM_OurOverlapSphere(benchmark::State& state) {
    OurWorld w;
    // Lets the bodies move for 0.2 simulated seconds, so the query meets a world already in
    // motion; BM_BareContactTest does the same.
    for (int i = 0; i < 10; ++i) w.world->fixed_step(kStep);
    std::size_t found = 0;
    for (auto _ : state) {
        auto hits = w.world->overlap_sphere(kQueryCenter, 1.5f);
        found     = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["found"] = double(found);
}
BENCHMARK(BM_OurOverlapSphere);

void BM_BareContactTest(benchmark::State& state) {
    BareWorld w;
    for (int i = 0; i < 10; ++i) w.world.stepSimulation(kStep, 0, kStep);
    btSphereShape     sphere(1.5f);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(kQueryCenter.x, kQueryCenter.y, kQueryCenter.z)));
    int hits = 0;
    for (auto _ : state) {
        CountContacts count;
        w.world.contactTest(&probe, count);
        hits = count.hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["points"] = double(hits);
}
BENCHMARK(BM_BareContactTest);

}  // namespace

BENCHMARK_MAIN();
