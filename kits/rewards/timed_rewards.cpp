/*
 * Keeps one stored claim time per entry and derives everything else from it and the wall clock.
 * claim() asks can_claim(), which asks remaining_seconds(), which reads the time through
 * last_claim(). That last step may also repair the store, which is why these queries are not
 * const.
 */
#include "kits/rewards/timed_rewards.h"

#include <algorithm>
#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "kits/rewards/single_instance.h"

namespace kits::rewards {

namespace {

SingleInstance<TimedRewards> timed_instance{"TimedRewards"};

// Accepts the text only if the number fills it to the end: "120" gives 120, while "120s" and an
// empty text give nothing.
std::optional<long long> parse_seconds(const std::string& text) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

TimedRewards* TimedRewards::instance() { return timed_instance.get(); }

void TimedRewards::on_create() { timed_instance.claim(*this); }

void TimedRewards::on_destroy() { timed_instance.release(*this); }

std::optional<long long> TimedRewards::last_claim(int index) {
    auto&             store = engine::prefs();
    const std::string key   = last_claim_key(index);
    if (!store.has_key(key)) return std::nullopt;
    const long long now    = engine().wall_clock().unix_seconds();
    auto            stored = parse_seconds(store.get_string(key));
    if (!stored) {
        // insert() reports true only for a new index, so repeated queries log an entry's bad value
        // once.
        if (reported_bad_keys_.insert(index).second)
            engine::log_error("TimedRewards: '" + key + "' does not hold a time; reward " + std::to_string(index) +
                              " counts as never claimed");
        return std::nullopt;
    }
    if (*stored > now) {
        engine::log_warning("TimedRewards: '" + key + "' lies in the future; counting it as claimed now");
        // The corrected time is stored, not just returned; otherwise each query would count from a
        // new "now" and the wait would not shrink until the clock caught up.
        store.set_string(key, std::to_string(now));
        store.flush();
        return now;
    }
    return stored;
}

double TimedRewards::remaining_seconds(int index) {
    if (!has_entry(index)) return 0;
    auto last = last_claim(index);
    if (!last) return 0;
    // In double: a stored claim as far back as INT64_MIN must not overflow the difference.
    const double passed = double(engine().wall_clock().unix_seconds()) - double(*last);
    // With an interval of 3600 and a claim 1000 seconds ago, 2600 remain; once the interval has
    // passed, the result stays at 0.
    return std::max(0.0, rewards[std::size_t(index)].interval - passed);
}

// The entry check is needed because remaining_seconds() also gives 0 for an unknown index.
bool TimedRewards::can_claim(int index) { return has_entry(index) && remaining_seconds(index) <= 0; }

bool TimedRewards::claim(int index) {
    if (!has_entry(index)) {
        engine::log_warning("TimedRewards: no timed reward " + std::to_string(index) + " to claim");
        return false;
    }
    if (!can_claim(index)) return false;
    auto& store = engine::prefs();
    store.set_string(last_claim_key(index), std::to_string(engine().wall_clock().unix_seconds()));
    store.flush();
    // The claim is already stored here, so a listener that asks about this entry sees its new
    // wait.
    listeners_.notify(index);
    return true;
}

std::optional<RewardRecord> TimedRewards::reward(int index) const {
    if (!has_entry(index)) {
        engine::log_warning("TimedRewards: no timed reward " + std::to_string(index));
        return std::nullopt;
    }
    return rewards[std::size_t(index)].reward;
}

}  // namespace kits::rewards
