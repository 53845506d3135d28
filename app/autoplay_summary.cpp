/*
 * Gathers the figures of an autoplay run and writes them as a text report. watch() must be called
 * before the run, because the pedestrian totals grow only through the observer it hands to the
 * driver. The remaining figures are read when print() is called, from the driver, the preferences
 * and the engine's ad and analytics services. A missing service gives an empty table of counts,
 * which prints as "none".
 */
#include "app/autoplay_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/preferences.h"
#include "game/city/life/population_manager.h"
#include "kits/ads_sdk/network.h"
#include "kits/analytics_sdk/analytics.h"

namespace app {

namespace {

// Stored text came from outside the program: bytes that are not UTF-8 print as U+FFFD instead of
// ending the run.
std::string json_text(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Strings go through the JSON dump, so they come out in quotes with line breaks escaped, and each
// stored key keeps to one line of the report.
std::string value_text(const engine::PrefValue& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return json_text(*f);
    return json_text(std::get<std::string>(value));
}

// The map is sorted by name, so equal counts give equal text. {banner: 2, rewarded: 1} becomes
// "banner 2, rewarded 1"; the separator is left out while the text is still empty.
std::string counts_text(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [name, count] : counts) text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    return text.empty() ? "none" : text;
}

// Ads put on screen, by format: banner shows and full-screen ads opened.
std::map<std::string, int> ads_by_format(engine::Engine& engine) {
    std::map<std::string, int> counts;
    auto* network = engine.service<kits::ads_sdk::Network>();
    if (!network) return counts;
    using kits::ads_sdk::AdFormat;
    for (AdFormat format : {AdFormat::banner, AdFormat::interstitial, AdFormat::rewarded,
                            AdFormat::rewarded_interstitial, AdFormat::app_open}) {
        const std::string name  = kits::ads_sdk::format_name(format);
        // A banner is counted by its "show" entries, the other formats by "opened". Formats with a
        // count of zero stay out of the map and so out of the report.
        const std::size_t shown = network->count(format == AdFormat::banner ? "show" : "opened", name);
        if (shown > 0) counts[name] = int(shown);
    }
    return counts;
}

std::map<std::string, int> analytics_events(engine::Engine& engine) {
    std::map<std::string, int> counts;
    auto* analytics = engine.service<kits::analytics_sdk::Analytics>();
    if (!analytics) return counts;
    for (const auto& [name, count] : analytics->event_counts()) counts[name] = int(count);
    return counts;
}

}  // namespace

void AutoplaySummary::watch(AutoplayDriver& driver) {
    // The observer keeps a plain pointer to this summary, so the summary must stay alive and at
    // the same address for as long as the driver can call it.
    driver.add_observer([this] { count_pedestrians(); });
}

// New entries of the population's list are spawns; a watched pedestrian that is gone is a removal.
void AutoplaySummary::count_pedestrians() {
    // Cleared references are dropped before the population is looked at, so removals are counted
    // even when there is no population manager. With 5 watched and 2 of them gone, 3 remain and
    // removed_ grows by 2.
    const auto before = pedestrians_.size();
    pedestrians_.erase(std::remove_if(pedestrians_.begin(), pedestrians_.end(),
                                      [](const engine::Ref<engine::SceneObject>& p) { return !p; }),
                       pedestrians_.end());
    removed_ += static_cast<int>(before - pedestrians_.size());
    if (!PopulationManager::instance) return;
    for (const auto& person : PopulationManager::instance->tracked_people()) {
        if (!person) continue;
        // Compares object identity, so a pedestrian that stays in the list for many frames is
        // counted as spawned once. One that appears and vanishes between two calls is not counted
        // at all.
        const bool known = std::any_of(pedestrians_.begin(), pedestrians_.end(),
                                       [&](const engine::Ref<engine::SceneObject>& p) { return p.get() == person.get(); });
        if (known) continue;
        pedestrians_.push_back(person);
        ++spawned_;
    }
}

void AutoplaySummary::print(AutoplayDriver& driver, std::ostream& out) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start_).count();
    const double game = driver.game_time();
    const auto   keys = engine::prefs().all();
    int reached = 0, skipped = 0;
    for (const auto& m : driver.milestones()) (m.skipped ? skipped : reached)++;

    out << "summary:\n";
    out << "  milestones: " << reached << " reached, " << skipped << " skipped\n";
    out << "  keys stored: " << keys.size() << "\n";
    for (const auto& [key, value] : keys) out << "    " << key << " = " << value_text(value) << "\n";
    out << "  ads by format: " << counts_text(ads_by_format(driver.engine())) << "\n";
    out << "  analytics events: " << counts_text(analytics_events(driver.engine())) << "\n";
    out << "  pedestrians: " << spawned_ << " spawned, " << removed_ << " removed\n";
    // Rounded to a tenth of a second: 12.34 becomes 123.4, then 123, then 12.3. The JSON dump
    // keeps a decimal on whole values, so 12 prints as 12.0.
    out << "  game time: " << nlohmann::json(std::round(game * 10) / 10).dump() << " s\n";
    out.flush();
    // The speed depends on the machine, so it goes to the log: the output of a run repeats exactly.
    char speed[96];
    // A run of 600 s of game time in 12 s prints 50x. A wall time of zero prints 0x instead of
    // dividing by it.
    std::snprintf(speed, sizeof speed, "Autoplay: game time over wall time: %.1f s / %.2f s = %.0fx", game, wall,
                  wall > 0 ? game / wall : 0.0);
    engine::log_info(speed);
}

}  // namespace app
