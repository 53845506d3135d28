// The review component's single instance and sounds, and the rating flow of its dialog.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_object.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "game/services/in_app_review.h"
#include "tests/support/fixture.h"

namespace {

class StoreHooksTest : public testing_support::EngineTest {};

// Here the duplicate takes its whole object with it, unlike the analytics handler, which removes
// only its component.
TEST_F(StoreHooksTest, SecondReviewComponentDestroysItsOwnObject) {
    auto& first = make("review");
    auto& first_review = first.add<InAppReview>();
    run_frames(1);
    // Held by a Ref because the object is destroyed during the next frame: the Ref then tests
    // false, where a plain reference would dangle.
    engine::Ref<engine::SceneObject> second(make("review copy"));
    second->add<InAppReview>();
    run_frames(1);

    EXPECT_EQ(InAppReview::Instance.get(), &first_review);
    EXPECT_FALSE(second);
    EXPECT_TRUE(first.alive());
}

// The three calls go from no source, to a source with a null clip, to both. The first two must
// return quietly without starting a sound, and no frame runs between a call and its count.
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
    // The dialog's data can be used without a component or an engine object; the count starts at
    // 0, which stands for no choice yet.
    InAppReview::ReviewDialogUI ui;
    EXPECT_EQ(ui.SelectedStars(), 0);
    ui.SetSelectedStars(4);
    EXPECT_EQ(ui.SelectedStars(), 4);
}

// The dialog: five stars, submit and later; `rate` counts the store pages the flow opens.
struct ReviewFlow : StoreHooksTest {
    // Null until build() has run, so build() must come before open() or lit().
    InAppReview* review = nullptr;
    int          rate   = 0;

    void build() {
        engine::Engine::BuildScope scope(engine());
        auto& holder = make("review");
        review       = &holder.add<InAppReview>();
        auto& dialog = make("dialog");
        // The dialog starts hidden, and its stars and buttons are children, so they appear and
        // vanish with it.
        dialog.set_active(false);
        review->ui.reviewDialog = dialog;
        for (int i = 0; i < 5; ++i) review->ui.stars.emplace_back(dialog.add_child("star" + std::to_string(i)));
        review->ui.submitButton = dialog.add_child("submit").add<engine::Button>();
        review->ui.laterButton  = dialog.add_child("later").add<engine::Button>();
    }
    // The callback stands in for opening the store page and captures this fixture, so it must not
    // outlive the test.
    bool open() { return review->show_dialog([this] { ++rate; }); }
    int lit() const {
        int n = 0;
        // Adds 1 for each star switched on itself, whether or not the dialog above it is visible,
        // so stars left lit in a hidden dialog would still count.
        for (const auto& s : review->ui.stars) n += s->active_self();
        return n;
    }
};

TEST_F(ReviewFlow, AGoodRatingGoesOnToTheStoreALowOneOrLaterDoesNot) {
    build();
    run_frames(1);
    const struct {
        int  stars;  // 0: "later"
        int  pages;  // store pages opened so far
    } visits[] = {{2, 0}, {5, 1}, {0, 1}, {4, 2}};
    // All visits use the same component, so leftovers of one would show in the next. The pages add
    // up: 2 stars open none, 5 stars open the first, "later" leaves it at one, and 4 stars open
    // the second.
    for (const auto& v : visits) {
        ASSERT_TRUE(open());
        EXPECT_TRUE(review->dialog_shown());
        EXPECT_EQ(lit(), 0) << "each visit starts with no star";
        EXPECT_FALSE(review->ui.submitButton->interactable);
        // With no star picked, a direct call must leave the dialog open even though it bypasses
        // the disabled button.
        review->submit();  // nothing picked: submit waits
        EXPECT_TRUE(review->dialog_shown());
        if (v.stars == 0) {
            review->later();
        } else {
            review->pick_stars(v.stars);
            EXPECT_EQ(lit(), v.stars);
            EXPECT_TRUE(review->ui.submitButton->interactable);
            review->submit();
        }
        EXPECT_FALSE(review->dialog_shown());
        EXPECT_EQ(rate, v.pages) << v.stars << " stars";
    }
}

TEST_F(ReviewFlow, StarsOutsideTheDialogAndAMissingDialogAreReported) {
    build();
    run_frames(1);
    open();
    review->pick_stars(3);
    // Picks of 6 and 0 fall outside 1 to 5 and are ignored, so the three stars lit before stay
    // lit.
    review->pick_stars(6);
    review->pick_stars(0);
    EXPECT_TRUE(logged("6 stars picked; the dialog has 5", engine::LogLevel::error));
    EXPECT_EQ(lit(), 3);
    // An empty reference makes show_dialog return false and log an error instead of using the
    // missing object.
    review->ui.reviewDialog = {};
    EXPECT_FALSE(open());
    EXPECT_TRUE(logged("the review dialog is not set", engine::LogLevel::error));
}

}  // namespace
