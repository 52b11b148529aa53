// The supplies page's views over a small catalogue and the shipped entry template: the grid's
// entries (texts, durations, badges, prices or the sold-out mark), their purchase buttons and
// failure panels, the prompted entry's centring, the group ribbon, pips, arrows and the price
// label, and a quiet frame's allocations.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/rows.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_failure_panels.hpp"
#include "frontend/frontend_gold_failure_panel.hpp"
#include "shops/frontend_consumables_mediator.hpp"
#include "shops/frontend_consumables_views.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace supplies_views_test {

using qs::FrontendConsumablesItemPopulator;
using qs::FrontendConsumablesMediator;
using Effect = qs::catalogue::ConsumedEffect;
using Row = qs::catalogue::ConsumableRow;

// A file that cannot be opened gives an empty string and no error here, so a wrong name shows up
// only later, when entries or their parts are not found.
std::string ShippedSuppliesTemplate(const std::string& name) {
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/content/templates/frontend/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // The fixture's project declares no UI layer; the views do not depend on it.
    std::string entry = text.str();
    // The 15 is the length of the searched text including its trailing space, so the two must
    // change together. Only this exact spacing is matched; a layer written in another way stays
    // in.
    for (size_t at; (at = entry.find("\"layer\": \"UI\", ")) != std::string::npos;) entry.erase(at, 15);
    return entry;
}

// The tag doubles as the localisation key, which is why the tests expect texts such as
// SUP_HEALTH_SName. The button key depends on the effect alone, so rows of one effect share the
// name shown on their ribbon cell.
Row Supply(Effect effect, const std::string& tag, int coin, int gold) {
    Row r;
    r.effect = effect;
    r.analyticsId = tag;
    r.localisationKey = tag;
    r.buttonLocalisationKey = "GRP_" + std::to_string(int(effect));
    r.coinPrice = coin;
    r.goldPrice = gold;
    r.modifierValue = 1;
    r.multiplierValue = 2;
    return r;
}

// Items 0-5: a health refill for three floors (250 coins or 3 gold), one sold for gold alone, two
// timed boosts (90 and 1 minutes), a coming-soon refill, a star-priced boost; before them
// pistol ammunition and an endless-only perk, which the shop leaves out.
std::vector<Row> StandardSupplies() {
    Row ammo = Supply(Effect::Ammo, "AMMO_PISTOL", 50, 1);
    ammo.weaponName = "PISTOL";
    // The only row with this effect, so leaving it out empties its whole group, which the ribbon
    // test relies on.
    Row endless = Supply(Effect::Modifier_Shield, "PERK_SHIELD", 10, 1);
    endless.shopTags = {"Endless"};
    Row health = Supply(Effect::Health, "SUP_HEALTH_S", 250, 3);
    health.lifetimeFloors = 3;
    Row boost90 = Supply(Effect::Multipler_XP, "SUP_XP_90", 100, 1);
    // The fraction checks that minutes are cut and not rounded: 90.7 reads as 90.
    boost90.lifetimeMinutes = 90.7f;
    Row boost1 = Supply(Effect::Multipler_XP, "SUP_XP_1", 100, 1);
    boost1.lifetimeMinutes = 1;
    Row soon = Supply(Effect::Health, "SUP_SOON", 10, 1);
    soon.comingSoon = true;
    Row star = Supply(Effect::Multipler_XP, "SUP_XP_STAR", 100, 1);
    star.starPrice = 5;
    star.lifetimeFloors = 1;
    // Row order is not item order, because items are listed group by group. SUP_SOON comes after
    // both timed boosts here but becomes item 2, behind the two other health refills, and the
    // boosts follow as items 3 to 5.
    return {ammo, endless, health, Supply(Effect::Health, "SUP_HEALTH_L", -1, 5), boost90, boost1, soon, star};
}

// Builds the simulated page apart from the gtest fixture, so that a plain TEST can make one with
// its own rows while SuppliesViews inherits it with the standard ones. The order matters:
// catalogue, then mediator, then a frame, then the page with its populator, then another frame in
// which the populator registers with the mediator and fills the grid.
struct SuppliesPage {
    explicit SuppliesPage(const std::vector<Row>& rows = StandardSupplies())
        : shop({{"templates/frontend/SuppliesEntry.json", ShippedSuppliesTemplate("SuppliesEntry")},
                {"templates/frontend/SuppliesGroupCell.json", ShippedSuppliesTemplate("SuppliesGroupCell")},
                {"templates/Pip.json", R"({"name": "Pip", "components": [{"type": "frontend.FrontendDiscretePip"}],
                    "children": [{"name": "Sprite_PipOn", "active": false}, {"name": "Sprite_PipOff"}]})"}}) {
        shop.weapon("PISTOL", {1, 1, 0, 20});
        for (const Row& r : rows) shop.perk(r);
        mediator = world().create_object("CustomisationCentral")->add<FrontendConsumablesMediator>();
        shop.sim().step();

        page = world().create_object("Panel_Supplies");
        eng::Object* items = world().create_object("ItemsPanel", page);
        eng::ui::Panel* clip = items->add<eng::ui::Panel>();
        clip->clipping = eng::ui::Clipping::SoftClip;
        // The visible width equals the grid's cell width of 420, so one entry fills the view and
        // dragging by 420 centres its neighbour.
        clip->clip_range = {0, 0, 420, 520};
        drag = items->add<eng::ui::DragPanel>();
        grid = world().create_object("Grid", items);
        grid->add<eng::ui::Grid>()->cell_width = 420;
        populator = grid->add<FrontendConsumablesItemPopulator>();
        populator->itemRowPrefab = Template("frontend/SuppliesEntry");
        // Chooses the wording of floor durations, not which items are listed; the boosts appear as
        // well.
        populator->currentEffect = Effect::Health;
        shop.sim().step();
        EXPECT_EQ(mediator->myItemPopulator.get(), populator);
    }

    eng::TemplateRef Template(const char* name) { return eng::TemplateRef(shop.sim().content()->find_template(name)); }
    eng::World& world() { return shop.sim().world(); }
    // Looks the entry up by name on each call, so it stays right after a rebuild has replaced the
    // entries. An empty path gives the entry itself, and a missing entry or part gives null.
    eng::Object* At(const std::string& tag, std::string_view path = {}) const {
        eng::Object* entry = grid->find_child(tag);
        return entry && !path.empty() ? entry->find_child(path) : entry;
    }
    // Reads the object's own flag and ignores its parents. A missing object also counts as not
    // shown, so a misspelt path would satisfy an EXPECT_FALSE.
    bool Shown(const std::string& tag, std::string_view path) const {
        eng::Object* o = At(tag, path);
        return o && o->active_self();
    }
    // A missing label gives a text that names the path, so a failed comparison tells it from an
    // empty label.
    std::string Text(const std::string& tag, std::string_view path) const {
        eng::Object* o = At(tag, path);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "<no label " + std::string(path) + ">";
    }
    qs::FrontendConsumablesPurchaseButton* Button(const std::string& tag, std::string_view path) const {
        eng::Object* o = At(tag, path);
        return o ? o->get<qs::FrontendConsumablesPurchaseButton>() : nullptr;
    }
    // The event is global, so it is accepted in whatever state the machine is in, and leading back
    // to Idle lets it be counted again and again.
    eng::fsm::Fsm* Machine(const std::string& objectName, const char* event) {
        auto* fsm = world().create_object(objectName)->add<eng::fsm::Fsm>();
        fsm->add_state("Idle");
        fsm->add_global(event, "Idle");
        return fsm;
    }
    // The history grows over the whole test, so callers compare with an earlier count unless they
    // expect none so far. Each match adds 1 through the bool.
    static int EventsSent(const eng::fsm::Fsm* fsm, const std::string& event) {
        int n = 0;
        for (const std::string& h : fsm->history()) n += h == "event:" + event;
        return n;
    }
    // Half a second is 32 frames of 1/64 s; a fraction of a frame is dropped.
    void Wait(double seconds) { shop.sim().steps(int(seconds * 64), 1.0 / 64); }

    // Declared first because the constructor body and the helpers below reach the world through
    // it.
    equip_test::EquipSim shop;
    FrontendConsumablesMediator* mediator = nullptr;
    eng::Object* page = nullptr;
    eng::ui::DragPanel* drag = nullptr;
    eng::Object* grid = nullptr;
    FrontendConsumablesItemPopulator* populator = nullptr;
};

class SuppliesViews : public ::testing::Test, public SuppliesPage {};

TEST_F(SuppliesViews, EntryNIsItemNNamedAfterItsTagWithItsButtonsPointingAtIt) {
    const std::vector<std::string> tags = {"SUP_HEALTH_S", "SUP_HEALTH_L", "SUP_SOON",
                                           "SUP_XP_90",    "SUP_XP_1",     "SUP_XP_STAR"};
    ASSERT_EQ(populator->GetNumItems(), int(tags.size()));
    ASSERT_EQ(mediator->GetNumItems(), int(tags.size()));
    // The position in the grid, the row's index and the index on both buttons must agree, since a
    // purchase passes only the index to the mediator. If they drifted apart, a press would buy
    // another item.
    for (int i = 0; i < int(tags.size()); ++i) {
        const std::string& tag = tags[size_t(i)];
        SCOPED_TRACE(tag);
        ASSERT_EQ(grid->children()[size_t(i)]->name(), tag);
        EXPECT_EQ(At(tag)->get<qs::FrontendConsumablesRow>()->GetItemIndex(), i);
        EXPECT_EQ(Button(tag, "Button_Purchase_Coin")->itemIndex, i);
        EXPECT_EQ(Button(tag, "Button_Purchase_Gold")->itemIndex, i);
        EXPECT_EQ(Text(tag, "Label_TITLE"), tag + "Name");
        EXPECT_EQ(Text(tag, "Label_DESCRIPTION"), tag + "Description");
    }
}

TEST_F(SuppliesViews, DurationsReadWholeMinutesAsHoursAndFloorsByTheEffectShown) {
    struct Case {
        const char* tag;
        Effect shown;
        const char* text;  // "" for a hidden duration
    };
    // The number and the word are chosen separately. Minutes are printed as they are beside the
    // hour word, 90.7 giving "90 HourPlural", and exactly 1 takes the singular key. For floors the
    // word follows the populator's currentEffect and not the item's own effect, so the same health
    // refill reads as floors or as uses. An item with neither lifetime hides its duration.
    const Case cases[] = {
        {"SUP_XP_90", Effect::Health, "90 HourPlural"},
        {"SUP_XP_1", Effect::Health, "1 Hour"},
        {"SUP_HEALTH_S", Effect::Health, "3 FloorPlural"},
        {"SUP_HEALTH_S", Effect::Ammo, "3 ConsumableUseCounterPlural"},
        {"SUP_XP_STAR", Effect::Health, "1 Floor"},
        {"SUP_XP_STAR", Effect::Ammo, "1 ConsumableUseCounter"},
        {"SUP_HEALTH_L", Effect::Health, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " shown as effect " + std::to_string(int(c.shown)));
        populator->currentEffect = c.shown;
        // The texts are written when the entries are built, so a new currentEffect shows only
        // after a rebuild.
        populator->RegenerateTheGrid();
        const bool shown = *c.text != 0;
        EXPECT_EQ(Shown(c.tag, "Duration"), shown);
        if (shown) {
            EXPECT_EQ(Text(c.tag, "Duration/Label_DURATION_AMOUNT"), c.text);
        }
    }

    using DT = FrontendConsumablesMediator::DurationType;
    // Both start at values the call must overwrite: with no item it returns false and still sets
    // Forever and 0.
    DT type = DT::Hours;
    int value = 7;
    EXPECT_FALSE(FrontendConsumablesItemPopulator::TranslateDurationValue(type, value, Effect::Health, nullptr));
    EXPECT_EQ(type, DT::Forever);
    EXPECT_EQ(value, 0);
}

TEST_F(SuppliesViews, BadgesShowTheCoinPercentElseTheGoldOne) {
    // The gold cut comes first in the arguments. This item has only gold, 30%, so the badge falls
    // back to it; the next has 40% gold and 25% coin, and the coin figure wins although it is
    // smaller.
    mediator->ApplyDiscount("SUP_HEALTH_S", 0.3f, 0);
    mediator->ApplyDiscount("SUP_XP_90", 0.4f, 0.25f);
    populator->RegenerateTheGrid();
    EXPECT_TRUE(Shown("SUP_HEALTH_S", "DISCOUNTED"));
    EXPECT_EQ(Text("SUP_HEALTH_S", "DISCOUNTED/Label"), "30%\n OFF!");
    EXPECT_TRUE(Shown("SUP_XP_90", "DISCOUNTED"));
    EXPECT_EQ(Text("SUP_XP_90", "DISCOUNTED/Label"), "25%\n OFF!");
    EXPECT_FALSE(Shown("SUP_XP_1", "DISCOUNTED"));
}

TEST_F(SuppliesViews, PricesShowTheCurrenciesSoldFreeOnTheCoinButtonOrOnlyTheSoldOutMark) {
    EXPECT_EQ(Text("SUP_HEALTH_S", "Button_Purchase_Coin/WEAPON_PRICE_COIN"), "{250");
    EXPECT_EQ(Text("SUP_HEALTH_S", "Button_Purchase_Gold/WEAPON_PRICE_GOLD"), "^3");
    // The "or" label joins two prices, so it shows only while both buttons do.
    EXPECT_TRUE(Shown("SUP_HEALTH_S", "Label_OR"));
    EXPECT_FALSE(Shown("SUP_HEALTH_S", "Sprite_SOLDOUT"));

    EXPECT_FALSE(Shown("SUP_HEALTH_L", "Button_Purchase_Coin")) << "not sold for coins";
    EXPECT_TRUE(Shown("SUP_HEALTH_L", "Button_Purchase_Gold"));
    EXPECT_FALSE(Shown("SUP_HEALTH_L", "Label_OR"));

    // This item has a price of 10 coins and 1 gold, so the buttons are hidden by its coming-soon
    // flag and not by a missing price.
    for (const char* part : {"Button_Purchase_Coin", "Button_Purchase_Gold", "Label_OR"}) {
        SCOPED_TRACE(part);
        EXPECT_FALSE(Shown("SUP_SOON", part)) << "whatever its prices";
    }
    EXPECT_TRUE(Shown("SUP_SOON", "Sprite_SOLDOUT"));

    // A message makes it free: a purchase through the coin button then spends nothing.
    mediator->ApplyDiscount("SUP_HEALTH_S", 0, 1);
    // Refreshes the prices on the existing entries, so the new discount shows without a rebuild.
    populator->OnPriceChange();
    EXPECT_EQ(Text("SUP_HEALTH_S", "Button_Purchase_Coin/WEAPON_PRICE_COIN"), "Free");
    EXPECT_TRUE(Shown("SUP_HEALTH_S", "Button_Purchase_Coin"));
    // Only the coin price was cut and the item still costs 3 gold, so a gold button left visible
    // would offer to charge for something free.
    EXPECT_FALSE(Shown("SUP_HEALTH_S", "Button_Purchase_Gold"));
    EXPECT_FALSE(Shown("SUP_HEALTH_S", "Label_OR"));
    EXPECT_EQ(Button("SUP_HEALTH_S", "Button_Purchase_Coin")->paymentMethod, qs::PaymentMethod::Coins);
}

TEST_F(SuppliesViews, PurchaseButtonsBuyAfterTheirDelayAndShowTheirCurrencysFailurePanel) {
    eng::fsm::Fsm* coinPanel = Machine("CoinPanel", "TriggerCoinFailurePanel");
    // The panel component sits on the same object as the machine, so a failure shown by the panel
    // appears in that machine's history. The frame below lets both panels start before a button
    // needs them.
    coinPanel->object().add<qs::FrontendCoinFailurePanel>();
    eng::fsm::Fsm* goldPanel = Machine("GoldPanel", "TriggerGoldFailurePanel");
    goldPanel->object().add<qs::FrontendGoldFailurePanel>();
    shop.sim().step();

    // Enough for one refill at 250 coins. The 50 left over make the next coin purchase, at 100,
    // fail.
    shop.profile().currentCoins = 300;
    qs::FrontendConsumablesPurchaseButton* coin = Button("SUP_HEALTH_S", "Button_Purchase_Coin");
    coin->OnClick();
    EXPECT_EQ(shop.profile().currentCoins, 300) << "waits for its delay";
    Wait(0.5);
    EXPECT_EQ(shop.profile().currentCoins, 50);
    EXPECT_EQ(EventsSent(coinPanel, "TriggerCoinFailurePanel"), 0);

    struct Case {
        const char* tag;
        const char* button;
        qs::PaymentMethod method;
        int coinPanels, goldPanels;
    };
    // Each row should raise one panel and leave the other alone. There is no separate panel for
    // stars: a refused star payment uses the gold one.
    const Case cases[] = {
        {"SUP_XP_90", "Button_Purchase_Coin", qs::PaymentMethod::Coins, 1, 0},  // 50 coins of 100
        {"SUP_HEALTH_L", "Button_Purchase_Gold", qs::PaymentMethod::Gold, 0, 1},
        {"SUP_XP_STAR", "Button_Purchase_Gold", qs::PaymentMethod::Stars, 0, 1},  // no stars yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const int coins = EventsSent(coinPanel, "TriggerCoinFailurePanel");
        const int gold = EventsSent(goldPanel, "TriggerGoldFailurePanel");
        // Looked up afresh for each case, because a purchase asks for the grid to be rebuilt and
        // that replaces the entries with their buttons.
        qs::FrontendConsumablesPurchaseButton* b = Button(c.tag, c.button);
        b->SetPaymentMethod(c.method);
        b->OnClick();
        Wait(0.5);
        EXPECT_EQ(EventsSent(coinPanel, "TriggerCoinFailurePanel"), coins + c.coinPanels);
        EXPECT_EQ(EventsSent(goldPanel, "TriggerGoldFailurePanel"), gold + c.goldPanels);
    }
    EXPECT_EQ(shop.profile().currentCoins, 50);

    // Closing the page mid-delay answers the press at once.
    shop.profile().currentCoins = 400;
    // No frame runs between the click and the closing, so the 100 coins can only have been taken
    // by the deactivation itself. A pending purchase is completed, not dropped.
    Button("SUP_XP_1", "Button_Purchase_Coin")->OnClick();
    page->set_active(false);
    EXPECT_EQ(shop.profile().currentCoins, 300);
}

TEST_F(SuppliesViews, ThePromptedEntryBecomesTheResetPositionAndThePromptIsUsedUp) {
    // The position is the index divided by the last index: 3 / (6 - 1) = 0.6. Clearing the prompt
    // keeps a later rebuild from jumping back to this entry.
    mediator->promptedItem = "SUP_XP_90";  // item 3 of 6
    populator->RegenerateTheGrid();
    EXPECT_FLOAT_EQ(drag->relative_position_on_reset.x, 3.0f / 5.0f);
    EXPECT_FLOAT_EQ(drag->relative_position_on_reset.y, 0);
    EXPECT_TRUE(mediator->promptedItem.empty());
}

TEST(SuppliesViewsPrompt, TheFifthOfNineSetsTheMiddleAndASingleItemNone) {
    {
        std::vector<Row> nine;
        // The tags SUP_0 to SUP_8 follow the index, so SUP_4 has four entries on either side and
        // sits at 4 / 8 = 0.5.
        for (int i = 0; i < 9; ++i) nine.push_back(Supply(Effect::Health, "SUP_" + std::to_string(i), 10, 1));
        SuppliesPage page(nine);
        page.mediator->promptedItem = "SUP_4";
        page.populator->RegenerateTheGrid();
        EXPECT_FLOAT_EQ(page.drag->relative_position_on_reset.x, 0.5f);
        EXPECT_FLOAT_EQ(page.drag->relative_position_on_reset.y, 0);
        EXPECT_TRUE(page.mediator->promptedItem.empty());
    }
    {
        // With one item the last index is 0 and the division would be 0 / 0, so the position stays
        // at 0. The prompt is still used up.
        SuppliesPage page({Supply(Effect::Health, "SUP_ONLY", 10, 1)});
        page.mediator->promptedItem = "SUP_ONLY";
        page.populator->RegenerateTheGrid();
        EXPECT_FLOAT_EQ(page.drag->relative_position_on_reset.x, 0);
        EXPECT_TRUE(page.mediator->promptedItem.empty());
    }
}

TEST_F(SuppliesViews, TheGridFollowsTheCentredEntryAndRebuildsOncePerOpening) {
    EXPECT_EQ(populator->GetCurrentItem(), 0);
    // Dragging the content left by one cell width brings entry 1 to the centre. The populator
    // notices on the next frame and passes the index on to the mediator.
    drag->move_relative({-420, 0, 0});
    shop.sim().step();
    EXPECT_EQ(populator->GetCurrentItem(), 1);
    EXPECT_EQ(mediator->currentItemIndex, 1);

    // A rebuild makes new entry objects, so the address of the first one tells whether the grid
    // was rebuilt.
    eng::Object* first = grid->children().front();
    shop.sim().steps(3);
    EXPECT_EQ(grid->children().front(), first) << "no rebuild while nothing asks";
    // Opening the menu only sets wantsRegenerate. The populator rebuilds on its next frame and
    // clears the flag, without which it would rebuild on each frame.
    mediator->OnConsumablesMenuActivate();
    shop.sim().step();
    EXPECT_FALSE(mediator->wantsRegenerate);
    EXPECT_NE(grid->children().front(), first);
    EXPECT_EQ(populator->GetNumItems(), 6);
}

TEST_F(SuppliesViews, ArrowsShowWhereMoreItemsLieAndPipsCountTheEntries) {
    auto* pips = world().create_object("Pips", page)->add<qs::FrontendConsumablesDiscreteScrollPips>();
    pips->pipPrefab = Template("Pip");
    auto* next = world().create_object("Arrow_Next", page)->add<qs::FrontendConsumablesItemArrows>();
    auto* previous = world().create_object("Arrow_Previous", page)->add<qs::FrontendConsumablesItemArrows>();
    // Set before the first frame, because the side decides which of the mediator's two slots the
    // arrow registers in: left is the lower one, otherwise the upper.
    previous->isLeft = true;
    shop.sim().step();
    EXPECT_EQ(mediator->upperSelectionArrow.get(), next);
    EXPECT_EQ(mediator->lowerSelectionArrow.get(), previous);
    EXPECT_EQ(pips->object().children().size(), 6u);
    EXPECT_TRUE(next->object().active_self()) << "updated when registered";
    EXPECT_FALSE(previous->object().active_self());

    struct Case {
        int item, count;
        bool previous, next;
    };
    // An arrow shows when an item lies on its side: previous for an index above 0, next for an
    // index below count - 1. A single item has neither.
    for (const Case& c :
         {Case{0, 5, false, true}, Case{4, 5, true, false}, Case{2, 5, true, true}, Case{0, 1, false, false}}) {
        SCOPED_TRACE("item " + std::to_string(c.item) + " of " + std::to_string(c.count));
        mediator->UpdateSelectionArrows(c.item, c.count);
        EXPECT_EQ(previous->object().active_self(), c.previous);
        EXPECT_EQ(next->object().active_self(), c.next);
    }

    // Five cells of 420 reach entry 5, the last of six. The final case above left both arrows
    // hidden, so the previous arrow showing again proves that the drag itself updates them.
    drag->move_relative({-5 * 420, 0, 0});
    shop.sim().step();
    EXPECT_EQ(mediator->currentItemIndex, 5);
    EXPECT_TRUE(previous->object().active_self());
    EXPECT_FALSE(next->object().active_self()) << "the last entry";
    const eng::Object* lit = pips->object().children()[5]->find_child("Sprite_PipOn");
    EXPECT_TRUE(lit && lit->active_self());
}

TEST_F(SuppliesViews, TheRibbonHasACellPerGroupTheShopSellsFrom) {
    eng::Object* ribbonPanel = world().create_object("GroupsPanel", page);
    ribbonPanel->add<eng::ui::Panel>();
    ribbonPanel->add<eng::ui::DragPanel>();
    eng::Object* cells = world().create_object("Groups", ribbonPanel);
    cells->add<eng::ui::Grid>()->cell_width = 160;
    auto* ribbon = cells->add<qs::FrontendConsumableSelectionPopulator>();
    ribbon->uiPrefab = Template("frontend/SuppliesGroupCell");
    shop.sim().step();
    ASSERT_EQ(cells->children().size(), 2u) << "neither the ammunition nor the endless-only group";
    // The groups keep catalogue order, health before the boosts. Three items lie behind each cell,
    // so cells count groups and not items.
    const Effect expected[] = {Effect::Health, Effect::Multipler_XP};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        eng::Object* cell = cells->children()[i];
        const auto* button = cell->get<qs::FrontendConsumablesSelectorButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetEffect(), expected[i]);
        EXPECT_EQ(button->mediator.get(), mediator);
        const eng::ui::Label* name = cell->find_child("Label_NAME")->get<eng::ui::Label>();
        EXPECT_EQ(name->visible_text(), "GRP_" + std::to_string(int(expected[i])));
        EXPECT_FALSE(cell->find_child("Label_EQUIPPED")->active_self());
    }
    // Starts as an effect no cell has, so the expected value can only have been written by the
    // call.
    Effect centred = Effect::Ammo;
    EXPECT_TRUE(ribbon->GetCenteredElementTag(centred));
    EXPECT_EQ(centred, Effect::Health);
    EXPECT_FALSE(ribbon->forceRegeneration);
}

TEST_F(SuppliesViews, ThePriceLabelAsksForNoItemAndKeepsItsText) {
    eng::Object* o = world().create_object("Label_Price", page);
    auto* label = o->add<eng::ui::Label>();
    label->set_text("scene text");
    auto* price = o->add<qs::FrontendConsumablesPrice>();
    price->moneyType = qs::FrontendConsumablesPrice::MoneyType::Coins;
    // The label has its mediator by now but names no item, so its price stays at -1 and the
    // existing text must not be replaced by it.
    shop.sim().steps(2);
    EXPECT_EQ(price->mediator.get(), mediator);
    EXPECT_EQ(price->price, -1);
    EXPECT_EQ(label->text(), "scene text");
}

TEST_F(SuppliesViews, AFrameWithThePageOpenAndNothingChangingAllocatesNothing) {
    auto* pips = world().create_object("Pips", page)->add<qs::FrontendConsumablesDiscreteScrollPips>();
    pips->pipPrefab = Template("Pip");
    world().create_object("Arrow_Next", page)->add<qs::FrontendConsumablesItemArrows>();
    auto* price = world().create_object("Label_Price", page)->add<qs::FrontendConsumablesPrice>();
    price->moneyType = qs::FrontendConsumablesPrice::MoneyType::Gold;
    // Lets the new components start, build their pips and settle first, since that work may
    // allocate.
    shop.sim().steps(5);
    // Counting begins here, so nothing but the single frame may stand between this line and the
    // check.
    eng::AllocationCounter counter;
    shop.sim().step();
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace supplies_views_test
