#include "frontend/frontend_menu_bridge.hpp"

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
