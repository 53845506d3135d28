#pragma once
// The 32 named layers of an app run and the matrix of which layers collide. Layer names are
// compared exactly; an empty name means the layer is unnamed.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;

    Layers();

    // The index of the layer with that name, or -1.
    int layer_named(std::string_view name) const;
    // The name of layer i ("" for an unnamed or out-of-range layer).
    const std::string& layer_name(int layer) const;
    // False (with a logged error) for an index outside 0-31.
    bool set_layer_name(int layer, std::string name);
    // The layer with that name, naming the first unnamed user layer (8 and up) when there is none;
    // -1 with an error when every layer is taken.
    int define_layer(std::string_view name);

    bool layers_collide(int a, int b) const;
    void set_layers_collide(int a, int b, bool collide);
    // Bit j of row i: layers i and j collide.
    std::uint32_t collision_row(int layer) const;

private:
    std::array<std::string, kCount>   names_;
    std::array<std::uint32_t, kCount> matrix_;
};

// The current app run's layers (through its physics world).
int                layer_named(std::string_view name);
const std::string& layer_name(int layer);
bool               set_layer_name(int layer, std::string name);
void               set_layers_collide(int a, int b, bool collide);

}  // namespace engine
