// Event trigger entries: added, cleared (also from inside a listener), and the component destroyed.
#include <gtest/gtest.h>

#include "engine/ui/event_trigger.h"
#include "tests/ui/ui_fixture.h"

namespace ui_tests {
namespace {

// Registers entries on an event trigger, plays pointer input at its panel and checks which entries
// ran. SetUp builds a 600 x 300 panel centred at (640, 360), so a tap there hits it. Entries run
// later, inside the frames that tap or run_frames advances, and the tests read their log or
// counter afterwards.
class TriggerTest : public UiTest {
protected:
    void SetUp() override {
        panel = &element(canvas(), "panel", {640, 360}, {600, 300});
        panel->add<Image>();
        trigger = &panel->add<EventTrigger>();
    }
    SceneObject*  panel   = nullptr;
    EventTrigger* trigger = nullptr;
    std::vector<std::string> seen;
};

TEST_F(TriggerTest, EntriesRunForTheirKindOnly) {
    // The lambda copies kind because it runs long after the loop variable is gone.
    for (auto kind : {PointerEventKind::down, PointerEventKind::up, PointerEventKind::click,
                      PointerEventKind::enter, PointerEventKind::exit})
        trigger->add_entry(kind, [this, kind] { seen.emplace_back(pointer_event_name(kind)); });
    trigger->add_entry(PointerEventKind::click, [this] { seen.emplace_back("click again"); });
    tap({640, 360});
    input().move_pointer({10, 10});
    run_frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down", "up", "click", "click again", "exit"}));
}

TEST_F(TriggerTest, ClearedEntriesRunNothingEvenWhenClearedByAListener) {
    int hides = 0;
    trigger->add_entry(PointerEventKind::click, [&] {
        ++hides;
        trigger->clear_entries();  // what a popup does when it hides itself
    });
    // Added after the clearing entry, so a count of 2 shows that clearing does not cut short the
    // click being delivered.
    trigger->add_entry(PointerEventKind::click, [&] { ++hides; });
    tap({640, 360});
    EXPECT_EQ(hides, 2);  // both entries of that click ran
    EXPECT_TRUE(trigger->entries.empty());
    tap({640, 360});
    EXPECT_EQ(hides, 2);
}

TEST_F(TriggerTest, ADestroyedTriggerTakesNoMoreEventsAndCanBeAddedAgain) {
    int clicks = 0;
    trigger->add_entry(PointerEventKind::click, [&] { ++clicks; });
    engine().destroy(*trigger);
    run_frames(1);
    EXPECT_EQ(panel->get<EventTrigger>(), nullptr);
    tap({640, 360});
    EXPECT_EQ(clicks, 0);
    // The count goes from 0 to 1, not 2, so the old entry did not come back with the new
    // component.
    panel->add<EventTrigger>().add_entry(PointerEventKind::click, [&] { ++clicks; });
    tap({640, 360});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace ui_tests
