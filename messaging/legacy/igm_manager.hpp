#pragma once
// The in-game messaging manager on the scene object "InGameMessaging", in its least form: it
// counts the main-menu actions it was asked to complete and schedules the floor-complete
// message, whose display comes with the messages themselves.
#include <string_view>

#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class IGMManager : public eng::Behaviour {
public:
    static constexpr std::string_view ObjectName = "InGameMessaging";

    int mainMenuActionsCompleted = 0;

    // The manager on "InGameMessaging", or null.
    static IGMManager* GetFromInGameMessaging();

    // Finishes the action a message deferred to the main menu.
    void CompleteMainMenuActions() { ++mainMenuActionsCompleted; }
    // After `delay` scaled seconds, "OnEndlessComplete" after an endless run, else
    // "OnFloorComplete".
    void RequestFloorCompleteIGM(float delay, bool forEndless);
    void OnFloorComplete() {}
    void OnEndlessComplete() {}

    static constexpr std::string_view SaveKey = "IGM_SaveStr";
    static constexpr std::string_view StateKey = "IGMState";
    // Empties the saved rules state and the node-state store, and saves the preferences.
    void ClearSaveData();

    // Told when the player buys attack training, which a message may be waiting on. Least form:
    // each call is counted.
    int skillPowerPurchasesSeen = 0;
    void OnSkillPowerPurchase_SpecialCase() { ++skillPowerPurchasesSeen; }

    static void describe(eng::TypeBuilder<IGMManager>& b);
};

}  // namespace qs
