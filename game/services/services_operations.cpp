/*
 * Registers three InAppReview methods under text names, so that the review flow can be driven by
 * name.
 */
#include "game/services/services_operations.h"

#include "engine/core/operations.h"
#include "game/services/in_app_review.h"

void register_services_operations(engine::OperationRegistry& ops) {
    ops.add_table<InAppReview>("InAppReview", {
        {"pick_stars", &InAppReview::pick_stars}, {"submit", &InAppReview::submit}, {"later", &InAppReview::later},
    });
}
