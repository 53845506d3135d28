// libFuzzer target: an arbitrary set of stored values (keys the game reads, any SQLite type, any
// bytes) in a fresh store file, then the loading screen, the main menu and the city for a few
// frames each. Any crash, sanitizer report or exception thrown out of a frame is a finding.
//
// Built only with -DSTREETLINE_FUZZ=ON and clang (see docs/reliability.md):
//     build-fuzz/tests/fuzz_stored_values -max_total_time=60 CORPUS_DIR
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include <sqlite3.h>

#include "engine/core/engine.h"
#include "engine/setup.h"
#include "scenes/boot_scene.h"
#include "scenes/build_list.h"
#include "scenes/game_operations.h"

namespace {

namespace fs = std::filesystem;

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

void write_store(const fs::path& file, const std::uint8_t* data, std::size_t size) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = fs::temp_directory_path() / ("streetline-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    write_store(folder / "prefs.sqlite", data, size);
    engine::EngineConfig config;
    config.headless = true;
    config.data_dir = folder;
    config.echo_log = false;
    engine::Engine game(config);
    engine::install_modules(game);
    scenes::register_game_operations(game.operations());
    game.set_build_list(scenes::build_list());
    game.set_service(std::make_shared<scenes::BootSettings>(scenes::BootSettings{true, false}));
    game.load_scene(0);
    game.run_frame();
    for (const char* scene : {"Loading", "MainMenu", "gameplay"}) {
        game.load_scene(scene);
        for (int i = 0; i < 20; ++i) game.run_frame();
    }
    if (game.log().contains("Exception in")) __builtin_trap();  // something threw with these values
    return 0;
}
