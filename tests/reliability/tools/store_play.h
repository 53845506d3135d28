#pragma once
// Simulated flushing play on the store, for the crash harness: purchases (coins down, a car
// owned), garage choices, profile edits and mission rewards, each step a few writes, with a
// flush, or the app going to the background, after a random number of steps.
//
// Keys are the game's own where the game has them; "reliability.earned" (coins earned in all)
// and "reliability.step" (the step the values belong to) are the harness's. The values always
// keep the coins invariant: coins + the prices of the owned cars == first-run coins + earned.
#include <map>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace reliability {

inline constexpr const char* kStepKey   = "reliability.step";
inline constexpr const char* kEarnedKey = "reliability.earned";
inline constexpr int         kFirstRunCoins = 1500;
inline constexpr int         kCars          = 6;

int car_price(int car);

// Values by key as the store holds them: ints and strings (the play writes no floats).
using StoredValues = std::map<std::string, nlohmann::json>;

class StorePlay {
public:
    enum class Flush { none, direct, background };

    // Continues from `values` (a stored state, or empty for a fresh install); `seed` and the
    // stored step choose the moves.
    StorePlay(unsigned seed, StoredValues values);

    Flush               advance();  // one step of play
    const StoredValues& values() const { return values_; }
    int                 step() const;

private:
    int  get(const std::string& key) const;
    void buy_or_earn();
    void choose_in_garage();
    void edit_profile();

    std::mt19937 rng_;
    StoredValues values_;
    int          until_flush_ = 0;
};

// Whether `values` keeps the coins invariant; `why` says how it fails.
bool coins_invariant_holds(const StoredValues& values, std::string& why);

}  // namespace reliability
