#include "app/console_sdk.h"

#include <string>

#include "kits/ads_sdk/consent_information.h"
#include "kits/ads_sdk/network.h"
#include "kits/analytics_sdk/analytics.h"

namespace app {

namespace {

using Args = Console::Args;

bool expect_args(Console& c, const Args& a, std::size_t count, const std::string& usage) {
    if (a.size() == count) return true;
    c.error("usage: " + usage);
    return false;
}

bool switch_argument(Console& c, const std::string& command, const std::string& word, const char* on, const char* off,
                     bool& out) {
    if (word == on || word == off) {
        out = word == on;
        return true;
    }
    c.error(command + ": expected " + on + " or " + off + ", got '" + word + "'");
    return false;
}

// One history entry without the parts that differ between runs (identifiers, response ids).
Json ad_entry(const nlohmann::json& entry) {
    Json out;
    out["kind"]   = entry.value("kind", "");
    out["format"] = entry.contains("format") && entry["format"].is_string() ? entry["format"].get<std::string>() : "";
    return out;
}

void add_print_commands(Console& console) {
    console.add_command("print ads", [](Console& c, const Args& a) {
        if (a.size() > 2) {
            c.error("usage: print ads [KIND [FORMAT]]");
            return;
        }
        Json entries = Json::array();
        for (const auto& entry : kits::ads_sdk::Network::current().take_history()) {
            Json shown = ad_entry(entry);
            if (a.size() >= 1 && shown["kind"] != a[0]) continue;
            if (a.size() == 2 && shown["format"] != a[1]) continue;
            entries.push_back(std::move(shown));
        }
        c.print(Json{{"ads", entries}});
    });
    console.add_command("print analytics", [](Console& c, const Args& a) {
        if (!expect_args(c, a, 0, "print analytics")) return;
        Json events = Json::array();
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
    console.add_command("ads fill", [](Console& c, const Args& a) {
        double rate = 0;
        if (expect_args(c, a, 1, "ads fill RATE") && number_argument(c, "ads fill", a[0], rate))
            kits::ads_sdk::Network::current().set_fill_rate(rate);
    });
    console.add_command("ads latency", [](Console& c, const Args& a) {
        double seconds = 0;
        if (expect_args(c, a, 1, "ads latency SECONDS") && number_argument(c, "ads latency", a[0], seconds))
            kits::ads_sdk::Network::current().set_latency(seconds);
    });
    console.add_command("ads duration", [](Console& c, const Args& a) {
        double seconds = 0;
        if (expect_args(c, a, 1, "ads duration SECONDS") && number_argument(c, "ads duration", a[0], seconds))
            kits::ads_sdk::Network::current().set_ad_duration(seconds);
    });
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
