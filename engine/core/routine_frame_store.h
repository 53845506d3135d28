#pragma once
// The coroutine frames of one scheduler's routines, packed.
//
// Frames are cut one after another from pages of large blocks, so routines made one after
// another lie one after another whatever else is allocated between them, and the resume pass
// walks memory in order instead of hopping over the heap. A freed frame goes on the free list of
// its size class (16 bytes apart) and is reused by the next frame of that class. Each page
// begins with the store it belongs to, so freeing needs nothing but the frame (no word beside
// each frame); a frame too large for a page, or one made for no store, gets a page-aligned block
// of its own whose head says so.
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
    static constexpr std::size_t kGranule    = 16;         // frame alignment and class step
    static constexpr std::size_t kPageBytes  = 4096;
    static constexpr std::size_t kPageHead   = 64;         // the owning store; frames start on a line
    static constexpr std::size_t kLargest    = kPageBytes - kPageHead;
    static constexpr std::size_t kBlockPages = 16;

    RoutineFrameStore() = default;
    ~RoutineFrameStore();
    RoutineFrameStore(const RoutineFrameStore&)            = delete;
    RoutineFrameStore& operator=(const RoutineFrameStore&) = delete;

    // A frame of `size` bytes from `store`, or a block of its own when `store` is null.
    static void* allocate(RoutineFrameStore* store, std::size_t size);
    // Frees a frame made by allocate with the same size, wherever it came from.
    static void release(void* frame, std::size_t size) noexcept;
    // Ends the owner's hold on `store`: it goes now, or with its last live frame.
    static void give_up(std::unique_ptr<RoutineFrameStore> store);

    std::size_t live_frames() const { return live_; }

private:
    // Page-aligned memory from the heap, freed with its owner.
    struct PageBlock {
        void operator()(std::byte* block) const noexcept;
    };
    using Block = std::unique_ptr<std::byte, PageBlock>;

    static Block               page_aligned(std::size_t bytes);
    static RoutineFrameStore*& page_owner(const void* at);

    void* take(std::size_t bytes);
    void* cut(std::size_t bytes);
    void  new_page();
    void  put_back(void* frame, std::size_t bytes) noexcept;

    std::array<void*, kLargest / kGranule + 1> free_{};         // per class: the latest freed frame
    std::vector<Block>                         blocks_;
    std::byte*                                 next_ = nullptr;  // the uncut rest of the current page
    std::byte*                                 end_  = nullptr;
    std::size_t                                pages_left_ = 0;  // unused pages after the current one
    std::size_t                                live_       = 0;
    std::unique_ptr<RoutineFrameStore>         self_;  // set once given up with frames alive
};

}  // namespace engine
