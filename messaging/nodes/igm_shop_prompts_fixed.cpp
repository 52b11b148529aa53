// The offers on an item the designer names.
#include <algorithm>

#include "engine/types/types.hpp"
#include "messaging/igm_utils.hpp"
#include "messaging/nodes/igm_catalogue_search.hpp"
#include "messaging/nodes/igm_shop_prompts.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace qs {

namespace {

namespace igs = igm_search;

// Takes the shop as its base interface, so the gear and supplies shops share one path. The result
// of the offer is not read: true means the shop was asked, not that the reference was found.
bool OfferByReference(IFrontendShopMediator* shop, const std::string& reference, float coinsDiscount,
                      float goldDiscount) {
    if (!shop) return false;
    igs::OfferShopItem(*shop, reference, coinsDiscount, goldDiscount);
    return true;
}

}  // namespace

// Needs only the shop, not the profile, so ownership and price play no part in the offer.
bool IGM_PromptWeapon::Execute() const {
    FrontendWeaponsMediator* weapons = igs::CentreShop<FrontendWeaponsMediator>();
    if (!weapons) return false;
    // One fraction is enough here: 0.2 coins with 0 gold registers a discount, while the tattoo,
    // vest and perk offers would register none.
    if (coinsDiscount != 0 || goldDiscount != 0)
        weapons->ApplyDiscount(weaponUniqueID, weaponLevel, coinsDiscount, goldDiscount);
    weapons->PromptItem(weaponUniqueID, weaponLevel, false);
    return true;
}

bool IGM_PromptEquippedWeapon::Execute() const {
    FrontendWeaponsMediator* weapons = igs::CentreShop<FrontendWeaponsMediator>();
    CustomisationPlayer* player = igs::Profile();
    // The order matters: the profile is tested for null before it is asked about its weapon.
    if (!weapons || !player || !player->HasEquippedWeapon()) return false;
    // Turns a level counted from 1 into an index counted from 0, so level 3 gives 2. Widening
    // before the subtraction lets level 0 become -1, which max then raises to 0.
    const int64_t index = std::max<int64_t>(int64_t(player->GetEquippedWeaponConfigLevel()) - 1, 0);
    weapons->PromptItem(player->GetEquippedWeaponTag(), int(index), false);
    return true;
}

bool IGM_PromptWeaponWithTutorial::Execute() const {
    FrontendWeaponsMediator* weapons = igs::CentreShop<FrontendWeaponsMediator>();
    if (!weapons) return false;
    // Both values are set before the click, so they are in place when the button acts. They stay
    // set even if the click answers false.
    weapons->promptedItem = weaponTag;
    weapons->promptedItemLevel = weaponLevel;
    return IGMUtils::ClickButtonByName("Button_JumpToWeaponTutorial");
}

bool IGM_PromptTattoo::Execute() const {
    return OfferByReference(igs::CentreShop<FrontendGearMediator>(), tattooUniqueID, coinsDiscount, goldDiscount);
}

bool IGM_PromptVest::Execute() const {
    return OfferByReference(igs::CentreShop<FrontendGearMediator>(), vestUniqueId, coinsDiscount, goldDiscount);
}

// Goes to the supplies shop, where the tattoo and vest offers go to the gear shop.
bool IGM_PromptPerk::Execute() const {
    return OfferByReference(igs::CentreShop<FrontendConsumablesMediator>(), perkUniqueTag, coinsDiscount, goldDiscount);
}

bool IGM_PromptNextDojoItemWithDiscount::Execute() const {
    FrontendDojoMediator* dojo = igs::CentreShop<FrontendDojoMediator>();
    if (!dojo) return false;
    // Gold comes before coins in this call, unlike the weapon shop's ApplyDiscount. There is no
    // test on the fractions, and the discount stays registered if the click below answers false.
    dojo->ApplyDiscount(skillType, goldDiscount, coinsDiscount);
    return IGMUtils::ClickButtonByName("Button_JumpToCharacter");
}

// No shop is looked up, so the answer is simply that of the click.
bool IGM_PromptFirstDojoItemWithTutorial::Execute() const {
    return IGMUtils::ClickButtonByName("Button_JumpToDojoTutorial");
}

void IGM_PromptWeapon::describe(eng::TypeBuilder<IGM_PromptWeapon>& b) {
    b.base<IGMActionEvent>();
    // Each field name is a string written by hand beside its member pointer, so renaming the
    // member does not change the described name.
    b.field("weaponUniqueID", &IGM_PromptWeapon::weaponUniqueID).field("weaponLevel", &IGM_PromptWeapon::weaponLevel);
    igs::DescribeDiscountFields(b);
}
void IGM_PromptEquippedWeapon::describe(eng::TypeBuilder<IGM_PromptEquippedWeapon>& b) { b.base<IGMActionEvent>(); }
void IGM_PromptWeaponWithTutorial::describe(eng::TypeBuilder<IGM_PromptWeaponWithTutorial>& b) {
    b.base<IGMActionEvent>();
    b.field("weaponTag", &IGM_PromptWeaponWithTutorial::weaponTag)
        .field("weaponLevel", &IGM_PromptWeaponWithTutorial::weaponLevel);
}
void IGM_PromptTattoo::describe(eng::TypeBuilder<IGM_PromptTattoo>& b) {
    b.base<IGMActionEvent>();
    b.field("tattooUniqueID", &IGM_PromptTattoo::tattooUniqueID);
    igs::DescribeDiscountFields(b);
}
void IGM_PromptVest::describe(eng::TypeBuilder<IGM_PromptVest>& b) {
    b.base<IGMActionEvent>();
    // The name ends in "Id", as the member does, where the tattoo's ends in "ID". The two are
    // easily mixed up.
    b.field("vestUniqueId", &IGM_PromptVest::vestUniqueId);
    igs::DescribeDiscountFields(b);
}
void IGM_PromptPerk::describe(eng::TypeBuilder<IGM_PromptPerk>& b) {
    b.base<IGMActionEvent>();
    b.field("perkUniqueTag", &IGM_PromptPerk::perkUniqueTag);
    igs::DescribeDiscountFields(b);
}
void IGM_PromptNextDojoItemWithDiscount::describe(eng::TypeBuilder<IGM_PromptNextDojoItemWithDiscount>& b) {
    b.base<IGMActionEvent>();
    b.field("skillType", &IGM_PromptNextDojoItemWithDiscount::skillType);
    igs::DescribeDiscountFields(b);
}
void IGM_PromptFirstDojoItemWithTutorial::describe(eng::TypeBuilder<IGM_PromptFirstDojoItemWithTutorial>& b) {
    b.base<IGMActionEvent>();
    // The skill is described as a field although Execute never reads it.
    b.field("skillType", &IGM_PromptFirstDojoItemWithTutorial::skillType);
}

}  // namespace qs
