// The shipped weapon customiser template over a small catalogue: its ribbons, tabs, information
// and interaction panels, equip button and opener, driven through clicks and frames.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/rows.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"
#include "profile/upgrades.hpp"
#include "shops/frontend_weapons_buttons.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::FrontendWeaponsMediator;
using PanelStats = qs::catalogue::WeaponStats;

// Runs the customiser's real templates, read from the source tree, against a rifle with a handful
// of patterns and attachments. Build() fills the catalogue and the profile, sets up the mediator
// and then instantiates the template, and it must run once before any other helper, since they all
// look below the root it creates. Tests open the page, click objects by path, step frames for the
// panels to respond, and read labels, visibility, the mediator and the profile. The mediator holds
// the selection that ribbons, panels and buttons share. Tests over several catalogues build a new
// world for each case.
std::string ShippedCustomiserFile(const std::string& name) {
    // A file that cannot be opened yields an empty string and no error here, so a wrong name first
    // shows up when the template is used.
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/content/templates/frontend/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // The fixture's project declares no UI layer; the panels do not depend on it.
    std::string file = text.str();
    // The 15 is the exact length of the text searched for, counting its quotes and the trailing
    // space. The two must change together, or the erase would cut into the JSON beside it.
    for (size_t at; (at = file.find("\"layer\": \"UI\", ")) != std::string::npos;) file.erase(at, 15);
    return file;
}

// Patterns are visible unless stated otherwise, so {"PLAIN"} is enough for an ordinary one.
struct CustomiserPatternSpec {
    std::string tag;
    bool hidden = false;
};

// One simulation per catalogue, so a table of catalogues can build several.
struct CustomiserWorld {
    // The rifle's plain level owned and equipped; its patterns and attachments as given.
    void Build(const std::vector<CustomiserPatternSpec>& patterns) {
        qs::catalogue::WeaponRow rifle;
        rifle.tag = "RIFLE";
        // The order is damage, target, cooldown and clip, as the information panel's tests show:
        // with FITTED's four ones added, damage reads 11 and the clip 13.
        rifle.stats = {10, 2, 4, 12};
        shop.cat().AddWeapon(rifle);
        qs::catalogue::WeaponUpgradeRow unowned;
        unowned.weaponTag = "RIFLE";
        // Catalogue levels count from 1 while the profile and the mediator count items from 0, so
        // this level 2 is item 1, the one the opener has to refuse.
        unowned.level = 2;
        shop.cat().AddWeaponUpgrade(unowned);
        for (const CustomiserPatternSpec& p : patterns) {
            qs::catalogue::WeaponPatternRow row;
            row.patternTag = p.tag;
            row.weaponTag = "RIFLE";
            row.level = 1;
            row.coinPrice = 300;
            row.goldPrice = 3;
            row.hidden = p.hidden;
            shop.cat().AddWeaponPattern(row);
        }
        // The order of these calls is the order of the ribbon's cells and of
        // selectedAttachmentIndex, so WORSE is index 0.
        attachment("WORSE", {-3, 0, 2, 0}, 500, 5);
        attachment("BETTER", {3, 0, -2, 0}, 400, 4);
        attachment("FITTED", {1, 1, 1, 1}, 100, 1);
        // The first pattern passed in becomes the equipped one, whatever its hidden flag. In the
        // ribbon's case with no visible pattern that is SECRET, so the rifle wears a pattern that
        // its ribbon does not list.
        ASSERT_TRUE(shop.profile().AcceptWeaponLevel("RIFLE", 0, patterns.empty() ? "" : patterns[0].tag, 5, true));
        ASSERT_TRUE(shop.profile().AcceptWeaponAttachment("RIFLE", 0, "FITTED"));
        shop.profile().currentCoins = 1000;

        mediator = world().create_object("CustomisationCentral")->add<FrontendWeaponsMediator>();
        // Weapon, item and open page are set before the template is instantiated, so the panels'
        // first frame already finds a complete selection.
        mediator->activeItem.SetWeaponIfDifferent("RIFLE");
        mediator->currentSelectedItemIndex = 0;
        mediator->isMenuActive = true;
        root = eng::instantiate(world(), *shop.sim().content()->find_template("frontend/WeaponsCustomiser"));
        ASSERT_NE(root, nullptr);
        shop.sim().step();
    }
    void attachment(const std::string& tag, PanelStats stats, int coins, int gold) {
        qs::catalogue::WeaponAttachmentRow row;
        row.attachmentTag = tag;
        row.weaponTag = "RIFLE";
        row.level = 1;
        row.stats = stats;
        row.coinPrice = coins;
        row.goldPrice = gold;
        row.iconName = "icon_" + tag;
        shop.cat().AddWeaponAttachment(row);
    }
    eng::World& world() { return shop.sim().world(); }
    eng::Object* at(const std::string& path) const { return root->find_child(path); }
    void click(const std::string& path) {
        eng::Object* target = at(path);
        // ASSERT macros need a function that returns void, which is why click() and Build() report
        // failure this way. A failed one leaves this helper and not the calling test.
        ASSERT_NE(target, nullptr) << path;
        world().send_message(target, "OnClick");
    }
    void Open() {
        // The root carries the opener, so a click on it stands for the page's customise button.
        // Callers rely on the two frames that follow to have the panel shown and its ribbon
        // filled.
        world().send_message(root, "OnClick");
        shop.sim().steps(2);
    }
    void OpenAttachments() {
        Open();
        click("Panel_Customiser/Button_Tab_Attachments");
        shop.sim().steps(2);
    }
    std::string text(const std::string& path) const {
        eng::Object* o = at(path);
        eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // Unlike text(), this expects both the object and its label to exist.
    eng::Color colour(const std::string& path) const { return at(path)->get<eng::ui::Label>()->color(); }
    // Visibility includes the parents: an active child below a closed page counts as hidden, and
    // so does a path that leads nowhere.
    bool shown(const std::string& path) const {
        eng::Object* o = at(path);
        return o && o->active_in_hierarchy();
    }
    std::vector<std::string> cellNames(const std::string& ribbon) const {
        std::vector<std::string> names;
        for (eng::Object* cell : at(ribbon)->children()) names.push_back(cell->name());
        return names;
    }

    // The two ribbon paths name an object and need a "/" before a cell's name, whereas kStats and
    // kInteraction end in one, so child names are appended to them directly.
    static constexpr const char* kPatternRibbon = "Panel_Customiser/PatternsPage/RibbonPanel/Ribbon";
    static constexpr const char* kAttachmentRibbon = "Panel_Customiser/AttachmentsPage/RibbonPanel/Ribbon";
    static constexpr const char* kStats = "Panel_Customiser/InformationPanel/Stats/";
    static constexpr const char* kInteraction = "Panel_Customiser/InteractionPanel/";

    // The customiser is later found as "frontend/WeaponsCustomiser", without the folder prefix and
    // extension used here. The two cell templates are supplied as well, for the ribbons to fill
    // themselves with.
    equip_test::EquipSim shop{
        {{"templates/frontend/WeaponsCustomiser.json", ShippedCustomiserFile("WeaponsCustomiser")},
         {"templates/frontend/WeaponsPatternCell.json", ShippedCustomiserFile("WeaponsPatternCell")},
         {"templates/frontend/WeaponsAttachmentCell.json", ShippedCustomiserFile("WeaponsAttachmentCell")}}};
    FrontendWeaponsMediator* mediator = nullptr;
    eng::Object* root = nullptr;
};

// Build() is left to each test because the patterns differ, so a test that forgets it has a null
// root and mediator.
class CustomiserPanels : public ::testing::Test, public CustomiserWorld {};

// The whole list is repeated until there are at least eleven cells: three patterns need four
// rounds, which makes 12, eleven need one, and an empty list stays empty.
TEST(CustomiserPatternRibbon, RepeatsVisiblePatternsToElevenCellsOrMore) {
    struct Case {
        int visible;
        size_t cells;
    } cases[] = {{3, 12}, {11, 11}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible);
        CustomiserWorld t;
        std::vector<CustomiserPatternSpec> patterns;
        for (int i = 0; i < c.visible; ++i) patterns.push_back({"P" + std::to_string(i)});
        patterns.push_back({"SECRET", true});
        t.Build(patterns);
        t.Open();
        const std::vector<std::string> names = t.cellNames(CustomiserWorld::kPatternRibbon);
        EXPECT_EQ(names.size(), c.cells);
        for (const std::string& name : names) EXPECT_EQ(name.find("SECRET"), std::string::npos) << "hidden";
        if (c.visible == 3) {
            // Cell 4 is in the second round of three (4 / 3 = 1) at position 4 % 3 = 1, and its
            // name joins the pattern's tag to the round.
            EXPECT_EQ(names[4], "P1_1");
        }
        if (c.visible == 0) {
            EXPECT_EQ(t.mediator->selectedPatternIndex, -1);
        } else {
            EXPECT_GE(t.mediator->selectedPatternIndex, 0) << "the centred cell is selected";
        }
        EXPECT_TRUE(t.mediator->isOptionPatternsActive);
    }
}

TEST_F(CustomiserPanels, ATappedPatternSpringsToTheCentreAndTheSelectorAndSelectionFollow) {
    Build({{"PLAIN"}, {"TIGER"}, {"DOTS"}});
    Open();
    // The second TIGER cell is tapped, but the selection is an index into the patterns and not the
    // cells, so every TIGER copy stands for index 1.
    click(std::string(kPatternRibbon) + "/TIGER_1");
    ASSERT_TRUE(shop.sim().step_until([&] { return mediator->selectedPatternIndex == 1; }, 200));
    // The index changes as soon as a TIGER cell is the nearest to the centre, while the ribbon is
    // still moving. The extra frames let the spring settle before the selector is checked.
    shop.sim().steps(60);
    // The nearest TIGER cell is centred and alone shows the selector.
    std::vector<std::string> selected;
    for (eng::Object* cell : at(kPatternRibbon)->children())
        if (cell->find_child("Sprite_SELECTOR")->active_self()) selected.push_back(cell->name());
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].rfind("TIGER_", 0), 0u) << selected[0];
    EXPECT_TRUE(shown(std::string(kInteraction) + "FORSALE")) << "an unowned pattern is for sale";
    EXPECT_EQ(text(std::string(kInteraction) + "FORSALE/Button_Purchase_Coin/WEAPON_PRICE_COIN"),
              "[FFFFFF]{[-][D8D4D5]300[-]");
    EXPECT_TRUE(shown(std::string(kPatternRibbon) + "/PLAIN_0/SPRITE_WEAPON_PATTERN_EQUIPPED"));
    EXPECT_FALSE(shown(std::string(kPatternRibbon) + "/TIGER_0/SPRITE_WEAPON_PATTERN_EQUIPPED"));
    EXPECT_FALSE(shown(std::string(kStats))) << "stats are for attachments";

    // Leaving the page clears the option and its choice.
    click("Panel_Customiser/Button_Tab_Attachments");
    shop.sim().step();
    EXPECT_FALSE(mediator->isOptionPatternsActive);
    EXPECT_EQ(mediator->selectedPatternIndex, -1);
    EXPECT_TRUE(mediator->isOptionAttachmentsActive);
    // A choice is made on this page as well, so that the -1 after switching back proves it was
    // cleared and not just never set.
    click(std::string(kAttachmentRibbon) + "/WORSE");
    EXPECT_EQ(mediator->selectedAttachmentIndex, 0);
    click("Panel_Customiser/Button_Tab_Patterns");
    shop.sim().step();
    EXPECT_FALSE(mediator->isOptionAttachmentsActive);
    EXPECT_EQ(mediator->selectedAttachmentIndex, -1);
}

// Reads the payment method the template gives the button and buys nothing.
TEST_F(CustomiserPanels, TheGoldPriceButtonPaysInGold) {
    Build({{"PLAIN"}});
    Open();
    auto* gold =
        at(std::string(kInteraction) + "FORSALE/Button_Purchase_Gold")->get<qs::FrontendWeaponsPurchaseButton>();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->paymentMethod, qs::PaymentMethod::Gold);
}

// Crossings 2 frames apart fit four into 8/64 = 0.125 s, inside the 0.2 s repeat time, so one tick
// sounds. Crossings 20 frames apart are 0.3125 s from each other, so all three tick.
TEST_F(CustomiserPanels, ScrollingAcrossPatternsTicksAtMostOncePerRepeatTime) {
    Build({{"PLAIN"}, {"TIGER"}, {"DOTS"}});
    Open();
    auto* ribbon = at(kPatternRibbon)->get<qs::FrontendWeaponsPatternsPopulator>();
    ASSERT_EQ(ribbon->minClipRepeatTime, 0.2f) << "as shipped";
    eng::ui::DragPanel* drag = at("Panel_Customiser/PatternsPage/RibbonPanel")->get<eng::ui::DragPanel>();
    struct Case {
        int framesApart;  // of 1/64 s between cell crossings
        int crossings;
        int ticks;
    } cases[] = {{2, 4, 1}, {20, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesApart);
        // About 0.47 s of rest, longer than the repeat time, so a tick from the case before cannot
        // silence the first one of this case.
        shop.sim().steps(30);
        int ticks = 0;
        float last = ribbon->lastAudioPlayTime;
        for (int frame = 0; frame < c.framesApart * c.crossings; ++frame) {
            if (frame % c.framesApart == 0) drag->move_relative({-130, 0, 0});
            shop.sim().step();
            // A tick is recognised by the ribbon's stored play time moving, which spares the test
            // from looking through the audio sources. At most one is counted per frame.
            if (ribbon->lastAudioPlayTime != last) ++ticks;
            last = ribbon->lastAudioPlayTime;
        }
        EXPECT_EQ(ticks, c.ticks);
    }
}

TEST_F(CustomiserPanels, TheInformationPanelSignsAndColoursTheSelectedAttachmentsModifiers) {
    Build({{"PLAIN"}});
    OpenAttachments();
    EXPECT_EQ(cellNames(kAttachmentRibbon), (std::vector<std::string>{"WORSE", "BETTER", "FITTED"}));
    ASSERT_TRUE(shown(kStats));
    // The rifle's 10 and FITTED's 1, shown before anything is selected.
    EXPECT_EQ(text(std::string(kStats) + "2_DamageBar/Label_DAMAGE_AMOUNT"), "11") << "with the fitted attachment";
    EXPECT_EQ(text(std::string(kStats) + "2_DamageBar/Label_DAMAGE_MODIFIER"), "") << "nothing selected";

    struct Row {
        const char* bar;
        const char* label;
        const char* text;
        eng::Color colour;
    };
    // Colour tells good from bad and not plus from minus: a lower cooldown is better, so +2 is red
    // and -2 is green. A modifier of zero leaves its label empty.
    struct Case {
        const char* cell;
        std::vector<Row> rows;
    } cases[] = {
        {"WORSE",
         {{"2_DamageBar", "Label_DAMAGE_MODIFIER", "-3", eng::Color::red()},
          {"3_Cooldown", "Label_COOLDOWN_MODIFIER", "+2", eng::Color::red()},
          {"1_TargetBar", "Label_TARGET_MODIFIER", "", eng::Color::black()}}},
        {"BETTER",
         {{"2_DamageBar", "Label_DAMAGE_MODIFIER", "+3", eng::Color::green()},
          {"3_Cooldown", "Label_COOLDOWN_MODIFIER", "-2", eng::Color::green()}}},
        // Fitted: no modifiers, and the colours left as the last attachment made them.
        {"FITTED",
         {{"2_DamageBar", "Label_DAMAGE_MODIFIER", "", eng::Color::green()},
          {"1_TargetBar", "Label_TARGET_MODIFIER", "", eng::Color::black()}}},
    };
    // The cases share one world and their order matters: FITTED expects green damage because
    // BETTER was selected just before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        click(std::string(kAttachmentRibbon) + "/" + c.cell);
        shop.sim().step();
        EXPECT_TRUE(shown(std::string(kAttachmentRibbon) + "/" + c.cell + "/Sprite_SELECTOR"));
        for (const Row& r : c.rows) {
            const std::string path = std::string(kStats) + r.bar + "/" + r.label;
            EXPECT_EQ(text(path), r.text) << path;
            EXPECT_EQ(colour(path), r.colour) << path;
        }
    }
    EXPECT_FALSE(shown(std::string(kAttachmentRibbon) + "/WORSE/Sprite_SELECTOR")) << "one selector";
}

// The clip shown is the level's with its fitted attachment (12 + 1) and the profile's ammo pool.
TEST(CustomiserInformationPanel, TheMaxClipCountsTheProfilesAmmoPool) {
    for (const int pool : {0, 3}) {
        SCOPED_TRACE(pool);
        CustomiserWorld w;
        w.Build({{"PLAIN"}});
        if (pool != 0) {
            // The pool is enlarged through a temporary upgrade in the profile's loadout, placed
            // there before the panel opens. With 3 the label reads 12 + 1 + 3 = 16.
            auto modifier = std::make_shared<qs::profile::ModifierUpgrade>();
            modifier->toWhat = qs::profile::ModifierToWhat::AmmoPool;
            modifier->modifier = pool;
            auto held = std::make_shared<qs::profile::TemporaryUpgrade>();
            held->upgrade = modifier;
            w.shop.profile().temporaryUpgradeLoadout.push_back(held);
        }
        w.OpenAttachments();
        EXPECT_EQ(w.text(std::string(CustomiserWorld::kStats) + "4_MaxAmmoClipBar/Label_MAXCLIP_AMOUNT"),
                  std::to_string(13 + pool));
    }
}

TEST_F(CustomiserPanels, TheInteractionPanelShowsTheStatusChildrenAndDiscounts) {
    Build({{"PLAIN"}});
    OpenAttachments();
    const char* children[] = {"DELIVERY", "FORSALE", "EQUIPPED", "OWNED", "SlicedSprite_BORDER", "DISCOUNTED"};
    // Names are joined in the order of the array above and not that of the template, so the
    // expected strings hold however the panel's children are arranged.
    auto showing = [&] {
        std::string s;
        for (const char* child : children)
            if (shown(std::string(kInteraction) + child)) s += std::string(s.empty() ? "" : " ") + child;
        return s;
    };
    EXPECT_EQ(showing(), "") << "nothing selected";
    click(std::string(kAttachmentRibbon) + "/WORSE");
    shop.sim().step();
    EXPECT_EQ(showing(), "FORSALE SlicedSprite_BORDER");
    EXPECT_EQ(text(std::string(kInteraction) + "FORSALE/Button_Purchase_Gold/WEAPON_PRICE_GOLD"),
              "[FFFFFF]^[-][FBC321]5[-]");

    // The label shows the coin discount when there is one, even beside a larger gold discount, and
    // falls back to gold when the coin discount is zero.
    struct Case {
        float coin, gold;
        const char* label;
    } cases[] = {{0.25f, 0.5f, "25%\n OFF!"}, {0, 0.5f, "50%\n OFF!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The discount entry takes gold before coins, the reverse of the Case fields.
        mediator->attachmentDiscounts = {{"WORSE", c.gold, c.coin}};
        shop.sim().step();
        EXPECT_EQ(showing(), "FORSALE SlicedSprite_BORDER DISCOUNTED");
        EXPECT_EQ(text(std::string(kInteraction) + "DISCOUNTED/Label"), c.label);
    }

    // Bought with coins, it is owned, ticked and fitted, which leaves nothing to show.
    mediator->attachmentDiscounts.clear();
    mediator->RequestPurchase(true, mediator->currentSelectedItemIndex, 0, false, false);
    shop.sim().step();
    // The 1000 coins from Build() less WORSE's full price of 500, as the discounts were cleared
    // before the purchase.
    EXPECT_EQ(shop.profile().currentCoins, 500);
    EXPECT_TRUE(shown(std::string(kAttachmentRibbon) + "/WORSE/Sprite_TICK"));
    EXPECT_TRUE(shop.profile().IsWeaponAttachmentEquipped("RIFLE", 0, "WORSE"));
    EXPECT_EQ(showing(), "");
}

TEST_F(CustomiserPanels, TheOpenerIgnoresAnUnownedLevelAndTheEquipButtonCountsRealTime) {
    Build({{"PLAIN"}, {"TIGER"}});
    ASSERT_TRUE(shop.profile().AcceptWeaponPattern("RIFLE", 0, "TIGER"));
    // Accepting a pattern also equips it, so PLAIN is put back on to leave TIGER owned but not
    // worn.
    ASSERT_TRUE(shop.profile().EquipWeaponPattern("RIFLE", 0, "PLAIN"));
    mediator->currentSelectedItemIndex = 1;  // not owned
    Open();
    EXPECT_FALSE(shown("Panel_Customiser"));
    mediator->currentSelectedItemIndex = 0;
    Open();
    ASSERT_TRUE(shown("Panel_Customiser"));

    click(std::string(kPatternRibbon) + "/TIGER_0");
    shop.sim().steps(90);
    // Centring a pattern must do no more than select it; without this check the equip button could
    // pass without having done anything.
    ASSERT_EQ(shop.profile().GetEquippedWeaponPattern("RIFLE", 0), "PLAIN");
    EXPECT_TRUE(shown(std::string(kInteraction) + "OWNED"));
    EXPECT_TRUE(shown(std::string(kInteraction) + "SlicedSprite_BORDER"));
    EXPECT_FALSE(shown(std::string(kInteraction) + "FORSALE"));
    eng::Engine::current().clock().set_time_scale(0);
    click("Panel_Customiser/Button_EquipCustomisation");
    // Forty frames give the button's delay time to run out while scaled time stands still.
    shop.sim().steps(40);
    EXPECT_EQ(shop.profile().GetEquippedWeaponPattern("RIFLE", 0), "TIGER") << "at time scale 0";
    EXPECT_TRUE(shown(std::string(kPatternRibbon) + "/TIGER_0/SPRITE_WEAPON_PATTERN_EQUIPPED"));
    EXPECT_FALSE(shown(std::string(kInteraction) + "OWNED")) << "equipped shows nothing";
}

// The prompt is used up by the first opening: the mediator's tag is emptied, and leaving the tab
// drops the selection, so coming back finds no cell chosen.
TEST_F(CustomiserPanels, APromptedAttachmentIsPreselectedOnce) {
    Build({{"PLAIN"}});
    mediator->promptedAttachment = "BETTER";
    OpenAttachments();
    EXPECT_TRUE(shown(std::string(kAttachmentRibbon) + "/BETTER/Sprite_SELECTOR"));
    EXPECT_EQ(mediator->promptedAttachment, "");
    click("Panel_Customiser/Button_Tab_Patterns");
    shop.sim().step();
    click("Panel_Customiser/Button_Tab_Attachments");
    shop.sim().steps(2);
    EXPECT_FALSE(shown(std::string(kAttachmentRibbon) + "/BETTER/Sprite_SELECTOR"));
}

// Both tabs are tested with an unowned item selected, since the interaction panel then has prices
// to show and could rewrite them in each frame.
TEST_F(CustomiserPanels, AnOpenSettledCustomiserAllocatesNothingAndWritesNoLabel) {
    Build({{"PLAIN"}, {"TIGER"}});
    Open();
    struct Case {
        const char* tab;
        std::string cell;
    } cases[] = {{"Button_Tab_Patterns", std::string(kPatternRibbon) + "/TIGER_0"},
                 {"Button_Tab_Attachments", std::string(kAttachmentRibbon) + "/WORSE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        click(std::string("Panel_Customiser/") + c.tab);
        shop.sim().steps(2);
        click(c.cell);
        shop.sim().steps(90);
        ASSERT_TRUE(shown(std::string(kInteraction) + "FORSALE"));
        // Every label marked, so any write over the quiet frames shows.
        std::vector<eng::ui::Label*> labels = root->get_all_in_children<eng::ui::Label>(true);
        for (eng::ui::Label* label : labels) label->set_text("unwritten");
        size_t allocations = 0;
        {
            eng::AllocationCounter counter;
            shop.sim().steps(10);
            // The count is taken inside the block, before the expectations and their messages can
            // allocate, and kept in a variable that outlives the counter.
            allocations = counter.count();
        }
        EXPECT_EQ(allocations, 0u);
        for (eng::ui::Label* label : labels) EXPECT_EQ(label->text(), "unwritten") << label->object().name();
    }
}

}  // namespace
