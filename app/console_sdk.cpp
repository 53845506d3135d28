/*
 * Lets a script steer the simulated ad network and consent state and read back what the SDKs
 * recorded. The print commands turn history and status into JSON; the others change settings
 * through the static current() objects, not through the console's engine. Arguments are checked
 * before a setter is called, so a malformed command changes nothing. Only `print ads` keeps state
 * of its own here: a backlog of entries that earlier filtered prints left unshown.
 */
#include "app/console_sdk.h"

#include <deque>
#include <memory>
#include <string>

#include "kits/ads_sdk/consent_information.h"
#include "kits/ads_sdk/network.h"
#include "kits/analytics_sdk/analytics.h"

namespace app {

namespace {

using Args = Console::Args;

// Prints the usage line itself when the count is wrong, so a caller that gets false has only to
// return.
bool expect_args(Console& c, const Args& a, std::size_t count, const std::string& usage) {
    if (a.size() == count) return true;
    c.error("usage: " + usage);
    return false;
}

// Matches the two words exactly, so "On" is refused where "on" is expected. It writes out only on
// a match and reports the error itself otherwise.
bool switch_argument(Console& c, const std::string& command, const std::string& word, const char* on, const char* off,
                     bool& out) {
    if (word == on || word == off) {
        out = word == on;
        return true;
    }
    c.error(command + ": expected " + on + " or " + off + ", got '" + word + "'");
    return false;
}

// One history entry as the console shows it: kind, format and ad unit ("" where the entry has
// none); response ids and paid values differ between networks and stay out.
Json ad_entry(const nlohmann::json& entry) {
    // Gives "" for a field that is absent or not a string. The contains test must come first:
    // entry is const, and operator[] on a const json must not be given a key that is absent.
    const auto text = [&](const char* key) {
        return entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : std::string();
    };
    Json out;
    out["kind"]   = text("kind");
    out["format"] = text("format");
    // Units come from outside (ad_units.json): invalid UTF-8 is replaced, not thrown on.
    out["unit"] = Json::parse(nlohmann::json(text("unit")).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    return out;
}

// Entries the network recorded that no `print ads` has shown yet, oldest first. A filtered print
// takes only what it shows; the rest wait for a later print. Bounded: a script that only ever
// filters keeps the newest entries.
struct UnshownAds {
    // The cap applies after each take: with 10003 entries queued, the three oldest are dropped.
    static constexpr std::size_t kMaxKept = 10000;
    std::deque<Json>             entries;

    void take_new() {
        // New entries go to the back and the trim below removes from the front, which keeps the
        // queue oldest first.
        for (const auto& entry : kits::ads_sdk::Network::current().take_history()) entries.push_back(ad_entry(entry));
        while (entries.size() > kMaxKept) entries.pop_front();
    }
};

void add_print_commands(Console& console) {
    // The backlog must outlive a single call, so the command owns it through a shared pointer.
    // Copies of the handler then work on the same queue, and the handler can change it although
    // its captures are const.
    console.add_command("print ads", [unshown = std::make_shared<UnshownAds>()](Console& c, const Args& a) {
        if (a.size() > 2) {
            c.error("usage: print ads [KIND [FORMAT]]");
            return;
        }
        // Runs after the argument check, so a usage error leaves the history where it is, and
        // before the filter, so this print covers the newest entries too.
        unshown->take_new();
        Json entries = Json::array();
        // The predicate both selects and collects: returning true removes an entry that has just
        // been copied to the output. With a show/banner and a load/banner entry queued, `print ads
        // show` prints the first and keeps the second for later.
        std::erase_if(unshown->entries, [&](const Json& shown) {
            if (a.size() >= 1 && shown["kind"] != a[0]) return false;
            if (a.size() == 2 && shown["format"] != a[1]) return false;
            entries.push_back(shown);
            return true;
        });
        c.print(Json{{"ads", entries}});
    });
    console.add_command("print analytics", [](Console& c, const Args& a) {
        if (!expect_args(c, a, 0, "print analytics")) return;
        Json events = Json::array();
        // Dumping with replacement and parsing again turns invalid UTF-8 anywhere in the event
        // into the replacement character, so that a bad byte cannot make the printing throw. There
        // is no filter here, hence no backlog.
        for (const auto& event : kits::analytics_sdk::Analytics::current().take_history())
            events.push_back(Json::parse(event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)));
        c.print(Json{{"analytics", events}});
    });
    console.add_command("print consent", [](Console& c, const Args& a) {
        if (!expect_args(c, a, 0, "print consent")) return;
        c.print(Json{{"consent", kits::ads_sdk::consent_status_name(kits::ads_sdk::ConsentInformation::current().status())}});
    });
}

void add_network_commands(Console& console) {
    using kits::ads_sdk::Network;
    // Built from the network's own limit, so the message follows it if it changes. The handlers
    // capture the text by value because they outlive this function.
    const std::string seconds_range = "from 0 to " + std::to_string(static_cast<int>(Network::kMaxSimulatedSeconds));
    console.add_command("ads fill", [](Console& c, const Args& a) {
        double rate = 0;
        // The chain stops at the first step that fails. A wrong count or a word that is not a
        // number therefore never reaches the setter, and the message below appears only when the
        // setter itself refuses the rate.
        if (expect_args(c, a, 1, "ads fill RATE") && number_argument(c, "ads fill", a[0], rate) &&
            !Network::current().set_fill_rate(rate))
            c.error("ads fill: the rate must be from 0 to 1, got " + a[0]);
    });
    console.add_command("ads latency", [seconds_range](Console& c, const Args& a) {
        double seconds = 0;
        if (expect_args(c, a, 1, "ads latency SECONDS") && number_argument(c, "ads latency", a[0], seconds) &&
            !Network::current().set_latency(seconds))
            c.error("ads latency: seconds must be " + seconds_range + ", got " + a[0]);
    });
    console.add_command("ads duration", [seconds_range](Console& c, const Args& a) {
        double seconds = 0;
        if (expect_args(c, a, 1, "ads duration SECONDS") && number_argument(c, "ads duration", a[0], seconds) &&
            !Network::current().set_ad_duration(seconds))
            c.error("ads duration: seconds must be " + seconds_range + ", got " + a[0]);
    });
    // Both names drive the same switch. The name is captured as a std::string so that the usage
    // text can be joined to it with +.
    for (const char* name : {"ads fail", "ads fail-loads"}) {
        console.add_command(name, [name = std::string(name)](Console& c, const Args& a) {
            bool on = false;
            if (expect_args(c, a, 1, name + " on|off") && switch_argument(c, name, a[0], "on", "off", on))
                kits::ads_sdk::Network::current().set_fail_loads(on);
        });
    }
    // consent STATUS: sets the consent status the SDK reports (as a stored earlier answer would).
    console.add_command("consent", [](Console& c, const Args& a) {
        using kits::ads_sdk::ConsentStatus;
        // A new status needs a row here and its word in both the usage text and the error text
        // below, which are written out by hand.
        static const std::pair<const char*, ConsentStatus> statuses[] = {
            {"unknown", ConsentStatus::Unknown},
            {"required", ConsentStatus::Required},
            {"not-required", ConsentStatus::NotRequired},
            {"obtained", ConsentStatus::Obtained}};
        if (!expect_args(c, a, 1, "consent unknown|required|not-required|obtained")) return;
        for (auto& [word, status] : statuses)
            if (a[0] == word) {
                kits::ads_sdk::ConsentInformation::current().set_status(status);
                return;
            }
        c.error("consent: '" + a[0] + "' is not one of unknown, required, not-required, obtained");
    });
    // Goes to the network, whereas `consent` sets the status on ConsentInformation, the one that
    // `print consent` reads.
    console.add_command("consent answer", [](Console& c, const Args& a) {
        bool yes = false;
        if (expect_args(c, a, 1, "consent answer yes|no") && switch_argument(c, "consent answer", a[0], "yes", "no", yes))
            kits::ads_sdk::Network::current().set_consent_answer(yes);
    });
    console.add_command("consent region", [](Console& c, const Args& a) {
        bool regulated = false;
        if (!expect_args(c, a, 1, "consent region regulated|not-regulated") ||
            !switch_argument(c, "consent region", a[0], "regulated", "not-regulated", regulated))
            return;
        // The edit is handed over as a function that touches only consent_region and leaves the
        // other settings as they are. It captures the flag by value, so it does not depend on this
        // handler's locals.
        kits::ads_sdk::Network::current().change_settings([regulated](kits::ads_sdk::NetworkSettings& s) {
            s.consent_region = regulated ? kits::ads_sdk::ConsentRegion::Regulated : kits::ads_sdk::ConsentRegion::NotRegulated;
        });
    });
}

}  // namespace

void add_sdk_commands(Console& console) {
    add_print_commands(console);
    add_network_commands(console);
}

}  // namespace app
