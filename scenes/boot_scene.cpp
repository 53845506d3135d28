/*
 * Assembles the start-up scene in code instead of loading it from data. build_boot_scene installs
 * the two SDK kits on the engine, runs the builders for the ads, the services and the alert popup,
 * and adds the scene changer last. The ad and alert builders follow one pattern: create the
 * objects, point the component's fields at them, then register a check for the fields that must be
 * set. A field added to one of those components therefore needs both its assignment and its check
 * here.
 */
#include "scenes/boot_scene.h"

#include "engine/core/engine.h"
#include "game/ads/admob_manager.h"
#include "game/ads/ads_controller.h"
#include "game/ads/consent_controller.h"
#include "game/services/alert_message.h"
#include "game/services/analyics_int_inliz.h"
#include "game/services/crashlytics_init.h"
#include "game/services/fire_base_initializer.h"
#include "game/services/firebase_analytics_handler.h"
#include "game/services/firebase_remote_config_handler.h"
#include "game/services/game_analytics_initializer.h"
#include "game/services/in_app_review.h"
#include "game/shell/dont_destroy_on_load.h"
#include "game/shell/plugin_manager.h"
#include "game/shell/scene_load.h"
#include "kits/ads_sdk/ad_types.h"
#include "kits/ads_sdk/install.h"
#include "kits/analytics_sdk/install.h"
#include "scenes/review_dialog.h"
#include "scenes/scene_checks.h"
#include "scenes/ui_builder.h"

namespace scenes {

namespace {

using BannerSize = AdmobManager::_bannerAd::BannerAdSize;

// Slot 0 at the top, slot 1 at the bottom, slot 2 a medium rectangle in the centre. The
// identifiers stay empty here: outside test mode they come from the data folder's settings file.
void configure_ad_units(AdmobManager& manager) {
    // Sets only the position and the size, so every other field of the unit keeps its default.
    auto banner = [](kits::ads_sdk::AdPosition position, BannerSize size) {
        AdmobManager::_bannerAd unit;
        unit._AdPosition = position;
        unit.adSize      = size;
        return unit;
    };
    manager._BannerAdUnit = {banner(kits::ads_sdk::AdPosition::Top, BannerSize::Banner),
                             banner(kits::ads_sdk::AdPosition::Bottom, BannerSize::Banner),
                             banner(kits::ads_sdk::AdPosition::Center, BannerSize::MediumRectangle)};
    // One default-constructed unit for each full-screen format; nothing in them is set here.
    manager._InterstitialAdUnit        = {AdmobManager::_InterstitialAd{}};
    manager._RewardedAdUnit            = {AdmobManager::_RewardedAd{}};
    manager._RewardedInterstitalAdUnit = {AdmobManager::_RewardedInterstitalAd{}};
    manager.CanShowAppOpen             = true;
    manager.CanShowAppOpenAtStartup    = true;
    manager.HideBannerWhenShowingFullScreenAd = true;
}

// Without a BootSettings service the facade keeps its own values. With one, the two settings
// behave differently: TestMode is replaced only when the optional holds a value, so an explicit
// false differs from unset, while DebugMode is always replaced, even by the default false.
void apply_launch_settings(AdsController& facade, engine::Engine& engine) {
    if (const auto* settings = engine.service<BootSettings>()) {
        if (settings->ads_test_mode) facade.TestMode = *settings->ads_test_mode;
        facade.DebugMode = settings->ads_debug;
    }
}

// The facade with its manager and consent controller below it, and the overlay it shows over
// every scene (black backdrop, countdown panel).
void build_ads(engine::Scene& scene) {
    engine::SceneObject& root   = ui::canvas(scene, "AdsController", 100);
    auto&                facade = root.add<AdsController>();
    apply_launch_settings(facade, scene.engine());
    facade.adPriority = {AdNetwork::AdMob};

    engine::SceneObject& manager_object = root.add_child("_admobManager");
    auto&                manager        = manager_object.add<AdmobManager>();
    configure_ad_units(manager);
    // The objects nest as facade, manager, consent controller. The nesting does not fill the
    // fields, so each component is also pointed by hand at the one below it.
    manager._consentController = manager_object.add_child("_consentController").add<ConsentController>();
    facade._admobManager       = manager;

    // The alpha sets the two backdrops apart: 1 is fully opaque, while 0.8 lets about a fifth of
    // what lies behind show through.
    facade.BlackBackgroundImage = ui::panel(root, "BlackBackgroundImage", false, {0, 0, 0, 1});
    facade._LoadingAdStuff._BackGround = ui::panel(root, "_BackGround", false, {0, 0, 0, 0.8f});
    engine::SceneObject& timer = ui::panel(root, "_Timer_Panel", false, {0.1f, 0.1f, 0.1f, 0.9f});
    ui::text(timer, "title", "Ad starts in", {0, 60}, {600, 60}, 36);
    facade._LoadingAdStuff._Timer_Panel      = timer;
    // The facade gets a reference to the number but none to the title above it. The "5" is only
    // the text that the label starts with.
    facade._LoadingAdStuff._CountdownDisplay = ui::text(timer, "_CountdownDisplay", "5", {0, -20}, {200, 100}, 72);

    SceneChecks& checks = checks_of(scene);
    checks.require(facade, "AdsController", "_admobManager", &AdsController::_admobManager);
    checks.require(facade, "AdsController", "BlackBackgroundImage", &AdsController::BlackBackgroundImage);
    // The _LoadingAdStuff fields sit one level down, where a pointer to a member of AdsController
    // cannot reach, so these three checks use lambdas. Each captures a Ref and tests it before
    // reading through it, so an empty Ref makes the check return false instead of being
    // dereferenced.
    checks.require("AdsController", "_LoadingAdStuff._Timer_Panel", root.name,
                   [f = engine::Ref<AdsController>(facade)] { return f && f->_LoadingAdStuff._Timer_Panel; });
    checks.require("AdsController", "_LoadingAdStuff._BackGround", root.name,
                   [f = engine::Ref<AdsController>(facade)] { return f && f->_LoadingAdStuff._BackGround; });
    checks.require("AdsController", "_LoadingAdStuff._CountdownDisplay", root.name,
                   [f = engine::Ref<AdsController>(facade)] { return f && f->_LoadingAdStuff._CountdownDisplay; });
    checks.require(manager, "AdmobManager", "_consentController", &AdmobManager::_consentController);
    checks.require(manager, "AdmobManager", "_BannerAdUnit", &AdmobManager::_BannerAdUnit);
}

// Analytics start-up, the crash reporter, remote configuration and the store hooks; kept for the
// run by the plug-in marker.
void build_services(engine::Scene& scene) {
    // All the service components share this one object. Unlike the ad and alert builders, this one
    // sets no fields on them and registers no checks.
    engine::SceneObject& root = scene.create("PluginManager");
    root.add<PluginManager>();
    root.add<FirebaseAnalyticsHandler>();
    root.add<FirebaseRemoteConfigHandler>();
    root.add<FireBaseInitializer>();
    root.add<CrashlyticsInit>();
    root.add<analyics_int_inliz>();
    root.add<GameAnalyticsInitializer>();
    // The component has to exist before the dialog is built, because the dialog builder takes it
    // as an argument.
    build_review_dialog(scene, root.add<InAppReview>());
}

// The popup: a canvas-wide rect that bounds the message box, the panel, the title box, the
// message and the three buttons (the popup wires them itself when it starts).
void build_alert(engine::Scene& scene) {
    engine::SceneObject& root  = ui::canvas(scene, "AlertMessage", 90);
    // The marker goes on the root, above every part of the popup, because the popup has to outlast
    // this scene.
    root.add<DontDestroyOnLoad>();
    auto&                alert = root.add<AlertMessage>();
    // Everything visible hangs below alertPanel, which itself sits in this stretched area: the
    // message box, the title box and the buttons are siblings under the panel.
    engine::SceneObject& area  = ui::stretched(root, "canvasRect");
    engine::SceneObject& panel = ui::panel(area, "alertPanel", false, {0, 0, 0, 0.6f});
    engine::SceneObject& box   = ui::rect(panel, "dialogueBoxRect", {0, 0}, {800, 300});
    box.add<engine::Image>().colour = ui::kPanelColour;
    engine::SceneObject& title_box = ui::rect(panel, "titleBox", {0, 200}, {800, 70});
    title_box.add<engine::Image>().colour = {0.2f, 0.2f, 0.3f, 1};
    // The area and the message box are handed over as their UiRect components, whereas alertPanel
    // below is handed over as the object itself.
    alert.canvasRect      = area.get<engine::UiRect>();
    alert.alertPanel      = panel;
    alert.dialogueBoxRect = box.get<engine::UiRect>();
    alert.titleText       = ui::text(title_box, "titleText", "", {0, 0}, {780, 60}, 32);
    // Both texts start empty. This one is 760 by 280 inside a box of 800 by 300, which leaves 40
    // units of width and 20 of height as padding.
    alert.messageText     = ui::text(box, "messageText", "", {0, 0}, {760, 280}, 28);
    alert.yesButton       = ui::button(panel, "yesButton", "Yes", {-160, -220});
    alert.noButton        = ui::button(panel, "noButton", "No", {160, -220});
    // Shares the row of the other two buttons, at x 0, halfway between Yes at -160 and No at 160.
    alert.okayButton      = ui::button(panel, "okayButton", "OK", {0, -220});

    SceneChecks& checks = checks_of(scene);
    // No click handler is attached here, so the checks are told which component wires these
    // buttons. The loop dereferences the three fields and must stay below their assignments.
    for (auto* b : {alert.yesButton.get(), alert.noButton.get(), alert.okayButton.get()}) checks.wired_by(*b, "AlertMessage");
    checks.require(alert, "AlertMessage", "alertPanel", &AlertMessage::alertPanel);
    checks.require(alert, "AlertMessage", "titleText", &AlertMessage::titleText);
    checks.require(alert, "AlertMessage", "dialogueBoxRect", &AlertMessage::dialogueBoxRect);
    checks.require(alert, "AlertMessage", "messageText", &AlertMessage::messageText);
    checks.require(alert, "AlertMessage", "yesButton", &AlertMessage::yesButton);
    checks.require(alert, "AlertMessage", "noButton", &AlertMessage::noButton);
    checks.require(alert, "AlertMessage", "okayButton", &AlertMessage::okayButton);
    checks.require(alert, "AlertMessage", "canvasRect", &AlertMessage::canvasRect);
}

}  // namespace

// The order matters: the kits are installed before any component is added, and the object that
// leads on to the next scene is created after everything that has to survive the change.
void build_boot_scene(engine::Scene& scene) {
    kits::ads_sdk::install(scene.engine());
    kits::analytics_sdk::install(scene.engine());
    // The returned reference is dropped here; build_ads and build_alert ask for the checks again
    // and register on them.
    checks_of(scene);
    build_ads(scene);
    build_services(scene);
    build_alert(scene);
    scene.create("SceneLoad").add<SceneLoad>();
}

}  // namespace scenes
