/*
 * Puts the equipped weapon in the hands of the character screen's hero and plays the matching idle
 * pose. Enabling, the creator's callback and outside requests all end in SetActiveIdleWeapon,
 * which does nothing until on_start has found a creator and the profile, parameters, hero and its
 * attachment component have been resolved. From there the work splits: the weapon manager is
 * configured and asked to load, with WeaponAssetLoaded attaching the result, while PlayIdlePose
 * starts the animation without waiting for that load. The resolved references are kept between
 * refreshes.
 */
#include "frontend/frontend_character_weapon_equipper.hpp"

#include "assets/custom_object_manager.hpp"
#include "catalogue/equipment_parameters.hpp"
#include "catalogue/records.hpp"
#include "core/device_quality.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/weapon_attachment.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

// Without a creator started_ stays false, so every later refresh returns early. An enable that
// comes before the start is ignored for the same reason.
void FrontendCharacterWeaponEquipper::on_start() {
    DeviceSpecificObject* creator = dsoCreator.get();
    if (!creator) return;
    // The callback holds a Ref and tests it on each call, so it does nothing once the equipper is
    // gone.
    creator->dsoInstantiated = [self = eng::Ref<FrontendCharacterWeaponEquipper>(this)] {
        if (FrontendCharacterWeaponEquipper* equipper = self.get()) equipper->ForceIdleWeaponRefresh();
    };
    started_ = true;
}

void FrontendCharacterWeaponEquipper::on_enable() { SetActiveIdleWeapon(); }

void FrontendCharacterWeaponEquipper::ForceIdleWeaponRefresh() {
    // Counted before any check, so a request that SetActiveIdleWeapon turns down still counts.
    ++refreshes_;
    SetActiveIdleWeapon();
}

// Fills in whatever is still missing and reports whether all four are there. A failed call can
// simply be repeated, since each part is looked up again only while it is absent.
bool FrontendCharacterWeaponEquipper::RequiredVariablesAvailable() {
    if (!ourEquipmentParams)
        ourEquipmentParams = eng::Resources::load<GlobalEquipmentParameters>("GlobalEquipmentParameters");
    if (!playerInstanceState) playerInstanceState = CustomisationPlayer::GetPersistentInstance();
    // The hero is sought among the direct children by exact name: a character called "Hero" is
    // matched by "Hero(Clone)". Until that child exists the refresh is given up.
    if (!targetHero.get() && playerInstanceState) {
        const std::string name = playerInstanceState->GetFrontendCharacterName() + "(Clone)";
        for (eng::Object* child : object().children())
            if (child->name() == name) {
                targetHero = child->ref();
                break;
            }
    }
    if (eng::Object* hero = targetHero.get()) {
        // An attachment that sits on another object belongs to an earlier hero, so it is looked up
        // again on the present one.
        WeaponAttachment* known = targetHeroAttachment.get();
        if (!known || &known->object() != hero)
            targetHeroAttachment = eng::Ref<WeaponAttachment>(hero->get<WeaponAttachment>());
    }
    return ourEquipmentParams && playerInstanceState && targetHero.get() && targetHeroAttachment.get();
}

void FrontendCharacterWeaponEquipper::SetActiveIdleWeapon() {
    // The order matters: playerInstanceState may be null until RequiredVariablesAvailable has
    // returned true.
    if (!started_ || !RequiredVariablesAvailable() || !playerInstanceState->HasEquippedWeapon()) return;
    CustomisationPlayer& profile = *playerInstanceState;
    const auto weapon = profile.GetEquippedWeaponResource();
    if (!weapon) return;
    const std::string tag = profile.GetEquippedWeaponTag();
    const int level = profile.GetEquippedWeaponLevel();
    const std::string frontendName = weapon->GetFrontendName(tag, level);
    // Set before the load is requested, because WeaponAssetLoaded reads it to decide how many
    // weapons to assemble.
    weaponCountReqd = profile.GetEquippedInGameWeaponCount();

    if (CustomWeaponManager* manager = CustomWeaponManager::Instance()) {
        // The configuration is kept per weapon name, so the old one is cleared first; otherwise a
        // pattern or attachment since removed could stay in it.
        manager->ClearAllConfigFor(frontendName);
        if (auto pattern = weapon->GetPattern(profile.GetEquippedWeaponPattern(tag, level), level))
            manager->ConfigureElementFor(frontendName, "BaseMesh", pattern->skinNameFrontend);
        for (const auto& held : profile.GetEquippedWeaponAttachments(tag, level)) {
            if (!held) continue;
            if (auto attachment = weapon->GetAttachment(held->GetUniqueTag(), level))
                manager->ConfigureElementFor(frontendName, GetWeaponCategory(attachment->attachmentPrefab),
                                             attachment->attachmentPrefab);
        }
        manager->LoadElementFor(frontendName, [self = eng::Ref<FrontendCharacterWeaponEquipper>(this)](
                                                  const std::string& name, bool succeeded) {
            if (FrontendCharacterWeaponEquipper* equipper = self.get()) equipper->WeaponAssetLoaded(name, succeeded);
        });
    }
    PlayIdlePose(weapon->GetIdleAnimName(level));
}

// Names are compared exactly, and a pose missing from the character's list leaves the animation as
// it is. An entry with subfolder "Sub" and name "Idle" loads "Weapon/Sub/Idle".
void FrontendCharacterWeaponEquipper::PlayIdlePose(const std::string& idleName) {
    const std::string character = playerInstanceState->GetFrontendCharacterName();
    for (const GlobalEquipmentParameters::CharacterEquipment& entry : ourEquipmentParams->characterEquipment) {
        if (entry.characterName != character) continue;
        for (const std::string& name : entry.equipmentData) {
            if (name != idleName) continue;
            const auto* params = eng::Resources::load<EquipmentParameters>("Weapon/" + entry.subfolder + "/" + name);
            eng::Object* hero = targetHero.get();
            if (!params || !hero) continue;
            // The launch clip plays once and stops whatever was playing; the looping idle is
            // queued behind it. Either clip may be absent without holding back the other.
            if (eng::AnimationClip* launch = params->equipmentIdleLaunchAnim.get()) {
                launch->wrap = eng::AnimWrap::Once;
                RVExtensions::PlayAnimation(hero, launch, 1, 0, PlayMode::StopAll, false);
            }
            if (eng::AnimationClip* idle = params->equipmentIdleAnim.get()) {
                idle->wrap = eng::AnimWrap::Loop;
                RVExtensions::AddAnimation(hero, idle, 1, false);
                if (eng::Animation* anim = hero->get<eng::Animation>()) anim->queue(idle->display_name());
            }
        }
    }
}

std::string FrontendCharacterWeaponEquipper::GetWeaponCategory(std::string_view name) {
    return CustomObjectManager::GetCategory(name);
}

// A failed load leaves the hero's hands as they were. The right hand always gets a weapon, the
// left only when the count is exactly 2.
void FrontendCharacterWeaponEquipper::WeaponAssetLoaded(const std::string& weaponName, bool succeeded) {
    WeaponAttachment* attachment = targetHeroAttachment.get();
    if (!succeeded || !attachment) return;
    attachment->AssembleWeapon(weaponName, weaponCountReqd);
    attachment->AttachWeaponToRightHand();
    if (weaponCountReqd == 2) attachment->AttachWeaponToLeftHand();
}

void GlobalEquipmentParameters::CharacterEquipment::describe(eng::TypeBuilder<CharacterEquipment>& b) {
    b.field("characterName", &CharacterEquipment::characterName)
        .field("subfolder", &CharacterEquipment::subfolder)
        .field("equipmentData", &CharacterEquipment::equipmentData);
}

void GlobalEquipmentParameters::describe(eng::TypeBuilder<GlobalEquipmentParameters>& b) {
    b.field("characterEquipment", &GlobalEquipmentParameters::characterEquipment);
}

// Only the creator is exposed as a field; the other references and the count are worked out at run
// time.
void FrontendCharacterWeaponEquipper::describe(eng::TypeBuilder<FrontendCharacterWeaponEquipper>& b) {
    b.field("dsoCreator", &FrontendCharacterWeaponEquipper::dsoCreator)
        .method("ForceIdleWeaponRefresh", &FrontendCharacterWeaponEquipper::ForceIdleWeaponRefresh)
        .method("TestLog", &FrontendCharacterWeaponEquipper::TestLog);
}

}  // namespace qs
