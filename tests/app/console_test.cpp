// The scenario console: word splitting, the command table, its error lines and the built-in
// commands, on a fresh headless engine.
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/console.h"
#include "engine/core/operations.h"
#include "engine/store/preferences.h"
#include "scenes/build_list.h"
#include "tests/support/fixture.h"

using app::Console;
using app::LineResult;
using nlohmann::json;
using testing_support::EngineTest;

namespace {

// Feeds scripts to a console on a headless engine, then compares the JSON lines it writes, the
// state it leaves in the engine and the result the script ended with. The fixture builds its
// console on first use, with a boot callback that loads scene 0 and a kill callback that just
// counts. Small components supply operations to call, or act after a number of frames by quitting
// or pausing. A test that restarts the engine must also drop the console, so that the next script
// gets one built on the restarted engine.
class Tally : public engine::Component {
public:
    int         total = 0;
    std::string label;

    void add(int n) { total += n; }
    void name_it(std::string s) { label = std::move(s); }
    void fail() { throw std::runtime_error("tally broke"); }
};

// Quits the game from its tenth update, as the game's own quit button would.
class QuitLater : public engine::Component {
public:
    int updates = 0;

    void on_update() override {
        // The increment comes first, so the quit falls inside the tenth update itself; the quit
        // test relies on this when it expects a frame count of 10.
        if (++updates == 10) engine().quit();
    }
};

class ConsoleTest : public EngineTest {
protected:
    // Scene names and indexes given to the load command are looked up in this list. Tests that
    // need a bare boot scene replace it after a restart.
    ConsoleTest() { engine().set_build_list(scenes::build_list()); }

    // The boot callback counts before it loads, so boots_ tells how often the console asked for
    // the boot scene. The kill callback leaves the engine alone, which lets a test inspect the
    // preferences after a kill.
    Console& console() {
        if (!console_)
            console_ = std::make_unique<Console>(
                engine(), out_, [this] { ++boots_, engine().load_scene(0); }, [this] { ++kills_; });
        return *console_;
    }
    // Runs the lines and returns the output lines written meanwhile, parsed.
    std::vector<json> run(const std::string& script) {
        // Clears what earlier scripts wrote, so the returned lines belong to this script alone.
        out_.str("");
        std::istringstream in(script);
        // The way the script ended is kept aside for the tests that check it, since the return
        // value carries the parsed output.
        last_result_ = console().run_script(in);
        std::vector<json> lines;
        std::istringstream written(out_.str());
        // The parse throws on a line that is not complete JSON, so stray text in the output fails
        // the test as well.
        for (std::string line; std::getline(written, line);) lines.push_back(json::parse(line));
        return lines;
    }
    json one(const std::string& line) {
        auto lines = run(line);
        EXPECT_EQ(lines.size(), 1u) << "for: " << line;
        // The expectation above does not stop the test, so a script that wrote nothing yields a
        // null value here instead of reading the front of an empty vector.
        return lines.empty() ? json() : lines.front();
    }
    static json err(const std::string& text) { return json{{"error", text}}; }

    // Declared before console_, which writes to it, so the stream is destroyed after the console.
    std::ostringstream       out_;
    std::unique_ptr<Console> console_;
    int                      boots_ = 0;
    int                      kills_ = 0;
    LineResult               last_result_ = LineResult::next;
};

}  // namespace

// Quotes may open in the middle of a word and join it, so ab"c d"e is the one word "abc de", and
// "" gives an empty word instead of none. A # starts a comment at the beginning of a word but is
// kept inside one, as in a#b. A trailing carriage return is dropped, so scripts with Windows line
// ends work.
TEST(ConsoleWords, SplitsOnBlanksWithQuotesAndComments) {
    struct Case {
        std::string              line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"# a comment", {}},
        {"wait 2", {"wait", "2"}},
        {"  pref   name\t \"Big Tony\"  ", {"pref", "name", "Big Tony"}},
        {"pref k \"\"", {"pref", "k", ""}},
        {"pref k \"say \\\"hi\\\" \\\\ ok\"", {"pref", "k", "say \"hi\" \\ ok"}},
        {"pref k ab\"c d\"e", {"pref", "k", "abc de"}},
        {"frames 3 # then more", {"frames", "3"}},
        {"pref k \"#not a comment\"", {"pref", "k", "#not a comment"}},
        {"pref k a#b", {"pref", "k", "a#b"}},
        {"wait 1\r", {"wait", "1"}},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so words left from the previous line cannot affect the comparison.
        Console::Args words;
        std::string   problem;
        EXPECT_TRUE(Console::split_words(c.line, words, problem)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
    Console::Args words;
    std::string   problem;
    EXPECT_FALSE(Console::split_words("pref k \"open", words, problem));
    EXPECT_NE(problem.find("unterminated quote"), std::string::npos);
}

// An unknown command is named by its first word, unless that word begins known two-word commands:
// "jump high" reports 'jump', but "print nothing" reports both words.
TEST_F(ConsoleTest, BadLinesWriteOneErrorEachAndTheScriptGoesOn) {
    struct Case {
        std::string line;
        std::string error;
    };
    // Parsing and range checks give different errors: 1e308 is a number and fails the range, while
    // nan is refused as no number at all. The clock limit is 100 years of 365 days: 100 x 365 x
    // 86400 = 3153600000 seconds.
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"jump high", "unknown command 'jump'"},
        {"print nothing", "unknown command 'print nothing'"},
        {"print", "unknown command 'print'"},
        {"app sideways", "unknown command 'app sideways'"},
        {"wait", "usage: wait SECONDS"},
        {"wait soon", "wait: 'soon' is not a number"},
        {"wait -1", "wait: seconds must be from 0 to 1000000, at most 100000000 frames"},
        {"wait 1e308", "wait: seconds must be from 0 to 1000000, at most 100000000 frames"},
        {"wait nan", "wait: 'nan' is not a number"},
        {"frames 1.5", "frames: '1.5' is not a whole number"},
        {"frames -2", "frames: count must be from 0 to 100000000"},
        {"frames 100000001", "frames: count must be from 0 to 100000000"},
        {"clock advance 1e10", "clock advance: seconds must be from -3153600000 to 3153600000 (100 years)"},
        {"load Moon", "load: no scene 'Moon' in the build list"},
        {"load 9", "load: no scene '9' in the build list"},
        {"pref onlykey", "usage: pref KEY VALUE"},
        {"print prefs extra", "usage: print prefs"},
        {"print active", "usage: print active NAME"},
        {"move ghost 1 2 3", "move: no object named 'ghost'"},
        {"move ghost 1 two 3", "move: 'two' is not a number"},
        {"move ghost", "usage: move NAME to NAME, or move NAME X Y Z"},
        {"device ram 0", "device ram: megabytes must be from 1 to 16777216"},
        {"device ram lots", "device ram: 'lots' is not a whole number"},
        {"call", "usage: call Component.operation [args...]"},
        {"call Nobody.nothing", "unknown operation 'Nobody.nothing'"},
        {"pref k \"open", "unterminated quote in: pref k \"open"},
        {"quit now", "usage: quit"},
    };
    for (const auto& c : cases) EXPECT_EQ(one(c.line), err(c.error)) << c.line;
    // Errors never stop the script: the line after one still runs.
    auto lines = run("jump\nprint tagged Nothing\n");
    // Stops the test here if a line is missing, since the next check indexes the second one.
    ASSERT_EQ(lines.size(), 2u);
    // A tag that no object carries is a count of zero, not an error.
    EXPECT_EQ(lines[1], (json{{"tagged", {{"tag", "Nothing"}, {"active", 0}}}}));
    EXPECT_EQ(last_result_, LineResult::quit);  // running out of lines is a normal quit
}

// Arguments arrive as text and are converted to the parameter types of the registered method: -5
// becomes an int, and the quoted "Big Tony" reaches name_it as one string.
TEST_F(ConsoleTest, CallRunsTheOperationOnTheFirstLiveComponent) {
    engine().operations().add("Tally.add", &Tally::add);
    engine().operations().add("Tally.name_it", &Tally::name_it);
    engine().operations().add("Tally.fail", &Tally::fail);
    // The operation is registered but no object has a Tally yet, which gives a different error
    // from an unregistered name.
    EXPECT_EQ(one("call Tally.add 2"), err("no live component for 'Tally.add'"));

    // Made before the shown one on purpose: a lookup that ignored the active state could take this
    // one, and its total would change.
    auto& hidden = make("hidden").add<Tally>();
    hidden.object().set_active(false);
    auto& shown = make("shown").add<Tally>();
    EXPECT_TRUE(run("call Tally.add 2\ncall Tally.add -5\ncall Tally.name_it \"Big Tony\"").empty());
    // Both calls reach the same component: 2 - 5 = -3.
    EXPECT_EQ(shown.total, -3);
    EXPECT_EQ(shown.label, "Big Tony");
    EXPECT_EQ(hidden.total, 0);

    EXPECT_EQ(one("call Tally.add"), err("Tally.add takes 1 argument(s), got 0"));
    EXPECT_EQ(one("call Tally.add 1 2"), err("Tally.add takes 1 argument(s), got 2"));
    EXPECT_EQ(one("call Tally.add many"), err("Tally.add: expected an integer, got 'many'"));
    // The three refused calls above left the total alone, so arguments are checked before the
    // operation runs.
    EXPECT_EQ(shown.total, -3);

    // A fault inside the operation is the game's: logged, no output, the script goes on.
    EXPECT_TRUE(run("call Tally.fail").empty());
    EXPECT_TRUE(logged("tally broke", engine::LogLevel::error));
}

// The spelling of a value picks its type: 3 and -7 are stored as ints, 0.1 and -0.5 as floats, and
// the rest as strings.
TEST_F(ConsoleTest, PrefsAreWrittenTypedAndPrintedAsTheGameReadsThem) {
    auto& store = *engine().service<engine::Preferences>();
    store.set_int("Coins", 1500);  // a game write not flushed yet still shows
    run("pref Level 3\npref Volume 0.1\npref Name \"Big Tony\"\npref Huge 3000000000\npref Minus -7\n"
        "pref Neg -0.5\npref Shout 1e5");
    EXPECT_EQ(store.get_int("Level"), 3);
    EXPECT_FLOAT_EQ(store.get_float("Volume"), 0.1f);
    EXPECT_EQ(store.get_string("Name"), "Big Tony");
    EXPECT_EQ(store.get_string("Huge"), "3000000000");  // beyond a 32-bit int: kept as typed
    EXPECT_EQ(store.get_string("Shout"), "1e5");        // no decimal point: a string
    EXPECT_EQ(store.pending_changes(), 0u);             // pref flushes, the earlier game write too

    // Comparing the dumped text also fixes the sorted key order and the short form of floats: 0.1,
    // not the longer digits that a float widened to double would show.
    EXPECT_EQ(one("print prefs").dump(),
              R"({"prefs":{"Coins":1500,"Huge":"3000000000","Level":3,"Minus":-7,"Name":"Big Tony",)"
              R"("Neg":-0.5,"Shout":"1e5","Volume":0.1}})");
    // A value may change its type, as a tester's tampering would.
    run("pref Level high");
    EXPECT_EQ(one("print prefs")["prefs"]["Level"], "high");
}

// The order matters: pref flushes everything pending, so a pref after the pref-pending line would
// write Unsaved too and leave a count of 0.
TEST_F(ConsoleTest, PendingPrefsAreKeptInMemoryUntilAFlush) {
    auto& store = *engine().service<engine::Preferences>();
    run("pref Saved 1\npref-pending Unsaved 2");
    EXPECT_EQ(store.get_int("Unsaved"), 2);
    EXPECT_EQ(store.pending_changes(), 1u);
    EXPECT_EQ(one("print prefs"), (json{{"prefs", {{"Saved", 1}, {"Unsaved", 2}}}}));
}

TEST_F(ConsoleTest, PrintLogGivesTheLinesSinceThePreviousPrint) {
    // Takes away the lines logged during set-up, so the first print holds just the three below.
    log().take_new_lines();
    engine::log_info("first");
    engine::log_warning("careful \"quoted\"");
    engine::log_error("broken");
    EXPECT_EQ(one("print log"), (json{{"log",
                                       {{{"level", "info"}, {"text", "first"}},
                                        {{"level", "warning"}, {"text", "careful \"quoted\""}},
                                        {{"level", "error"}, {"text", "broken"}}}}}));
    // The previous print consumed its lines; with nothing logged since, the result is an empty
    // array.
    EXPECT_EQ(one("print log"), (json{{"log", json::array()}}));
}

// Loading the boot scene is put off until time has to pass, so a script can set preferences before
// any of that scene's code reads them.
TEST_F(ConsoleTest, LinesBeforeTheFirstWaitRunBeforeTheBootScene) {
    run("pref Before 1\nprint scene");
    EXPECT_EQ(boots_, 0);
    auto lines = run("frames 1\nprint scene\nwait 1\nframes 2");
    EXPECT_EQ(boots_, 1);  // once, however many waits follow
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["scene"]["name"], "boot");
    EXPECT_EQ(lines[0]["scene"]["index"], 0);
}

TEST_F(ConsoleTest, LoadByNameOrIndexAfterTheBootScene) {
    // A load asked for before any frame still lets the boot scene come first.
    auto lines = run("load MainMenu\nprint scene\nframes 1\nprint scene\nload 4\nwait 0.5\nprint scene");
    EXPECT_EQ(boots_, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["scene"]["name"], "boot");
    // Two frames of 1/60 s, rounded to six places. The script asked for one; the early load
    // accounts for the other, as the boot scene comes first.
    EXPECT_EQ(lines[1]["scene"], (json{{"name", "MainMenu"}, {"index", 3}, {"time", 0.033333}, {"time_scale", 1.0}}));
    EXPECT_EQ(lines[2]["scene"]["name"], "gameplay");
    // Time runs on across scene loads: wait 0.5 adds 30 frames to the earlier 2, and 32 / 60 =
    // 0.533333.
    EXPECT_EQ(lines[2]["scene"]["time"], 0.533333);
    EXPECT_NE(engine().find_object("gameplay"), nullptr);
}

// The length of a wait is measured in real time, whatever the time scale: at scale 0.5 a wait of 1
// moves the scaled clock by 0.5 and the real clock by 1. At scale 0 the scaled clock stands still,
// yet the wait still ends.
TEST_F(ConsoleTest, WaitCountsScaledTimeAndRealTimeWhilePaused) {
    struct Case {
        double scale;
        double seconds;
        double scaled_after;
        double real_after;
    };
    const Case cases[] = {
        {1.0, 1.0, 1.0, 1.0},
        {0.5, 1.0, 0.5, 1.0},
        {0.0, 1.5, 0.0, 1.5},
        {1.0, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        // The expected times are absolute, so each case has to begin with both clocks at zero.
        restart();
        // An empty boot scene: the game's own start steps set the time scale themselves.
        engine().set_build_list({engine::SceneEntry{0, "boot", {}}});
        console_.reset();
        engine().time().set_time_scale(c.scale);
        run("wait " + std::to_string(c.seconds));
        EXPECT_NEAR(engine().time().time(), c.scaled_after, 1e-9) << "scale " << c.scale;
        EXPECT_NEAR(engine().time().real_time(), c.real_after, 1e-9) << "scale " << c.scale;
    }
}

namespace {

// Pauses the game from its 10th frame to its 40th (as a rewarded countdown does) and keeps every
// frame's scaled step.
class PauseAndRecord : public engine::Component {
public:
    std::vector<double> steps;

    // Relies on updates still running at time scale 0. Without them the list would stay at 10
    // entries, the scale would not return to 1 and the pause would not end.
    void on_update() override {
        steps.push_back(engine().time().delta_time());
        if (steps.size() == 10) engine().time().set_time_scale(0);
        if (steps.size() == 40) engine().time().set_time_scale(1);
    }
};

}  // namespace

TEST_F(ConsoleTest, WaitStepsFramesExactlyAsFramesDoesAcrossAPause) {
    std::vector<std::vector<double>> runs;
    for (const std::string line : {"wait 1", "frames 60"}) {
        restart();
        engine().set_build_list({engine::SceneEntry{0, "boot", {}}});
        console_.reset();
        // Gets the boot frame out of the way before the recorder exists, so the recorder sees just
        // the frames of the line under test.
        run("frames 1");  // the boot scene is loaded
        auto& recorder = make("recorder").add<PauseAndRecord>();
        run(line);
        runs.push_back(recorder.steps);
        // A step that made up for the 30 paused frames at once would be about half a second; the
        // small margin allows for rounding.
        for (double step : recorder.steps) EXPECT_LE(step, 1.0 / 60 + 1e-12) << line << ": one step of the whole pause";
    }
    EXPECT_EQ(runs[0], runs[1]);
    // One second at 60 frames a second, with the paused frames counted and recorded as steps too.
    EXPECT_EQ(runs[0].size(), 60u);
}

TEST_F(ConsoleTest, WaitAndFramesEndWhenTheGameQuits) {
    for (const std::string wait : {"wait 5", "frames 300"}) {
        restart();
        console_.reset();
        make("quitter").add<QuitLater>();
        EXPECT_TRUE(run(wait + "\nprint scene").empty()) << wait;
        EXPECT_EQ(last_result_, LineResult::quit) << wait;
        // Left alone, either line would run 300 frames (5 x 60); the quit in the tenth update cuts
        // it short, and the print after it does not run.
        EXPECT_EQ(engine().time().frame_count(), 10u) << wait;
    }
}

// Covers how names are resolved: by plain name or by path, with inactive objects, and with several
// objects sharing a name.
TEST_F(ConsoleTest, MoveAndObjectQueries) {
    auto& car  = make("car");
    auto& zone = make("zone");
    zone.transform.set_position({10, 0, -4});
    auto& stale = make("car");  // a second, inactive object of the same name: shown ones come first
    stale.set_active(false);
    auto& parent = make("parent");
    auto& child  = parent.add_child("door");
    child.tag    = "Door";
    make("other").tag = "Door";

    run("move car to zone");
    // The target's position is taken over as a whole, so the car ends exactly where the zone is.
    EXPECT_EQ(car.transform.position(), engine::Vec3(10, 0, -4));
    run("move car 1.5 -2 3");
    EXPECT_EQ(car.transform.position(), engine::Vec3(1.5f, -2, 3));
    EXPECT_EQ(stale.transform.position(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(one("move car to nowhere"), err("move: no object named 'nowhere'"));

    EXPECT_EQ(one("print tagged Door"), (json{{"tagged", {{"tag", "Door"}, {"active", 2}}}}));
    EXPECT_EQ(one("print tagged door"), (json{{"tagged", {{"tag", "door"}, {"active", 0}}}}));  // case-sensitive
    parent.set_active(false);
    // The door's own flag is untouched, but an inactive parent hides it, which leaves one active
    // object with the tag.
    EXPECT_EQ(one("print tagged Door"), (json{{"tagged", {{"tag", "Door"}, {"active", 1}}}}));

    struct Case {
        std::string name;
        bool        exists;
        bool        active;
    };
    // A missing object is an ordinary answer here, with exists false, so a script can ask about
    // objects that may be gone. A hidden one exists but is not active.
    const Case cases[] = {{"door", true, false}, {"parent/door", true, false}, {"ghost", false, false}};
    for (const auto& c : cases)
        EXPECT_EQ(one("print active " + c.name),
                  (json{{"active", {{"name", c.name}, {"exists", c.exists}, {"active", c.active}}}}))
            << c.name;
    // A name several objects have is ambiguous where it matters which is meant; the error lists them.
    EXPECT_EQ(one("print active car"),
              err("print active: 'car' is ambiguous: 2 objects fit (car, car (hidden)); name one by its path"));
    // The queries refuse the shared name, whereas the move above accepted it and took the shown
    // car.
    EXPECT_EQ(one("print pos car"), err("print pos: 'car' is ambiguous: 2 objects fit (car, car (hidden)); name one by its path"));

    child.transform.set_position({0, 0, 2});
    // The parent is still inactive here, so the position of a hidden object can be read, and the
    // answer gives its full path.
    EXPECT_EQ(one("print pos door"),
              (json{{"pos", {{"name", "door"}, {"path", "parent/door"}, {"position", {0, 0, 2}}, {"forward", {0, 0, 1}}}}}));
    parent.set_active(true);
    EXPECT_EQ(one("print tagged-pos Door"),
              (json{{"tagged-pos",
                     {{"tag", "Door"},
                      {"objects",
                       {{{"path", "parent/door"}, {"position", {0, 0, 2}}, {"forward", {0, 0, 1}}},
                        {{"path", "other"}, {"position", {0, 0, 0}}, {"forward", {0, 0, 1}}}}}}}}));
}

TEST_F(ConsoleTest, PlatformCommandsReachTheEngineServices) {
    std::vector<bool> focus;
    engine().app_focus().listen([&](bool foreground) { focus.push_back(foreground); });
    long long before = engine().wall_clock().unix_seconds();
    EXPECT_TRUE(run("app background\napp foreground\nclock advance 86400\ndevice ram 1024").empty());
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    // At least a day, not exactly one, because the wall clock may tick between the two reads.
    EXPECT_GE(engine().wall_clock().unix_seconds() - before, 86400);
    EXPECT_EQ(engine().device().memory_mb(), 1024);
}

TEST_F(ConsoleTest, QuitFlushesAndKillDoesNot) {
    run("pref-pending Unsaved 1\nquit\nprint scene");
    EXPECT_EQ(last_result_, LineResult::quit);  // nothing after quit runs
    EXPECT_TRUE(out_.str().empty());
    // Quitting wrote the pending value out, so nothing is left to flush.
    EXPECT_EQ(engine().service<engine::Preferences>()->pending_changes(), 0u);

    restart();
    console_.reset();
    // Reading the value after a restart shows that it was stored and not just held in memory.
    EXPECT_EQ(engine().service<engine::Preferences>()->get_int("Unsaved"), 1);
    run("pref-pending Lost 1\nkill\nprint scene");
    EXPECT_EQ(last_result_, LineResult::kill);
    EXPECT_EQ(kills_, 1);
    EXPECT_TRUE(out_.str().empty());
    // The kill left the value pending. The count can still be read because this fixture's kill
    // callback does not end anything.
    EXPECT_EQ(engine().service<engine::Preferences>()->pending_changes(), 1u);
}

// The longest command name that fits wins, and its handler gets just the words after it. "ads show
// banner 2" passes banner and 2 to "ads show", while "ads reload" falls back to "ads" with reload.
TEST_F(ConsoleTest, OtherLayersAddCommandsThatWinOverShorterNames) {
    std::vector<Console::Args> seen;
    console().add_command("ads", Console::SimpleHandler([&](Console&, const Console::Args& a) { seen.push_back(a); }));
    console().add_command("ads show", Console::SimpleHandler([&](Console& c, const Console::Args& a) {
                              c.print(json{{"shown", a}});
                          }));
    console().add_command("explode", Console::SimpleHandler([](Console&, const Console::Args&) {
                              throw std::runtime_error("kaboom");
                          }));
    auto lines = run("ads show banner 2\nads reload\nexplode");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (json{{"shown", {"banner", "2"}}}));
    EXPECT_EQ(seen, (std::vector<Console::Args>{{"reload"}}));
    // An exception from a command handler gives an error line under the command's name as well as
    // a log entry, unlike a fault inside a called operation, which is just logged.
    EXPECT_EQ(lines[1], err("explode failed: kaboom"));
    EXPECT_TRUE(logged("kaboom", engine::LogLevel::error));
}

// Widening 0.1f to a double would print 0.10000000149011612, so the value has to be shortened as a
// float. JSON has no infinity, which is why it becomes null.
TEST(ConsoleJson, FloatsPrintInTheirShortestForm) {
    EXPECT_EQ(app::float_json(0.1f).dump(), "0.1");
    EXPECT_EQ(app::float_json(2.0f).dump(), "2.0");
    EXPECT_EQ(app::float_json(-1234.5f).dump(), "-1234.5");
    EXPECT_EQ(app::float_json(3.4028235e38f).dump(), "3.4028235e+38");
    EXPECT_TRUE(app::float_json(std::numeric_limits<float>::infinity()).is_null());
}
