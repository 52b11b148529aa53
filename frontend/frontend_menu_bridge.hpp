#pragma once
// The scene router, persistent on the scene object "MenuBridge": the screen the next menu opens
// on with the report card of the last run. After the scene load that follows a request it
// presses the menu's hidden jump button of that screen once the button exists, and hands the
// floor's card to the results screens' mediator. It also carries what a recommended-gear press
// asked to prompt into the main menu, for the shops' mediators.
#include <string>
#include <string_view>

#include "engine/world/world.hpp"
#include "frontend/frontend_report_card.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class FrontendMenuBridge : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "MenuBridge";

    // The screen the next menu scene opens on.
    enum class StartingScreen : int {
        Standard = 0,
        Reward = 1,
        Failure = 2,
        EndlessComplete = 3,
        Character = 4,
        Perks = 5,
        InGameMessaging = 6,
        FailureTimeout = 7,
        Other = 8,
    };
    StartingScreen whichSignal = StartingScreen::Standard;
    bool signalSent = false;  // a request was made since the last scene load
    // A scene has loaded since the request: the router is looking for the jump button.
    bool transitionOnUpdate = false;
    void RequestCharacterScreen() { Request(StartingScreen::Character); }
    void RequestPerksScreen() { Request(StartingScreen::Perks); }
    void RequestInGameMessaging() { Request(StartingScreen::InGameMessaging); }
    // The report cards of the last floor and the last endless run; fresh cards at creation.
    FrontendReportCard floorReport;
    FrontendEndlessReportCard endlessReport;
    // Each stores its card; the other card is made fresh, but a time-out keeps the endless one.
    void RequestRewardScreen(const FrontendReportCard& reportCard);
    void RequestFailureScreen(const FrontendReportCard& reportCard);
    void RequestFailureTimeoutScreen(const FrontendReportCard& reportCard);
    // Then the vending-machine analytics of the run are submitted.
    void RequestEndlessCompleteScreen(const FrontendEndlessReportCard& endlessCard);

    // One router survives scene loads: the one found by name keeps its object across loads,
    // any other destroys its own object.
    void on_create() override;
    void on_destroy() override;
    // While looking: presses the screen's jump button on the first frame it exists.
    void on_update() override;

    // The jump button of the main menu that opens the screen; empty for the screens without one.
    static std::string_view JumpButton(StartingScreen screen);

    // What to prompt once the main menu is up.
    std::string promptWeaponTag;
    int promptWeaponLevel = 0;  // counted from 0
    std::string promptAttachmentTag;
    std::string promptVestTag;

    // The component of the scene object "MenuBridge", or null.
    static FrontendMenuBridge* GetPersistentMenuBridge();

    void RequestPromptWeapon(std::string_view weaponTag, int weaponLevel);
    void RequestPromptVest(std::string_view vestTag);
    void RequestPromptAttachment(std::string_view weaponTag, int weaponLevel, std::string_view attachmentTag);

    // The callbacks run after the main menu loaded: the shops' mediators, when there are, get
    // the prompt with an instant transition; the prompt is forgotten either way.
    void PromptWeapon();
    void PromptVest();
    void PromptAttachment();

private:
    void Request(StartingScreen screen) {
        whichSignal = screen;
        signalSent = true;
    }
    void LoadMenuThen(void (FrontendMenuBridge::*prompt)());
    int sceneLoadedId_ = 0;
};

}  // namespace qs
