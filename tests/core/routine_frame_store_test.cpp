// The packed store of routine frames: frames lie one after another, a freed frame serves the next
// frame of its size, and no frame outlives the memory it is in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine_frame_store.h"
#include "tests/support/fixture.h"

using engine::RoutineFrameStore;
using testing_support::EngineTest;

namespace {

std::uintptr_t address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
std::uintptr_t page_of(const void* p) { return address(p) & ~std::uintptr_t(RoutineFrameStore::kPageBytes - 1); }

// Fills a frame to its last byte, as a coroutine would (the sanitizer build catches any overrun).
void* filled(void* frame, std::size_t size) {
    std::memset(frame, 0xab, size);
    return frame;
}

}  // namespace

// Frames made one after another follow one another on the page, or start the next page.
TEST(RoutineFrameStore, FramesLieOneAfterAnotherInTheirPages) {
    for (const std::size_t size : {std::size_t(40), std::size_t(64), std::size_t(72), std::size_t(1000)}) {
        RoutineFrameStore  store;
        const std::size_t  step = (size + 15) / 16 * 16;
        std::vector<void*> frames;
        for (int i = 0; i < 100; ++i) frames.push_back(filled(RoutineFrameStore::allocate(&store, size), size));
        EXPECT_EQ(store.live_frames(), frames.size());
        int next_pages = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(address(frames[i]) % 16, 0u) << size;
            EXPECT_LE(address(frames[i]) + size, page_of(frames[i]) + RoutineFrameStore::kPageBytes) << "crosses a page";
            if (i == 0) continue;
            if (address(frames[i]) == address(frames[i - 1]) + step) continue;
            ++next_pages;
            EXPECT_EQ(address(frames[i]), page_of(frames[i]) + RoutineFrameStore::kPageHead) << size << " frame " << i;
        }
        EXPECT_LE(next_pages, int(100 * step / (RoutineFrameStore::kPageBytes - RoutineFrameStore::kPageHead)) + 1);
        for (void* f : frames) RoutineFrameStore::release(f, size);
        EXPECT_EQ(store.live_frames(), 0u);
    }
}

TEST(RoutineFrameStore, AFreedFrameServesTheNextFrameOfItsSizeClassOnly) {
    RoutineFrameStore store;
    void*             a = RoutineFrameStore::allocate(&store, 64);
    void*             b = RoutineFrameStore::allocate(&store, 64);
    RoutineFrameStore::release(a, 64);
    void* larger = RoutineFrameStore::allocate(&store, 100);
    EXPECT_NE(larger, a);
    EXPECT_EQ(RoutineFrameStore::allocate(&store, 60), a) << "60 and 64 bytes are one class";
    EXPECT_GT(address(RoutineFrameStore::allocate(&store, 64)), address(b)) << "the free list is empty again";
}

// Frames too large for a page, and frames of no store, are blocks of their own.
TEST(RoutineFrameStore, LargeFramesAndFramesOfNoStoreAreBlocksOfTheirOwn) {
    RoutineFrameStore store;
    for (const std::size_t size : {RoutineFrameStore::kLargest + 1, std::size_t(20000)}) {
        void* frame = filled(RoutineFrameStore::allocate(&store, size), size);
        EXPECT_EQ(address(frame) % 16, 0u);
        RoutineFrameStore::release(frame, size);
    }
    void* loose = filled(RoutineFrameStore::allocate(nullptr, 64), 64);
    RoutineFrameStore::release(loose, 64);
    EXPECT_EQ(store.live_frames(), 0u);
}

// A store given up while frames live stays until the last of them is freed.
TEST(RoutineFrameStore, AGivenUpStoreLastsUntilItsLastFrameIsFreed) {
    auto  store = std::make_unique<RoutineFrameStore>();
    void* a     = RoutineFrameStore::allocate(store.get(), 64);
    void* b     = RoutineFrameStore::allocate(store.get(), 64);
    RoutineFrameStore::give_up(std::move(store));
    RoutineFrameStore::release(filled(a, 64), 64);
    RoutineFrameStore::release(filled(b, 64), 64);
    RoutineFrameStore::give_up(std::make_unique<RoutineFrameStore>());  // with no frames: at once
}

namespace {

class Waiter : public engine::Component {
public:
    engine::Routine loop() {
        for (;;) co_await engine::next_frame();
    }
    engine::Routine named(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) co_await engine::next_frame();
        last = std::move(name);
    }
    std::string last;
};

engine::Routine loose_routine() { co_await engine::next_frame(); }

}  // namespace

// Routines of one engine's components come from its scheduler's store, made between other
// allocations or not; a routine of no component does not, and an unstarted routine may outlive
// its engine.
TEST_F(EngineTest, RoutineFramesOfComponentsComeFromTheirEnginesStore) {
    const RoutineFrameStore& store = engine().routines().frame_store();
    std::vector<engine::Routine> kept;
    for (int i = 0; i < 3; ++i) {
        auto& w = make().add<Waiter>();
        kept.push_back(w.loop());
    }
    EXPECT_EQ(store.live_frames(), 3u);
    auto& w = make().add<Waiter>();
    w.start_routine(w.named("taken", 1));
    EXPECT_EQ(store.live_frames(), 4u) << "a routine's parameters do not keep it from the store";
    run_frames(2);
    EXPECT_EQ(w.last, "taken");
    w.start_routine(std::move(kept[0]));
    w.start_routine(loose_routine());
    EXPECT_EQ(store.live_frames(), 3u);
    kept[1].reset();
    EXPECT_EQ(store.live_frames(), 2u);
    restart();  // the engine ends with one routine still unstarted
    EXPECT_EQ(engine().routines().frame_store().live_frames(), 0u);
    kept[2].reset();
}
