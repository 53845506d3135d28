#pragma once
// Hands the ad SDK's callbacks to the main thread. The game asks the SDK for its events on the
// main thread, but an SDK may still call a listener on a thread of its own; game code (components,
// scenes, the store, Refs) is touched only on the main thread. A callback made with
// MainThreadHandoff::wrap runs at once when called on the main thread; called on another thread,
// it is queued with copies of its arguments on the engine's main-thread queue (locked, drained at
// the start of the next frame), so it runs in order with the game's frames, never beside them.
//
// Arguments are copied by value; a `const T*` (an SDK error or value that may be missing) is kept
// as an optional T and passed on as a pointer to the copy, because the SDK's object lives only
// for the call. Make the handoff, and wrap callbacks, on the main thread.
#include <functional>
#include <optional>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {
class Engine;
class MainThreadQueue;
}  // namespace engine

namespace game_ads {

namespace handoff_detail {
// How an argument is kept until the main thread runs the callback.
template <class T>
struct Kept {
    using type = std::decay_t<T>;
    static type        keep(const type& value) { return value; }
    static const type& pass(const type& kept) { return kept; }
};
template <class T>
struct Kept<const T*> {
    using type = std::optional<T>;
    static type     keep(const T* value) { return value ? type(*value) : std::nullopt; }
    static const T* pass(const type& kept) { return kept ? &*kept : nullptr; }
};
}  // namespace handoff_detail

class MainThreadHandoff {
public:
    explicit MainThreadHandoff(engine::Engine& engine);

    bool on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

    template <class... Args, class Fn>
    std::function<void(Args...)> wrap(Fn callback) const {
        return [handoff = *this, callback = std::move(callback)](Args... args) {
            if (handoff.on_main_thread()) return callback(args...);
            handoff.queue(
                [callback, kept = std::make_tuple(handoff_detail::Kept<Args>::keep(args)...)]() {
                    std::apply([&](const auto&... each) { callback(handoff_detail::Kept<Args>::pass(each)...); }, kept);
                });
        };
    }

private:
    void queue(std::function<void()> work) const;

    engine::MainThreadQueue* queue_;  // the engine's; the SDK's threads end before the engine does
    std::thread::id          main_thread_;
};

}  // namespace game_ads
