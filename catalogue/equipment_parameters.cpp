/*
 * Registers the two clip fields under their own member names, which ties those strings to the
 * members.
 */
#include "catalogue/equipment_parameters.hpp"

#include "engine/types/types.hpp"

namespace qs {

void EquipmentParameters::describe(eng::TypeBuilder<EquipmentParameters>& b) {
    b.field("equipmentIdleLaunchAnim", &EquipmentParameters::equipmentIdleLaunchAnim)
        .field("equipmentIdleAnim", &EquipmentParameters::equipmentIdleAnim);
}

}  // namespace qs
