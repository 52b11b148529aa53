#include "assets/custom_object_manager.hpp"

#include <algorithm>

#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace qs {

void CustomObjectManager::RegisterReadyDelegate(ReadyDelegate callback) {
    if (std::find(waiting_.begin(), waiting_.end(), callback) != waiting_.end()) return;
    waiting_.push_back(std::move(callback));
}

void CustomObjectManager::SetReady() {
    ready_ = true;
    std::vector<ReadyDelegate> due;
    due.swap(waiting_);
    for (const ReadyDelegate& d : due) d();
}

namespace {
template <class T>
T* live_instance() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->world().find_first<T>(true) : nullptr;
}
}  // namespace

CustomCharacterManager* CustomCharacterManager::Instance() { return live_instance<CustomCharacterManager>(); }
CustomWeaponManager* CustomWeaponManager::Instance() { return live_instance<CustomWeaponManager>(); }

void CustomCharacterManager::describe(eng::TypeBuilder<CustomCharacterManager>& b) { b.base<CustomObjectManager>(); }
void CustomWeaponManager::describe(eng::TypeBuilder<CustomWeaponManager>& b) { b.base<CustomObjectManager>(); }

}  // namespace qs
