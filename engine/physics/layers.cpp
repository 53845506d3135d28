/*
 * Keeps the layer names and a collision matrix with one 32-bit row per layer, in which bit b of
 * row a tells whether a and b collide. Names are searched from layer 0 up, so of two layers with
 * the same name the lower one is found. The free functions and LayerMask::of work on the tables of
 * the current physics world, so the same name may give another layer in another world.
 */
#include "engine/physics/layers.h"

#include "engine/core/log.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// define_layer hands out layers from here on; 3, 6 and 7 start unnamed too, but only
// set_layer_name can name them.
constexpr int kFirstUserLayer = 8;
bool in_range(int layer) { return layer >= 0 && layer < Layers::kCount; }
// layer_name returns a reference, so its answer for an out-of-range layer needs a string that
// outlives the call.
const std::string kNoName;
}  // namespace

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    matrix_.fill(0xFFFFFFFFu);
}

int Layers::layer_named(std::string_view name) const {
    // Unnamed layers hold an empty name; without this check an empty search would find the first
    // of them as if it were defined.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[std::size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::layer_name(int layer) const {
    return in_range(layer) ? names_[std::size_t(layer)] : kNoName;
}

bool Layers::set_layer_name(int layer, std::string name) {
    if (!in_range(layer)) {
        log_error("set_layer_name: layer " + std::to_string(layer) + " is outside 0-31");
        return false;
    }
    names_[std::size_t(layer)] = std::move(name);
    return true;
}

int Layers::define_layer(std::string_view name) {
    // Defining a name twice gives the same layer, so callers may repeat the call without using up
    // another one.
    if (int found = layer_named(name); found >= 0) return found;
    for (int i = kFirstUserLayer; i < kCount; ++i)
        if (names_[std::size_t(i)].empty()) {
            names_[std::size_t(i)] = std::string(name);
            return i;
        }
    log_error("define_layer: no unnamed layer is left for '" + std::string(name) + "'");
    return -1;
}

bool Layers::layers_collide(int a, int b) const {
    if (!in_range(a) || !in_range(b)) return false;
    return (matrix_[std::size_t(a)] >> unsigned(b)) & 1u;
}

void Layers::set_layers_collide(int a, int b, bool collide) {
    if (!in_range(a) || !in_range(b)) {
        log_error("set_layers_collide: layers " + std::to_string(a) + " and " + std::to_string(b) +
                  " must lie in 0-31");
        return;
    }
    // Both rows are written to keep the matrix symmetric: for layers 3 and 9, bit 9 of row 3 and
    // bit 3 of row 9 change together, so the order of the arguments to layers_collide does not
    // matter.
    auto set = [collide](std::uint32_t& row, int bit) {
        if (collide) row |= 1u << unsigned(bit);
        else row &= ~(1u << unsigned(bit));
    };
    set(matrix_[std::size_t(a)], b);
    set(matrix_[std::size_t(b)], a);
}

// An out-of-range layer gets an empty row and collides with nothing, in line with layers_collide.
std::uint32_t Layers::collision_row(int layer) const { return in_range(layer) ? matrix_[std::size_t(layer)] : 0; }

int layer_named(std::string_view name) { return physics().layers().layer_named(name); }
const std::string& layer_name(int layer) { return physics().layers().layer_name(layer); }
bool set_layer_name(int layer, std::string name) { return physics().layers().set_layer_name(layer, std::move(name)); }
void set_layers_collide(int a, int b, bool collide) { physics().set_layers_collide(a, b, collide); }

LayerMask LayerMask::of(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view name : names) {
        int layer = layer_named(name);
        if (layer < 0) log_warning("LayerMask: no layer is named '" + std::string(name) + "'");
        else mask = mask.with(layer);
    }
    return mask;
}

LayerMask LayerMask::of_layers(std::initializer_list<int> layers) {
    LayerMask mask;
    // Numbers outside 0-31 leave the mask unchanged and log nothing, unlike unknown names in
    // LayerMask::of.
    for (int layer : layers) mask = mask.with(layer);
    return mask;
}

}  // namespace engine
