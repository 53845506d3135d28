#pragma once
// What every reward screen of the kit shares: the rewards it shows (empty: the shared instance),
// the claim button it listens to while enabled, and a refresh every frame. A screen says what a
// claim does and how it shows the state.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

namespace kits::rewards {

template <class Rewards>
class RewardScreen : public engine::Component {
public:
    engine::Ref<Rewards>        rewards;       // empty: the shared instance
    engine::Ref<engine::Button> claim_button;  // clickable while a claim is possible

    void on_enable() override {
        listen_to_claim_button();
        refresh();
    }
    void on_disable() override {
        if (claim_button && click_listener_ != 0) claim_button->on_click.remove(click_listener_);
        click_listener_ = 0;
    }
    void on_update() override { refresh(); }

    // Claims what the screen shows; false when nothing is claimable.
    virtual bool claim() = 0;
    // Brings the texts and the button up to date with the claim state.
    virtual void refresh() = 0;

protected:
    Rewards* source() const { return rewards ? rewards.get() : Rewards::instance(); }

private:
    void listen_to_claim_button() {
        if (!claim_button) return;
        engine::Ref<RewardScreen> self(this);
        click_listener_ = claim_button->on_click.add([self] {
            if (self) self->claim();
        });
    }

    int click_listener_ = 0;  // id on claim_button's click listeners; 0 while not listening
};

}  // namespace kits::rewards
