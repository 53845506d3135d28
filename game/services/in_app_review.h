#pragma once
// The review dialog's parts and sounds, and the flow that asks for a rating before the store page
// opens: the dialog opens with no star picked; picking stars lights them and makes submit
// clickable; a submitted rating of `good_rating` stars or more goes on to the store page, a lower
// one gets a thank-you and no store page; "later" just closes. One per run: a second copy
// destroys its own object.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class SceneObject;
class Text;
}  // namespace engine

class InAppReview : public engine::Component {
public:
    // The dialog's scene parts.
    class ReviewDialogUI {
    public:
        engine::Ref<engine::SceneObject>              reviewDialog;  // the dialog panel
        engine::Ref<engine::Button>                   submitButton;  // submit the rating
        engine::Ref<engine::Button>                   laterButton;   // postpone the rating
        engine::Ref<engine::Text>                     Title;         // the dialog's title
        std::vector<engine::Ref<engine::SceneObject>> stars;         // one graphic per star

        int  SelectedStars() const { return SelectedStars_; }
        void SetSelectedStars(int count) { SelectedStars_ = count; }

    private:
        int SelectedStars_ = 0;  // the number of stars chosen
    };

    // The dialog's sounds.
    struct AudioManager {
        engine::Ref<engine::AudioSource>   audioSource;
        std::shared_ptr<engine::AudioClip> sadClip;
        std::shared_ptr<engine::AudioClip> happyClip;
        std::shared_ptr<engine::AudioClip> clickClip;
        std::shared_ptr<engine::AudioClip> openDialogClip;

        // Plays the clip once on audioSource when both are set.
        void PlaySound(const std::shared_ptr<engine::AudioClip>& clip) const;
    };

    static engine::Ref<InAppReview> Instance;  // the single review component
    ReviewDialogUI                  ui;
    AudioManager                    audioManager;
    int                             good_rating = 4;  // from this many stars the store page follows

    void on_create() override;

    // Opens the dialog; `rate_in_store` opens the store page after a good rating. False (with an
    // error logged) when the dialog is not set in the scene.
    bool show_dialog(std::function<void()> rate_in_store);
    // Star buttons: `count` stars picked (1 to the number of stars).
    void pick_stars(int count);
    void submit();
    void later();

    bool dialog_shown() const;

private:
    void light_stars();
    void close_dialog();

    std::function<void()> rate_in_store_;
};
