#pragma once
// The simulated ad SDK and its consent SDK in one include.
//   install.h              install(engine): the services of one app run
//   mobile_ads.h           initialise, event-thread option, request configuration, app states
//   consent_information.h  consent status, update, form, can-request-ads
//   banner_view.h          banner views and their sizes (banner_size.h)
//   interstitial_ad.h, rewarded_ad.h, rewarded_interstitial_ad.h, app_open_ad.h
//                          the full-screen formats (full_screen_ad.h)
//   network.h              the simulated network: settings, timing, the ad that is up, history
#include "kits/ads_sdk/ad_types.h"
#include "kits/ads_sdk/app_open_ad.h"
#include "kits/ads_sdk/banner_size.h"
#include "kits/ads_sdk/banner_view.h"
#include "kits/ads_sdk/consent_information.h"
#include "kits/ads_sdk/install.h"
#include "kits/ads_sdk/interstitial_ad.h"
#include "kits/ads_sdk/mobile_ads.h"
#include "kits/ads_sdk/network.h"
#include "kits/ads_sdk/rewarded_ad.h"
#include "kits/ads_sdk/rewarded_interstitial_ad.h"
