// Whatever reference a message or a prompt carries, the supplies shop resolves only
// "EQUIPPED_AMMO_" (any remainder: a number, or -1 for the equipped weapon's unlimited
// ammunition), "HEALTH_" and "STAMINA_" followed by a number a supply carries; any other text is
// taken as a supply's tag, so a discount is recorded only for a tag or a resolved reference, and
// only a supply the catalogue has is ever a valid discount. The engine and the catalogue are
// built once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/customisation_mgr.hpp"
#include "catalogue/rows.hpp"
#include "engine/testkit/sim.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "tests/fuzz/shop_fuzz_sim.hpp"

namespace {

struct SuppliesReferenceFuzzShop {
    std::unique_ptr<eng::Sim> sim;
    qs::FrontendConsumablesMediator* mediator = nullptr;

    SuppliesReferenceFuzzShop() {
        sim = qs_fuzz::StartShopFuzzSim("shops.FrontendConsumablesMediator");
        qs::CustomisationMgr* cat = qs::CustomisationMgr::GetFromCustomisationCentral();
        qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
        mediator = qs::FrontendConsumablesMediator::GetFromCustomisationCentral();
        if (!cat || !profile || !mediator) std::abort();
        qs::catalogue::WeaponRow pistol;
        pistol.tag = "PISTOL";
        pistol.stats = {1, 1, 0, 8};
        cat->AddWeapon(pistol);
        auto add = [&](qs::catalogue::ConsumedEffect effect, const char* tag, int floors, int value) {
            qs::catalogue::ConsumableRow row;
            row.effect = effect;
            row.analyticsId = tag;
            row.lifetimeFloors = floors;
            row.modifierValue = value;
            row.coinPrice = 100;
            if (effect == qs::catalogue::ConsumedEffect::Ammo) row.weaponName = "PISTOL";
            cat->AddConsumable(row);
        };
        add(qs::catalogue::ConsumedEffect::Ammo, "AMMO_PISTOL_0", 0, 0);
        add(qs::catalogue::ConsumedEffect::Ammo, "AMMO_PISTOL_1", 1, 0);
        add(qs::catalogue::ConsumedEffect::Health, "SUP_HEALTH_S", 0, 25);
        add(qs::catalogue::ConsumedEffect::Stamina, "SUP_STAMINA_3", 0, 3);
        profile->AcceptWeaponLevel("PISTOL", 0, "", 3, true);
    }
};

// The tag a documented reference form names, "" for a form naming nothing; null otherwise.
const char* SuppliesReferenceFuzzExpected(std::string_view reference) {
    constexpr std::string_view ammo = "EQUIPPED_AMMO_";
    constexpr std::string_view health = "HEALTH_";
    constexpr std::string_view stamina = "STAMINA_";
    int value = 0;
    if (reference.starts_with(ammo)) {
        if (!qs::FrontendConsumablesMediator::ParseReferenceNumber(reference.substr(ammo.size()), value)) value = -1;
        return value <= 0 ? "AMMO_PISTOL_0" : value == 1 ? "AMMO_PISTOL_1" : "";
    }
    if (reference.starts_with(health))
        return qs::FrontendConsumablesMediator::ParseReferenceNumber(reference.substr(health.size()), value) &&
                       value == 25
                   ? "SUP_HEALTH_S"
                   : "";
    if (reference.starts_with(stamina))
        return qs::FrontendConsumablesMediator::ParseReferenceNumber(reference.substr(stamina.size()), value) &&
                       value == 3
                   ? "SUP_STAMINA_3"
                   : "";
    return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: at exit the profile would save through statics already gone.
    static SuppliesReferenceFuzzShop& shop = *new SuppliesReferenceFuzzShop;
    const std::string reference(reinterpret_cast<const char*>(data), size);
    qs::FrontendConsumablesMediator& m = *shop.mediator;
    const char* expected = SuppliesReferenceFuzzExpected(reference);
    std::string tag = "stale";
    const bool resolved = m.DoItemReferenceLookUp(tag, reference);
    if (resolved != (expected && *expected)) std::abort();
    if (tag != (resolved ? expected : "")) std::abort();
    const std::string effective = expected ? std::string(expected) : reference;
    const bool known = effective == "AMMO_PISTOL_0" || effective == "AMMO_PISTOL_1" || effective == "SUP_HEALTH_S" ||
                       effective == "SUP_STAMINA_3";
    if (m.IsDiscountValid(reference) && !known) std::abort();
    m.ApplyDiscount(reference, 0.5f, 0.5f);
    if (m.discounts.size() != (effective.empty() ? 0u : 1u)) std::abort();
    if (!effective.empty() && m.discounts.front().uniqueTag != effective) std::abort();
    m.ClearDiscounts();
    m.PromptItem(reference);
    if (m.promptedItem != effective || !m.DoesSuppressIGM()) std::abort();
    m.UnsuppressIGM();
    return 0;
}
