// The crash harness's victim: plays on the store in DATA_DIR until it is killed. Before each
// flush it prints the state about to be written ("state {json}"), after a flush that wrote
// everything "flushed STEP", each line written at once, so the harness knows what was
// acknowledged when its SIGKILL lands.
//
//     reliability_store_writer DATA_DIR SEED
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/engine.h"
#include "engine/setup.h"
#include "engine/store/preferences.h"
#include "tests/reliability/tools/progress_line.h"
#include "tests/reliability/tools/store_play.h"

namespace {

using reliability::say;

reliability::StoredValues read_store(engine::Preferences& store) {
    reliability::StoredValues values;
    for (auto& [key, value] : store.all()) {
        if (auto* i = std::get_if<int>(&value)) values[key] = *i;
        else if (auto* s = std::get_if<std::string>(&value)) values[key] = *s;
        else values[key] = std::get<float>(value);
    }
    return values;
}

void write_store(engine::Preferences& store, const reliability::StoredValues& values) {
    for (auto& [key, value] : values) {
        if (value.is_number_integer()) store.set_int(key, value.get<int>());
        else store.set_string(key, value.get<std::string>());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: reliability_store_writer DATA_DIR SEED\n");
        return 2;
    }
    engine::EngineConfig config;
    config.headless = true;
    config.data_dir = argv[1];
    config.echo_log = true;
    engine::Engine engine(config);
    engine::install_modules(engine);
    engine::Preferences& store = engine::prefs();
    reliability::StorePlay play(unsigned(std::strtoul(argv[2], nullptr, 10)), read_store(store));
    say("ready " + std::to_string(play.step()));
    for (int left = 2'000'000; left > 0; --left) {
        const auto flush = play.advance();
        write_store(store, play.values());
        if (flush == reliability::StorePlay::Flush::none) continue;
        say("state " + nlohmann::json(play.values()).dump());
        if (flush == reliability::StorePlay::Flush::direct) {
            store.flush();
        } else {  // the app goes to the background and comes back
            say("background");
            engine.app_focus().report(false);
            engine.app_focus().report(true);
        }
        if (store.pending_changes() == 0) say("flushed " + std::to_string(play.step()));
    }
    return 0;
}
