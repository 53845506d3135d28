#pragma once
// Adds every claim of one kind of the rewards kit to a running total in the store. Listens to the
// shared instance only while enabled; what differs between the kinds is data.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/shell/stored_total.h"

struct RewardHookupKind {
    std::string_view owner;        // the component's name in its log lines
    std::string_view rewards;      // what is missing when no instance is loaded
    std::string_view one_reward;   // one claim in the error for an unknown index, before the index
    std::string_view total_key;    // the stored running total
    bool             log_claim;    // the claim's unit and amount go to the log
};

template <class Rewards>
class RewardHookup : public engine::Component {
public:
    explicit RewardHookup(const RewardHookupKind& kind) : kind_(kind) {}

    void on_enable() override {
        Rewards* rewards = Rewards::instance();
        if (!rewards) {
            engine::log_warning(std::string(kind_.owner) + ": no " + std::string(kind_.rewards) +
                                " in the loaded scenes; claims are not counted");
            return;
        }
        engine::Ref<RewardHookup> self(this);
        listened_    = rewards;
        listener_id_ = rewards->add_listener([self](int index) {
            if (self) self->add_claim(index);
        });
    }

    void on_disable() override {
        if (listened_ && listener_id_ != 0) listened_->remove_listener(listener_id_);
        listened_    = {};
        listener_id_ = 0;
    }

    // Adds the claimed reward's amount to the total; an index without a reward adds nothing.
    void add_claim(int index) {
        Rewards*   rewards = Rewards::instance();
        const auto record  = rewards ? rewards->reward(index) : std::nullopt;
        if (!record) {
            engine::log_error(std::string(kind_.owner) + ": no " + std::string(kind_.one_reward) + " " +
                              std::to_string(index) + "; nothing added");
            return;
        }
        if (kind_.log_claim) {
            engine::log_info(record->unit);
            engine::log_info(std::to_string(record->amount));
        }
        shell::add_to_stored_total(kind_.total_key, record->amount);
    }

private:
    const RewardHookupKind& kind_;
    engine::Ref<Rewards>    listened_;         // the instance the listener was added to
    int                     listener_id_ = 0;  // 0: not listening
};
