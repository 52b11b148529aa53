#include "messaging/igm_manager.hpp"

#include "engine/prefs/prefs.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

IGMManager* IGMManager::GetFromInGameMessaging() {
    eng::Engine* engine = eng::Engine::current_or_null();
    eng::Object* host = engine ? engine->world().find(ObjectName) : nullptr;
    return host ? host->get<IGMManager>() : nullptr;
}

void IGMManager::RequestFloorCompleteIGM(float delay, bool forEndless) {
    invoke(forEndless ? "OnEndlessComplete" : "OnFloorComplete", delay);
}

void IGMManager::ClearSaveData() {
    eng::Prefs* prefs = eng::Engine::current().prefs_or_null();
    if (!prefs) return;
    prefs->set_string(SaveKey, "");
    prefs->set_string(StateKey, "");
    prefs->save();
}

void IGMManager::describe(eng::TypeBuilder<IGMManager>& b) {
    b.method("OnFloorComplete", &IGMManager::OnFloorComplete)
        .method("OnEndlessComplete", &IGMManager::OnEndlessComplete);
}

}  // namespace qs
