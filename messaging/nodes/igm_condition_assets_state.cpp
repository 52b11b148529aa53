/*
 * Answers questions about stamina, social state and earlier visits to message nodes. Stamina and
 * friends come from global instances, while the visit conditions are the ones here that use
 * `owner`, reading the save data attached to it. A null instance, owner or save component gives
 * false.
 */
#include <cstdint>

#include "engine/types/types.hpp"
#include "messaging/nodes/igm_condition_assets.hpp"
#include "messaging/nodes/igm_save_data.hpp"
#include "profile/stamina_bridge.hpp"
#include "social/friends/friend_tracker_proxy.hpp"
#include "social/network/facebook_proxy.hpp"

namespace qs {

bool IGM_HasStaminaRemaining::Evaluate(eng::Object*) const {
    StaminaBridge* stamina = StaminaBridge::Instance();
    return stamina && stamina->CurrentStamina() > 0;
}

bool IGM_HasStaminaToEnterLevel::Evaluate(eng::Object*) const {
    StaminaBridge* stamina = StaminaBridge::Instance();
    if (!stamina) return false;
    // Every level type other than Endless is charged the normal cost. Having exactly the cost is
    // enough: at a cost of 5, stamina 5 passes and 4 fails.
    const int needed =
        levelType == LevelType::Endless ? stamina->EndlessStaminaReduction : stamina->NormalStaminaReduction;
    return stamina->CurrentStamina() >= needed;
}

bool IGM_IsLoggedInWithFacebook::Evaluate(eng::Object*) const {
    // Asking makes the proxy, as every other social entry point does.
    return FacebookProxy::Instance() && FacebookProxy::IsLoggedIn();
}

bool IGM_HasMoreThanAmountFriends::Evaluate(eng::Object*) const {
    const FriendTrackerProxy* hub = FriendTrackerProxy::Instance();
    // The test is "at least", despite the name: 3 friends satisfy an `amount` of 3. Both sides are
    // made signed 64-bit so that a negative amount stays negative; compared with an unsigned size,
    // -1 would become a huge number and fail.
    return hub && int64_t(hub->FriendList().size()) >= int64_t(amount);
}

bool IGM_HasSeenNodeBefore::Evaluate(eng::Object* owner) const {
    const IGMSaveData* saveData = owner ? owner->get<IGMSaveData>() : nullptr;
    return saveData && saveData->HasIGMNodeBeenVisitedBefore(nodeIdentifier);
}

bool IGM_HasNodeBeenSeenAMultiple::Evaluate(eng::Object* owner) const {
    const IGMSaveData* saveData = owner ? owner->get<IGMSaveData>() : nullptr;
    // The save data owns both the visit count and the rule for multiples, including how a
    // `multiple` of 0 is treated.
    return saveData && saveData->IsNumberOfNodeVisitsAMultiple(nodeIdentifier, multiple);
}

void IGM_HasStaminaRemaining::describe(eng::TypeBuilder<IGM_HasStaminaRemaining>& b) { b.base<IGMConditionEvent>(); }
void IGM_HasStaminaToEnterLevel::describe(eng::TypeBuilder<IGM_HasStaminaToEnterLevel>& b) {
    b.base<IGMConditionEvent>().field("levelType", &IGM_HasStaminaToEnterLevel::levelType);
}
void IGM_IsLoggedInWithFacebook::describe(eng::TypeBuilder<IGM_IsLoggedInWithFacebook>& b) {
    b.base<IGMConditionEvent>();
}
// `amount` is the smallest friend count that passes, which matters when choosing its value.
void IGM_HasMoreThanAmountFriends::describe(eng::TypeBuilder<IGM_HasMoreThanAmountFriends>& b) {
    b.base<IGMConditionEvent>().field("amount", &IGM_HasMoreThanAmountFriends::amount);
}
void IGM_HasSeenNodeBefore::describe(eng::TypeBuilder<IGM_HasSeenNodeBefore>& b) {
    b.base<IGMConditionEvent>().field("nodeIdentifier", &IGM_HasSeenNodeBefore::nodeIdentifier);
}
void IGM_HasNodeBeenSeenAMultiple::describe(eng::TypeBuilder<IGM_HasNodeBeenSeenAMultiple>& b) {
    b.base<IGMConditionEvent>()
        .field("nodeIdentifier", &IGM_HasNodeBeenSeenAMultiple::nodeIdentifier)
        .field("multiple", &IGM_HasNodeBeenSeenAMultiple::multiple);
}

}  // namespace qs
