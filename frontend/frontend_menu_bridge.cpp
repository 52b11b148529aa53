#include "frontend/frontend_menu_bridge.hpp"

#include "analytics/endless_purchase_analytics_container.hpp"
#include "engine/core/ref.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"
#include "levels/level_manager.hpp"

namespace qs {

FrontendMenuBridge* FrontendMenuBridge::GetPersistentMenuBridge() {
    eng::Engine* engine = eng::Engine::current_or_null();
    if (!engine) return nullptr;
    eng::Object* o = engine->world().find(ObjectName);
    return o ? o->get<FrontendMenuBridge>() : nullptr;
}

void FrontendMenuBridge::on_create() {
    if (GetPersistentMenuBridge() == this)
        world().mark_persistent(&object());
    else
        world().destroy(&object());
}

void FrontendMenuBridge::RequestRewardScreen(const FrontendReportCard& reportCard) {
    floorReport = reportCard;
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
    EndlessPurchaseAnalyticsContainer::Instance().Submit();
}

void FrontendMenuBridge::LoadMenuThen(void (FrontendMenuBridge::*prompt)()) {
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    // The bridge may be gone by the time the menu has loaded.
    eng::Ref<FrontendMenuBridge> self(this);
    levels->LoadMainMenuForRecommendedGear([self, prompt] {
        if (FrontendMenuBridge* bridge = self.get()) (bridge->*prompt)();
    });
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
    promptWeaponTag = weaponTag;
    promptWeaponLevel = weaponLevel;
    promptAttachmentTag = attachmentTag;
    LoadMenuThen(&FrontendMenuBridge::PromptAttachment);
}

}  // namespace qs
