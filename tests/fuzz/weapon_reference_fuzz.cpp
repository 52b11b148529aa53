// Whatever reference a message or a prompt carries, the weapons shop resolves only "WEAPON_"
// followed by a kind name in any letter case, and "EQUIPPED_AMMO_" followed by an amount the
// catalogue sells for the equipped weapon; anything else resolves to nothing, records no
// discount and is never a valid discount. The engine and the catalogue are built once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/rows.hpp"
#include "catalogue/texts.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "tests/fuzz/shop_fuzz_sim.hpp"

namespace {

struct WeaponReferenceFuzzShop {
    std::unique_ptr<eng::Sim> sim;
    qs::FrontendWeaponsMediator* mediator = nullptr;

    WeaponReferenceFuzzShop() {
        sim = qs_fuzz::StartShopFuzzSim("shops.FrontendWeaponsMediator");
        qs::CustomisationMgr* cat = qs::CustomisationMgr::GetFromCustomisationCentral();
        qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
        mediator = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
        if (!cat || !profile || !mediator) std::abort();
        for (const char* tag : {"PISTOL", "SHOTGUN", "MINIGUN"}) {
            qs::catalogue::WeaponRow row;
            row.tag = tag;
            row.stats = {1, 1, 0, 8};
            cat->AddWeapon(row);
        }
        for (int rounds : {6, 12}) {
            qs::catalogue::ConsumableRow row;
            row.effect = qs::catalogue::ConsumedEffect::Ammo;
            row.weaponName = "PISTOL";
            row.extraAmmo = rounds;
            row.lifetimeFloors = rounds;
            row.analyticsId = "AMMO_" + std::to_string(rounds);
            cat->AddConsumable(row);
        }
        profile->AcceptWeaponLevel("PISTOL", 0, "", 3, true);
    }
};

bool WeaponReferenceFuzzIsDocumented(std::string_view reference) {
    constexpr std::string_view weapon = "WEAPON_";
    constexpr std::string_view ammo = "EQUIPPED_AMMO_";
    if (reference.starts_with(weapon)) {
        const std::string kind = qs::catalogue::ToUpperAscii(reference.substr(weapon.size()));
        return kind == "PISTOL" || kind == "SHOTGUN" || kind == "AUTO" || kind == "MINIGUN" || kind == "RPG";
    }
    if (!reference.starts_with(ammo)) return false;
    const int amount = qs::FrontendWeaponsMediator::ParseAmmoAmount(reference.substr(ammo.size()));
    return amount == 6 || amount == 12;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: at exit the profile would save through statics already gone.
    static WeaponReferenceFuzzShop& shop = *new WeaponReferenceFuzzShop;
    const std::string reference(reinterpret_cast<const char*>(data), size);
    qs::FrontendWeaponsMediator& m = *shop.mediator;
    std::string tag;
    bool isWeapon = false, isAmmo = false;
    int level = -1;
    const bool resolved = m.DoItemReferenceLookUp(tag, reference, isWeapon, isAmmo, level);
    if (resolved != WeaponReferenceFuzzIsDocumented(reference)) std::abort();
    if (resolved && (isWeapon == isAmmo || tag.empty() || level < 0)) std::abort();
    if (!resolved && (isWeapon || isAmmo || !tag.empty() || level != -1)) std::abort();
    const bool valid = m.IsDiscountValid(reference);
    if (valid && !resolved) std::abort();
    m.ApplyDiscount(reference, 0.5f, 0.5f);
    if (m.discounts.size() != (resolved ? 1u : 0u)) std::abort();
    m.ClearDiscounts();
    return 0;
}
