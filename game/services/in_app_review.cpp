#include "game/services/in_app_review.h"

#include "engine/core/app_statics.h"
#include "engine/core/engine.h"
#include "engine/media/audio_source.h"

engine::Ref<InAppReview> InAppReview::Instance;

namespace {
engine::AppStatic reset_instance{[] { InAppReview::Instance = {}; }};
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
