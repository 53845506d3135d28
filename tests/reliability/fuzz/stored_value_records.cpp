#include "tests/reliability/fuzz/stored_value_records.h"

#include <cstring>
#include <string>

#include <sqlite3.h>

namespace fuzzing {

namespace {

// The keys the game, its kits and the ad SDK read; the fuzzer picks among them by index.
const char* const kKeys[] = {
    "GamePlayFirstTime", "UserMoney", "CurrentPlayer", "profile", "playername", "Age", "profilepic",
    "flagpic", "music", "sound", "MobileControl", "AdsRemoved", "MY_REWARD_KEY", "TotalScore",
    "car_texture_0", "car_tyre_0", "car_spoiler_0", "car_texture_1", "car_owned_1", "Level_1_Completed",
    "rewards.daily.last_date", "rewards.daily.last_day", "rewards.timed.last_claim_0",
    "ads_sdk.consent_status", "ads_sdk.consent_answer",
};
constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// Reads the input as records: key byte, type byte, then 8 bytes of number or a length byte and text.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool at_end() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::int64_t number() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v = (v << 8) | byte();
        return std::int64_t(v);
    }
    std::string text() {
        std::size_t n = byte();
        if (n == 255) n = 1 << 16;  // now and then a long text
        std::string t;
        for (std::size_t i = 0; i < n && !at_end(); ++i) t += char(byte());
        if (n == std::size_t(1) << 16) t.resize(n, 'x');
        return t;
    }

private:
    const std::uint8_t* data_;
    std::size_t         size_;
    std::size_t         at_ = 0;
};

}  // namespace

void write_store(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID;"
                 "PRAGMA user_version=1;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &insert, nullptr);
    Reader in(data, size);
    while (!in.at_end()) {
        sqlite3_bind_text(insert, 1, kKeys[in.byte() % kKeyCount], -1, SQLITE_STATIC);
        switch (in.byte() % 3) {
            case 0: sqlite3_bind_int64(insert, 2, in.number()); break;
            case 1: {
                std::int64_t bits = in.number();
                double       value;
                std::memcpy(&value, &bits, sizeof value);
                sqlite3_bind_double(insert, 2, value);
                break;
            }
            default: {
                std::string t = in.text();
                sqlite3_bind_text(insert, 2, t.data(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        sqlite3_step(insert);  // a NaN becomes NULL and is refused by the table: fine
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}


}  // namespace fuzzing
