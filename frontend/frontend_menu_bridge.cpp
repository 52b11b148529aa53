/*
 * Carries the choice of opening screen from one scene into the next. A request stores its data and
 * raises signalSent; the scene-loaded handler turns that into transitionOnUpdate; on_update then
 * polls until the jump button can be clicked. Splitting the state over two flags keeps a request
 * from being acted on in the scene that made it. Gear prompts take a second path without these
 * flags: the tags are stored, LevelManager loads the menu, and a callback reads the tags back.
 */
#include "frontend/frontend_menu_bridge.hpp"

#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "core/locale_manager.hpp"
#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "levels/level_manager.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

FrontendMenuBridge* FrontendMenuBridge::GetPersistentMenuBridge() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* o = engine->world().find(ObjectName);
    return o ? o->get<FrontendMenuBridge>() : nullptr;
}

void FrontendMenuBridge::on_create() {
    // The lookup by name decides which bridge stays. If it finds a bridge on another object, this
    // one is the duplicate. A bridge whose object has a different name fails the test as well and
    // is destroyed.
    if (GetPersistentMenuBridge() == this) {
        world().mark_persistent(&object());
        eng::Ref<FrontendMenuBridge> self(this);
        sceneLoadedId_ = world().engine().add_scene_loaded([self](const std::string&, eng::LoadMode) {
            FrontendMenuBridge* bridge = self.get();
            // A load with no request before it changes nothing. Lowering signalSent here means
            // each request arms the button search once, however many scenes load afterwards.
            if (!bridge || !bridge->signalSent) return;
            bridge->signalSent = false;
            bridge->transitionOnUpdate = true;
        });
    } else {
        world().destroy(&object());
    }
    LocaleManager::DetermineLocale();
}

void FrontendMenuBridge::on_destroy() {
    // The id is still 0 on a duplicate, which destroyed itself in on_create without registering a
    // handler.
    if (sceneLoadedId_) world().engine().remove_scene_loaded(sceneLoadedId_);
    sceneLoadedId_ = 0;
}

std::string_view FrontendMenuBridge::JumpButton(StartingScreen screen) {
    switch (screen) {
        case StartingScreen::Reward: return "Button_JumpToFloorComplete";
        case StartingScreen::Failure: return "Button_JumpToFailure";
        case StartingScreen::EndlessComplete: return "Button_JumpToEndlessComplete";
        case StartingScreen::Character: return "Button_JumpToCharacter";
        case StartingScreen::Perks: return "Button_JumpToSupplies";
        case StartingScreen::FailureTimeout: return "Button_JumpToFailureTimeout";
        default: return {};
    }
}

void FrontendMenuBridge::on_update() {
    if (!transitionOnUpdate) return;
    // This screen has no jump button, so it must be handled before the name lookup: the empty name
    // would return with transitionOnUpdate still raised, and the actions would never be completed.
    if (whichSignal == StartingScreen::InGameMessaging) {
        if (IGMManager* messaging = IGMManager::GetFromInGameMessaging()) messaging->CompleteMainMenuActions();
        transitionOnUpdate = false;
        return;
    }
    const std::string_view name = JumpButton(whichSignal);
    if (name.empty()) return;
    // Not there while the loading scene is up: looked for again next frame.
    eng::Object* button = world().find(name);
    if (!button) return;
    // Lowered as soon as the button is found, so it is clicked once and not again on every later
    // frame.
    transitionOnUpdate = false;
    world().send_message(button, "OnClick");
    // An endless run reports through endlessReport, and its request blanked floorReport, so there
    // is no floor card to hand over.
    if (whichSignal == StartingScreen::EndlessComplete || whichSignal == StartingScreen::Character) return;
    // The arcade menu has no results screens, hence no mediator.
    FrontendRewardMediator* mediator = FrontendRewardMediator::GetFromCustomisationCentral();
    if (!mediator) return;
    mediator->OnLevelComplete(floorReport);
    if (whichSignal == StartingScreen::Reward)
        mediator->RewardDisplayStartedTime = world().engine().clock().real_time_since_startup();
}

void FrontendMenuBridge::RequestRewardScreen(const FrontendReportCard& reportCard) {
    floorReport = reportCard;
    // The last run was a floor, so an older endless card must not linger beside the new one.
    endlessReport = FrontendEndlessReportCard();
    whichSignal = StartingScreen::Reward;
    signalSent = true;
}

void FrontendMenuBridge::RequestFailureScreen(const FrontendReportCard& reportCard) {
    floorReport = reportCard;
    endlessReport = FrontendEndlessReportCard();
    whichSignal = StartingScreen::Failure;
    signalSent = true;
}

void FrontendMenuBridge::RequestFailureTimeoutScreen(const FrontendReportCard& reportCard) {
    floorReport = reportCard;
    whichSignal = StartingScreen::FailureTimeout;
    signalSent = true;
}

void FrontendMenuBridge::RequestEndlessCompleteScreen(const FrontendEndlessReportCard& endlessCard) {
    endlessReport = endlessCard;
    floorReport = FrontendReportCard();
    whichSignal = StartingScreen::EndlessComplete;
    signalSent = true;
    if (EndlessPurchaseAnalyticsContainer* vending = EndlessPurchaseAnalyticsContainer::InstanceIfExists())
        vending->Submit();
}

// The prompt runs later and takes its arguments from the bridge's fields, so callers must store
// the tags before calling this. Without a level manager nothing loads and the stored tags stay as
// they are.
void FrontendMenuBridge::LoadMenuThen(void (FrontendMenuBridge::*prompt)()) {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    // The bridge may be gone by the time the menu has loaded.
    eng::Ref<FrontendMenuBridge> self(this);
    levels->LoadMainMenuForRecommendedGear([self, prompt] {
        if (FrontendMenuBridge* bridge = self.get()) (bridge->*prompt)();
    });
}

void FrontendMenuBridge::PromptWeapon() {
    if (FrontendWeaponsMediator* weapons = FrontendWeaponsMediator::GetFromCustomisationCentral())
        weapons->PromptItem(promptWeaponTag, promptWeaponLevel, true);
    promptWeaponTag.clear();
    promptWeaponLevel = 0;
}

void FrontendMenuBridge::PromptAttachment() {
    if (FrontendWeaponsMediator* weapons = FrontendWeaponsMediator::GetFromCustomisationCentral())
        weapons->PromptAttachment(promptWeaponTag, promptWeaponLevel, promptAttachmentTag, true);
    promptWeaponTag.clear();
    promptWeaponLevel = 0;
    promptAttachmentTag.clear();
}

void FrontendMenuBridge::PromptVest() {
    if (FrontendGearMediator* gear = FrontendGearMediator::GetFromCustomisationCentral())
        gear->PromptVest(promptVestTag, true);
    promptVestTag.clear();
}

void FrontendMenuBridge::RequestPromptWeapon(std::string_view weaponTag, int weaponLevel) {
    promptWeaponTag = weaponTag;
    promptWeaponLevel = weaponLevel;
    LoadMenuThen(&FrontendMenuBridge::PromptWeapon);
}

void FrontendMenuBridge::RequestPromptVest(std::string_view vestTag) {
    promptVestTag = vestTag;
    LoadMenuThen(&FrontendMenuBridge::PromptVest);
}

void FrontendMenuBridge::RequestPromptAttachment(std::string_view weaponTag, int weaponLevel,
                                                 std::string_view attachmentTag) {
    // The weapon fields are shared with RequestPromptWeapon. If both requests are made before the
    // menu loads, the later tag and level replace the earlier ones, and the first callback to run
    // clears them.
    promptWeaponTag = weaponTag;
    promptWeaponLevel = weaponLevel;
    promptAttachmentTag = attachmentTag;
    LoadMenuThen(&FrontendMenuBridge::PromptAttachment);
}

}  // namespace qs
