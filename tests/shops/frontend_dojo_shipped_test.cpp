// The shipped main menu carries the dojo page, which trains the shipped attack rows, and the
// supplies shop, which sells the shipped supplies.
#include <gtest/gtest.h>

#include "tests/analytics/analytics_session.hpp"

#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_manager.hpp"
#include "messaging/legacy/igm_action.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_dojo_mediator.hpp"
#include "shops/frontend_dojo_widgets.hpp"

namespace {

// Walks the part rows of each dojo level in the catalogue the main menu loads. A price of -1
// passes as not sold in that currency, a positive one passes, and 0 or -2 fails.
TEST(ShippedDojo, EveryDojoPartIsPricedAboveZeroOrNotSoldInThatCurrency) {
    // The comma expression registers the game's types before the options reach the Sim
    // constructor, so the types are known when the simulation is built. The doubled parentheses
    // keep it one argument.
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    qs::CustomisationMgr* cat = qs::CustomisationMgr::GetFromCustomisationCentral();
    ASSERT_NE(cat, nullptr);
    // An empty catalogue would leave the loops below nothing to check, and the test would pass
    // without testing a price.
    ASSERT_FALSE(cat->allDojoSkillDatas.empty());
    for (const auto& level : cat->allDojoSkillDatas)
        for (const auto& part : level->proportions) {
            // Puts the part's id into a failure message, which would otherwise hold just the
            // price.
            SCOPED_TRACE(part->uniqueID);
            EXPECT_TRUE(part->coinPrice == -1 || part->coinPrice > 0) << part->coinPrice;
            EXPECT_TRUE(part->goldPrice == -1 || part->goldPrice > 0) << part->goldPrice;
        }
}

// First checks the price of each supply, then follows one discount from the mediator to the badge
// in the opened page's grid, and sees it dropped when the page is left.
TEST(ShippedSupplies, EverySupplyOnSaleIsPricedAboveZeroOrNotSoldInThatCurrency) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(2);
    qs::FrontendConsumablesMediator* supplies = qs::FrontendConsumablesMediator::GetFromCustomisationCentral();
    ASSERT_NE(supplies, nullptr);
    // Messages reach a shop by name, and the supplies answer to "PERKS". The cast gives the
    // mediator's interface pointer, the type the lookup is compared as.
    EXPECT_EQ(qs::IGMAction::GetShopInterface("PERKS"), static_cast<qs::IFrontendShopMediator*>(supplies));
    ASSERT_GT(supplies->GetNumItems(), 0);
    for (int i = 0; i < supplies->GetNumItems(); ++i) {
        std::shared_ptr<qs::catalogue::ConsumableGroup> group;
        std::shared_ptr<qs::catalogue::ConsumableType> type;
        // Fills both pointers, which start empty. The assertion must stop the test on failure,
        // because the next line dereferences type.
        ASSERT_TRUE(supplies->GetConsumableInfo(i, group, type));
        SCOPED_TRACE(type->localisationKey);
        EXPECT_TRUE(type->coinPrice == -1 || type->coinPrice > 0) << type->coinPrice;
        EXPECT_TRUE(type->goldPrice == -1 || type->goldPrice > 0) << type->goldPrice;
    }

    // Cleared by hand before the page opens, so that a rebuild left pending from the menu's start
    // is not what puts the badge up.
    supplies->wantsRegenerate = false;
    // The fraction 0.5 has to come out as the text 50% on the badge read further down.
    supplies->ApplyDiscount("SUP_HEALTH_S", 0, 0.5f);
    eng::Object* opener = sim.world().find("Button_JumpToSupplies");
    ASSERT_NE(opener, nullptr);
    sim.world().send_message(opener, "OnClick");
    sim.steps(2);
    // The sentry asked for a rebuild as the page opened, and the grid rebuilt on its next frame,
    // with the discount given before the opening on its badge.
    EXPECT_FALSE(supplies->wantsRegenerate);
    // The supply's key names its cell in the grid, and the badge is a child of that cell.
    eng::Object* badge = sim.world().find("Panel_Supplies/ItemsPanel/Grid/SUP_HEALTH_S/DISCOUNTED");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->active_self());
    EXPECT_EQ(badge->find_child("Label")->get<eng::ui::Label>()->text(), "50%\n OFF!");
    // Calls the exit handler straight on the panel's sentry, without moving the menu to another
    // screen. Leaving the page ends the offers, so a discount does not last into the next visit.
    sim.world().find("Panel_Supplies")->get<qs::FrontendConsumablesPanelSentry>()->DoMenuExit();
    EXPECT_FALSE(supplies->HasDiscounts());
}

// Drives the page as a player would, by OnClick messages, and reads the result back from its
// labels, bar and particles, with the profile's coins as the check on what was charged.
TEST(ShippedDojo, ThePageOpensAndItsAttackButtonTrainsALevelThroughItsParts) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    qs::FrontendDojoMediator* dojo = qs::FrontendDojoMediator::GetFromCustomisationCentral();
    ASSERT_NE(dojo, nullptr);
    EXPECT_EQ(qs::IGMAction::GetShopInterface("Dojo"), static_cast<qs::IFrontendShopMediator*>(dojo));
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // Enough for the three purchases below, which cost 2800 together.
    profile->currentCoins = 5000;

    eng::World& world = sim.world();
    // An assertion in a lambda leaves just the lambda, so a missing button is reported by name and
    // skipped while the test runs on.
    auto click = [&](const char* name) {
        eng::Object* button = world.find(name);
        ASSERT_NE(button, nullptr) << name;
        world.send_message(button, "OnClick");
    };
    click("Button_JumpToDojo");
    sim.steps(20);
    eng::Object* page = world.find("Panel_Dojo");
    ASSERT_NE(page, nullptr) << "the button opened the page";
    eng::Object* group = page->find_child("Group_Attack");
    ASSERT_NE(group, nullptr);
    auto text = [&](const char* path) { return group->find_child(path)->get<eng::ui::Label>()->text(); };
    auto bar = [&] { return group->find_child("Sprite_SkillBar")->get<eng::ui::Sprite>()->fill_amount(); };
    // This is the raw label text with its colour codes. The brace stands before a coin price; a
    // gold price has ^ in its place.
    EXPECT_EQ(text("Label_Price"), "[FFFFFF]{[-][D8D4D5]500[-]");
    EXPECT_EQ(text("Label_Level"), "Level 1");
    EXPECT_EQ(bar(), 0.0f);

    auto* firstPart = group->find_child("Effect_BuyAttack/Particles_Part1")->get<eng::ParticleSystem>();
    // Each row is what the page shows after one more press. The first part of level 1 fills half
    // the bar; the second fills it, yet the label stays at level 1 while the price moves on to
    // level 2. The third press trains level 2's first part, so the label changes and the bar drops
    // back to 0.5.
    const struct {
        const char* price;
        const char* level;
        float bar;
        bool partEffect;
    } steps[] = {{"[FFFFFF]{[-][D8D4D5]800[-]", "Level 1", 0.5f, true},
                 {"[FFFFFF]{[-][D8D4D5]1,500[-]", "Level 1", 1.0f, false},
                 {"[FFFFFF]{[-][D8D4D5]2,500[-]", "Level 2", 0.5f, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.price);
        // Stopped before each press, so that a playing effect can come from this purchase alone
        // and not from the one before.
        firstPart->stop();
        click("Button_BuyAttack");
        sim.steps(20);
        EXPECT_EQ(text("Label_Price"), s.price);
        EXPECT_EQ(text("Label_Level"), s.level);
        EXPECT_FLOAT_EQ(bar(), s.bar);
        EXPECT_EQ(firstPart->is_playing(), s.partEffect) << "only a part within a level plays its effect";
    }
    // Each press paid the price shown before it, so 5000 - 2800 = 2200 coins remain. The 2500
    // shown last is on offer and has not been charged.
    EXPECT_EQ(profile->currentCoins, 5000 - 500 - 800 - 1500);

    // The page's labels and bars poll the mediator every frame; with nothing changed that costs
    // no heap allocation. The remaster's two diagnostic passes of the scene, which write their
    // dumps, come first.
    sim.steps(200);
    // Waits for the log line of the second pass instead of a fixed number of frames, since the
    // allocations of a dump would otherwise fall into the counted frames.
    ASSERT_TRUE(sim.step_until([&] { return sim.logged("[QS-DIAG-GFX] pass=2 scene=MainMenu"); }, 15 * 64));
    size_t allocations = 0;
    {
        // The counter lives just for this block and is read before it ends, so the count covers
        // the sixty frames and not the assertions after them.
        eng::AllocationCounter counter;
        sim.steps(60);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

namespace {

// Tries three pages against three target screens, nine pairs in all. Each round opens the page
// anew, because the round before it has closed it.
TEST(ShippedDojo, ThePagesOpenedOverTheCharacterScreenCloseWhenTheMenuMovesToAnotherScreen) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    eng::World& world = sim.world();
    struct Page {
        const char* panel;
        const char* opener;
    };
    for (const Page& p : {Page{"Panel_Dojo", "Button_JumpToDojo"}, Page{"Panel_Gear", "Button_JumpToGear"},
                          Page{"Panel_Stamina", "Button_JumpToStamina"}}) {
        // The second argument lets the search find inactive objects, which it needs as the page
        // has not been opened yet. The pointer is then kept for all three rounds.
        eng::Object* page = world.find(p.panel, true);
        ASSERT_NE(page, nullptr) << p.panel;
        for (const char* screen : {"Button_JumpToSupplies", "Button_JumpToCharacter", "Button_JumpToWeapons"}) {
            SCOPED_TRACE(std::string(p.panel) + " then " + screen);
            world.send_message(world.find(p.opener), "OnClick");
            sim.steps(20);
            // Without this check a page that never opened would pass as one that closed.
            ASSERT_TRUE(page->active_in_hierarchy());
            world.send_message(world.find(screen), "OnClick");
            sim.steps(3);
            EXPECT_FALSE(page->active_in_hierarchy());
        }
    }
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST(ShippedSupplies, ThePageShowsEachSupplyWithItsPricesOrSoldOutMark) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    eng::World& world = sim.world();
    world.send_message(world.find("Button_JumpToSupplies"), "OnClick");
    sim.steps(3);
    eng::Object* grid = world.find("Panel_Supplies/ItemsPanel/Grid");
    ASSERT_NE(grid, nullptr);
    qs::FrontendConsumablesMediator* supplies = qs::FrontendConsumablesMediator::GetFromCustomisationCentral();
    ASSERT_NE(supplies, nullptr);
    // The grid holds one cell for each supply the mediator lists, so a cell left over from an
    // earlier build or a supply without a cell shows up here.
    EXPECT_EQ(int(grid->children().size()), supplies->GetNumItems());
    auto text = [&](const char* path) {
        eng::Object* o = grid->find_child(path);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : std::string("<none>");
    };
    auto shown = [&](const char* path) {
        eng::Object* o = grid->find_child(path);
        // Reads the object's own flag, not that of its parents. An absent child counts as not
        // shown.
        return o && o->active_self();
    };
    EXPECT_EQ(text("SUP_HEALTH_S/Label_TITLE"), "Small Medkit");
    // visible_text leaves out the colour codes, so the price reads as the brace and the number
    // alone.
    EXPECT_EQ(text("SUP_HEALTH_S/Button_Purchase_Coin/WEAPON_PRICE_COIN"), "{300");
    EXPECT_FALSE(shown("SUP_HEALTH_S/Button_Purchase_Gold")) << "not sold for gold";
    EXPECT_FALSE(shown("SUP_HEALTH_S/Duration"));
    EXPECT_TRUE(shown("SUP_STAMINA_3/Sprite_SOLDOUT")) << "stamina is full";
    EXPECT_FALSE(shown("SUP_STAMINA_3/Button_Purchase_Gold"));
    EXPECT_NE(world.find("Panel_Supplies/GroupsPanel/Groups"), nullptr);
    EXPECT_GT(world.find("Panel_Supplies/GroupsPanel/Groups")->children().size(), 0u);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace

namespace {

// Calls the tutorial trigger's fallback directly and checks its two effects: the analytics ids are
// rebuilt, and the menu scene is replaced.
TEST(ShippedDojo, TheTutorialPressFallingThroughLoadsTheLatestLevel) {
    eng::Sim sim((register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"}));
    sim.start();
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    sim.steps(3);
    qs::LevelManager* levels = qs::LevelManager::Instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->LatestLevel().has_value()) << "a fresh profile's latest level is the first floor";
    // The dojo page is still closed here, so the search has to include inactive objects to reach
    // its button.
    eng::Object* button = sim.world().find("Button_BuyAttack", true);
    ASSERT_NE(button, nullptr);
    auto* tutorial = button->get<qs::FrontendDojoPurchaseTutorialTrigger>();
    ASSERT_NE(tutorial, nullptr);
    qs_analytics_test::AnalyticsSession analytics(sim);
    // The accessor returns a reference to the stored id, so this plants a marker that a rebuild
    // has to overwrite.
    qs::AnalyticsSubmitter::AttackPowerSwrveID() = "stale";
    tutorial->OnFailureFallback();
    EXPECT_NE(qs::AnalyticsSubmitter::AttackPowerSwrveID(), "stale") << "the dojo ids are rebuilt";
    // The scene does not have to change within the call itself, so the test steps frames until the
    // active scene is another one, up to a limit.
    EXPECT_TRUE(sim.step_until([&] { return sim.engine().active_scene() != "MainMenu"; }, 10))
        << "the menu gave way to the latest level";
}

}  // namespace
