/*
 * Draws the equipped weapon's name, target count and ammunition into child labels found by path.
 * on_start takes the persistent profile and draws once; on_update then compares two numbers with
 * those of the previous frame and calls RefreshDisplay only when one differs. Without a profile
 * both the check and the drawing do nothing.
 */
#include "shops/frontend_one_shot_weapon_info.hpp"

#include <string>

#include "catalogue/texts.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_utils.hpp"
#include "profile/customisation_player.hpp"

namespace qs {

namespace {
// A missing child or a child without a label is skipped, so a layout may leave out any of the
// three labels.
void SetWeaponInfoLabel(eng::Object* object, std::string text) {
    if (!object) return;
    if (eng::ui::Label* label = object->get<eng::ui::Label>()) label->set_text(std::move(text));
}
}  // namespace

void FrontendOneShotWeaponInfo::on_start() {
    player = eng::Ref<CustomisationPlayer>(CustomisationPlayer::GetPersistentInstance());
    RefreshDisplay();
}

void FrontendOneShotWeaponInfo::on_update() {
    CustomisationPlayer* profile = player.get();
    if (!profile) return;
    const int ammo = profile->GetEquippedWeaponAmmo();
    const int modifier = profile->GetDisplayWeaponTargetCountModifier();
    // The comparison must come before the two stores below, or no change would ever be seen. Both
    // fields start at 0, so a first frame with 12 rounds draws once more after on_start.
    if (ammo != ammoCount || modifier != weaponTargetCount) RefreshDisplay();
    ammoCount = ammo;
    weaponTargetCount = modifier;
}

void FrontendOneShotWeaponInfo::RefreshDisplay() {
    CustomisationPlayer* profile = player.get();
    if (!profile) return;
    // With no weapon the whole box is switched off and its labels keep their last texts.
    if (!profile->HasEquippedWeapon()) {
        object().set_active(false);
        return;
    }
    SetWeaponInfoLabel(object().find_child("Label_WEAPON_NAME"),
                       catalogue::LocalisedText(profile->GetEquippedWeaponLocalisationKey()));
    const catalogue::WeaponStats stats = profile->GetEquippedWeaponStats();
    std::string targets = std::to_string(stats.tagCount);
    // A tagCount of 3 with a modifier of 2 gives "3[00FF00] + 2"; with a modifier of 0 it is just
    // "3".
    if (const int modifier = profile->GetDisplayWeaponTargetCountModifier(); modifier != 0)
        targets += "[00FF00] + " + std::to_string(modifier);
    SetWeaponInfoLabel(object().find_child("TargetCount/Label_AMOUNT"), targets);
    SetWeaponInfoLabel(object().find_child("Ammo/Label_AMOUNT"),
                       FrontendUtils::FormatAmmoCount(profile->GetEquippedWeaponAmmo(), stats.maxClip));
}

void FrontendOneShotWeaponInfo::describe(eng::TypeBuilder<FrontendOneShotWeaponInfo>& b) {
    b.method("RefreshDisplay", &FrontendOneShotWeaponInfo::RefreshDisplay);
}

}  // namespace qs
