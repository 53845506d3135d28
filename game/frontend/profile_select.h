#pragma once
// The profile panel: a name, an age, an avatar and a flag, each stored the moment it is entered;
// saving marks that a profile exists and opens the main menu. Nothing here reads them back.
#include <string>
#include <vector>

#include "engine/core/app_statics.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class Profile_Select : public engine::Component {
private:
    static engine::Ref<Profile_Select> _instance;  // cache behind Instance()
    static engine::AppStatic           reset_instance_;  // empties the cache for each app run
public:
    engine::Ref<engine::Button>              Slelect_button_Avatar;   // confirm; clickable once an avatar is picked
    engine::Ref<engine::Button>              Slelect_button_flag;     // confirm; clickable once a flag is picked
    std::vector<engine::Ref<engine::Button>> buttons_Avatar;          // child 0 of each: its picked mark
    std::vector<engine::Ref<engine::Button>> buttons_Flag;            // child 0 of each: its picked mark
    engine::Ref<engine::Text>                placeholder_Name;        // the name entry's text
    engine::Ref<engine::Text>                placeholder_Age;         // the age entry's text
    std::vector<std::string>                 Avtars_Profile_Seleted;  // avatar pictures; not used by code
    std::vector<std::string>                 Flag_Profile_Seleted;    // flag pictures; not used by code

    // The one profile panel among the loaded scenes, found on first use and cached.
    static engine::Ref<Profile_Select> Instance();

    void on_start() override {}
    void Get_fun() {}

    void Creats();
    void Age_Save();
    void Profile_Avayar_Change(int avtar);
    void Flag_Change(int flagss);
    void save();

private:
    static void mark_picked(const std::vector<engine::Ref<engine::Button>>& buttons, int picked);
    static void make_clickable(const engine::Ref<engine::Button>& button);
    static void store_text(std::string_view key, const engine::Ref<engine::Text>& entry);
};
