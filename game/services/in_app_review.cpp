/*
 * Runs a star-rating dialog: show_dialog keeps the caller's callback and opens the panel,
 * pick_stars records a rating, and submit or later closes the panel and drops the callback. The
 * selected count in ui is the shared state; light_stars derives the star graphics and the submit
 * button from it, so it must follow every change of that count.
 */
#include "game/services/in_app_review.h"

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "game/services/alert_message.h"

engine::Ref<InAppReview> InAppReview::Instance;

namespace {
engine::AppStatic reset_in_app_review_instance{[] { InAppReview::Instance = {}; }};
}  // namespace

void InAppReview::on_create() {
    if (Instance && Instance.get() != this) {
        engine().destroy(object());
        return;
    }
    Instance = this;
}

void InAppReview::AudioManager::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!audioSource || !clip) return;
    audioSource->play_one_shot(clip);
}

// --- the review flow

bool InAppReview::show_dialog(std::function<void()> rate_in_store) {
    // Tested first, so a missing panel leaves the stored callback and the rating as they were.
    if (!ui.reviewDialog) {
        engine::log_error("InAppReview: the review dialog is not set in the scene");
        return false;
    }
    rate_in_store_ = std::move(rate_in_store);
    ui.SetSelectedStars(0);
    light_stars();
    ui.reviewDialog->set_active(true);
    audioManager.PlaySound(audioManager.openDialogClip);
    return true;
}

void InAppReview::pick_stars(int count) {
    const int stars = static_cast<int>(ui.stars.size());
    // With five stars, 0 and 6 are refused and the earlier pick stays.
    if (count < 1 || count > stars) {
        engine::log_error("InAppReview: " + std::to_string(count) + " stars picked; the dialog has " +
                          std::to_string(stars));
        return;
    }
    ui.SetSelectedStars(count);
    light_stars();
    audioManager.PlaySound(audioManager.clickClip);
}

void InAppReview::submit() {
    if (ui.SelectedStars() < 1) return;  // nothing picked yet: submit waits for a rating
    const bool good = ui.SelectedStars() >= good_rating;
    close_dialog();
    audioManager.PlaySound(good ? audioManager.happyClip : audioManager.sadClip);
    // Moved to a local and cleared before it runs, so a callback that opens the dialog again can
    // store a new one without losing it here. The explicit nullptr is needed because a moved-from
    // std::function has an unspecified value.
    auto rate = std::move(rate_in_store_);
    rate_in_store_ = nullptr;
    if (good) {
        if (rate) rate();
        return;
    }
    if (AlertMessage::Instance)
        AlertMessage::Instance->ShowAlert_AutoHide("Thank you", "Thanks for your rating. We read every one.", 3);
}

void InAppReview::later() {
    audioManager.PlaySound(audioManager.clickClip);
    rate_in_store_ = nullptr;
    close_dialog();
}

bool InAppReview::dialog_shown() const { return ui.reviewDialog && ui.reviewDialog->active_self(); }

// Stars up to the picked count are lit; submit takes a click once one is.
void InAppReview::light_stars() {
    // Indexes start at zero, so a pick of 3 lights stars 0, 1 and 2.
    for (int i = 0; i < static_cast<int>(ui.stars.size()); ++i)
        if (ui.stars[i]) ui.stars[i]->set_active(i < ui.SelectedStars());
    if (ui.submitButton) ui.submitButton->interactable = ui.SelectedStars() > 0;
}

void InAppReview::close_dialog() {
    if (ui.reviewDialog) ui.reviewDialog->set_active(false);
}
