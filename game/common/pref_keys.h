#pragma once
// Every key the game keeps in the preferences store, in one place. The strings are the stored
// names and must never change: players' saved progress is found under them. Booleans are ints
// where 1 means yes.
#include <string>
#include <string_view>

namespace game::keys {

// --- fixed keys (int unless noted)
inline constexpr std::string_view kGamePlayFirstTime = "GamePlayFirstTime";  // first-time guidance, below
inline constexpr std::string_view kUserMoney         = "UserMoney";          // coin balance
inline constexpr std::string_view kCurrentPlayer     = "CurrentPlayer";      // car last shown in the selection
inline constexpr std::string_view kProfile           = "profile";            // 1: the profile was saved once
inline constexpr std::string_view kPlayerName        = "playername";         // string
inline constexpr std::string_view kAge               = "Age";                // string, the age as typed
inline constexpr std::string_view kProfilePic        = "profilepic";         // avatar button index
inline constexpr std::string_view kFlagPic           = "flagpic";            // flag button index
inline constexpr std::string_view kMusic             = "music";              // 1: music on
inline constexpr std::string_view kSound             = "sound";              // 1: sound effects on
inline constexpr std::string_view kMobileControl     = "MobileControl";      // 0 wheel, 1 arrows, 2 tilt, 3 joystick
inline constexpr std::string_view kAdsRemoved        = "AdsRemoved";         // 1: ads removed
inline constexpr std::string_view kMyRewardKey       = "MY_REWARD_KEY";      // total of timed-reward claims
inline constexpr std::string_view kTotalScore        = "TotalScore";         // total of daily-reward claims

// --- defaults that are not the store's own 0
inline constexpr int kMusicDefault  = 1;     // absent "music": on
inline constexpr int kSoundDefault  = 1;     // absent "sound": on
inline constexpr int kFirstRunMoney = 1500;  // coins granted on the first visit to the main menu

// --- indexed keys: prefix + index in decimal (a leading minus for negatives) [+ suffix]
inline constexpr std::string_view kCarTexturePrefix = "car_texture_";
inline constexpr std::string_view kCarTyrePrefix    = "car_tyre_";
inline constexpr std::string_view kCarSpoilerPrefix = "car_spoiler_";
inline constexpr std::string_view kLevelPrefix      = "Level_";
inline constexpr std::string_view kLevelSuffix      = "_Completed";

std::string car_texture_key(int car);       // paint of a car, or skin of the on-foot model of that index
std::string car_tyre_key(int car);          // wheel set of a car
std::string car_spoiler_key(int car);       // spoiler of a car
std::string level_completed_key(int level); // 1 once that mission has ended

// --- values of "GamePlayFirstTime", in the order the guidance moves through them
namespace first_time {
inline constexpr int kNeverShownMenu = 0;  // absent: the main menu grants the coins, then writes 1
inline constexpr int kWelcome        = 1;  // the city scene plays the welcome cut-scene at each start
inline constexpr int kBoarding       = 2;  // boarding a car plays the two voice lines, then writes 3
inline constexpr int kDamage         = 3;  // the next accepted car collision plays the damage line, writes 4
inline constexpr int kFinished       = 4;  // nothing reads this value further
}  // namespace first_time

}  // namespace game::keys
