#include "engine/core/routine_frame_store.h"

#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ROUTINE_FRAMES_POISONED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROUTINE_FRAMES_POISONED 1
#endif
#endif
#if defined(ROUTINE_FRAMES_POISONED)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Under the address sanitizer, memory of the store that no live frame holds is poisoned, so a
// routine resumed or read after its end is still caught.
void hide_frame_bytes([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#if defined(ROUTINE_FRAMES_POISONED)
    ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}

void show_frame_bytes([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#if defined(ROUTINE_FRAMES_POISONED)
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

constexpr std::size_t frame_round_up(std::size_t n, std::size_t step) { return (n + step - 1) / step * step; }

}  // namespace

RoutineFrameStore::~RoutineFrameStore() {
    for (auto& block : blocks_) show_frame_bytes(block.get(), kBlockBytes);
}

// The frame's bytes, then the word naming its store, rounded up to the class step.
std::size_t RoutineFrameStore::class_bytes(std::size_t size) {
    return frame_round_up(frame_round_up(size, alignof(RoutineFrameStore*)) + sizeof(RoutineFrameStore*), kGranule);
}

RoutineFrameStore** RoutineFrameStore::owner_word(void* frame, std::size_t size) {
    return reinterpret_cast<RoutineFrameStore**>(static_cast<std::byte*>(frame) +
                                                 frame_round_up(size, alignof(RoutineFrameStore*)));
}

void* RoutineFrameStore::allocate(RoutineFrameStore* store, std::size_t size) {
    const std::size_t bytes = class_bytes(size);
    if (bytes > kLargest) store = nullptr;
    void* frame = store ? store->take(bytes) : ::operator new(bytes);
    *owner_word(frame, size) = store;
    return frame;
}

void RoutineFrameStore::release(void* frame, std::size_t size) noexcept {
    RoutineFrameStore* store = *owner_word(frame, size);
    const std::size_t  bytes = class_bytes(size);
    if (!store) return ::operator delete(frame, bytes);
    store->put_back(frame, bytes);
    if (store->live_ == 0 && store->self_) {
        const std::unique_ptr<RoutineFrameStore> last = std::move(store->self_);  // its last frame: it goes
    }
}

void RoutineFrameStore::give_up(std::unique_ptr<RoutineFrameStore> store) {
    if (store && store->live_ > 0) store->self_ = std::move(store);
}

void* RoutineFrameStore::take(std::size_t bytes) {
    ++live_;
    void*& head = free_[bytes / kGranule];
    if (!head) return cut(bytes);
    void* frame = head;
    show_frame_bytes(frame, sizeof(void*));
    std::memcpy(&head, frame, sizeof(void*));
    show_frame_bytes(frame, bytes);
    return frame;
}

void* RoutineFrameStore::cut(std::size_t bytes) {
    if (std::size_t(end_ - next_) < bytes) {
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(kBlockBytes));
        next_ = blocks_.back().get();
        end_  = next_ + kBlockBytes;
        hide_frame_bytes(next_, kBlockBytes);
    }
    void* frame = next_;
    next_ += bytes;
    show_frame_bytes(frame, bytes);
    return frame;
}

void RoutineFrameStore::put_back(void* frame, std::size_t bytes) noexcept {
    --live_;
    void*& head = free_[bytes / kGranule];
    std::memcpy(frame, &head, sizeof(void*));
    head = frame;
    hide_frame_bytes(frame, bytes);
}

}  // namespace engine
