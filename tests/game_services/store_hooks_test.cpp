// The review component's single instance and sounds.
#include <gtest/gtest.h>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "game/services/in_app_review.h"
#include "tests/support/fixture.h"

namespace {

class StoreHooksTest : public testing_support::EngineTest {};

TEST_F(StoreHooksTest, SecondReviewComponentDestroysItsOwnObject) {
    auto& first = make("review");
    auto& first_review = first.add<InAppReview>();
    run_frames(1);
    engine::Ref<engine::SceneObject> second(make("review copy"));
    second->add<InAppReview>();
    run_frames(1);

    EXPECT_EQ(InAppReview::Instance.get(), &first_review);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first.alive());
}

TEST_F(StoreHooksTest, PlaySoundNeedsBothSourceAndClip) {
    auto& holder = make("review");
    auto& review = holder.add<InAppReview>();
    auto& source = holder.add<engine::AudioSource>();
    run_frames(1);
    auto clip = engine::AudioClip::tone("click", 440, 1.0);

    review.audioManager.PlaySound(clip);  // no source set yet
    EXPECT_EQ(source.one_shots_playing(), 0);

    review.audioManager.audioSource = &source;
    review.audioManager.PlaySound(nullptr);
    EXPECT_EQ(source.one_shots_playing(), 0);

    review.audioManager.PlaySound(clip);
    EXPECT_EQ(source.one_shots_playing(), 1);
}

TEST_F(StoreHooksTest, SelectedStarsKeepsTheChosenCount) {
    InAppReview::ReviewDialogUI ui;
    EXPECT_EQ(ui.SelectedStars(), 0);
    ui.SetSelectedStars(4);
    EXPECT_EQ(ui.SelectedStars(), 4);
}

}  // namespace
