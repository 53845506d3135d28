// Transforms, operations and platform services.
#include <chrono>
#include <limits>
#include <utility>

#include "tests/support/fixture.h"

using testing_support::EngineTest;
using namespace engine;

namespace {
// A component with operations of different signatures: no argument, two numbers and a text. The
// last values received are kept for checking.
class Target : public Component {
public:
    int         last_int = 0;
    float       last_float = 0;
    std::string last_text;
    void Next() { ++last_int; }
    void SetBoth(int i, float f) {
        last_int   = i;
        last_float = f;
    }
    void Name(std::string s) { last_text = std::move(s); }
};

// Compares by distance rather than by equality, since rotations leave small rounding errors.
bool near(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-4f; }
}  // namespace

TEST_F(EngineTest, SetParentKeepsWorldOrLocalValues) {
    auto& parent = make("parent");
    parent.transform.set_position({10, 0, 0});
    parent.transform.set_euler({0, 90, 0});
    auto& a = make("a");
    a.transform.set_position({1, 2, 3});
    // With true the world position is kept: the local one is recomputed to cancel the parent's
    // offset and turn.
    a.set_parent(&parent, true);
    EXPECT_TRUE(near(a.transform.position(), {1, 2, 3}));

    auto& b = make("b");
    b.transform.set_local_position({0, 0, 1});
    // With false the local values are kept, so the object moves in the world along with its new
    // parent.
    b.set_parent(&parent, false);
    EXPECT_TRUE(near(b.transform.local_position(), {0, 0, 1}));
    // Yaw 90: the parent's forward is +X, so one unit forward lands at x = 11.
    EXPECT_TRUE(near(b.transform.position(), {11, 0, 0}));
    EXPECT_EQ(parent.child(0).name, "a");
    EXPECT_EQ(parent.child(1).name, "b");

    // Detached with its local values kept, b has no parent left to add to them, so (0, 0, 1)
    // becomes its world position.
    b.set_parent(nullptr, false);
    EXPECT_TRUE(near(b.transform.position(), {0, 0, 1}));
}

TEST_F(EngineTest, EulerOrderAndAxes) {
    auto& o = make();
    // A quarter turn of yaw takes forward from +Z to +X, and right from +X to -Z.
    o.transform.set_euler({0, 90, 0});
    EXPECT_TRUE(near(o.transform.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(o.transform.right(), {0, 0, -1}));
    // Positive pitch tips forward downwards, here straight to -Y.
    o.transform.set_euler({90, 0, 0});
    EXPECT_TRUE(near(o.transform.forward(), {0, -1, 0}));
    // Three different angles, so that a mix-up of axes or of rotation order between the two
    // conversions would show.
    Vec3 e = euler_angles(euler(30, 45, 10));
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(e.z, 10, 1e-3);
    EXPECT_NEAR(angle_between(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f, 1e-4);
    // Looking straight back is the awkward case: the half turn from +Z to -Z has no single axis
    // that the two directions alone determine.
    EXPECT_TRUE(near(look_rotation({0, 0, -1}) * kForward, {0, 0, -1}));
}

TEST_F(EngineTest, OperationsConvertArgumentsAndReportBadOnes) {
    auto& t = make().add<Target>();
    auto& ops = engine().operations();
    ops.add("Target.Next", &Target::Next);
    ops.add("Target.SetBoth", &Target::SetBoth);
    ops.add("Target.Name", &Target::Name);
    std::vector<Value> none;
    ops.call("Target.Next", t, none);
    EXPECT_EQ(t.last_int, 1);
    // The words become typed values, a whole number and a decimal, which then match the int and
    // float parameters.
    std::vector<Value> two{parse_value("7"), parse_value("2.5")};
    ops.call("Target.SetBoth", t, two);
    EXPECT_EQ(t.last_int, 7);
    EXPECT_FLOAT_EQ(t.last_float, 2.5f);
    std::vector<Value> word{parse_value("hello")};
    ops.call("Target.Name", t, word);
    EXPECT_EQ(t.last_text, "hello");
    // One value for two parameters: a wrong count is refused.
    EXPECT_THROW(ops.call("Target.SetBoth", t, word), BadArgument);
    // The count is right this time, but "x" cannot become an int.
    std::vector<Value> text_for_int{parse_value("x"), parse_value("1")};
    EXPECT_THROW(ops.call("Target.SetBoth", t, text_for_int), BadArgument);
    // An unknown name gives a different exception from bad arguments, so callers can tell the two
    // apart.
    EXPECT_THROW(ops.call("Target.Missing", t, none), std::out_of_range);
    EXPECT_EQ(ops.find("Target.Next")->find(engine()), &t);
}

TEST_F(EngineTest, OperationTablesNameEachRowAfterItsTypeAndTheBodyFormChecksItsArguments) {
    auto& t   = make().add<Target>();
    auto& ops = engine().operations();
    // Registered names are the prefix, a dot and the row's name. The arity of 2 checked below
    // comes from the signature of SetBoth.
    ops.add_table<Target>("Target", {{"Next", &Target::Next}, {"SetBoth", &Target::SetBoth}});
    EXPECT_EQ(ops.names(), (std::vector<std::string>{"Target.Next", "Target.SetBoth"}));
    EXPECT_EQ(ops.find("Target.SetBoth")->arity, 2u);
    std::vector<Value> two{parse_value("3"), parse_value("0.5")};
    ops.call("Target.SetBoth", t, two);
    EXPECT_EQ(t.last_int, 3);

    // The body gets a plain span, so its argument count has to be stated. It may index args[0] and
    // args[1] because a call with another count is refused before it runs.
    ops.add<Target>("Target.Spell", 2, [](Target& target, std::span<const Value> args) {
        target.last_text = value_as_string(args[0]) + value_as_string(args[1]);
    });
    std::vector<Value> words{parse_value("ab"), parse_value("cd")};
    ops.call("Target.Spell", t, words);
    EXPECT_EQ(t.last_text, "abcd");
    // Written as try and catch because the text of the message is checked as well as the type.
    try {
        ops.call("Target.Spell", t, std::span<const Value>(words).first(1));
        ADD_FAILURE() << "one argument for two was taken";
    } catch (const BadArgument& e) {
        EXPECT_STREQ(e.what(), "Target.Spell takes 2 argument(s), got 1");
    }
    // A plain Component is not a Target, and the call is refused before the body could treat it as
    // one.
    auto& other = make("other").add<Component>();
    EXPECT_THROW(ops.call("Target.Spell", other, words), BadArgument) << "another type of component";
}

TEST_F(EngineTest, ParseValueTable) {
    // The kind is the index of the alternative held: 1 for whole numbers, 2 for decimals, 3 for
    // text. A word that is no complete number stays text, such as "1.2.3" or a lone "+". So does
    // 99999999999, which exceeds the 2147483647 of a 32-bit int.
    struct Case {
        const char* word;
        std::size_t kind;
    } cases[] = {{"12", 1}, {"-3", 1}, {"1.5", 2}, {"-0.25", 2}, {"abc", 3}, {"1.2.3", 3}, {"99999999999", 3}, {"+", 3}};
    for (auto& c : cases) EXPECT_EQ(parse_value(c.word).index(), c.kind) << c.word;
}

TEST_F(EngineTest, RandomRangesAndSeeds) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        // The whole-number range leaves out its upper end, so the results are 0, 1 or 2. The float
        // range below may reach its upper end.
        int v = a.range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        EXPECT_EQ(v, b.range(0, 3));
        float f = a.range(1.0f, 2.0f);
        // The result is dropped, but the draw is needed: b must draw in step with a, or the
        // comparison in the next round would fail.
        b.range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        EXPECT_LE(glm::length(a.inside_unit_sphere()), 1.0f);
        b.inside_unit_sphere();
    }
    // A range with equal ends returns that value instead of failing.
    EXPECT_EQ(a.range(5, 5), 5);
}

TEST_F(EngineTest, MainThreadQueueRunsPostedWorkAtTheNextFrame) {
    int ran = 0;
    std::thread worker([&] { engine().main_queue().post([&] { ++ran; }); });
    // The join makes sure the work has been posted. That ran is still 0 afterwards shows posting
    // does not run it on the worker.
    worker.join();
    EXPECT_EQ(ran, 0);
    run_frames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(EngineTest, WallClockAdvancesAndDeviceMemoryOverride) {
    auto before = engine().wall_clock().unix_seconds();
    engine().wall_clock().advance(4 * 3600);
    // At least, not exactly, because the clock may run on between the two readings.
    EXPECT_GE(engine().wall_clock().unix_seconds() - before, 4 * 3600);
    engine().device().set_memory_override(4096);
    EXPECT_EQ(engine().device().memory_mb(), 4096);
}

TEST_F(EngineTest, LinksAreRecordedAndLogged) {
    engine().links().open("https://example.org/privacy");
    ASSERT_EQ(engine().links().opened().size(), 1u);
    EXPECT_TRUE(logged("https://example.org/privacy"));
}

TEST_F(EngineTest, QuitRunsHandlersOnce) {
    int flushed = 0;
    engine().on_quit([&] { ++flushed; });
    engine().quit();
    // The second call finds the quit already under way and does not run the handlers again.
    engine().quit();
    EXPECT_EQ(flushed, 1);
    EXPECT_TRUE(engine().quit_requested());
}

// Moves far past the clock's range (about 1678 to 2262) hold at its ends instead of wrapping.
TEST(WallClockRange, MovesSaturateAtTheClocksEnds) {
    WallClock clock;
    // Frozen, so that the start can be compared exactly with no time passing in between.
    clock.set_frozen(WallClock::TimePoint(std::chrono::seconds(1'700'000'000)));
    const long long start = clock.unix_seconds();
    EXPECT_FALSE(clock.advance(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(clock.advance(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(clock.unix_seconds(), start) << "a refused move changes nothing";

    constexpr long long kYear2262 = 9'223'372'036LL;  // the last second of a nanosecond count
    // A finite move is accepted however large, and shortened to what fits. Repeating it shows that
    // a clock already at its end stays there.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(clock.advance(1e300));
    EXPECT_GE(clock.unix_seconds(), kYear2262 - 1);
    EXPECT_LE(clock.unix_seconds(), kYear2262);

    // Back to the starting point, so the moves into the past do not begin from the far end.
    clock.set_frozen(WallClock::TimePoint(std::chrono::seconds(1'700'000'000)));
    for (int i = 0; i < 3; ++i) {
        clock.advance(-1e300);
        EXPECT_LT(clock.unix_seconds(), -1'000'000'000LL) << "held far back, never wrapped forward";
        // The lower end lies at about -9223372036.85 s, which rounds down to -9223372037, hence
        // the extra 1.
        EXPECT_GE(clock.unix_seconds(), -kYear2262 - 1);
    }
}

namespace {
// Services that note when they end; each type is a distinct service.
template <int N>
struct Noting {
    // Shared, because the list must outlive the engine and its services to be read afterwards.
    std::shared_ptr<std::vector<int>> ended;
    // Follows the pointer without a check. Declaring this destructor also means the type gets no
    // implicit move, so make_shared copies the temporary and leaves its pointer intact for this
    // line.
    ~Noting() { ended->push_back(N); }
};
}  // namespace

TEST(EngineServices, EndInTheReverseOrderOfTheirInstallation) {
    auto ended = std::make_shared<std::vector<int>>();
    {
        EngineConfig config;
        config.echo_log = false;
        Engine e(config);
        e.set_service(std::make_shared<Noting<3>>(Noting<3>{ended}));
        e.set_service(std::make_shared<Noting<1>>(Noting<1>{ended}));
        e.set_service(std::make_shared<Noting<4>>(Noting<4>{ended}));
        e.set_service(std::make_shared<Noting<2>>(Noting<2>{ended}));
        e.set_service(std::make_shared<Noting<5>>(Noting<5>{ended}));
        ended->clear();  // the temporaries above
    }
    // Checked after the block, since the services end with the engine. The numbers are installed
    // out of order, so sorting by number in either direction would not pass.
    EXPECT_EQ(*ended, (std::vector<int>{5, 2, 4, 1, 3}));
}

// Enough services that the table behind them grows and rehashes: the order still holds.
TEST(EngineServices, ManyServicesStillEndInReverseOrder) {
    auto ended = std::make_shared<std::vector<int>>();
    std::vector<int> installed;
    {
        EngineConfig config;
        config.echo_log = false;
        Engine e(config);
        // The template lambda exists to name the numbers of the sequence. The fold over the comma
        // runs from left to right, so installed lists the services in the order they were set: 10,
        // 17, 24 and so on.
        [&]<int... N>(std::integer_sequence<int, N...>) {
            // A scrambled installation order: 7 * N mod 40 visits every number below 40 once.
            ((e.set_service(std::make_shared<Noting<(7 * N) % 40 + 10>>(Noting<(7 * N) % 40 + 10>{ended})),
              installed.push_back((7 * N) % 40 + 10)),
             ...);
        }(std::make_integer_sequence<int, 40>{});
        ended->clear();
    }
    EXPECT_EQ(*ended, std::vector<int>(installed.rbegin(), installed.rend()));
}

namespace {
// A service that, as it ends, notes whether the Noting<1> service still answers.
struct AsksAsItEnds {
    Engine*               engine = nullptr;
    std::shared_ptr<bool> found_other;
    ~AsksAsItEnds() {
        if (found_other) *found_other = engine->service<Noting<1>>() != nullptr;
    }
};
}  // namespace

// A service set again is the one found from then on; while the services end, one that has ended
// already reads as missing to those that end after it.
TEST(EngineServices, LookupsFollowReplacementAndTheEnd) {
    auto ended       = std::make_shared<std::vector<int>>();
    auto found_other = std::make_shared<bool>(true);
    {
        EngineConfig config;
        config.echo_log = false;
        Engine e(config);
        // Installed first, so it ends last, when Noting<1> has already gone. The engine pointer is
        // still usable then, as the services end during the engine's own destruction.
        e.set_service(std::make_shared<AsksAsItEnds>(AsksAsItEnds{&e, found_other}));
        e.set_service(std::make_shared<Noting<1>>(Noting<1>{ended}));
        auto second = std::make_shared<Noting<1>>(Noting<1>{ended});
        e.set_service(second);
        // The same address comes back, so the engine holds the object it was given, not a copy.
        EXPECT_EQ(e.service<Noting<1>>(), second.get());
        EXPECT_EQ(e.service<Noting<2>>(), nullptr);
    }
    EXPECT_FALSE(*found_other);
}
