#pragma once
// Drawn pieces built from the shared primitive meshes: the city, its cars and its people are
// boxes, cylinders, spheres and capsules.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace scenes::city {

// Gives the object a renderer of the shared primitive with one material.
engine::MeshRenderer& give_shape(engine::SceneObject& object, engine::PrimitiveShape shape,
                                 std::shared_ptr<engine::Material> material);

// A new child drawn as the primitive, at a local placement.
engine::SceneObject& add_shape(engine::SceneObject& parent, std::string name, engine::PrimitiveShape shape,
                               std::shared_ptr<engine::Material> material, const engine::Vec3& local_position,
                               const engine::Vec3& local_scale, const engine::Quat& local_rotation = engine::identity_rotation());

}  // namespace scenes::city
