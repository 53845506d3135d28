// The profile panel: entries stored as typed, the picked marks and confirm buttons, and saving.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/profile_select.h"
#include "tests/support/fixture.h"

namespace {

using Object = engine::Ref<engine::SceneObject>;

// The constructor builds the whole panel, so a test can call the profile's methods straight away,
// with or without running a frame first.
class ProfileTest : public testing_support::EngineTest {
protected:
    Profile_Select* profile = nullptr;
    MenuController* menu    = nullptr;

    // Four avatars and three flags, each button with its mark as child 0 (shown as built).
    ProfileTest() {
        engine::Engine::BuildScope scope(engine());
        menu                = &make("menu").add<MenuController>();
        menu->MainMenuPanel = Object(make("MainMenuPanel"));
        menu->profilepanel  = Object(make("profilepanel"));
        // The main menu starts hidden and the profile panel shown, the reverse of what save() must
        // leave behind.
        menu->MainMenuPanel->set_active(false);
        auto& panel = *menu->profilepanel;
        profile     = &panel.add<Profile_Select>();
        profile->Slelect_button_Avatar = add_button(panel, "confirm_avatar");
        profile->Slelect_button_flag   = add_button(panel, "confirm_flag");
        // Both confirm buttons start disabled, so finding one enabled later proves that a pick did
        // it.
        profile->Slelect_button_Avatar->interactable = false;
        profile->Slelect_button_flag->interactable   = false;
        for (int i = 0; i < 4; ++i) profile->buttons_Avatar.push_back(add_button(panel, "avatar" + std::to_string(i), true));
        for (int i = 0; i < 3; ++i) profile->buttons_Flag.push_back(add_button(panel, "flag" + std::to_string(i), true));
        profile->placeholder_Name = engine::Ref<engine::Text>(panel.add_child("name").add<engine::Text>());
        profile->placeholder_Age  = engine::Ref<engine::Text>(panel.add_child("age").add<engine::Text>());
    }
    // The mark is added before anything else, which makes it child 0, the place where marks()
    // looks.
    static engine::Ref<engine::Button> add_button(engine::SceneObject& parent, const std::string& name, bool mark = false) {
        auto& object = parent.add_child(name);
        if (mark) object.add_child("mark");
        return engine::Ref<engine::Button>(object.add<engine::Button>());
    }
    // Works for buttons built with a mark. The confirm buttons have none, so they must not be
    // passed in.
    static std::vector<bool> marks(const std::vector<engine::Ref<engine::Button>>& buttons) {
        std::vector<bool> out;
        for (const auto& b : buttons) out.push_back(b->object().child(0).active_self());
        return out;
    }
    engine::Preferences& store() { return engine::prefs(); }
};

TEST_F(ProfileTest, NameAndAgeAreStoredAsTypedAndFlushed) {
    run_frames(1);
    // Outer spaces, an empty entry and text markup must all reach the store unchanged: nothing is
    // trimmed, refused or stripped. The age is not checked to be a number either, as "12a" shows.
    for (const std::string typed : {"  Ana Lee ", "", "<size=3>x"}) {
        profile->placeholder_Name->text = typed;
        profile->placeholder_Age->text  = typed + "12a";
        profile->Creats();
        profile->Age_Save();
        // The fallback "absent" tells an empty name that was stored from a name that was never
        // written.
        EXPECT_EQ(store().get_string("playername", "absent"), typed);
        EXPECT_EQ(store().get_string("Age", "absent"), typed + "12a");
        EXPECT_EQ(store().pending_changes(), 0u);
    }
}

TEST_F(ProfileTest, PickingMarksOnlyThePickedButtonAndEnablesItsConfirm) {
    struct Case {
        bool              avatar;
        int               picked;
        std::vector<bool> marks;
    };
    // An index outside the list, such as 9 or -1 for four avatars or 3 for three flags, clears the
    // marks but is still stored and still enables the confirm button. State carries over between
    // cases: the first avatar pick has to hide three of the four marks shown as built, and the
    // pick of 9 then has to hide mark 2.
    for (const Case& c : {Case{true, 2, {false, false, true, false}}, Case{true, 9, {false, false, false, false}},
                          Case{true, -1, {false, false, false, false}}, Case{false, 0, {true, false, false}},
                          Case{false, 3, {false, false, false}}}) {
        SCOPED_TRACE(std::string(c.avatar ? "avatar " : "flag ") + std::to_string(c.picked));
        if (c.avatar) {
            profile->Profile_Avayar_Change(c.picked);
            EXPECT_EQ(marks(profile->buttons_Avatar), c.marks);
            EXPECT_TRUE(profile->Slelect_button_Avatar->interactable);
            // The fallback -99 is not among the picks, so a missing key cannot pass for a stored
            // -1.
            EXPECT_EQ(store().get_int("profilepic", -99), c.picked);
        } else {
            profile->Flag_Change(c.picked);
            EXPECT_EQ(marks(profile->buttons_Flag), c.marks);
            EXPECT_TRUE(profile->Slelect_button_flag->interactable);
            EXPECT_EQ(store().get_int("flagpic", -99), c.picked);
        }
        EXPECT_EQ(store().pending_changes(), 0u);
    }
}

TEST_F(ProfileTest, SavingOpensTheMainMenuAndMarksTheProfile) {
    run_frames(1);
    profile->save();
    EXPECT_TRUE(menu->MainMenuPanel->active_self());
    EXPECT_FALSE(menu->profilepanel->active_self());
    EXPECT_EQ(store().get_int("profile"), 1);
    EXPECT_EQ(store().pending_changes(), 0u);
    // save() does not write the name or the age. Those keys appear when Creats() and Age_Save()
    // are called.
    EXPECT_FALSE(store().has_key("playername"));
    EXPECT_FALSE(store().has_key("Age"));
}

TEST_F(ProfileTest, SavingWithoutAMenuStillMarksTheProfile) {
    engine().destroy(menu->object());
    // A frame is run so that the destroyed menu is gone before save() looks for it.
    run_frames(1);
    profile = nullptr;
    Profile_Select* lone = nullptr;
    {
        engine::Engine::BuildScope scope(engine());
        lone = &make("panel").add<Profile_Select>();
    }
    lone->save();
    // The missing menu is logged, and the profile is still marked as saved, so the mark does not
    // depend on a panel switch.
    EXPECT_TRUE(logged("no main menu", engine::LogLevel::error));
    EXPECT_EQ(store().get_int("profile"), 1);
}

TEST_F(ProfileTest, InstanceFindsThePanelOnceAndKeepsIt) {
    run_frames(1);
    EXPECT_EQ(Profile_Select::Instance().get(), profile);
    // The second call has to give the same panel as the first, now from the kept reference.
    EXPECT_EQ(Profile_Select::Instance().get(), profile);
}

}  // namespace
