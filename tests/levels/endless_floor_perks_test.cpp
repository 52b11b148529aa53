// The shipped endless run's perks screen: a tap on the lit machine opens the HUD's copy, priced
// with the machine's discount while it is lit, and at full price once the next section has
// turned the machine off.
#include <gtest/gtest.h>

#include <memory>

#include "catalogue/customisation_map_data.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/world.hpp"
#include "hud/hud_number.hpp"
#include "levels/level_manager.hpp"
#include "levels/vending_machine.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_endless_perk.hpp"
#include "tests/levels/boss_floor_fixture.hpp"

namespace {

using boss_floor_test::BossFloorRun;

qs::VendingMachine* EndlessPerksLitMachine(eng::World& world) {
    for (qs::VendingMachine* machine : world.find_all<qs::VendingMachine>())
        if (machine->IsTurnedOn()) return machine;
    return nullptr;
}

TEST(EndlessFloorPerks, TheLitMachineOpensThePerksScreenAtItsDiscount) {
    BossFloorRun run;
    ASSERT_TRUE(run.BootToTitle());
    eng::Sim& sim = run.sim();
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // A 20 % vending-price perk, held in the loadout once the machine is lit.
    auto vendingPerk = std::make_shared<qs::profile::MultiplierUpgrade>();
    vendingPerk->toWhat = qs::profile::MultiplierToWhat::VendingPrices;
    vendingPerk->multiplier = 0.2f;
    auto vending = std::make_shared<qs::profile::Upgrade>();
    vending->upgrade = vendingPerk;

    qs::LevelManager::Instance()->LoadLevel(0, 0, 0, true);
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Endless_Floor\" loaded"); }, 64 * 10));
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("scene \"Scenery_Docks\" loaded"); }, 64 * 2));
    // The first endless perk (the health refill) at 100 coins.
    qs::CustomisationMapData* map = qs::CustomisationMapData::GetPersistentInstance();
    ASSERT_TRUE(map && !map->GetAllEndlessPerks().empty());
    qs::catalogue::ConsumableType& health = *map->GetAllEndlessPerks()[0]->consumables.at(0);
    health.coinPrice = 100;
    health.goldPrice = -1;
    auto* waves = sim.content()->asset<qs::HUDNumber>("hud/WaveIndex");
    ASSERT_NE(waves, nullptr);
    ASSERT_TRUE(run.FightUntil([&] { return run.Kills() >= 1 && run.ClickNextSection(); }, 40));
    ASSERT_TRUE(run.FightUntil([&] { return waves->IntValue() == 2; }, 20));
    ASSERT_TRUE(run.FightUntil([&] { return EndlessPerksLitMachine(sim.world()) != nullptr; }, 50));
    profile->temporaryUpgradeLoadout.push_back(vending);

    eng::Object* panel = sim.world().find("Panel_EndlessPerks", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->active_self());
    sim.world().send_message(&EndlessPerksLitMachine(sim.world())->object(), "OnClick");
    sim.steps(2);
    EXPECT_TRUE(panel->active_self());
    eng::Object* perk = panel->find_child("Perk_Health");
    ASSERT_NE(perk, nullptr);
    EXPECT_EQ(perk->find_child("Label_PRICE")->get<eng::ui::Label>()->visible_text(), "{80");

    ASSERT_TRUE(run.FightUntil([&] { return run.ClickNextSection(); }, 10));
    sim.steps(2);
    EXPECT_EQ(perk->get<qs::FrontendEndlessPerk>()->GetPrice(0), 100);
}

}  // namespace
