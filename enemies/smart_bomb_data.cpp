/*
 * Registers the gun's data types with the engine by field name and finds the entry for a weapon. A
 * weapon tag leads through Find to a resource name, and the SmartBombData under that name gives
 * the first node of the firing graph for either side. From there each node links to the next ones
 * and to its holster node.
 */
#include "enemies/smart_bomb_data.hpp"

#include "combat/attack_parameters.hpp"
#include "engine/types/types.hpp"
#include "levels/audio_cue.hpp"

namespace qs {

void SmartbombPlayerAnimSet::describe(eng::TypeBuilder<SmartbombPlayerAnimSet>& b) {
    // The compiler does not tie a quoted name to its member, so a rename must be made in both
    // places to keep them alike.
    b.field("AttackParam", &SmartbombPlayerAnimSet::AttackParam)
        .field("SameDirectionAnimSet", &SmartbombPlayerAnimSet::SameDirectionAnimSet)
        .field("ReverseDirectionAnimSet", &SmartbombPlayerAnimSet::ReverseDirectionAnimSet)
        .field("HolsterAnimSet", &SmartbombPlayerAnimSet::HolsterAnimSet);
}

void SmartBombData::describe(eng::TypeBuilder<SmartBombData>& b) {
    b.field("WeaponTag", &SmartBombData::WeaponTag)
        .field("AffectedRadius", &SmartBombData::AffectedRadius)
        .field("FrontAnimSet", &SmartBombData::FrontAnimSet)
        .field("ReverseAnimSet", &SmartBombData::ReverseAnimSet)
        .field("CrosshairTargetPrefab", &SmartBombData::CrosshairTargetPrefab)
        .field("loopingFireSound", &SmartBombData::loopingFireSound)
        .field("stopFiringSound", &SmartBombData::stopFiringSound);
}

void SmartBombParameters::SmartBombDataWrapper::describe(eng::TypeBuilder<SmartBombDataWrapper>& b) {
    b.field("WeaponTag", &SmartBombDataWrapper::WeaponTag)
        .field("SmartBombResourceName", &SmartBombDataWrapper::SmartBombResourceName);
}

const SmartBombParameters::SmartBombDataWrapper* SmartBombParameters::Find(const std::string& weaponTag) const {
    // The pointer returned points into SmartBombTypes, so it holds only until that list changes. A
    // second entry with the same tag is never reached.
    for (const SmartBombDataWrapper& entry : SmartBombTypes)
        if (entry.WeaponTag == weaponTag) return &entry;
    return nullptr;
}

void SmartBombParameters::describe(eng::TypeBuilder<SmartBombParameters>& b) {
    b.field("SmartBombTypes", &SmartBombParameters::SmartBombTypes);
}

}  // namespace qs
