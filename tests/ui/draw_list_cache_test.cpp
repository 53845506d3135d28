// The draw list is kept between frames: a still user interface is not walked again however the
// pointer moves, and every kind of change that alters what is drawn builds it again, with the
// same result as a build from scratch.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"
#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

// Positions count from the parent's lower-left corner to the element's centre. The panel spans
// 340..940 x 160..560, which puts the button's centre at 640, 260 and lays the label exactly over
// it.
class DrawListCache : public UiTest {
protected:
    void SetUp() override {
        panel = &element(canvas(), "panel", {640, 360}, {600, 400});
        panel_image  = &panel->add<Image>();
        // The button gets the address of the clicks member, so the count is real and the first
        // test checks it.
        int* ignored = &clicks;
        ok           = &button(*panel, "ok", {300, 100}, {200, 80}, ignored);
        label        = &element(ok->object(), "label", {100, 40}, {200, 80}).add<Text>();
        label->text  = "OK";
        // Builds the list once here, so that a later rise in the version comes from what the test
        // itself does.
        run_frames(1);
        ui(engine()).draw_list();
    }
    unsigned long long version() { return ui(engine()).draw_list_version(); }

    // The kept list, then the list built from scratch, as comparable rows.
    static std::vector<std::string> rows(const std::vector<DrawItem>& items) {
        // A row names its graphic by address, so rows compare only within one run. Text and colour
        // are not in it; for changes to those alone the version is what tells.
        std::vector<std::string> out;
        for (const DrawItem& i : items)
            out.push_back(std::to_string(reinterpret_cast<std::uintptr_t>(i.graphic)) + (i.on_rect ? " on " : " off ") +
                          std::to_string(i.screen_box.min.x) + "," + std::to_string(i.screen_box.min.y) + " " +
                          std::to_string(i.screen_box.size.x) + "x" + std::to_string(i.screen_box.size.y));
        return out;
    }
    std::vector<std::string> kept_rows() { return rows(ui(engine()).draw_list()); }
    // Marking the interface changed forces the next call to build, which also moves the version
    // on. Read the version and the kept rows before calling this.
    std::vector<std::string> fresh_rows() {
        ui(engine()).mark_changed();
        return rows(ui(engine()).draw_list());
    }

    SceneObject* panel       = nullptr;
    Image*       panel_image = nullptr;
    Button*      ok          = nullptr;
    Text*        label       = nullptr;
    int          clicks      = 0;
    // Read by the second test's reservation source each time it is called, so flipping it is the
    // whole change.
    bool         banner      = false;
};

TEST_F(DrawListCache, AStillInterfaceIsNotBuiltAgainWhateverThePointerDoes) {
    const auto before = version();
    // Over the panel, onto the button (it spans 540..740 x 220..300), a click on it, and away.
    const Vec2 path[] = {{400, 200}, {500, 250}, {600, 250}, {620, 260}, {700, 280}, {900, 600}};
    // Press at 600, 250 and release at 620, 260 both fall inside the button, which makes the one
    // click expected below. The list and the look are asked for after each step, so neither a
    // moved pointer nor a later time may raise the version.
    for (std::size_t i = 0; i < std::size(path); ++i) {
        input().move_pointer(path[i]);
        if (i == 2) input().press_pointer();
        if (i == 3) input().release_pointer();
        run_frames(1);
        ui(engine()).draw_list();
        ui(engine()).screen_look(input().pointer_position(), true, 0.1 * double(i));
    }
    // Writing what a value already holds is no change (code that sets a label every frame).
    label->text         = "OK";
    panel_image->colour = Vec4(1, 1, 1, 1);
    ok->interactable    = true;
    panel->get<UiRect>()->size_delta = Vec2(600, 400);
    ui(engine()).set_screen_size(ui(engine()).screen_size());
    // A rect's box follows its anchors and scale only; moving or turning its object draws nothing new.
    ok->object().transform.set_local_euler({0, 0, 30});
    ok->object().transform.set_local_position({5, 5, 0});
    // Several frames, so a rebuild put off to a later frame would show too.
    run_frames(3);
    ui(engine()).draw_list();
    EXPECT_EQ(version(), before);
    EXPECT_EQ(clicks, 1) << "the pointer still reaches the button through the kept list";
}

TEST_F(DrawListCache, EachKindOfChangeBuildsTheListAgainAsFromScratch) {
    ui(engine()).set_reservation_source([this] {
        std::vector<ScreenReservation> out;
        if (banner) out.push_back({{{320, 620}, {640, 100}}, ReservedEdge::top, "top banner", {}});
        return out;
    });
    panel->add<SafeArea>();
    run_frames(1);
    // Settles the list with the safe area already in place, so the first case measures its own
    // change only.
    ui(engine()).draw_list();
    struct Case {
        const char*           what;
        std::function<void()> change;
    };
    // The cases run in order on the same objects and each starts from what the earlier ones left:
    // "object shown" needs the object hidden before it, and "child destroyed" looks up the badge
    // added two cases earlier. Insert or move a case with that in mind.
    const Case cases[] = {
        {"text", [&] { label->text = "Cancel"; }},
        {"text appended", [&] { label->text += "!"; }},
        {"font size", [&] { label->font_size = 30; }},
        {"alignment", [&] { label->alignment = TextAlignment::middle_center; }},
        {"colour", [&] { panel_image->colour = Vec4(1, 0, 0, 1); }},
        {"picture", [&] { panel_image->picture = "coin"; }},
        {"fill amount", [&] {
             panel_image->type = ImageType::filled;
             panel_image->set_fill_amount(0.5f);
         }},
        {"interactable", [&] { ok->interactable = false; }},
        {"anchored position", [&] { ok->object().get<UiRect>()->anchored_position = Vec2(250, 90); }},
        {"size", [&] { ok->object().get<UiRect>()->size_delta = Vec2(150, 60); }},
        {"anchors", [&] { label->object().get<UiRect>()->fill_parent(); }},
        {"scale (a tween)", [&] { ok->object().transform.set_local_scale({1.2f, 1.2f, 1}); }},
        {"object hidden", [&] { label->object().set_active(false); }},
        {"object shown", [&] { label->object().set_active(true); }},
        {"parent hidden", [&] { ok->object().set_active(false); }},
        {"parent shown", [&] { ok->object().set_active(true); }},
        {"graphic disabled", [&] { panel_image->set_enabled(false); }},
        {"graphic enabled", [&] { panel_image->set_enabled(true); }},
        {"child added", [&] { element(*panel, "badge", {50, 50}, {20, 20}).add<Image>(); }},
        {"empty child added", [&] { panel->add_child("holder"); }},
        {"child destroyed", [&] { engine().destroy(*panel->find_child("badge")); }},
        {"safe area off", [&] { panel->get<SafeArea>()->set_enabled(false); }},
        {"safe area on", [&] { panel->get<SafeArea>()->set_enabled(true); }},
        {"safe area margin", [&] { panel->get<SafeArea>()->margin = 20; }},
        {"reservation shown", [&] { banner = true; }},
        {"reservation gone", [&] { banner = false; }},
        {"canvas resolution", [&] { canvas().get<Canvas>()->reference_resolution = Vec2(1920, 1080); }},
        {"canvas order", [&] { canvas().get<Canvas>()->sort_order = 3; }},
        {"screen size", [&] { ui(engine()).set_screen_size({1920, 1080}); }},
        {"another canvas", [&] { element(canvas_object(5), "top", {10, 10}, {10, 10}).add<Image>(); }},
        {"safe area added to a rect", [&] { label->object().add<SafeArea>(); }},
        {"rect disabled", [&] { label->object().get<UiRect>()->set_enabled(false); }},
        {"disabled rect destroyed, its parent moved", [&] {
             // The button has stood at 250, 90 since an earlier case. The move below needs a new
             // value, as writing the same one counts as no change.
             engine().destroy(*label->object().get<UiRect>());
             ok->object().get<UiRect>()->anchored_position = Vec2(200, 80);
         }},
    };
    for (const Case& c : cases) {
        const auto before = version();
        c.change();
        run_frames(1);
        const std::vector<std::string> kept = kept_rows();
        // Checked before the fresh rows are asked for, because that call forces a build and would
        // raise the version even if the change had gone unnoticed.
        EXPECT_GT(version(), before) << c.what;
        EXPECT_EQ(kept, fresh_rows()) << c.what;
    }
}

TEST_F(DrawListCache, TheScreenLookFollowsHoverPressAndTheCaret) {
    UiSystem&    system = ui(engine());
    // Ten in from the button's corner, 550, 230; the later step of 30, 20 reaches 580, 250, still
    // inside. The point 5, 5 lies outside the panel.
    const Vec2   on_ok  = ok->object().get<UiRect>()->screen_box().min + Vec2(10, 10);
    const Vec2   off    = {5, 5};
    const auto   idle   = system.screen_look(off, false, 0);
    // The time differs as well as the press: with no field in focus, neither alters the look.
    EXPECT_EQ(system.screen_look(off, true, 0.7), idle) << "a held pointer over nothing changes nothing";
    EXPECT_EQ(system.screen_look({-1, -1}, false, 0), idle) << "no pointer at all";
    const auto hover = system.screen_look(on_ok, false, 0);
    EXPECT_NE(hover, idle);
    EXPECT_EQ(system.screen_look(on_ok + Vec2(30, 20), false, 0), hover) << "moving within the button";
    EXPECT_NE(system.screen_look(on_ok, true, 0), hover) << "pressed";

    TextInput& field = element(*panel, "name", {300, 300}, {300, 50}).add<TextInput>();
    field.text_component = element(field.object(), "typed", {150, 25}, {300, 50}).add<Text>();
    run_frames(1);
    field.focus();
    // The pointer stays off everything, so only the time can make a difference: 0.2 and 0.7 fall
    // in opposite halves of the blink, and 1.2 matches 0.2 again, one second on.
    const auto caret_on  = system.screen_look(off, false, 0.2);
    const auto caret_off = system.screen_look(off, false, 0.7);
    EXPECT_NE(caret_on, caret_off);
    EXPECT_EQ(system.screen_look(off, false, 1.2), caret_on) << "the caret blinks with the time";
}

}  // namespace
}  // namespace ui_tests
