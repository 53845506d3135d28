#pragma once
// A set of layers (bit i stands for layer i), used by queries to choose what they may hit.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace engine {

struct LayerMask {
    std::uint32_t bits = 0;

    // The layers with these names in the current app run; an unknown name logs a warning and
    // adds nothing.
    static LayerMask of(std::initializer_list<std::string_view> names);
    static LayerMask of_layers(std::initializer_list<int> layers);
    static constexpr LayerMask all() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask none() { return {0}; }
    // Every layer but "Ignore Raycast": what a ray hits unless told otherwise.
    static constexpr LayerMask default_raycast() { return {0xFFFFFFFFu & ~(1u << 2)}; }

    constexpr bool contains(int layer) const {
        return layer >= 0 && layer < 32 && (bits & (1u << unsigned(layer))) != 0;
    }
    constexpr LayerMask with(int layer) const {
        return layer >= 0 && layer < 32 ? LayerMask{bits | (1u << unsigned(layer))} : *this;
    }
    constexpr LayerMask without(int layer) const {
        return layer >= 0 && layer < 32 ? LayerMask{bits & ~(1u << unsigned(layer))} : *this;
    }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace engine
