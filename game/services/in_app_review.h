#pragma once
// The review dialog's parts and sounds, kept for a store-review flow that the game does not run
// yet. One per run: a second copy destroys its own object.
#include <memory>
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

    void on_create() override;
};
