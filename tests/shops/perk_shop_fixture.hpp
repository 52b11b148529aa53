#pragma once
// The perk screens over a catalogue each test fills: a gun "GUN" (clip 5, 3 targets) with a
// buy-ammunition sound and a 50-coin unit of ammunition, the map economy once the test's rows are in, the coin and gold
// failure panels (each a machine that moves to "Shown" on its display event) and an audio
// listener that keeps every sound played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/core/analytics_submitter.hpp"
#include "catalogue/customisation_map_data.hpp"
#include "catalogue/rows.hpp"
#include "engine/audio/audio.hpp"
#include "engine/fsm/fsm.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "tests/profile/equip_fixture.hpp"
#include "tests/shops/purchase_event_lines.hpp"

namespace perk_shop_test {

using qs::catalogue::ConsumableRow;
using qs::catalogue::ConsumedEffect;

struct PerkShop {
    PerkShop() {
        eng::World& w = s.sim().world();
        w.create_object("Listener")->add<eng::AudioListener>();
        coinPanel = Panel<qs::FrontendCoinFailurePanel>("CoinPanel");
        goldPanel = Panel<qs::FrontendGoldFailurePanel>("GoldPanel");
        qs::catalogue::WeaponRow gun;
        gun.tag = "GUN";
        gun.stats = {1, 3, 0, 5};
        gun.buyAmmoAudio = "ammo_GUN";
        gun.localisationKey = "GUN_NAME";
        s.cat().AddWeapon(gun);
        qs::catalogue::AmmoItemRow unit;
        unit.weaponName = "GUN";
        unit.level = 1;
        unit.coinPrice = 50;
        unit.extraAmmo = 1;
        unit.analyticsId = "ammo_unit_gun";
        s.cat().AddAmmoItem(unit);
        s.sim().step();
    }
    template <class P>
    eng::fsm::Fsm* Panel(const char* name) {
        eng::Object* o = s.sim().world().create_object(name);
        s.sim().world().create_object("Window", o)->set_active(false);
        auto* machine = o->add<eng::fsm::Fsm>();
        machine->add_state("Idle");
        machine->add_state("Shown");
        machine->add_global(P::DisplayEvent, "Shown");
        o->add<P>();
        return machine;
    }
    // The map economy, built from the rows added so far (it reads the catalogue once).
    void Ready() {
        if (map) return;
        map = s.sim()
                  .world()
                  .create_object(std::string(qs::CustomisationMapData::ObjectName))
                  ->add<qs::CustomisationMapData>();
        s.sim().step();
    }
    // The gun owned with that many shots and equipped.
    void EquipGun(int uses) { s.profile().AcceptWeaponLevel("GUN", 0, "", uses, true); }
    static ConsumableRow Row(ConsumedEffect effect, const std::string& id, int coins, int gold,
                             std::vector<std::string> shops) {
        ConsumableRow row;
        row.effect = effect;
        row.analyticsId = id;
        row.localisationKey = id;
        row.hudIconName = "icon_" + id;
        row.coinPrice = coins;
        row.goldPrice = gold;
        row.shopTags = std::move(shops);
        row.modeTags = {"Tower", "Endless"};
        return row;
    }
    // Before Ready.
    equip_test::Perk Add(const ConsumableRow& row) { return s.perk(row); }
    void Wallet(int coins, int gold) {
        s.profile().currentCoins = coins;
        s.profile().currentGold = gold;
    }
    int PlayedClips() {
        int n = 0;
        for (const eng::AudioSource* a : s.sim().world().find_all<eng::AudioSource>(true))
            n += int(a->one_shot_clips().size());
        return n;
    }
    // "name item count spent" of each purchase event since the last call.
    std::vector<std::string> TakePurchaseEvents() { return shops_test::TakePurchaseEventLines(session); }

    equip_test::EquipSim s{{{"resources/ammo_GUN.json", R"({"type": "eng.AudioClip", "fields": {"length": 10}})"}}};
    qs_analytics_test::AnalyticsSession session{s.sim()};
    qs::CustomisationMapData* map = nullptr;
    eng::fsm::Fsm* coinPanel = nullptr;
    eng::fsm::Fsm* goldPanel = nullptr;
};

}  // namespace perk_shop_test
