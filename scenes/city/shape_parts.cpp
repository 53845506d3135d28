/*
 * Turns a scene object into a drawn primitive, in place or as a new child. add_shape creates and
 * places the child, then leaves the drawing to give_shape, which takes the mesh from the engine's
 * assets by shape and moves the material into the renderer.
 */
#include "scenes/city/shape_parts.h"

#include "engine/render/assets.h"

namespace scenes::city {

engine::MeshRenderer& give_shape(engine::SceneObject& object, engine::PrimitiveShape shape,
                                 std::shared_ptr<engine::Material> material) {
    auto& renderer = object.add<engine::MeshRenderer>();
    renderer.mesh  = engine::assets().primitive(shape);
    renderer.materials.push_back(std::move(material));
    return renderer;
}

engine::SceneObject& add_shape(engine::SceneObject& parent, std::string name, engine::PrimitiveShape shape,
                               std::shared_ptr<engine::Material> material, const engine::Vec3& local_position,
                               const engine::Vec3& local_scale, const engine::Quat& local_rotation) {
    engine::SceneObject& part = parent.add_child(std::move(name));
    // Local values: the part keeps this placement relative to its parent wherever the parent goes.
    part.transform.set_local_position(local_position);
    part.transform.set_local_rotation(local_rotation);
    part.transform.set_local_scale(local_scale);
    give_shape(part, shape, std::move(material));
    return part;
}

}  // namespace scenes::city
