#pragma once
// Timed rewards: each entry of the list becomes claimable once its interval has passed on the
// wall clock since its last claim; an entry never claimed is claimable at once.
//
// One shared instance per app run: instance() finds the component in the loaded scenes and
// keeps it; a second component destroys itself with a warning. The moment of each entry's last
// claim lives in the preference key "rewards.timed.last_claim_" + index, as decimal Unix seconds
// in a string (an int would run out in 2038). A stored moment in the future (the clock was set
// back) counts as a claim made now, so the wait is never longer than one interval.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "kits/rewards/claim_listeners.h"
#include "kits/rewards/reward_record.h"

namespace kits::rewards {

struct TimedReward {
    RewardRecord reward;
    double       interval = 3600;  // wall-clock seconds between two claims
};

class TimedRewards : public engine::Component {
public:
    std::vector<TimedReward> rewards;  // claimable independently of each other

    static constexpr const char* kLastClaimKeyPrefix = "rewards.timed.last_claim_";

    // The shared instance in the loaded scenes, or null when there is none.
    static TimedRewards* instance();

    void on_create() override;
    void on_destroy() override;

    // Seconds until the entry can be claimed; 0 when it can be claimed now or does not exist.
    double remaining_seconds(int index);
    bool   can_claim(int index);
    // Claims the entry: stores the moment, flushes the store and tells the listeners the index.
    // Refused (false, no listener called) for an unknown entry or one whose interval has not
    // passed.
    bool   claim(int index);

    std::optional<RewardRecord> reward(int index) const;
    int  add_listener(std::function<void(int index)> listener) { return listeners_.add(std::move(listener)); }
    void remove_listener(int id) { listeners_.remove(id); }

    static std::string last_claim_key(int index) { return kLastClaimKeyPrefix + std::to_string(index); }

private:
    bool has_entry(int index) const { return index >= 0 && index < int(rewards.size()); }
    // The entry's last claim in Unix seconds, or nothing when it was never claimed.
    std::optional<long long> last_claim(int index);

    ClaimListeners listeners_{"TimedRewards"};
    std::set<int>  reported_bad_keys_;  // entries whose unreadable stored time was logged already
};

}  // namespace kits::rewards
