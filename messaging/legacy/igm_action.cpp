/*
 * Builds message actions from authored text and carries out the player's answer to them. Factory
 * picks the class by action name and copies in the fields that class needs; the answer later
 * enters through one of the CompleteAction methods, where gift, discount and prompt look up their
 * shop afresh and either act on it or defer. Others work without a shop: they load a level, hand a
 * chain target to the manager or press a UI object by name. No shop or manager pointer is kept
 * between calls, so each lookup has to cope with null.
 */
#include "messaging/legacy/igm_action.hpp"

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/texts.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

using ButtonResponse = IGMManager::ButtonResponse;

// The PERKS menu is served by the consumables mediator. Any name outside these four, an empty one
// included, gives the same null as an absent mediator, so callers cannot tell a misspelt menu from
// a shop that is not there.
IFrontendShopMediator* IGMAction::GetShopInterface(std::string_view menuName) {
    const std::string upper = catalogue::ToUpperAscii(menuName);
    if (upper == "WEAPONS") return FrontendWeaponsMediator::GetFromCustomisationCentral();
    if (upper == "DOJO") return FrontendDojoMediator::GetFromCustomisationCentral();
    if (upper == "PERKS") return FrontendConsumablesMediator::GetFromCustomisationCentral();
    if (upper == "GEARS") return FrontendGearMediator::GetFromCustomisationCentral();
    return nullptr;
}

namespace {

// With no manager present the request is dropped. The response goes along because the action
// itself keeps no record of which answer was given.
void Defer(IGMAction* action, ButtonResponse response) {
    if (IGMManager* manager = IGMManager::GetFromInGameMessaging()) manager->RequestActionOnMainMenu(action, response);
}

}  // namespace

void IGMAction::DeferTilMainMenuYesResponse() { Defer(this, ButtonResponse::BR_Affirmative); }
void IGMAction::DeferTilMainMenuNoResponse() { Defer(this, ButtonResponse::BR_Negative); }
void IGMAction::DeferTilMainMenuOkResponse() { Defer(this, ButtonResponse::BR_Acknowledge); }

// The itemReference argument changes meaning with the action: a shop item for gift, discount and
// prompt, the target for CHAIN, the object name for CUSTOM_UI, and nothing for INFORM and
// START_GAME. Texts are copied because the views need not outlive this call.
std::unique_ptr<IGMAction> IGMAction::Factory(std::string_view swrveID, std::string_view actionName,
                                              std::string_view characterID, std::string_view copyText,
                                              std::string_view itemReference, std::string_view guiMenu,
                                              float goldDiscount, float coinDiscount, bool yesNoButtons) {
    const std::string name = catalogue::ToUpperAscii(actionName);
    std::unique_ptr<IGMAction> action;
    if (name == "GIFT") {
        auto gift = std::make_unique<IGMGift>();
        gift->mItemReference = std::string(itemReference);
        gift->mGuiMenu = std::string(guiMenu);
        action = std::move(gift);
    } else if (name == "DISCOUNT") {
        auto discount = std::make_unique<IGMDiscount>();
        discount->mItemReference = std::string(itemReference);
        discount->mGuiMenu = std::string(guiMenu);
        discount->mGoldDiscount = goldDiscount;
        discount->mCoinDiscount = coinDiscount;
        action = std::move(discount);
    } else if (name == "PROMPT") {
        auto prompt = std::make_unique<IGMPrompt>();
        prompt->mItemReference = std::string(itemReference);
        prompt->mGuiMenu = std::string(guiMenu);
        action = std::move(prompt);
    } else if (name == "INFORM") {
        action = std::make_unique<IGMInform>();
    } else if (name == "START_GAME") {
        action = std::make_unique<IGMStartGame>();
    } else if (name == "CHAIN") {
        auto chain = std::make_unique<IGMChainAction>();
        chain->mChainTarget = std::string(itemReference);
        action = std::move(chain);
    } else if (name == "CUSTOM_UI") {
        auto custom = std::make_unique<IGMCustomUIAction>();
        custom->mButtonUIName = std::string(itemReference);
        action = std::move(custom);
    } else {
        // Leaving here keeps the shared assignments below from writing through a null action.
        return nullptr;
    }
    action->CharacterID = std::string(characterID);
    action->CopyText = std::string(copyText);
    action->SwrveID = std::string(swrveID);
    action->PlayerHasChoice = !yesNoButtons;
    return action;
}

void IGMGift::CompleteActionOKResponse() {
    IFrontendShopMediator* shop = GetShopInterface(mGuiMenu);
    if (!shop) {
        // A yes also lands in this method, so a deferred gift is requested as the OK answer
        // whichever button was pressed.
        DeferTilMainMenuOkResponse();
        return;
    }
    shop->GiftItem(mItemReference);
    shop->PromptItem(mItemReference);
}

void IGMDiscount::CompleteActionYesResponse() {
    IFrontendShopMediator* shop = GetShopInterface(mGuiMenu);
    if (!shop) {
        DeferTilMainMenuYesResponse();
        return;
    }
    // The discount goes in first, so the shop already has the reduction when it is asked to prompt
    // the item.
    shop->ApplyDiscount(mItemReference, mGoldDiscount, mCoinDiscount);
    shop->PromptItem(mItemReference);
}

bool IGMDiscount::IsValidToTrigger() {
    IFrontendShopMediator* shop = GetShopInterface(mGuiMenu);
    // Without the shop there is nothing to ask, so the message may trigger and its answer takes
    // the deferred path.
    return !shop || shop->IsDiscountValid(mItemReference);
}

void IGMPrompt::CompleteActionYesResponse() {
    IFrontendShopMediator* shop = GetShopInterface(mGuiMenu);
    if (!shop) {
        DeferTilMainMenuYesResponse();
        return;
    }
    shop->PromptItem(mItemReference);
}

void IGMStartGame::CompleteActionOKResponse() {
    // The ID updates come before the load and do not depend on it: without a level manager they
    // still run.
    AnalyticsSubmitter::UpdateItemSwrveIDs();
    AnalyticsSubmitter::UpdatePerkSwrveIDs();
    AnalyticsSubmitter::UpdateDojoSwrveIDs();
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLatestLevel();
}

void IGMChainAction::CompleteActionOKResponse() {
    if (IGMManager* manager = IGMManager::GetFromInGameMessaging()) manager->TriggerChainAction(mChainTarget);
}

void IGMCustomUIAction::DoAction() {
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* target = engine ? engine->world().find(mButtonUIName) : nullptr;
    // A missing engine and a name the world does not hold both end here, with neither a press nor
    // a fallback.
    if (!target) return;
    IIGMCustomUIActionConditioner* conditioner = target->get_interface<IIGMCustomUIActionConditioner>();
    // An object without a conditioner is pressed unconditionally. The press travels as a message
    // name, the same text under which IGMButton registers its click.
    if (!conditioner || conditioner->IsActionValid())
        target->world().send_message(target, "OnClick");
    else
        conditioner->OnFailureFallback();
}

}  // namespace qs
