// The shipped main menu carries the weapons shop, which prices the shipped catalogue's weapons.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"

namespace {

using ShippedStatus = qs::FrontendWeaponsMediator::InteractionStatus;

TEST(ShippedWeaponsShop, TheMainMenuCarriesTheShopWhichPricesAndRanksTheShippedWeapons) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    qs::FrontendWeaponsMediator* shop = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    ASSERT_NE(shop, nullptr);
    // The cast turns the mediator into its interface base first, because the address of a base
    // part may differ from the object's own.
    EXPECT_EQ(qs::IGMAction::GetShopInterface("Weapons"), static_cast<qs::IFrontendShopMediator*>(shop));
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);

    shop->PromptItem("WEAPON_pistol");
    ASSERT_EQ(shop->promptedItem, "PISTOL");
    ASSERT_EQ(shop->activeItem.weaponName, "PISTOL") << "a prompt on the closed page shows its type";
    ASSERT_NE(shop->activeItem.GetWeaponType(), nullptr);
    EXPECT_GE(shop->activeItem.GetNumSelectionItems(), 1);
    int coin = -1, gold = -1, star = -1;
    // The expected status is worked out from the profile, so the check holds whether or not the
    // pistol is owned: unowned is Buyable, owned is Equipped or Equippable. The prices start at
    // -1, so the zeros below show that the call wrote them.
    const ShippedStatus base = shop->GetInteractionStatus(0, coin, gold, star);
    EXPECT_EQ(base, profile->IsWeaponUpgradeOwned("PISTOL", 0)
                        ? (profile->IsWeaponEquipped("PISTOL", 0) ? ShippedStatus::Equipped : ShippedStatus::Equippable)
                        : ShippedStatus::Buyable);
    EXPECT_EQ(coin, 0);
    EXPECT_EQ(gold, 0);
}

TEST(ShippedWeaponsShop, TheShotgunShowsItsLevelsAndBundleAndItsBaseBoughtOpensTheFirstUpgrade) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
    qs::FrontendWeaponsMediator* shop = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    ASSERT_NE(shop, nullptr);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // The steps below need an unowned shotgun; were it owned, item 0 would not be Buyable.
    ASSERT_FALSE(profile->IsWeaponOwned("SHOTGUN")) << "a fresh profile";

    shop->PromptItem("WEAPON_SHOTGUN");
    ASSERT_EQ(shop->promptedItem, "SHOTGUN");
    ASSERT_EQ(shop->activeItem.weaponName, "SHOTGUN");
    EXPECT_EQ(shop->activeItem.GetNumSelectionItems(), 5) << "the plain shotgun, three upgrades and the bundle";
    int coin = -1, gold = -1, star = -1;
    EXPECT_EQ(shop->GetInteractionStatus(0, coin, gold, star), ShippedStatus::Buyable);
    EXPECT_EQ(std::tie(coin, gold, star), std::make_tuple(2500, 25, 0));
    // Upgrades open in order, so item 1 is refused until item 0 is owned. The same question is
    // asked again after the purchase and must then give Buyable.
    EXPECT_NE(shop->GetInteractionStatus(1, coin, gold, star), ShippedStatus::Buyable) << "its base not yet owned";

    // 3000 coins against the price of 2500 leave 500, which shows that the coin price was charged
    // in full and once.
    profile->currentCoins = 3000;
    ASSERT_EQ(shop->RequestPurchase(true, 0, 0, false, false), qs::FrontendWeaponsMediator::PurchaseResult::Success);
    EXPECT_EQ(profile->currentCoins, 500);
    EXPECT_EQ(shop->GetInteractionStatus(1, coin, gold, star), ShippedStatus::Buyable);
    EXPECT_EQ(std::tie(coin, gold, star), std::make_tuple(4000, 40, 0));
}

// Gives null when either the panel or its window is missing. The caller asserts on that for both
// panels at the start of each case, which is why the later use in the same case goes without a
// check.
eng::Object* ShippedFailureWindow(eng::World& world, const char* panel) {
    eng::Object* o = world.find(panel);
    return o ? o->find_child("Window") : nullptr;
}

// The shipped entry's buttons wait for their delay, then buy or open the menu's own failure panel
// of the currency paid.
TEST(ShippedWeaponsShop, TheShotgunEntrysPriceButtonsBuyOrShowTheMenusFailurePanelOfTheirCurrency) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    eng::World& world = sim.world();
    qs::FrontendWeaponsMediator* shop = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    ASSERT_NE(shop, nullptr);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    eng::Object* open = world.find("Button_JumpToWeapons");
    ASSERT_NE(open, nullptr);
    world.send_message(open, "OnClick");
    // Opening the page starts the ribbon's own spring, so it gets 120 frames to finish before the
    // prompt asks for another type.
    sim.steps(120);
    // The type ribbon springs to the prompted type before the grid shows it.
    shop->PromptItem("WEAPON_SHOTGUN");
    sim.steps(120);
    ASSERT_EQ(shop->activeItem.weaponName, "SHOTGUN");

    struct Case {
        const char* button;
        int coins, gold;
        const char* panel;  // whose window shows, or none for a purchase
    };
    // Each failing case is one short in the currency paid and rich in the other: 2499 of 2500
    // coins with 99 gold, then 24 of 25 gold with 9999 coins. A button that charged the wrong
    // currency would therefore succeed. The purchase stands last, because the shotgun stays owned
    // afterwards and the cases before it expect it unowned.
    const Case cases[] = {
        {"Button_Purchase_Coin", 2499, 99, "Panel_CoinFailure"},
        {"Button_Purchase_Gold", 9999, 24, "Panel_GoldFailure"},
        {"Button_Purchase_Coin", 3000, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (const char* panel : {"Panel_CoinFailure", "Panel_GoldFailure"}) {
            eng::Object* window = ShippedFailureWindow(world, panel);
            ASSERT_NE(window, nullptr) << panel;
            // A window left open by the case before would otherwise count as this case's result.
            window->set_active(false);
        }
        profile->currentCoins = c.coins;
        profile->currentGold = c.gold;
        eng::Object* button = world.find(std::string("Grid/Entry_0/Panel_Weapon/") + c.button);
        ASSERT_NE(button, nullptr);
        world.send_message(button, "OnClick");
        // One frame falls within the button's delay, so nothing may be bought yet; the further 32
        // frames outlast it. A second wait shorter than the delay would look for the purchase
        // before it is made.
        sim.step();
        EXPECT_FALSE(profile->IsWeaponUpgradeOwned("SHOTGUN", 0)) << "within the delay";
        sim.steps(32);
        EXPECT_EQ(profile->IsWeaponUpgradeOwned("SHOTGUN", 0), c.panel == nullptr);
        for (const char* panel : {"Panel_CoinFailure", "Panel_GoldFailure"}) {
            SCOPED_TRACE(panel);
            // Both windows are compared, so the panel of the other currency must stay closed and a
            // purchase must open neither. Converting to std::string compares the text; comparing
            // the char pointers would compare addresses.
            EXPECT_EQ(ShippedFailureWindow(world, panel)->active_self(), c.panel && std::string(c.panel) == panel);
        }
    }
    EXPECT_EQ(profile->currentCoins, 500);
    EXPECT_TRUE(sim.unclaimed_errors().empty()) << sim.unclaimed_errors().front();
}

TEST(ShippedWeaponsShop, TheTypeRibbonCentresTheEquippedTypeAndATappedCellShowsItsType) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    qs::FrontendWeaponsMediator* shop = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    ASSERT_NE(shop, nullptr);
    eng::Object* jump = sim.world().find("Button_JumpToWeapons");
    ASSERT_NE(jump, nullptr);
    sim.world().send_message(jump, "OnClick");
    sim.steps(120);
    ASSERT_TRUE(shop->isMenuActive);
    qs::FrontendWeaponsSelectionPopulator* ribbon = shop->populator.get();
    ASSERT_NE(ribbon, nullptr) << "the looping ribbon registers";
    std::string centred;
    EXPECT_TRUE(ribbon->GetCenteredElementTag(centred));
    EXPECT_EQ(centred, "PISTOL");
    EXPECT_EQ(shop->activeItem.weaponName, "PISTOL");

    eng::Object* shotgun = sim.world().find("Ribbon/SHOTGUN_0");
    ASSERT_NE(shotgun, nullptr);
    sim.world().send_message(shotgun, "OnClick");
    // The tap only starts a spring, so the centred tag and the item shown are read after 120
    // frames, once the ribbon has settled.
    sim.steps(120);
    EXPECT_TRUE(ribbon->IsSettled());
    ASSERT_TRUE(ribbon->GetCenteredElementTag(centred));
    EXPECT_EQ(centred, "SHOTGUN");
    EXPECT_EQ(shop->activeItem.weaponName, "SHOTGUN");
    ASSERT_NE(shop->selectScrollPips.get(), nullptr);
    // One pip stands for each item of the shotgun: the base, three upgrades and the bundle.
    EXPECT_EQ(shop->selectScrollPips->myPipsCount, 5);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

// The page's tutorial trigger on a first start, which owns no weapon: the page opens on the first
// type, whose free base entry is highlighted with the grid locked; buying it clicks the completion
// object, which unlocks the grid, and so does every later click of it while the tutorial stays armed.
TEST(ShippedWeaponsShop, TheTutorialTriggerLeadsAFirstStartToTheFreePistolWhosePurchaseUnlocksTheGrid) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    eng::World& world = sim.world();
    qs::FrontendWeaponsMediator* shop = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_TRUE(shop && profile);
    ASSERT_FALSE(profile->IsWeaponOwned("PISTOL")) << "a first start owns no weapon";
    eng::Object* trigger = world.find("WeaponsTutorial/FrontendWeaponsTutorialTrigger");
    eng::Object* complete = world.find("WeaponsTutorial/FrontendWeaponsTutorialComplete");
    // ItemsPanel belongs to the page, which is still closed here, so this lookup passes true where
    // the two above do not.
    eng::Object* items = world.find("WeaponsPage/ItemsPanel", true);
    ASSERT_TRUE(trigger && complete && items);
    auto* drag = items->get<eng::ui::DragPanel>();
    ASSERT_NE(drag, nullptr);

    // Clicked while the page is closed, the trigger arms the tutorial after its delay.
    world.send_message(trigger, "OnClick");
    // The prompt is recorded at once, while the completion object is set only after the delay: it
    // is still empty after 5 frames and set by the 15th.
    EXPECT_EQ(shop->promptedItem, "PISTOL");
    sim.steps(5);
    EXPECT_EQ(shop->tutorialCompleteObject.get(), nullptr) << "within the delay";
    sim.steps(10);
    ASSERT_EQ(shop->tutorialCompleteObject.get(), complete);
    // The page is opened only after the tutorial is armed, so the highlight and the grid lock
    // checked below belong to this first opening.
    world.send_message(world.find("Button_JumpToWeapons"), "OnClick");
    sim.steps(120);
    ASSERT_EQ(shop->activeItem.weaponName, "PISTOL");
    eng::Object* base = world.find("Grid/Entry_0/Panel_Weapon");
    ASSERT_NE(base, nullptr);
    // The highlight shows as an enabled Tween and the lock as a disabled DragPanel; the purchase
    // below must undo the lock.
    EXPECT_TRUE(base->get<eng::ui::Tween>()->enabled()) << "the base entry is highlighted";
    EXPECT_FALSE(drag->enabled()) << "the grid is locked";

    world.send_message(base->find_child("Button_Purchase_Coin"), "OnClick");
    sim.steps(32);
    EXPECT_TRUE(profile->IsWeaponUpgradeOwned("PISTOL", 0));
    EXPECT_TRUE(drag->enabled()) << "the purchase completed the step";
    // A later highlight locks the grid again; the completion clicked at each later build unlocks it.
    drag->set_enabled(false);
    // The second click finds the grid already unlocked and must leave it so; a completion that
    // merely toggled the lock would end with the grid locked.
    for (int click = 0; click < 2; ++click) world.send_message(complete, "OnClick");
    EXPECT_TRUE(drag->enabled());
    EXPECT_TRUE(sim.unclaimed_errors().empty()) << sim.unclaimed_errors().front();
}

}  // namespace
