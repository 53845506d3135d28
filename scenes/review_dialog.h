#pragma once
// The review dialog of the run: a kept canvas with the dialog panel, its title, five stars, the
// submit and later buttons, and its sounds, handed to the review component.
#include "engine/core/scene.h"
#include "game/services/in_app_review.h"

namespace scenes {

void build_review_dialog(engine::Scene& scene, InAppReview& review);

}  // namespace scenes
