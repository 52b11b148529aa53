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

void CustomObjectManager::ConfigureElementFor(std::string_view objectName, std::string_view category,
                                              std::string_view element) {
    auto it = configured_.find(objectName);
    if (it == configured_.end()) it = configured_.emplace(std::string(objectName), Elements{}).first;
    auto e = it->second.find(category);
    if (e == it->second.end())
        it->second.emplace(std::string(category), std::string(element));
    else
        e->second = element;
}

void CustomObjectManager::ClearAllConfigFor(std::string_view objectName) {
    if (auto it = configured_.find(objectName); it != configured_.end()) configured_.erase(it);
}

void CustomObjectManager::LoadElementFor(std::string_view objectName, LoadedDelegate callback) {
    auto it = configured_.find(objectName);
    if (it == configured_.end()) {
        if (callback) callback(std::string(objectName), false);
        return;
    }
    auto l = loaded_.find(objectName);
    if (l == loaded_.end()) l = loaded_.emplace(std::string(objectName), Elements{}).first;
    for (const auto& [category, element] : it->second) l->second[category] = element;
    if (callback) callback(std::string(objectName), true);
}

void CustomObjectManager::UnloadAllElementFor(std::string_view objectName) {
    if (auto it = loaded_.find(objectName); it != loaded_.end()) loaded_.erase(it);
}

void CustomObjectManager::UnloadAllElementForCategory(std::string_view objectName, std::string_view category) {
    auto it = loaded_.find(objectName);
    if (it == loaded_.end()) return;
    if (auto e = it->second.find(category); e != it->second.end()) it->second.erase(e);
}

const CustomObjectManager::Elements& CustomObjectManager::ConfiguredFor(std::string_view objectName) const {
    static const Elements none;
    auto it = configured_.find(objectName);
    return it == configured_.end() ? none : it->second;
}

const CustomObjectManager::Elements& CustomObjectManager::LoadedFor(std::string_view objectName) const {
    static const Elements none;
    auto it = loaded_.find(objectName);
    return it == loaded_.end() ? none : it->second;
}

namespace {
template <class T>
T* live_instance() {
    eng::Engine* engine = eng::Engine::current_or_null();
    return engine ? engine->world().find_first<T>(true) : nullptr;
}
}  // namespace

CustomCharacterManager* CustomCharacterManager::Instance() { return live_instance<CustomCharacterManager>(); }

void CustomCharacterManager::ApplyChangesTo(eng::Object*, std::string_view) {}
CustomWeaponManager* CustomWeaponManager::Instance() { return live_instance<CustomWeaponManager>(); }

void CustomCharacterManager::describe(eng::TypeBuilder<CustomCharacterManager>& b) { b.base<CustomObjectManager>(); }
void CustomWeaponManager::on_create() {
    for (const KnownWeapon& weapon : knownWeapons)
        for (const WeaponElement& e : weapon.elements) ConfigureElementFor(weapon.weaponName, e.category, e.element);
    if (!knownWeapons.empty() && !IsReady()) SetReady();
}

void CustomWeaponManager::ApplyChangesTo(eng::Object* parent, std::string_view weaponName) {
    if (!parent) return;
    start_routine(BuildParts(parent->ref(), std::string(weaponName)));
}

eng::Routine CustomWeaponManager::BuildParts(eng::Ref<eng::Object> parent, std::string weaponName) {
    co_await eng::next_frame();
    eng::Object* target = parent.get();
    if (!target || target->destroying()) co_return;
    for (const auto& [category, element] : ConfiguredFor(weaponName)) {
        // A new child sits at its parent's pose: no offset, no turn.
        eng::Object* part = world().create_object(element, target);
        part->set_layer(target->layer());
    }
}

void CustomWeaponManager::WeaponElement::describe(eng::TypeBuilder<WeaponElement>& b) {
    b.field("category", &WeaponElement::category).field("element", &WeaponElement::element);
}

void CustomWeaponManager::KnownWeapon::describe(eng::TypeBuilder<KnownWeapon>& b) {
    b.field("weaponName", &KnownWeapon::weaponName).field("elements", &KnownWeapon::elements);
}

void CustomWeaponManager::describe(eng::TypeBuilder<CustomWeaponManager>& b) {
    b.base<CustomObjectManager>().field("knownWeapons", &CustomWeaponManager::knownWeapons);
}

}  // namespace qs
