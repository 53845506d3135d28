// The autoplay's layout watch: what the player sees after each frame is checked, and a scene that
// opened at the end of a frame is first checked once it has started.
#include <sstream>

#include <gtest/gtest.h>

#include "app/autoplay_driver.h"
#include "app/autoplay_layout.h"
#include "tests/ui/ui_fixture.h"

namespace {

using engine::Vec2;

// Lets go of the centre slot when its scene starts, as the city hides the loading screen's banner.
class FreesTheCentre : public engine::Component {
public:
    bool* held = nullptr;
    void  on_start() override { *held = false; }
};

class AutoplayLayoutTest : public ui_tests::UiTest {
protected:
    bool                centre_held = false;
    std::ostringstream  out;
    app::AutoplayDriver driver{engine(), out};
    app::AutoplayLayout layout;

    // A scene with a bar where the centre slot lies. Its building takes the slot (the screen
    // before it still shows the banner); with `frees`, its start lets the slot go.
    engine::SceneEntry scene(int index, std::string name, bool frees) {
        return {index, name, [this, frees](engine::Scene& s) {
                    centre_held = true;
                    engine::SceneObject& root = s.create("canvas");
                    root.add<engine::UiRect>();
                    root.add<engine::Canvas>();
                    element(root, "health", {640, 360}, {100, 20}).add<engine::Image>().type = engine::ImageType::filled;
                    if (frees) root.add<FreesTheCentre>().held = &centre_held;
                }};
    }

    void SetUp() override {
        engine::ui(engine()).set_reservation_source([this] {
            std::vector<engine::ScreenReservation> out;
            if (centre_held) out.push_back({{{540, 260}, {200, 200}}, engine::ReservedEdge::centre, "centre banner", {}});
            return out;
        });
        layout.watch(driver);
    }
};

// Loads one after another free a scene and make the next, which may stand where the freed one
// did; each opens at the end of a frame, after that frame's picture.
TEST_F(AutoplayLayoutTest, ASceneOpenedAtAFramesEndIsCheckedOnceStarted) {
    struct Case {
        bool        frees;
        std::size_t problems;
    };
    for (const Case c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.frees ? "the start frees the slot" : "the slot stays held");
        engine().set_build_list({scene(0, "city", c.frees)});
        for (int load = 0; load < 4; ++load) {
            engine().load_scene_in_background("city");
            driver.wait(0.2);
        }
        std::ostringstream seen;
        layout.print(seen);
        ASSERT_EQ(layout.problems().size(), c.problems) << seen.str();
        if (c.problems) {
            EXPECT_EQ(layout.problems()[0].text, "bar 'canvas/health' lies under the centre banner");
        }
    }
}

}  // namespace
