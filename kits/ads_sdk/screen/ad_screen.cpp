#include "kits/ads_sdk/screen/ad_screen.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/core/log.h"
#include "kits/ads_sdk/banner_view.h"
#include "kits/ads_sdk/consent_information.h"
#include "kits/ads_sdk/full_screen_ad.h"
#include "kits/ads_sdk/network.h"

namespace kits::ads_sdk {

// What the consent SDK's presenter shares with the screen; the presenter holds it weakly, so a
// form that comes after the window went finds nobody and waits for nothing.
struct AdScreen::Shared {
    std::function<void(bool)> consent_answer;
};

namespace {

constexpr ImU32 kBannerFill   = IM_COL32(250, 250, 245, 255);
constexpr ImU32 kBannerBorder = IM_COL32(60, 130, 220, 255);
constexpr ImU32 kBannerText   = IM_COL32(30, 30, 30, 255);

// The banner's box in window pixels, from its size in the network's density-independent units.
ImVec4 banner_box(const BannerView& banner, const NetworkSettings& s, float width, float height) {
    const float phone_width = std::max(1.0f, float(s.screen_width_dp) * s.density);
    const float scale = width / phone_width;
    const float w = std::min(width, banner.width_in_pixels() * scale);
    const float h = std::min(height, banner.height_in_pixels() * scale);
    float x = (width - w) / 2, y = 0;
    switch (banner.position()) {
        case AdPosition::Top: break;
        case AdPosition::Bottom: y = height - h; break;
        case AdPosition::TopLeft: x = 0; break;
        case AdPosition::TopRight: x = width - w; break;
        case AdPosition::BottomLeft: x = 0, y = height - h; break;
        case AdPosition::BottomRight: x = width - w, y = height - h; break;
        case AdPosition::Center: y = (height - h) / 2; break;
    }
    return {x, y, x + w, y + h};
}

}  // namespace

AdScreen::AdScreen(engine::Engine& engine, bool player_answers)
    : engine_(engine), player_answers_(player_answers), shared_(std::make_shared<Shared>()) {}

// The consent presenter holds the shared state weakly: a form after this screen went is answered
// no. No service is looked up here, as the screen may go while the engine clears its services.
AdScreen::~AdScreen() = default;

Network* AdScreen::network() const { return engine_.service<Network>(); }

void AdScreen::attach() {
    Network* net = network();
    if (!net || net == attached_) return;
    attached_ = net;
    const bool player = player_answers_;
    net->change_settings([player](NetworkSettings& s) { s.auto_close = !player; });
    if (!player) return;
    if (auto* consent = engine_.service<ConsentInformation>()) {
        std::weak_ptr<Shared> weak = shared_;
        consent->set_form_presenter([weak](std::function<void(bool)> answer) {
            if (auto shared = weak.lock()) shared->consent_answer = std::move(answer);
            else answer(false);  // no window to ask on: the form comes again next launch
        });
    }
}

std::shared_ptr<FullScreenAd> AdScreen::waiting_ad() const {
    if (!player_answers_ || !attached_ || network() != attached_) return nullptr;
    auto ad = attached_->current_full_screen_ad();
    if (!ad || !ad->showing()) return nullptr;
    // The countdown runs from the first sight of the ad, never before the SDK's own clock.
    if (ad.get() != seen_ad_) {
        seen_ad_ = ad.get();
        seen_at_ = engine_.time().real_time();
    }
    return ad;
}

double AdScreen::countdown(double real_time) const {
    auto ad = waiting_ad();
    if (!ad) return 0;
    const double since = real_time - seen_at_;
    return std::max(0.0, attached_->settings().ad_duration - since);
}

bool AdScreen::close_ad(double real_time) {
    auto ad = waiting_ad();
    if (!ad || countdown(real_time) > 1e-9) return false;
    seen_ad_ = nullptr;
    return attached_->close_current_ad();
}

bool AdScreen::consent_waiting() const { return static_cast<bool>(shared_->consent_answer); }

bool AdScreen::answer_consent(bool yes) {
    auto answer = std::move(shared_->consent_answer);
    shared_->consent_answer = nullptr;
    if (!answer) return false;
    answer(yes);
    return true;
}

void AdScreen::draw(float width, float height) {
    draw_banners(width, height);
    draw_consent(width, height);
}

void AdScreen::draw_banners(float width, float height) {
    if (!attached_ || network() != attached_) return;
    const auto settings = attached_->settings();
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    for (const auto& banner : attached_->banners()) {
        if (!banner->visible()) continue;
        const ImVec4 b = banner_box(*banner, settings, width, height);
        draw->AddRectFilled({b.x, b.y}, {b.z, b.w}, kBannerFill);
        draw->AddRect({b.x, b.y}, {b.z, b.w}, kBannerBorder, 0, 0, 2);
        const std::string label = "Ad  " + banner->unit();
        const ImVec2 size = ImGui::CalcTextSize(label.c_str());
        draw->PushClipRect({b.x, b.y}, {b.z, b.w}, true);
        draw->AddText({b.x + std::max(4.0f, (b.z - b.x - size.x) / 2), b.y + (b.w - b.y - size.y) / 2}, kBannerText, label.c_str());
        draw->PopClipRect();
    }
}

void AdScreen::draw_full_screen(float width, float height, double real_time) {
    auto ad = waiting_ad();
    if (!ad) return;
    const bool rewarded = ad->format() == AdFormat::rewarded || ad->format() == AdFormat::rewarded_interstitial;
    const double left = countdown(real_time);
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({width, height});
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(12, 14, 22, 255));
    ImGui::Begin("##full_screen_ad", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetCursorPos({width * 0.5f - 160, height * 0.3f});
    ImGui::BeginGroup();
    ImGui::Text("Advertisement (%s)", format_name(ad->format()));
    ImGui::TextDisabled("%s", ad->unit().c_str());
    ImGui::Spacing();
    if (ImGui::Button("Learn more", {320, 60})) ad->click();
    ImGui::Spacing();
    if (left > 0) {
        ImGui::Text(rewarded ? "Reward in %d s" : "Close in %d s", static_cast<int>(std::ceil(left)));
    } else {
        if (rewarded) ImGui::Text("Reward earned");
        if (ImGui::Button("Close", {320, 40})) close_ad(real_time);
    }
    ImGui::EndGroup();
    ImGui::End();
    ImGui::PopStyleColor();
}

void AdScreen::draw_consent(float width, float height) {
    if (!consent_waiting()) return;
    ImGui::SetNextWindowPos({width / 2, height / 2}, ImGuiCond_Always, {0.5f, 0.5f});
    ImGui::SetNextWindowSize({460, 0});
    ImGui::Begin("Your privacy", nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings);
    ImGui::TextWrapped("We and our partners use data to show you ads that fit your interests and to measure how "
                       "ads perform. Do you agree to personalised ads?");
    ImGui::Spacing();
    if (ImGui::Button("Consent", {210, 40})) answer_consent(true);
    ImGui::SameLine();
    if (ImGui::Button("Do not consent", {210, 40})) answer_consent(false);
    ImGui::End();
}

}  // namespace kits::ads_sdk
