// Files that come from outside the program: the key bindings, the ad-unit settings and console
// scripts, as garbage, 100,000 levels of nesting, huge, special files (a FIFO, an endless
// device, a folder) and links. For each: no crash, no hang, no write through a link, the
// defaults where the file is unusable, and one clear error.
//
// STREETLINE_RELIABILITY_LONG=1 (scripts/reliability --long) runs many more seeded damaged
// versions of each file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/platform/window/key_bindings.h"
#include "game/ads/admob_manager.h"
#include "tests/reliability/game_process.h"
#include "tests/reliability/reliability_env.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::KeyBindings;
using namespace reliability;

std::string nested(std::size_t levels, const std::string& open, const std::string& close) {
    std::string text;
    text.reserve(levels * (open.size() + close.size()));
    for (std::size_t i = 0; i < levels; ++i) text += open;
    for (std::size_t i = 0; i < levels; ++i) text += close;
    return text;
}

// Seeded damage to a good file: bytes changed, cut short, brackets and bad UTF-8 put in.
std::string damaged(const std::string& good, std::mt19937& random) {
    std::string text = good;
    const int   edits = 1 + int(random() % 8);
    for (int i = 0; i < edits && !text.empty(); ++i) {
        std::size_t at = random() % text.size();
        switch (random() % 5) {
        case 0: text[at] = char(random() % 256); break;
        case 1: text.resize(at); break;
        case 2: text.insert(at, std::string(1 + random() % 64, "[{\"]}:,"[random() % 7])); break;
        case 3: text.insert(at, "\xff\xfe\xc3"); break;
        default: text.erase(at, 1 + random() % 16); break;
        }
    }
    return text;
}

// The ways a file in the data folder can be unusable, made at `file` (and `target` for links).
struct Form {
    const char*                                               name;
    std::function<void(const fs::path& file, const fs::path& target)> make;
};

std::vector<Form> special_forms(std::size_t limit) {
    return {
        {"garbage", [](auto& f, auto&) { std::ofstream(f, std::ios::binary) << std::string("\0\x01\xff{[\x80\"", 8) + "not json"; }},
        {"100k levels of arrays", [](auto& f, auto&) { std::ofstream(f) << nested(100000, "[", "]"); }},
        {"100k levels of objects", [](auto& f, auto&) { std::ofstream(f) << nested(100000, "{\"a\":", "}"); }},
        {"100k open brackets", [](auto& f, auto&) { std::ofstream(f) << std::string(100000, '['); }},
        {"huge", [limit](auto& f, auto&) { std::ofstream(f) << "{\"x\": \"" << std::string(limit, 'x') << "\"}"; }},
        {"a FIFO", [](auto& f, auto&) { ::mkfifo(f.c_str(), 0600); }},
        {"a link to an endless device", [](auto& f, auto&) { fs::create_symlink("/dev/zero", f); }},
        {"a dangling link", [](auto& f, auto& t) { fs::create_symlink(t, f); }},
        {"a link to a good file", [](auto& f, auto& t) { std::ofstream(t) << "{}"; fs::create_symlink(t, f); }},
        {"a folder", [](auto& f, auto&) { fs::create_directory(f); }},
        {"empty", [](auto& f, auto&) { std::ofstream{f}; }},
    };
}

class OutsideFilesTest : public testing_support::EngineTest {
protected:
    fs::path folder() const { return data_dir() / "data"; }
    void     reset_folder() {
        fs::remove_all(folder());
        fs::create_directories(folder());
    }
    std::size_t error_lines() {
        std::size_t n = 0;
        for (auto& line : log().captured()) n += line.level == engine::LogLevel::error;
        return n;
    }
};

// ---------------------------------------------------------------- key bindings

TEST_F(OutsideFilesTest, KeyBindingsOfAnyShapeGiveTheDefaultsWithOneError) {
    const fs::path file = folder() / KeyBindings::kFileName, target = folder() / "target.json";
    const std::string defaults = KeyBindings::defaults().to_json();
    for (const Form& form : special_forms(KeyBindings::kMaxFileBytes)) {
        SCOPED_TRACE(form.name);
        reset_folder();
        form.make(file, target);
        const bool had_target = fs::exists(target);
        log().clear_capture();
        const KeyBindings b = KeyBindings::load_or_create(folder());
        EXPECT_EQ(b.to_json(), defaults);
        EXPECT_EQ(error_lines(), 1u);
        EXPECT_EQ(fs::exists(target), had_target) << "nothing is made where a link points";
        if (had_target) {
            EXPECT_EQ(read_bytes(target), "{}");
        }
    }
}

TEST_F(OutsideFilesTest, DamagedKeyBindingsNeverCrashAndKeepEveryBindingUsable) {
    const fs::path file = folder() / KeyBindings::kFileName;
    const std::string good = KeyBindings::defaults().to_json();
    std::mt19937      random(16);
    const int         rounds = long_run() ? 100000 : 300;
    for (int round = 0; round < rounds; ++round) {
        reset_folder();
        std::ofstream(file, std::ios::binary) << damaged(good, random);
        const KeyBindings b = KeyBindings::load_or_create(folder());
        // Whatever was read, every axis the game drives with exists.
        ASSERT_TRUE(b.axes.count("Horizontal") && b.axes.count("Vertical")) << "round " << round;
        log().clear_capture();
    }
    std::cout << "[ figures  ] " << rounds << " damaged key-binding files read\n";
}

// ---------------------------------------------------------------- the game: ad units, scripts

class OutsideFilesGameTest : public OutsideFilesTest {
protected:
    GameRun game(const std::string& name, const std::string& script) {
        return prepare_run(data_dir(), name, script, folder());
    }
};

// The ad-unit settings with test mode off: the test ad units stand in, the game starts.
TEST_F(OutsideFilesGameTest, AdUnitSettingsOfAnyShapeFallBackToTheTestUnits) {
    const fs::path file = folder() / AdmobManager::kAdUnitsFile, target = folder() / "target.json";
    std::vector<Form> forms = special_forms(1024 * 1024);
    std::mt19937      random(20);
    const std::string good = R"({"banner": ["b0"], "interstitial": ["i0"], "rewarded": ["r0"],
                                 "rewarded_interstitial": ["ri0"], "app_open": "a0"})";
    const int damaged_versions = long_run() ? 300 : 5;
    for (int i = 0; i < damaged_versions; ++i)
        forms.push_back({"damaged", [text = damaged(good, random)](auto& f, auto&) { std::ofstream(f, std::ios::binary) << text; }});
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        reset_folder();
        form.make(file, target);
        const bool had_target = fs::exists(target);
        GameRun    run        = game("ads", "wait 2\nprint scene\n");
        run.flags             = {"--ads-test-mode", "off"};
        run_game(run);
        EXPECT_EQ(run.code, 0) << run.errors();
        EXPECT_NE(run.output().find("\"scene\""), std::string::npos) << "the game went on: " << run.output();
        if (std::string(form.name) != "damaged") {
            EXPECT_EQ(count(run.errors(), "AdmobManager:"), 1u) << run.errors();
        }
        EXPECT_EQ(fs::exists(target), had_target);
        if (HasFailure()) return;
    }
}

// A console script the player names may be a link (it is followed), but only to a regular file
// of a sensible size; anything else ends the run with exit code 1 and a clear error, at once.
// Lines the console cannot use are answered with an error each, and the script goes on.
TEST_F(OutsideFilesGameTest, ConsoleScriptsOfAnyShapeRunOrEndWithAClearError) {
    reset_folder();
    const fs::path script = data_dir() / "script.txt", target = data_dir() / "target.txt";
    struct Case {
        const char*           name;
        std::function<void()> make;
        int                   code;
        const char*           said;  // in the output or the log
    };
    const std::string good = "pref playername Tony\nprint pref playername\n";
    const Case cases[] = {
        {"a good script", [&] { std::ofstream(script) << good; }, 0, "Tony"},
        {"a link to a good script", [&] { std::ofstream(target) << good; fs::create_symlink(target, script); }, 0, "Tony"},
        {"garbage", [&] { std::ofstream(script, std::ios::binary) << std::string("\0\x01\xff\n{[\x80\"\n", 9); }, 0, "error"},
        {"bytes that are not UTF-8", [&] { std::ofstream(script) << "pref playername \xff\xfe\nprint pref playername\n"; }, 0, "\xef\xbf\xbd"},
        {"100k levels of nesting", [&] { std::ofstream(script) << "print pref " << nested(100000, "[", "]") << "\n"; }, 0, "null"},
        {"a 100k-word line", [&] { std::ofstream(script) << "frames" << nested(100000, " 1", "") << "\n"; }, 0, "error"},
        {"huge", [&] { std::ofstream(script) << std::string(17 * 1024 * 1024, '\n'); }, 1, "larger than"},
        {"a FIFO", [&] { ::mkfifo(script.c_str(), 0600); }, 1, "not a regular file"},
        {"a link to an endless device", [&] { fs::create_symlink("/dev/zero", script); }, 1, "not a regular file"},
        {"a dangling link", [&] { fs::create_symlink(target, script); }, 1, "No such file"},
        {"a folder", [&] { fs::create_directory(script); }, 1, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(script);
        fs::remove(target);
        c.make();
        GameRun run = game("script", "");
        run.script  = script;
        run_game(run);
        EXPECT_EQ(run.code, c.code) << run.errors();
        EXPECT_NE((run.output() + run.errors()).find(c.said), std::string::npos) << run.output() << run.errors();
        if (HasFailure()) return;
    }
}

}  // namespace
