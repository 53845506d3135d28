#include "game/services/services_operations.h"

#include "engine/core/operations.h"
#include "game/services/in_app_review.h"

void register_services_operations(engine::OperationRegistry& ops) {
    ops.add("InAppReview.pick_stars", &InAppReview::pick_stars);
    ops.add("InAppReview.submit", &InAppReview::submit);
    ops.add("InAppReview.later", &InAppReview::later);
}
