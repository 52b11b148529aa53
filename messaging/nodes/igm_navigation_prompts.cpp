/*
 * Carries out a message's request to move the player somewhere. Execute either asks the
 * LevelManager singleton to load a level or scene, or presses a front-end button by name through
 * IGMUtils. Its bool goes back to the node that ran the action: the level and scene loads give
 * true even when there is no LevelManager, while the one-line button prompts pass on the result of
 * the press. The endless perks prompt has a second half, Finish, which the map load calls back
 * later. The describe functions at the end register the authored fields.
 */
#include "messaging/nodes/igm_navigation_prompts.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "messaging/igm_utils.hpp"
#include "profile/customisation_player.hpp"
#include "profile/stamina_bridge.hpp"
#include "shops/frontend_discount_container.hpp"

namespace qs {

namespace {

// Finish uses this one name both to look for the promotion in the world and to press it, so the
// two steps cannot drift apart.
constexpr const char* kEndlessPromotionName = "To_Pick_Perks_Endless_Promotion";

// A level about to start reports the player's equipment, so its ids are rebuilt first.
void RefreshAnalyticsIds() {
    AnalyticsSubmitter::UpdateItemSwrveIDs();
    AnalyticsSubmitter::UpdatePerkSwrveIDs();
    AnalyticsSubmitter::UpdateDojoSwrveIDs();
}

// False when no engine is current, so callers take the same branch as on any other scene and ask
// for their load.
bool ActiveSceneIs(std::string_view name) {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine && engine->active_scene() == name;
}

// The three zeros are district, tower and floor, and the final true selects endless mode;
// IGM_PromptSpecificLevel passes false there. The discount is applied before the load is
// requested, and a zero or negative one is ignored. A missing singleton skips its own step and
// leaves the other to run.
void StartEndlessMode(int staminaDiscount) {
    if (staminaDiscount > 0)
        if (StaminaBridge* stamina = StaminaBridge::Instance()) stamina->ApplyStaminaDiscount(staminaDiscount);
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevel(0, 0, 0, true);
}

}  // namespace

bool IGM_PromptEndlessMode::Execute() const {
    RefreshAnalyticsIds();
    StartEndlessMode(StaminaDiscount);
    // True means the request was made, not that a level has started: the LevelManager may have
    // been absent.
    return true;
}

bool IGM_PromptEndlessModeFromMap::Execute() const {
    StartEndlessMode(StaminaDiscount);
    return true;
}

// The endless level data and the perks prompt are set before the map load is requested, so both
// are in place by the time the map is up. Execute returns true without waiting, so the node's
// success event does not mean that Finish has run.
bool IGM_PromptEndlessPerksScreen::Execute() const {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return true;
    levels->SetLatestLevelData(0, 0, 0, true);
    levels->PromptEndlessModePerks();
    // Assets outlive every scene load, so the callback may hold this one.
    if (!ActiveSceneIs("MapScreen")) levels->LoadMapScreen([this] { Finish(); });
    return true;
}

// Looking for the promotion first keeps the discount from being handed over when there is nothing
// to press. The press comes last, after the discount is in the container. The test is for
// non-zero, so a negative discount would be passed on too. Without a profile or a container the
// button is still pressed.
void IGM_PromptEndlessPerksScreen::Finish() const {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine || !engine->world().find(kEndlessPromotionName)) return;
    if (discount != 0)
        if (CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance())
            if (auto perks = player->GetPerkDiscountContainer()) perks->AddDiscount(perkUniqueID, discount);
    IGMUtils::ClickButtonByName(kEndlessPromotionName);
}

// LoadLevel counts from 0, so each authored number drops by one: district 1, tower 2, floor 3
// becomes LoadLevel(0, 1, 2, false). The authored numbers must therefore be 1 or more.
bool IGM_PromptSpecificLevel::Execute() const {
    RefreshAnalyticsIds();
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevel(district - 1, tower - 1, floor - 1, false);
    return true;
}

bool IGM_PromptLastPlayedLevel::Execute() const {
    RefreshAnalyticsIds();
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevelJustPlayed();
    return true;
}

bool IGM_PromptLatestLevel::Execute() const {
    RefreshAnalyticsIds();
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLatestLevel();
    return true;
}

// The result of the button press is dropped, so a missing jump button still counts as success. The
// load takes no callback, as nothing is left to do once the menu is up.
bool IGM_PromptMainMenu::Execute() const {
    if (!ActiveSceneIs("MainMenu")) {
        if (LevelManager* levels = LevelManager::Instance()) levels->LoadMainMenu(nullptr);
    } else {
        IGMUtils::ClickButtonByName("Button_JumpToCharacter");
    }
    return true;
}

// The press result is returned as it is, so an action node running one of these five prompts sends
// its onFail event when the button is not there.
bool IGM_PromptIAP::Execute() const { return IGMUtils::ClickButtonByName(ButtonName); }
bool IGM_PromptFirstTimeBuyer::Execute() const { return IGMUtils::ClickButtonByName(ButtonName); }
bool IGM_PromptInviteFriendsPanel::Execute() const { return IGMUtils::ClickButtonByName(ButtonName); }
bool IGM_PromptLoginToFacebook::Execute() const { return IGMUtils::ClickButtonByName(ButtonName); }
bool IGM_PromptSlotMachineOpen::Execute() const { return IGMUtils::ClickButtonByName(ButtonName); }

void IGM_PromptValuePackScreen::Finish() const {
    if (discount == 0) return;
    CustomisationPlayer* player = CustomisationPlayer::GetPersistentInstance();
    if (auto boosts = player ? player->GetDiscountContainer() : nullptr) boosts->AddDiscount(swrveId, discount);
}

// ---- descriptions

void IGM_PromptEndlessMode::describe(eng::TypeBuilder<IGM_PromptEndlessMode>& b) {
    b.base<IGMActionEvent>().field("StaminaDiscount", &IGM_PromptEndlessMode::StaminaDiscount);
}

void IGM_PromptEndlessModeFromMap::describe(eng::TypeBuilder<IGM_PromptEndlessModeFromMap>& b) {
    b.base<IGMActionEvent>().field("StaminaDiscount", &IGM_PromptEndlessModeFromMap::StaminaDiscount);
}

void IGM_PromptEndlessPerksScreen::describe(eng::TypeBuilder<IGM_PromptEndlessPerksScreen>& b) {
    b.base<IGMActionEvent>()
        .field("perkUniqueID", &IGM_PromptEndlessPerksScreen::perkUniqueID)
        .field("discount", &IGM_PromptEndlessPerksScreen::discount);
}

// The three names are the keys for the authored values; they must stay in step with existing
// message content if a member is renamed.
void IGM_PromptSpecificLevel::describe(eng::TypeBuilder<IGM_PromptSpecificLevel>& b) {
    b.base<IGMActionEvent>()
        .field("district", &IGM_PromptSpecificLevel::district)
        .field("tower", &IGM_PromptSpecificLevel::tower)
        .field("floor", &IGM_PromptSpecificLevel::floor);
}

void IGM_PromptLastPlayedLevel::describe(eng::TypeBuilder<IGM_PromptLastPlayedLevel>& b) { b.base<IGMActionEvent>(); }
void IGM_PromptLatestLevel::describe(eng::TypeBuilder<IGM_PromptLatestLevel>& b) { b.base<IGMActionEvent>(); }
void IGM_PromptMainMenu::describe(eng::TypeBuilder<IGM_PromptMainMenu>& b) { b.base<IGMActionEvent>(); }
// No field is registered for the button name: it is a compile-time constant of the class, so
// content cannot redirect the prompt to another button.
void IGM_PromptIAP::describe(eng::TypeBuilder<IGM_PromptIAP>& b) { b.base<IGMActionEvent>(); }
void IGM_PromptFirstTimeBuyer::describe(eng::TypeBuilder<IGM_PromptFirstTimeBuyer>& b) { b.base<IGMActionEvent>(); }
void IGM_PromptInviteFriendsPanel::describe(eng::TypeBuilder<IGM_PromptInviteFriendsPanel>& b) {
    b.base<IGMActionEvent>();
}
void IGM_PromptLoginToFacebook::describe(eng::TypeBuilder<IGM_PromptLoginToFacebook>& b) { b.base<IGMActionEvent>(); }
void IGM_PromptSlotMachineOpen::describe(eng::TypeBuilder<IGM_PromptSlotMachineOpen>& b) { b.base<IGMActionEvent>(); }

void IGM_PromptValuePackScreen::describe(eng::TypeBuilder<IGM_PromptValuePackScreen>& b) {
    b.base<IGMActionEvent>()
        .field("swrveId", &IGM_PromptValuePackScreen::swrveId)
        .field("discount", &IGM_PromptValuePackScreen::discount);
}

}  // namespace qs
