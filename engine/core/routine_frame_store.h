#pragma once
// The coroutine frames of one scheduler's routines, packed.
//
// Frames are cut one after another from large blocks, so routines made one after another lie one
// after another whatever else is allocated between them, and the resume pass walks memory in
// order instead of hopping over the heap. A freed frame goes on the free list of its size class
// (16 bytes apart) and is reused by the next frame of that class; frames too large for a class
// come from the heap. Each frame carries the store it came from in a word after its end (none for
// a heap frame), so freeing needs nothing but the frame and its size.
//
// A store is used on its engine's thread only. The scheduler that owns it gives it up when it
// ends; frames still alive then (routines made and never started, held past their engine) keep
// the store until the last of them is freed.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class RoutineFrameStore {
public:
    static constexpr std::size_t kGranule    = 16;                 // frame alignment and class step
    static constexpr std::size_t kLargest    = 1024;               // larger frames come from the heap
    static constexpr std::size_t kBlockBytes = 64 * 1024;

    RoutineFrameStore() = default;
    ~RoutineFrameStore();
    RoutineFrameStore(const RoutineFrameStore&)            = delete;
    RoutineFrameStore& operator=(const RoutineFrameStore&) = delete;

    // A frame of `size` bytes from `store`, or from the heap when `store` is null.
    static void* allocate(RoutineFrameStore* store, std::size_t size);
    // Frees a frame made by allocate with the same size, wherever it came from.
    static void release(void* frame, std::size_t size) noexcept;
    // Ends the owner's hold on `store`: it goes now, or with its last live frame.
    static void give_up(std::unique_ptr<RoutineFrameStore> store);

    std::size_t live_frames() const { return live_; }

private:
    static std::size_t         class_bytes(std::size_t size);
    static RoutineFrameStore** owner_word(void* frame, std::size_t size);

    void* take(std::size_t bytes);
    void* cut(std::size_t bytes);
    void  put_back(void* frame, std::size_t bytes) noexcept;

    std::array<void*, kLargest / kGranule + 1> free_{};     // per class: the latest freed frame
    std::vector<std::unique_ptr<std::byte[]>>  blocks_;
    std::byte*                                 next_ = nullptr;  // the uncut rest of the last block
    std::byte*                                 end_  = nullptr;
    std::size_t                                live_ = 0;
    std::unique_ptr<RoutineFrameStore>         self_;  // set once given up with frames alive
};

}  // namespace engine
