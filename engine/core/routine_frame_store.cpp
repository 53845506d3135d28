/*
 * Serves coroutine frames from 4096-byte pages and reuses freed ones by size class. A request is
 * rounded up to a multiple of 16; take pops that class's free list or lets cut advance next_
 * through the current page, and new_page moves on when the rest is too short. The owner pointer at
 * each page's start lets release find the store from the frame's address alone. live_ counts the
 * frames handed out and decides when a given-up store deletes itself.
 */
#include "engine/core/routine_frame_store.h"

#include <cstdint>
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

constexpr std::size_t frame_class_bytes(std::size_t size) {
    // Rounds up to the class step: 100 becomes 115 / 16 = 7 steps, so 112.
    return (size + RoutineFrameStore::kGranule - 1) / RoutineFrameStore::kGranule * RoutineFrameStore::kGranule;
}

}  // namespace

void RoutineFrameStore::PageBlock::operator()(std::byte* block) const noexcept {
    ::operator delete(block, std::align_val_t(kPageBytes));
}

RoutineFrameStore::Block RoutineFrameStore::page_aligned(std::size_t bytes) {
    return Block(static_cast<std::byte*>(::operator new(bytes, std::align_val_t(kPageBytes))));
}

RoutineFrameStore*& RoutineFrameStore::page_owner(const void* at) {
    // Clears the low 12 bits, so 0x12345 gives 0x12000. A frame larger than a page still starts 64
    // bytes into its block, so this finds its head too.
    const auto page = reinterpret_cast<std::uintptr_t>(at) & ~std::uintptr_t(kPageBytes - 1);
    return *reinterpret_cast<RoutineFrameStore**>(page);
}

RoutineFrameStore::~RoutineFrameStore() {
    for (auto& block : blocks_) show_frame_bytes(block.get(), kBlockPages * kPageBytes);
}

void* RoutineFrameStore::allocate(RoutineFrameStore* store, std::size_t size) {
    const std::size_t bytes = frame_class_bytes(size);
    if (store && bytes <= kLargest) return store->take(bytes);
    std::byte* block     = page_aligned(kPageHead + bytes).release();
    page_owner(block)    = nullptr;  // a frame of its own
    return block + kPageHead;
}

void RoutineFrameStore::release(void* frame, std::size_t size) noexcept {
    RoutineFrameStore* store = page_owner(frame);
    if (!store) return PageBlock{}(static_cast<std::byte*>(frame) - kPageHead);
    store->put_back(frame, frame_class_bytes(size));
    if (store->live_ == 0 && store->self_) {
        // The local takes self_ first, so the store is destroyed at the closing brace; nothing may
        // touch it afterwards.
        const std::unique_ptr<RoutineFrameStore> last = std::move(store->self_);  // its last frame: it goes
    }
}

void RoutineFrameStore::give_up(std::unique_ptr<RoutineFrameStore> store) {
    if (store && store->live_ > 0) store->self_ = std::move(store);
}

void* RoutineFrameStore::take(std::size_t bytes) {
    ++live_;
    // 112 bytes use slot 7; the largest class, 4032, uses slot 252, the last.
    void*& head = free_[bytes / kGranule];
    if (!head) return cut(bytes);
    void* frame = head;
    show_frame_bytes(frame, sizeof(void*));
    // A free frame's first bytes hold the link to the next free one, so they are unpoisoned before
    // this read.
    std::memcpy(&head, frame, sizeof(void*));
    show_frame_bytes(frame, bytes);
    return frame;
}

void* RoutineFrameStore::cut(std::size_t bytes) {
    // Both pointers start null, so the first frame finds zero bytes left and opens a page.
    if (std::size_t(end_ - next_) < bytes) new_page();
    void* frame = next_;
    next_ += bytes;
    show_frame_bytes(frame, bytes);
    return frame;
}

// The rest of a page too short for a frame stays unused; frames never cross a page's end.
void RoutineFrameStore::new_page() {
    if (pages_left_ == 0) {
        blocks_.push_back(page_aligned(kBlockPages * kPageBytes));
        hide_frame_bytes(blocks_.back().get(), kBlockPages * kPageBytes);
        next_       = blocks_.back().get();
        pages_left_ = kBlockPages;
    } else {
        // Pages of a block are contiguous, so the old end is the next page's start.
        next_ = end_;
    }
    --pages_left_;
    end_ = next_ + kPageBytes;
    show_frame_bytes(next_, sizeof(RoutineFrameStore*));
    page_owner(next_) = this;
    next_ += kPageHead;
}

void RoutineFrameStore::put_back(void* frame, std::size_t bytes) noexcept {
    --live_;
    void*& head = free_[bytes / kGranule];
    // The link must be written before the frame is poisoned.
    std::memcpy(frame, &head, sizeof(void*));
    head = frame;
    hide_frame_bytes(frame, bytes);
}

}  // namespace engine
