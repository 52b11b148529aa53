#pragma once
// Message actions that send the player somewhere: into a level or endless mode, to the map or
// the main menu, or onto a front-end screen by pressing the button that opens it. Like every
// action asset they are shared authored files and keep nothing between runs.
#include <string>

#include "messaging/nodes/igm_action_event.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Endless mode after the analytics ids are refreshed; a positive StaminaDiscount is taken off
// the run's stamina cost.
class IGM_PromptEndlessMode : public IGMActionEvent {
public:
    int StaminaDiscount = 0;
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptEndlessMode>& b);
};

// The same from the map screen, whose own start refreshes the ids.
class IGM_PromptEndlessModeFromMap : public IGMActionEvent {
public:
    int StaminaDiscount = 0;
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptEndlessModeFromMap>& b);
};

// Sets endless mode as the latest level and opens the map on its perks: off the map screen the
// map loads and Finish runs once it has; on the map screen nothing more happens.
class IGM_PromptEndlessPerksScreen : public IGMActionEvent {
public:
    std::string perkUniqueID;
    float discount = 0;  // a fraction of the perk's price
    bool Execute() const override;
    // Without "To_Pick_Perks_Endless_Promotion" on screen, nothing; otherwise a non-zero
    // discount goes to the profile's perk discounts, then the promotion is pressed.
    void Finish() const;
    static void describe(eng::TypeBuilder<IGM_PromptEndlessPerksScreen>& b);
};

// A campaign floor, its numbers counted from 1 as designers write them.
class IGM_PromptSpecificLevel : public IGMActionEvent {
public:
    int district = 0;
    int tower = 0;
    int floor = 0;
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptSpecificLevel>& b);
};

class IGM_PromptLastPlayedLevel : public IGMActionEvent {
public:
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptLastPlayedLevel>& b);
};

class IGM_PromptLatestLevel : public IGMActionEvent {
public:
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptLatestLevel>& b);
};

// Off the main menu the menu loads; on it the character screen's jump button is pressed when
// there is one. True either way.
class IGM_PromptMainMenu : public IGMActionEvent {
public:
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptMainMenu>& b);
};

// The screen prompts below press one fixed button name and are false when it is not on screen.
class IGM_PromptIAP : public IGMActionEvent {
public:
    static constexpr const char* ButtonName = "To_Funds_Root";
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptIAP>& b);
};

class IGM_PromptFirstTimeBuyer : public IGMActionEvent {
public:
    static constexpr const char* ButtonName = "To_FirstTimeBuyer";
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptFirstTimeBuyer>& b);
};

class IGM_PromptInviteFriendsPanel : public IGMActionEvent {
public:
    static constexpr const char* ButtonName = "Button_Invite_Friends";
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptInviteFriendsPanel>& b);
};

class IGM_PromptLoginToFacebook : public IGMActionEvent {
public:
    static constexpr const char* ButtonName = "Button_SignInToFacebook";
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptLoginToFacebook>& b);
};

class IGM_PromptSlotMachineOpen : public IGMActionEvent {
public:
    static constexpr const char* ButtonName = "Button_2_Slot_Machine";
    bool Execute() const override;
    static void describe(eng::TypeBuilder<IGM_PromptSlotMachineOpen>& b);
};

// Opens nothing yet. Finish, which nothing calls, would add a non-zero discount for the item's
// analytics id to the profile's boost discounts.
class IGM_PromptValuePackScreen : public IGMActionEvent {
public:
    std::string swrveId;
    float discount = 0;
    bool Execute() const override { return true; }
    void Finish() const;
    static void describe(eng::TypeBuilder<IGM_PromptValuePackScreen>& b);
};

}  // namespace qs
