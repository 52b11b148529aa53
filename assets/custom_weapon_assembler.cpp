/*
 * Registers the assembler's three data fields by name; the casts are needed because the members
 * belong to the base template, so their member pointers do not name Self.
 */
#include "assets/custom_weapon_assembler.hpp"

#include "engine/types/types.hpp"

namespace qs {

void CustomWeaponAssembler::describe(eng::TypeBuilder<CustomWeaponAssembler>& b) {
    using Self = CustomWeaponAssembler;
    b.field("weaponName", static_cast<std::string Self::*>(&Self::weaponName))
        .field("categories", static_cast<std::vector<std::string> Self::*>(&Self::categories))
        .field("elementMaterialNames", static_cast<std::vector<std::string> Self::*>(&Self::elementMaterialNames));
}

}  // namespace qs
