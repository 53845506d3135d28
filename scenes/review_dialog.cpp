/*
 * Builds the rating dialog as a hidden panel on its own canvas and hands its parts to the given
 * review component. Clicks on the stars and the two buttons reach that same component through
 * named operations, so this code holds no rating logic. The parts and sounds are stored directly
 * in the component's fields, and one entry on the scene's check list confirms that the panel and
 * submit button are present.
 */
#include "scenes/review_dialog.h"

#include <string>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/dont_destroy_on_load.h"
#include "scenes/scene_checks.h"
#include "scenes/shared_assets.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

// The star positions assume this count: x runs from -240 to 240 in steps of 120, so another count
// needs a new starting offset to stay centred.
constexpr int kStars = 5;

// A star button: a dim star, with the lit star (the review's star graphic) as its child.
engine::SceneObject& star_button(engine::SceneObject& box, InAppReview& review, int index) {
    const std::string i = "[" + std::to_string(index) + "]";
    engine::Button&   b = ui::button(box, "star_button" + i, "", {-240.0f + 120.0f * float(index), 10}, {100, 100});
    // The button's own image is fully transparent, so only the star characters show.
    b.object().get<engine::Image>()->colour = {0, 0, 0, 0};
    ui::text(b.object(), "dim", "☆", {0, 0}, {100, 100}, 80).colour = {0.7f, 0.7f, 0.7f, 1};
    engine::Text& lit = ui::text(b.object(), "stars" + i, "★", {0, 0}, {100, 100}, 80);
    lit.colour        = {1, 0.8f, 0.1f, 1};
    lit.object().set_active(false);
    // The operation receives a rating from 1 to 5, not the index: the first star (index 0) sends
    // 1.
    wire_button(b, "InAppReview.pick_stars", &review, {index + 1});
    return lit.object();
}

}  // namespace

void build_review_dialog(engine::Scene& scene, InAppReview& review) {
    engine::SceneObject& root = ui::canvas(scene, "ReviewDialog", 80);
    root.add<DontDestroyOnLoad>();
    engine::SceneObject& dialog = ui::panel(root, "reviewDialog", false, {0, 0, 0, 0.6f});
    // the box keeps clear of the banners shown with it
    engine::SceneObject& box    = ui::rect(ui::safe_area(dialog), "box", {0, 20}, {760, 420});
    engine::Vec4 opaque         = ui::kPanelColour;  // the menu must not show through the box
    opaque.w                    = 1;
    box.add<engine::Image>().colour = opaque;

    auto& ui_parts = review.ui;
    ui_parts.reviewDialog = dialog;
    ui_parts.Title        = ui::text(box, "Title", "Enjoying Streetline?", {0, 150}, {700, 60}, 38);
    ui::text(box, "ask", "Tap the stars to rate the game.", {0, 95}, {700, 40}, 26);
    // Filled in index order, so the lit star at position n belongs to rating n + 1.
    for (int i = 0; i < kStars; ++i) ui_parts.stars.push_back(star_button(box, review, i));
    engine::Button& submit = ui::action_button(box, "submitButton", "Submit", {130, -140}, "InAppReview.submit", &review);
    engine::Button& later  = ui::action_button(box, "laterButton", "Not now", {-130, -140}, "InAppReview.later", &review);
    // Starts disabled, since no star is picked yet when the dialog is built.
    submit.interactable    = false;
    ui_parts.submitButton  = submit;
    ui_parts.laterButton   = later;

    auto& sounds                     = review.audioManager;
    sounds.audioSource               = root.add_child("audioSource").add<engine::AudioSource>();
    const auto clicks                = click_clips();
    // Calling front() on an empty list is undefined, hence the null fallback.
    sounds.clickClip                 = clicks.empty() ? nullptr : clicks.front();
    sounds.openDialogClip            = engine::AudioClip::tone("review_open", 660, 0.15);
    sounds.happyClip                 = engine::AudioClip::tone("review_happy", 880, 0.3);
    sounds.sadClip                   = engine::AudioClip::tone("review_sad", 220, 0.3);

    SceneChecks& checks = checks_of(scene);
    // The test holds a Ref rather than the reference itself, because it runs later and must give
    // false, not touch a dead object, if the review component has gone.
    checks.require("InAppReview", "ui.reviewDialog", root.name,
                   [r = engine::Ref<InAppReview>(review)] { return r && r->ui.reviewDialog && r->ui.submitButton; });
}

}  // namespace scenes
