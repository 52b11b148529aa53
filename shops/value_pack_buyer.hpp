#pragma once
// Grants a paid value pack to the profile, on the parent object of the pack buttons. It takes
// no payment: the shop has done that. What a pack grants is equipped and reported as purchase
// events; items already owned are skipped (vests, tattoos, weapon levels) or granted again
// (attachments, patterns).
#include "catalogue/fwd.hpp"
#include "engine/core/ref.hpp"
#include "engine/world/world.hpp"
#include "frontend/fwd.hpp"
#include "profile/fwd.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class ValuePackBuyer : public eng::Behaviour {
public:
    using ValuePack = catalogue::ValuePack;

    eng::Ref<FrontendCharacterWeaponEquipper> weaponEquipper;  // designer-set, may be empty
    eng::Ref<CustomisationMgr> customisationManager;
    eng::Ref<CustomisationPlayer> customisationPlayer;

    void on_create() override;

    int ValuePackCount() const;
    // The catalogue and the profile are found (looked for again when missing), so a pack can be
    // granted: the test BuyValuePack makes before granting anything.
    bool IsReady() { return Linked(); }

    // Vests, tattoos, weapons, attachments, patterns, then the pack's cash and gold as earned
    // currency, and the pack marked bought under packIndex. False, with nothing granted, without
    // a catalogue or a profile. Positions the catalogue no longer has are skipped with a warning.
    bool BuyValuePack(const ValuePack& pack, int packIndex);
    void BuyVests(const ValuePack& pack);
    void BuyTattoos(const ValuePack& pack);
    void BuyWeapons(const ValuePack& pack);
    void BuyAttachments(const ValuePack& pack);
    void BuyPatterns(const ValuePack& pack);

    static void describe(eng::TypeBuilder<ValuePackBuyer>& b);

private:
    bool Linked();
    void RefreshWeaponDisplay();
    // The pack's first weapon entry: the weapon and its level (null upgrade for the plain one).
    bool FirstWeaponLevel(const ValuePack& pack, const catalogue::WeaponType*& weapon,
                          const catalogue::WeaponShopItem*& level, int& profileLevel) const;
};

}  // namespace qs
