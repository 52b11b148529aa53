#pragma once
// Builds a weapon on its own object from a fixed list of elements, one per category, each time it
// is enabled, and releases the weapon's elements each time it is disabled.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "assets/custom_object_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// The assembler over any manager with the weapon manager's calls (`Instance`, `IsReady`,
// `ConfigureElementFor`, `LoadElementFor`, `UnloadAllElementFor`, `ApplyChangesTo`), so that a
// test can stand in for the manager.
template <class Manager>
class WeaponAssemblerFor : public eng::Behaviour {
public:
    std::string weaponName;
    std::vector<std::string> categories;
    // Entry i is the element chosen for category i.
    std::vector<std::string> elementMaterialNames;
    eng::Ref<Manager> weaponManager;

    void on_create() override { weaponManager = eng::Ref<Manager>(Manager::Instance()); }

    void on_enable() override {
        if (!weaponManager) weaponManager = eng::Ref<Manager>(Manager::Instance());
        Manager* manager = weaponManager.get();
        if (!manager || !manager->IsReady()) return;
        size_t pairs = categories.size();
        if (elementMaterialNames.size() != pairs) {
            pairs = std::min(pairs, elementMaterialNames.size());
            eng::Log::warning(fmt::format("weapon \"{}\": {} categories but {} element names; {} are configured",
                                          weaponName, categories.size(), elementMaterialNames.size(), pairs),
                              &object());
        }
        for (size_t i = 0; i < pairs; ++i)
            manager->ConfigureElementFor(weaponName, categories[i], elementMaterialNames[i]);
        eng::Ref<WeaponAssemblerFor> self(this);
        manager->LoadElementFor(weaponName, [self](const std::string& name, bool succeeded) {
            if (WeaponAssemblerFor* assembler = self.get()) assembler->AssembleWeapon(name, succeeded);
        });
    }

    // Whatever else shows this weapon name loses its elements too.
    void on_disable() override {
        if (Manager* manager = weaponManager.get()) manager->UnloadAllElementFor(weaponName);
    }

    void AssembleWeapon(const std::string& name, bool succeeded) {
        if (!succeeded) return;
        if (Manager* manager = weaponManager.get()) manager->ApplyChangesTo(&object(), name);
    }
    void ExternalAssembleWeapon(const std::string& name) { AssembleWeapon(name, true); }
};

class CustomWeaponAssembler : public WeaponAssemblerFor<CustomWeaponManager> {
public:
    static void describe(eng::TypeBuilder<CustomWeaponAssembler>& b);
};

}  // namespace qs
