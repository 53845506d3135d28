#include "kits/ads_sdk/screen/ad_screen.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/core/log.h"
#include "kits/ads_sdk/banner_layout.h"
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

constexpr ImU32 kCreativeFill   = IM_COL32(246, 248, 252, 255);
constexpr ImU32 kCreativeBorder = IM_COL32(60, 130, 220, 255);
constexpr ImU32 kCreativeText   = IM_COL32(30, 34, 44, 255);
constexpr ImU32 kCreativeAccent = IM_COL32(255, 190, 40, 255);
constexpr ImU32 kBadgeFill      = IM_COL32(60, 130, 220, 255);
constexpr ImU32 kWhite          = IM_COL32(255, 255, 255, 255);

const char* banner_format_name(const BannerView& banner) {
    return banner.height_in_pixels() >= 2 * banner.width_in_pixels() / 3 ? "Medium rectangle" : "Banner";
}

// A test creative: a badge with "Test ad", a drawn product picture and the format's name. The
// ad unit's identifier is never drawn (it stays in the log and the console's history).
void draw_test_creative(ImDrawList* draw, ImVec2 low, ImVec2 high, const char* format) {
    const float w = high.x - low.x, h = high.y - low.y;
    draw->AddRectFilled(low, high, kCreativeFill);
    draw->AddRect(low, high, kCreativeBorder, 0, 0, 2);
    draw->PushClipRect(low, high, true);
    // The picture: a sun over a hill, in a square at the left.
    const float side = std::min(h * 0.8f, w * 0.3f);
    const ImVec2 pic_low{low.x + h * 0.1f, low.y + (h - side) / 2};
    draw->AddRectFilled(pic_low, {pic_low.x + side, pic_low.y + side}, IM_COL32(150, 200, 250, 255), 4);
    draw->AddCircleFilled({pic_low.x + side * 0.7f, pic_low.y + side * 0.35f}, side * 0.16f, kCreativeAccent);
    draw->AddTriangleFilled({pic_low.x, pic_low.y + side}, {pic_low.x + side * 0.45f, pic_low.y + side * 0.45f},
                            {pic_low.x + side * 0.9f, pic_low.y + side}, IM_COL32(70, 160, 90, 255));
    // The badge and the format beside the picture.
    const float text_x = pic_low.x + side + h * 0.15f;
    const char* badge  = "Test ad";
    const ImVec2 badge_size = ImGui::CalcTextSize(badge);
    const float  top        = low.y + std::max(2.0f, (h - badge_size.y * 2.4f) / 2);
    draw->AddRectFilled({text_x - 4, top - 2}, {text_x + badge_size.x + 4, top + badge_size.y + 2}, kBadgeFill, 3);
    draw->AddText({text_x, top}, kWhite, badge);
    draw->AddText({text_x, top + badge_size.y * 1.4f}, kCreativeText, format);
    draw->PopClipRect();
}

const char* full_screen_format_name(AdFormat format) {
    switch (format) {
        case AdFormat::interstitial: return "Interstitial";
        case AdFormat::rewarded: return "Rewarded video";
        case AdFormat::rewarded_interstitial: return "Rewarded interstitial";
        case AdFormat::app_open: return "App open";
        default: return format_name(format);
    }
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

// Banners go on the background list: over the game's picture, under the consent form and any
// ImGui window, so no ad covers the dialog.
void AdScreen::draw_banners(float width, float height) {
    if (!attached_ || network() != attached_) return;
    const auto settings = attached_->settings();
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (const auto& banner : attached_->banners()) {
        if (!banner->visible()) continue;
        const PixelBox b = banner_box(*banner, settings, width, height);
        draw_test_creative(draw, {b.x, b.y}, {b.x + b.width, b.y + b.height}, banner_format_name(*banner));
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
    ImGui::Text("Test ad");
    ImGui::Text("%s", full_screen_format_name(ad->format()));
    const ImVec2 pic = ImGui::GetCursorScreenPos();
    draw_test_creative(ImGui::GetWindowDrawList(), pic, {pic.x + 320, pic.y + 120}, full_screen_format_name(ad->format()));
    ImGui::Dummy({320, 124});
    ImGui::Spacing();
    if (ImGui::Button("Learn more", {320, 60})) ad->click();
    ImGui::Spacing();
    if (left > 0) {
        // Whole real seconds left, counted down by the clock on the wall, not the game's.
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
