/*
 * Simulates a player's changes to the stored values, in memory and driven by a seeded generator.
 * Each advance() makes one random change, raises the step count kept among the values, and tells
 * the caller whether and how to flush; nothing is written to disk here. Buying and earning keep
 * coins plus the prices of owned cars equal to first-run coins plus earnings, which
 * coins_invariant_holds() checks on a map of values.
 */
#include "tests/reliability/tools/store_play.h"

namespace reliability {

int car_price(int car) { return car == 0 ? 0 : 400 * car; }

namespace {

std::string owned_key(int car) { return "car_owned_" + std::to_string(car); }

}  // namespace

StorePlay::StorePlay(unsigned seed, StoredValues values) : values_(std::move(values)) {
    // The stored step is part of the seed, so a play resumed at step 40 draws other numbers than
    // one begun at step 0.
    rng_.seed(seed * 7919u + unsigned(get(kStepKey)));
    if (values_.empty()) {
        values_["UserMoney"] = kFirstRunCoins;
        values_[kEarnedKey]  = 0;
        values_[kStepKey]    = 0;
    }
}

int StorePlay::step() const { return get(kStepKey); }

int StorePlay::get(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.is_number_integer() ? it->second.get<int>() : 0;
}

StorePlay::Flush StorePlay::advance() {
    switch (std::uniform_int_distribution<int>(0, 2)(rng_)) {
        case 0: buy_or_earn(); break;
        case 1: choose_in_garage(); break;
        default: edit_profile(); break;
    }
    values_[kStepKey] = get(kStepKey) + 1;
    // The test sees the count before the decrement: a drawn 2 gives two steps without a flush,
    // then one with it.
    if (until_flush_-- > 0) return Flush::none;
    until_flush_ = std::uniform_int_distribution<int>(0, 4)(rng_);
    return std::uniform_int_distribution<int>(0, 3)(rng_) == 0 ? Flush::background : Flush::direct;
}

// Buys a car not owned yet when the coins reach; otherwise a mission pays out.
void StorePlay::buy_or_earn() {
    const int car = std::uniform_int_distribution<int>(1, kCars - 1)(rng_);
    const int coins = get("UserMoney");
    // With 500 coins, car 1 (400) leaves 100 coins, and 100 + 400 is still 500.
    if (get(owned_key(car)) == 0 && coins >= car_price(car)) {
        values_["UserMoney"]    = coins - car_price(car);
        values_[owned_key(car)] = 1;
        return;
    }
    const int pay = std::uniform_int_distribution<int>(1, 300)(rng_);
    if (coins > 1'000'000'000) return;  // stays far from the int range
    // Coins and earnings must rise by the same pay, or the balance check fails.
    values_["UserMoney"] = coins + pay;
    values_[kEarnedKey]  = get(kEarnedKey) + pay;
}

void StorePlay::choose_in_garage() {
    const int car = std::uniform_int_distribution<int>(0, kCars - 1)(rng_);
    values_["CurrentPlayer"] = car;
    values_["car_texture_" + std::to_string(car)] = std::uniform_int_distribution<int>(0, 7)(rng_);
    values_["car_tyre_" + std::to_string(car)]    = std::uniform_int_distribution<int>(0, 3)(rng_);
}

void StorePlay::edit_profile() {
    values_["playername"] = "Player " + std::to_string(std::uniform_int_distribution<int>(0, 99999)(rng_));
    values_["profilepic"] = std::uniform_int_distribution<int>(0, 5)(rng_);
    values_["profile"]    = 1;
}

bool coins_invariant_holds(const StoredValues& values, std::string& why) {
    auto number = [&](const std::string& key) {
        auto it = values.find(key);
        return it != values.end() && it->second.is_number_integer() ? it->second.get<long long>() : 0LL;
    };
    // Summed as long long, so large stored ints cannot overflow the totals.
    long long spent = 0;
    for (int car = 1; car < kCars; ++car)
        if (number("car_owned_" + std::to_string(car)) == 1) spent += car_price(car);
    const long long have = number("UserMoney") + spent;
    const long long want = kFirstRunCoins + number(kEarnedKey);
    if (have == want) return true;
    why = "coins " + std::to_string(number("UserMoney")) + " + cars " + std::to_string(spent) + " = " +
          std::to_string(have) + ", but first-run coins + earned = " + std::to_string(want);
    return false;
}

}  // namespace reliability
