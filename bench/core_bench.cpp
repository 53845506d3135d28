// Per-frame costs of the core: empty updates and routine resumes, beside a bare virtual call.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace {

class EmptyUpdate : public engine::Component {
public:
    void on_update() override {}
};

class FrameWaiter : public engine::Component {
public:
    engine::Routine loop() {
        for (;;) co_await engine::next_frame();
    }
};

engine::EngineConfig quiet_config() {
    engine::EngineConfig c;
    c.echo_log = false;
    return c;
}

// One frame with 10,000 enabled components whose per-frame step is empty; reported per call.
void BM_EmptyUpdates(benchmark::State& state) {
    engine::Engine e(quiet_config());
    e.open_empty_scene("bench");
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) e.create_object("o").add<EmptyUpdate>();
    e.run_frames(2);
    for (auto _ : state) e.run_frame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_call"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyUpdates)->Arg(10000);

// `count` routines each waiting one frame, their objects made between them as a scene builds them.
void start_frame_waiters(engine::Engine& e, int count) {
    e.open_empty_scene("bench");
    for (int i = 0; i < count; ++i) {
        auto& w = e.create_object("o").add<FrameWaiter>();
        w.start_routine(w.loop());
    }
    e.run_frames(2);
}

// Whole frames with routines each waiting one frame; reported per resume (the empty frame's own
// cost included).
void BM_RoutineFrames(benchmark::State& state) {
    engine::Engine e(quiet_config());
    const int      count = int(state.range(0));
    start_frame_waiters(e, count);
    for (auto _ : state) e.run_frame();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_resume"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineFrames)->Arg(100)->Arg(10000);

// The scheduler's resume pass alone over routines each waiting one frame; the clock moves on a
// frame an iteration. Reported per resume.
void BM_RoutineResumes(benchmark::State& state) {
    engine::Engine e(quiet_config());
    const int      count = int(state.range(0));
    start_frame_waiters(e, count);
    engine::RoutineScheduler& routines = e.routines();
    for (auto _ : state) {
        e.time().begin_frame(1.0 / 60.0);
        routines.resume_due();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_resume"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResumes)->Arg(100)->Arg(10000);

// The reference for a resume: 10,000 objects, each in its own heap block, stepped through a
// virtual call on their base once an iteration; reported per call. The compiler is kept from
// turning the calls into direct ones, so each is a real indirect call, as a resume is.
struct Steppable {
    virtual ~Steppable() = default;
    virtual void step()  = 0;
};
struct Ticker : Steppable {
    int  ticks = 0;
    void step() override { ++ticks; }
};

[[gnu::optimize("no-devirtualize", "no-devirtualize-speculatively", "align-loops=64")]] void BM_BareVirtualCalls(benchmark::State& state) {
    const int                               count = int(state.range(0));
    std::vector<std::unique_ptr<Steppable>> objects;
    for (int i = 0; i < count; ++i) objects.push_back(std::make_unique<Ticker>());
    benchmark::DoNotOptimize(objects.data());
    for (auto _ : state) {
        for (auto& o : objects) o->step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_call"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareVirtualCalls)->Arg(100)->Arg(10000);

// The frame of an empty engine, for reference.
void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine e(quiet_config());
    e.open_empty_scene("bench");
    for (auto _ : state) e.run_frame();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace

BENCHMARK_MAIN();
