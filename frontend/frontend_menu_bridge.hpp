#pragma once
// The scene router's persistent bridge, on the scene object "MenuBridge": the screen the next
// menu opens on with the report card of the last run; what a recommended-gear press asked to
// prompt, having the level manager load the main menu, and once it has loaded the prompt it
// made. Pressing the menu's jump buttons comes with the front end's screens.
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

    enum class PromptKind : int { None = 0, Weapon = 1, Vest = 2, Attachment = 3 };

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
    void RequestCharacterScreen() {
        whichSignal = StartingScreen::Character;
        signalSent = true;
    }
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

    // What to prompt once the main menu is up.
    std::string promptWeaponTag;
    int promptWeaponLevel = 0;  // counted from 0
    std::string promptAttachmentTag;
    std::string promptVestTag;

    // The prompt the last main-menu load ended in, and how many there were.
    PromptKind lastPrompt = PromptKind::None;
    int promptsShown = 0;

    // The component of the scene object "MenuBridge", or null.
    static FrontendMenuBridge* GetPersistentMenuBridge();

    void RequestPromptWeapon(std::string_view weaponTag, int weaponLevel);
    void RequestPromptVest(std::string_view vestTag);
    void RequestPromptAttachment(std::string_view weaponTag, int weaponLevel, std::string_view attachmentTag);

    // The callbacks run after the main menu loaded.
    void PromptWeapon() { Shown(PromptKind::Weapon); }
    void PromptVest() { Shown(PromptKind::Vest); }
    void PromptAttachment() { Shown(PromptKind::Attachment); }

private:
    void Shown(PromptKind kind) {
        lastPrompt = kind;
        ++promptsShown;
    }
    void LoadMenuThen(void (FrontendMenuBridge::*prompt)());
};

// Shows the front-end character's idle weapon. Least form: counts the refreshes asked for.
class FrontendCharacterWeaponEquipper : public eng::Behaviour {
public:
    // Shows the idle weapon again, so that a newly equipped weapon, attachment or pattern shows.
    void ForceIdleWeaponRefresh() { ++refreshes_; }
    int RefreshCount() const { return refreshes_; }

private:
    int refreshes_ = 0;
};

}  // namespace qs
