// The weapons page's item grid over a small shotgun catalogue and the shipped entry template: the
// entries it builds, the one it centres, what each shows of its item's status, stats and
// ammunition, the models it places, and how it follows the page's life.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "assets/custom_object_manager.hpp"
#include "catalogue/rows.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/ui/input.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/tween.hpp"
#include "engine/ui/widgets.hpp"
#include "shops/frontend_weapons_buttons.hpp"
#include "shops/frontend_weapons_item_populator.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "tests/assets/element_db_fixture.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::FrontendWeaponsItemPopulator;
using qs::FrontendWeaponsMediator;

// Reads the entry template from the source tree, so the tests run on the same JSON the content
// folder holds. If the file cannot be opened the result is an empty string, and the trouble
// surfaces later, when the template is looked up or the entries are built.
std::string ShippedEntryTemplate() {
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/content/templates/frontend/WeaponsEntry.json");
    std::stringstream text;
    text << in.rdbuf();
    // The fixture's project declares no UI layer; the entry does not depend on it.
    std::string entry = text.str();
    // The 15 is the exact length of the searched text, its trailing comma and space included, so
    // what follows stays valid JSON. The match is literal: a layer written with other spacing, or
    // as the last key of its object, would stay in. Each pass removes one match and searches again
    // from the start, so the loop ends when none is left.
    for (size_t at; (at = entry.find("\"layer\": \"UI\", ")) != std::string::npos;) entry.erase(at, 15);
    return entry;
}

// A shotgun of three upgrades and a bundle: level 0 at 2,000 coins or 20 gold, level 1 at 4,000 or
// 40, level 2 at 6,000 or 60 and 6 stars, level 3 at 8,000 or 80, the bundle at 150 gold alone.
struct GridPage {
    // The set-up sits in Build because ASSERT macros return from a void function and so cannot be
    // used in a constructor. A failed assertion there ends Build only; the page still exists, with
    // whatever pointers were not yet set left null.
    explicit GridPage(bool ammoRecord = true)
        : shop({{"templates/frontend/WeaponsEntry.json", ShippedEntryTemplate()}}) {
        Build(ammoRecord);
    }

    // Fills the catalogue first, then serves the model elements, then creates the manager, the
    // mediator and finally the grid. The grid comes last because it registers itself with a
    // mediator that must already exist.
    void Build(bool ammoRecord) {
        qs::catalogue::WeaponRow gun;
        gun.tag = "SHOTGUN";
        gun.localisationKey = "WPN_SG";
        gun.frontendModelName = "SHOTGUN_fe";
        // Position, a zero triple, then the scale: the placed model is later expected at {1, 2, 3}
        // with a scale of 2 on each axis.
        gun.frontendTransform = {{1, 2, 3}, {0, 0, 0}, 2, 1};
        // Fire power, target count, cooldown and clip size, in that order. The upgrades below use
        // different numbers for targets and cooldown, so a swapped pair would show up in the stat
        // labels.
        gun.stats = {10, 1, 4, 12};
        gun.coinPrice = 2000;
        gun.goldPrice = 20;
        shop.cat().AddWeapon(gun);
        // Catalogue levels count from 1 with the weapon row itself as the first, so the upgrades
        // are 2 to 4. The profile and the grid count from 0: catalogue level 2 is item 1, level 4
        // is item 3.
        Upgrade(2, {20, 2, 3, 12}, 4000, 40, 0);
        Upgrade(3, {30, 2, 3, 14}, 6000, 60, 6);
        Upgrade(4, {40, 3, 2, 16}, 8000, 80, 0);
        qs::catalogue::WeaponBundleRow bundle;
        bundle.weaponTag = "SHOTGUN";
        bundle.localisationKey = "SHOTGUN_BUNDLE";
        bundle.modelName = "SHOTGUN_bundle";
        // A negative price means the currency is not offered: the bundle's entry shows its gold
        // button and neither the coin button nor the "or" label.
        bundle.coinPrice = -1;
        bundle.goldPrice = 150;
        shop.cat().AddWeaponBundle(bundle);
        // One pattern for each level, PLAIN1 to PLAIN4, because Own grants a level together with
        // the pattern of that level.
        for (int level = 1; level <= 4; ++level) {
            qs::catalogue::WeaponPatternRow pattern;
            pattern.patternTag = "PLAIN" + std::to_string(level);
            pattern.weaponTag = "SHOTGUN";
            pattern.level = level;
            pattern.frontendSkinName = "skin_plain";
            shop.cat().AddWeaponPattern(pattern);
        }
        qs::catalogue::AmmoItemRow ammo;
        ammo.weaponName = "SHOTGUN";
        ammo.level = 1;
        ammo.coinPrice = 80;
        ammo.extraAmmo = 12;
        // Leaving the record out lets a test check that a part-empty clip offers no refill when
        // the catalogue has nothing to sell.
        if (ammoRecord) shop.cat().AddAmmoItem(ammo);

        // Each front-end model named in the catalogue rows has an element here, with the same skin
        // name as the patterns. The bundle's model has none, since its entry places no model.
        element_db_test::ElementDatabase({}, {{"SHOTGUN_fe", "BaseMesh", "skin_plain"},
                                              {"SHOTGUN2_fe", "BaseMesh", "skin_plain"},
                                              {"SHOTGUN3_fe", "BaseMesh", "skin_plain"},
                                              {"SHOTGUN4_fe", "BaseMesh", "skin_plain"}})
            .Serve();
        manager = world().create_object("Weapons")->add<qs::CustomWeaponManager>();
        shop.sim().step();
        ASSERT_TRUE(manager->IsReady());
        mediator = world().create_object("CustomisationCentral")->add<FrontendWeaponsMediator>();

        eng::Object* items = world().create_object("ItemsPanel");
        eng::ui::Panel* clip = items->add<eng::ui::Panel>();
        clip->clipping = eng::ui::Clipping::SoftClip;
        clip->clip_range = {0, 0, 420, 560};
        // The drag panel is on the grid's parent, not on the grid. Tests read its reset position
        // to see where the list is scrolled, and its enabled flag to see whether the grid is
        // locked.
        drag = items->add<eng::ui::DragPanel>();
        grid = world().create_object("Grid", items);
        grid->add<eng::ui::Grid>()->cell_width = 420;
        centre = grid->add<eng::ui::CentreOnChild>();
        populator = grid->add<FrontendWeaponsItemPopulator>();
        // Assigned before the step below, so the populator already has its entry template when it
        // starts.
        populator->itemRowPrefab = eng::TemplateRef(shop.sim().content()->find_template("frontend/WeaponsEntry"));
        shop.sim().step();  // started, with no type shown yet
        // The mediator gave the grid its tutorial callback when the grid registered; counted here.
        ASSERT_EQ(mediator->itemPopulator.get(), populator);
        // This replaces the mediator's callback, so tutorial steps do not run on a build unless a
        // test registers the populator again. The lambda keeps this page's address, so a page must
        // not be copied or moved.
        populator->gridPopulated = [this] { ++populatedCount; };
        ASSERT_TRUE(populator->itemRowPrefab);
    }

    // Takes the catalogue level, counted from 1, and derives the names from it: level 3 gives the
    // key SHOTGUN_L3 and the model SHOTGUN3_fe.
    void Upgrade(int level, qs::catalogue::WeaponStats stats, int coins, int gold, int stars) {
        qs::catalogue::WeaponUpgradeRow row;
        row.weaponTag = "SHOTGUN";
        row.level = level;
        row.localisationKey = "SHOTGUN_L" + std::to_string(level);
        row.frontendModelName = "SHOTGUN" + std::to_string(level) + "_fe";
        row.frontendTransform = {{0, 1, 0}, {0, 0, 0}, 3, 1};
        row.stats = stats;
        row.coinPrice = coins;
        row.goldPrice = gold;
        row.starPrice = stars;
        shop.cat().AddWeaponUpgrade(row);
    }

    // Takes the profile's level, counted from 0, hence the one added for the pattern: Own(0)
    // grants PLAIN1. The default of 12 rounds fills the clip of the base weapon.
    void Own(int level, int rounds = 12) {
        ASSERT_TRUE(
            shop.profile().AcceptWeaponLevel("SHOTGUN", level, "PLAIN" + std::to_string(level + 1), rounds, true));
    }
    // Shows the shotgun and lets the grid build.
    void Open(int frames = 3) {
        mediator->activeItem.SetWeaponIfDifferent("SHOTGUN");
        for (int i = 0; i < frames; ++i) shop.sim().step();
    }

    eng::World& world() { return shop.sim().world(); }
    // Looks up by position in the grid, which equals the item index only while no record is
    // hidden.
    eng::Object* Entry(int position) const { return grid->find_child("Entry_" + std::to_string(position)); }
    eng::Object* At(int position, std::string_view path) const {
        eng::Object* entry = Entry(position);
        return entry ? entry->find_child(path) : nullptr;
    }
    // Reads the object's own active flag, so an inactive parent does not make this false. A path
    // that does not exist also counts as not shown.
    bool Shown(int position, std::string_view path) const {
        eng::Object* o = At(position, path);
        return o && o->active_self();
    }
    // A missing label comes back as text naming its path, so a failed comparison says which one
    // was absent instead of crashing.
    std::string Text(int position, std::string_view path) const {
        eng::Object* o = At(position, path);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "<no label " + std::string(path) + ">";
    }
    std::string Centred() const {
        eng::Object* o = centre->centred_object();
        return o ? o->name() : "<none>";
    }

    // Owns the world in which the objects below live; the pointers are borrowed and are valid only
    // as long as it is. Build runs in the constructor's body, after these null initialisers, so
    // they do not overwrite what it sets.
    equip_test::EquipSim shop;
    qs::CustomWeaponManager* manager = nullptr;
    FrontendWeaponsMediator* mediator = nullptr;
    eng::ui::DragPanel* drag = nullptr;
    eng::Object* grid = nullptr;
    eng::ui::CentreOnChild* centre = nullptr;
    FrontendWeaponsItemPopulator* populator = nullptr;
    int populatedCount = 0;
};

// One page for each test. The table test on ammunition constructs GridPage itself, because each of
// its cases needs a fresh profile and its own choice of ammunition record.
class WeaponsGrid : public ::testing::Test, public GridPage {};

TEST_F(WeaponsGrid, EachItemGetsOneEntryAndTheBundleNeitherModelNorStatBars) {
    Open();
    // The base weapon, three upgrades and the bundle.
    ASSERT_EQ(grid->children().size(), 5u);
    for (int position = 0; position < 5; ++position) {
        SCOPED_TRACE(position);
        const auto* row = Entry(position)->get<qs::FrontendWeaponsRow>();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->GetItemIndex(), position);
        EXPECT_EQ(row->GetWeaponName(), "SHOTGUN");
    }
    EXPECT_EQ(Text(0, "Panel_Weapon/Label_TITLE"), "WPN_SGName");
    EXPECT_EQ(Text(3, "Panel_Weapon/Label_TITLE"), "SHOTGUN_L4Name");
    EXPECT_EQ(Entry(4)->get<qs::FrontendWeaponsRow>()->GetResourceType(), qs::FrontendWeaponsRow::ResourceType::Bundle);
    // One for each weapon level; the bundle adds none, which is why there are four for five
    // entries.
    ASSERT_EQ(populator->loadedWeaponPositioners.size(), 4u);
    for (const char* bar :
         {"Panel_Weapon/Stats/2_DamageBar", "Panel_Weapon/Stats/3_Cooldown", "Panel_Weapon/Stats/4_TargetBar"}) {
        SCOPED_TRACE(bar);
        EXPECT_TRUE(Shown(3, bar));
        EXPECT_FALSE(Shown(4, bar));
    }
    EXPECT_FALSE(Shown(4, "PriceArea/Sprite_SOLDOUT"));
    // The bundle is sold out once all four levels are owned. The refresh call updates the existing
    // entries at once, with no rebuild and no frame in between.
    for (int level = 0; level <= 3; ++level) Own(level);
    populator->OnPriceStatusChange();
    EXPECT_TRUE(Shown(4, "PriceArea/Sprite_SOLDOUT"));
}

TEST_F(WeaponsGrid, TheEntryCentredFollowsTheEquippedLevelTheTypeAndPrompts) {
    Own(0);
    Own(1);
    ASSERT_TRUE(shop.profile().EquipWeapon("SHOTGUN", 1));
    Open();
    EXPECT_EQ(populator->highlightedIndex, 1);  // configuration level 2, less 1
    EXPECT_EQ(Centred(), "Entry_1");
    EXPECT_EQ(mediator->currentSelectedItemIndex, 1);
    EXPECT_EQ(mediator->weaponRowElements.size(), 5u);

    // The reset position is the highlighted index over the last index: with five entries, 2 gives
    // 2/4 = 0.5 and 4 gives 1. A prompt of 9 is first limited to 4.
    struct Prompt {
        int level;
        int highlighted;
        float resetX;
        const char* centred;
    };
    // A prompt past the last entry means the last.
    const Prompt prompts[] = {{2, 2, 0.5f, "Entry_2"}, {9, 4, 1.f, "Entry_4"}, {0, 0, 0.f, "Entry_0"}};
    for (const Prompt& p : prompts) {
        SCOPED_TRACE(p.level);
        mediator->promptedItemLevel = p.level;
        shop.sim().steps(2);
        // The prompt is used up once and goes back to -1, so it does not pull the grid back on
        // later frames.
        EXPECT_EQ(mediator->promptedItemLevel, -1);
        EXPECT_EQ(populator->highlightedIndex, p.highlighted);
        EXPECT_FLOAT_EQ(drag->relative_position_on_reset.x, p.resetX);
        EXPECT_EQ(drag->relative_position_on_reset.y, 0.f);
        EXPECT_EQ(Centred(), p.centred);
    }

    // Another type opens on its base weapon, and coming back does not go to the equipped level.
    qs::catalogue::WeaponRow other;
    other.tag = "PISTOL";
    shop.cat().AddWeapon(other);
    // Moves the grid to entry 3 while level 1 is equipped, so the final 0 can come neither from
    // the old position nor from the equipped level.
    mediator->promptedItemLevel = 3;
    shop.sim().steps(2);
    mediator->activeItem.SetWeaponIfDifferent("PISTOL");
    shop.sim().steps(2);
    mediator->activeItem.SetWeaponIfDifferent("SHOTGUN");
    shop.sim().steps(2);
    EXPECT_EQ(populator->highlightedIndex, 0);
    EXPECT_EQ(Centred(), "Entry_0");
}

TEST_F(WeaponsGrid, EachStatusShowsItsButtonsAndSprites) {
    Own(0);
    Own(1);
    ASSERT_TRUE(shop.profile().EquipWeapon("SHOTGUN", 0));
    Open();
    // Entry 0 equipped, 1 equippable, 2 short of stars, 3 locked behind 2, 4 the bundle for sale.
    struct Shows {
        int position;
        bool coin, gold, orLabel, equip, customise, equipped, locked;
    };
    // Entry 2 is left out because its price buttons are shown but disabled, which these flags
    // cannot tell apart; it is checked on its own below. Entry 3 shows both that it is locked and
    // what it costs.
    const Shows rows[] = {
        {0, false, false, false, false, true, true, false},
        {1, false, false, false, true, false, false, false},
        {3, true, true, true, false, false, false, true},
        {4, false, true, false, false, false, false, false},
    };
    for (const Shows& r : rows) {
        SCOPED_TRACE(r.position);
        EXPECT_EQ(Shown(r.position, "Panel_Weapon/Button_Purchase_Coin"), r.coin);
        EXPECT_EQ(Shown(r.position, "Panel_Weapon/Button_Purchase_Gold"), r.gold);
        EXPECT_EQ(Shown(r.position, "Panel_Weapon/Label_OR"), r.orLabel);
        EXPECT_EQ(Shown(r.position, "Panel_Weapon/Button_Equip"), r.equip);
        EXPECT_EQ(Shown(r.position, "Panel_Weapon/Button_Customise"), r.customise);
        EXPECT_EQ(Shown(r.position, "PriceArea/Sprite_EQUIPPED"), r.equipped);
        EXPECT_EQ(Shown(r.position, "PriceArea/Sprite_LOCKED"), r.locked);
    }
    EXPECT_EQ(Text(0, "Panel_Weapon/Button_Customise/Label"), "Customize");
    // Prices are grouped by thousands and start with a currency mark, a brace for coins and a
    // caret for gold.
    EXPECT_EQ(Text(3, "Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN"), "{8,000");
    EXPECT_EQ(Text(3, "Panel_Weapon/Button_Purchase_Gold/WEAPON_PRICE_GOLD"), "^80");
    EXPECT_EQ(Text(4, "Panel_Weapon/Button_Purchase_Gold/WEAPON_PRICE_GOLD"), "^150");

    // Short of stars: the prices show on disabled buttons, with the stars needed.
    for (const char* button : {"Panel_Weapon/Button_Purchase_Coin", "Panel_Weapon/Button_Purchase_Gold"}) {
        SCOPED_TRACE(button);
        EXPECT_FALSE(At(2, button)->get<eng::ui::Button>()->is_enabled());
    }
    EXPECT_TRUE(Shown(2, "Panel_Weapon/StarUnlock"));
    EXPECT_EQ(Text(2, "Panel_Weapon/StarUnlock/Label_Stars"), "6");
    EXPECT_EQ(Text(2, "Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN"), "{6,000");
    EXPECT_EQ(populator->GetStarUnlockForCentredElement(2), At(2, "Panel_Weapon/StarUnlock")->get<eng::ui::Tween>());
    // The entries run from 0 to 4, so 5 is the first index past the end and gives null.
    EXPECT_EQ(populator->GetStarUnlockForCentredElement(5), nullptr);

    // Buying level 1's price button pays in coins for item 1.
    const auto* coin = At(3, "Panel_Weapon/Button_Purchase_Coin")->get<qs::FrontendWeaponsPurchaseButton>();
    EXPECT_EQ(coin->itemIndex, 3);
    EXPECT_EQ(coin->paymentMethod, qs::PaymentMethod::Coins);
}

TEST_F(WeaponsGrid, TheDiscountBadgeReadsTheCoinShareElseTheGoldShare) {
    // The arguments after the level are the coin share and the gold share. Level 1 has both and
    // shows the coins' 25%; level 2 has a coin share of 0, so the badge falls back to the gold's
    // 10%. Both are set before the page opens, so the first build shows them.
    mediator->ApplyDiscount("SHOTGUN", 1, 0.25f, 0.10f);
    mediator->ApplyDiscount("SHOTGUN", 2, 0.f, 0.10f);
    Open();
    EXPECT_EQ(Text(1, "Panel_Weapon/DISCOUNTED/Label"), "25%\n OFF!");
    EXPECT_EQ(Text(2, "Panel_Weapon/DISCOUNTED/Label"), "10%\n OFF!");
    EXPECT_TRUE(Shown(1, "Panel_Weapon/DISCOUNTED"));
    EXPECT_FALSE(Shown(0, "Panel_Weapon/DISCOUNTED"));
}

TEST(WeaponsGridPage, StatsAndAmmunitionFollowTheProfile) {
    struct Case {
        const char* name;
        // Two negative values mean different things: -1 is passed on to the profile as unlimited
        // rounds, while -1000 falls under the -100 limit below and leaves the weapon unowned.
        int owned;  // rounds of the owned base level; no ownership below -100
        bool withAmmoRecord;
        const char* count;
        bool refill;
    };
    // A refill is offered only when the weapon is owned, its clip is short and the catalogue sells
    // ammunition for it. With 5 rounds of 12 and a record the button shows; without the record the
    // count still reads 5/12 but the button stays away. Unowned and unlimited weapons read as
    // full.
    const Case cases[] = {
        {"owned, 5 of 12", 5, true, "5/12", true},         {"owned, full", 12, true, "12/12", false},
        {"unowned", -1000, true, "12/12", false},          {"unlimited", -1, true, "12/12", false},
        {"no ammunition record", 5, false, "5/12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPage fresh(c.withAmmoRecord);
        if (c.owned > -100) fresh.Own(0, c.owned);
        fresh.Open();
        EXPECT_EQ(fresh.Text(0, "Panel_Weapon/Stats/4_AmmoClipBar/Label_AMOUNT"), c.count);
        EXPECT_EQ(fresh.Shown(0, "Panel_Weapon/Stats/4_AmmoClipBar/Button_Purchase_AMMO"), c.refill);
        // The plain label and the refill button take turns: exactly one of them shows.
        EXPECT_EQ(fresh.Shown(0, "Panel_Weapon/Stats/4_AmmoClipBar/Label_AMMO"), !c.refill);
        if (!c.refill) continue;
        EXPECT_EQ(fresh.Text(0, "Panel_Weapon/Stats/4_AmmoClipBar/Button_Purchase_AMMO/Label_PurchaseAmmo"),
                  "Buy\n{80");
        const auto* button =
            fresh.At(0, "Panel_Weapon/Stats/4_AmmoClipBar/Button_Purchase_AMMO")->get<qs::FrontendAmmoPurchaseButton>();
        EXPECT_TRUE(button->isCoins);
        EXPECT_FALSE(button->isStars);
        EXPECT_EQ(button->itemIndex, 0);
        EXPECT_EQ(button->mediator.get(), fresh.mediator);
    }

    GridPage stats;
    stats.Open();
    // Entry 2 is catalogue level 3, with stats {30, 2, 3, 14}. The damage is compared with the
    // profile's own figure, not with the row, so the label must agree with what the profile
    // reports.
    EXPECT_EQ(stats.Text(2, "Panel_Weapon/Stats/2_DamageBar/Label_DAMAGE_AMOUNT"),
              std::to_string(stats.shop.profile().GetWeaponDamage("SHOTGUN", 2)));
    EXPECT_EQ(stats.Text(2, "Panel_Weapon/Stats/3_Cooldown/Label_COOLDOWN_AMOUNT"), "3");
    // Entry 3 has stats {40, 3, 2, 16}: 3 targets and a cooldown of 2, so reading the wrong field
    // would give 2.
    EXPECT_EQ(stats.Text(3, "Panel_Weapon/Stats/4_TargetBar/Label_TARGET_COUNT"), "3");
}

TEST_F(WeaponsGrid, AHiddenRecordShiftsPositionsButNotWhatTheEntriesPrice) {
    // Hides the first upgrade, which is item 1. The entries at positions 0 to 3 then stand for
    // items 0, 2, 3 and 4; the flag must be set before the page opens to affect the first build.
    shop.cat().allWeaponTypes.front()->upgrades[0]->hiddenInShop = true;
    Open();
    ASSERT_EQ(grid->children().size(), 4u);
    EXPECT_EQ(Text(1, "Panel_Weapon/Label_TITLE"), "SHOTGUN_L3Name");
    EXPECT_EQ(Entry(1)->get<qs::FrontendWeaponsRow>()->GetItemIndex(), 2);
    mediator->promptedItemLevel = 1;  // the position of item 2
    shop.sim().steps(2);
    EXPECT_EQ(Centred(), "Entry_1");
    // The prompt counts positions, but the mediator's selection is an item index. The buttons
    // carry the item index too, since a position would make entry 1 sell the hidden level.
    EXPECT_EQ(mediator->currentSelectedItemIndex, 2);
    EXPECT_EQ(Text(1, "Panel_Weapon/Button_Purchase_Coin/WEAPON_PRICE_COIN"), "{6,000");
    EXPECT_EQ(At(1, "Panel_Weapon/Button_Purchase_Gold")->get<qs::FrontendWeaponsPurchaseButton>()->itemIndex, 2);
    EXPECT_EQ(At(1, "Panel_Weapon/Button_Equip")->get<qs::FrontendWeaponsEquipButton>()->itemIndex, 2);
    EXPECT_EQ(At(1, "Panel_Weapon/Button_Customise")->get<qs::FrontendWeaponsViewButton>()->itemIndex, 2);
    ASSERT_EQ(populator->loadedWeaponPositioners.size(), 3u);
    // Positioners skip the hidden level as well, so the second one holds the model of catalogue
    // level 3.
    EXPECT_EQ(populator->loadedWeaponPositioners[1].weaponName, "SHOTGUN3_fe");
}

TEST_F(WeaponsGrid, ModelsArePlacedUnderTheirEntriesAndUnloadedOnlyWhenTheTypeChanges) {
    Open(4);
    eng::Object* model = At(0, "Panel_Weapon/SHOTGUN_fe");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->active_self());
    EXPECT_EQ(model->local_position(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(model->local_scale(), (eng::Vec3{2, 2, 2}));
    // The row's transform has zeros where a turn would be, yet the placed model's x axis lies
    // along z. The absolute value accepts either direction.
    const eng::Vec3 turned = model->local_rotation() * eng::Vec3{1, 0, 0};
    EXPECT_NEAR(turned.x, 0, 1e-5);
    EXPECT_NEAR(std::abs(turned.z), 1, 1e-5);
    EXPECT_NE(At(1, "Panel_Weapon/SHOTGUN2_fe"), nullptr);

    // A rebuild of the same type keeps the models configured; another type unloads them.
    mediator->promptedItemLevel = 1;
    shop.sim().step();
    EXPECT_FALSE(manager->LoadedFor("SHOTGUN_fe").empty());
    qs::catalogue::WeaponRow other;
    other.tag = "PISTOL";
    shop.cat().AddWeapon(other);
    mediator->activeItem.SetWeaponIfDifferent("PISTOL");
    shop.sim().step();
    EXPECT_TRUE(manager->LoadedFor("SHOTGUN_fe").empty());
    // The new type has a base weapon only, so the shotgun's five entries must be gone and one
    // built within the same frame.
    EXPECT_TRUE(grid->children().size() == 1u);
}

TEST_F(WeaponsGrid, ALateModelForAnEntryGoneSinceIsDropped) {
    Open();
    ASSERT_NE(world().find("Grid/Entry_0/Panel_Weapon/SHOTGUN_fe"), nullptr);
    // Destroys the entry straight away, leaving its positioner in the list with a row reference
    // that now reads null. The load report sent by hand below must cope with that.
    world().destroy_now(Entry(0));
    ASSERT_EQ(populator->loadedWeaponPositioners.front().weaponRow.get(), nullptr);
    populator->WeaponLoaded("SHOTGUN_fe", true);
    EXPECT_EQ(world().find("SHOTGUN_fe", true), nullptr);
    // A name that matches no positioner must likewise create nothing.
    populator->WeaponLoaded("NOT_A_MODEL", true);
    EXPECT_EQ(world().find("NOT_A_MODEL", true), nullptr);
}

TEST_F(WeaponsGrid, TheGridRebuildsWhenShownAgainAndReportsEachBuild) {
    Open();
    EXPECT_EQ(populatedCount, 1);
    EXPECT_TRUE(populator->IsGridPopulated());
    shop.sim().steps(3);
    // Frames without a change do not build again.
    EXPECT_EQ(populatedCount, 1);

    grid->set_active(false);
    // Hiding the grid drops its item source immediately, which is what makes the next showing
    // build from new.
    EXPECT_EQ(populator->resourceSrc, nullptr);
    eng::Object* preview = world().create_object("preview");
    mediator->pedastalObject = preview->ref();
    grid->set_active(true);
    EXPECT_EQ(mediator->pedastalObject.get(), nullptr);  // enabling clears the pedestal
    shop.sim().steps(2);
    EXPECT_EQ(populatedCount, 2);
    EXPECT_EQ(grid->children().size(), 5u);

    qs::catalogue::WeaponRow other;
    other.tag = "PISTOL";
    shop.cat().AddWeapon(other);
    mediator->activeItem.SetWeaponIfDifferent("PISTOL");
    // The flag falls as soon as the type changes, before any frame runs, so a caller cannot
    // mistake the old entries for the new type's. One step then builds and reports.
    EXPECT_FALSE(populator->IsGridPopulated());
    shop.sim().step();
    EXPECT_TRUE(populator->IsGridPopulated());
    EXPECT_EQ(populatedCount, 3);
}

TEST_F(WeaponsGrid, AStillPageAllocatesNothing) {
    Own(0);
    // The extra frames let building and model loading finish before the counter is created, so
    // only the idle frames are counted.
    Open(6);
    eng::AllocationCounter counter;
    shop.sim().steps(3);
    EXPECT_EQ(counter.count(), 0u);
}

// The object that completes the purchase tutorial's step.
class WeaponsGridTutorialDone : public eng::Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
    static void describe(eng::TypeBuilder<WeaponsGridTutorialDone>& b) {
        // Messages find their handler by registered name, so without this line the click sent to
        // the object would not reach the counter.
        b.method("OnClick", &WeaponsGridTutorialDone::OnClick);
    }
};

TEST_F(WeaponsGrid, TheTutorialTriggerLeadsAPlayerWhoCanPayToBuyTheBaseEntryWhichCompletesTheStep) {
    // Being static, the registration runs once in the process, even when the test is repeated; the
    // comma expression only gives the variable a value.
    static const bool registered = (eng::register_type<WeaponsGridTutorialDone>("test.WeaponsGridTutorialDone"), true);
    (void)registered;
    // Without this the page's counting callback would still be in place and the build would not
    // start the tutorial step.
    mediator->Register(populator);  // the mediator's own callback on each build again
    auto* done = world().create_object("TutorialDone")->add<WeaponsGridTutorialDone>();
    auto* trigger = world().create_object("Trigger")->add<qs::FrontendWeaponsPurchaseTutorialTrigger>();
    trigger->onWeaponPurchaseTrigger = eng::Ref<eng::Object>(&done->object());
    trigger->delay.time = 0.25f;
    shop.sim().step();
    world().send_message(&trigger->object(), "OnClick");
    EXPECT_EQ(mediator->promptedItem, "SHOTGUN") << "the catalogue's first type";
    // Enough frames to outlast the trigger's delay of 0.25; only then does the mediator hold the
    // object to notify.
    shop.sim().steps(32);
    ASSERT_EQ(mediator->tutorialCompleteObject.get(), &done->object());

    // Exactly the base weapon's coin price, set before opening because the build decides whether
    // to lead the player to the purchase.
    shop.profile().currentCoins = 2000;
    Open();
    EXPECT_EQ(done->clicks, 0) << "waits for the purchase";
    EXPECT_TRUE(At(0, "Panel_Weapon")->get<eng::ui::Tween>()->enabled()) << "the entry is highlighted";
    EXPECT_FALSE(drag->enabled()) << "the grid is locked";
    for (const char* button : {"Panel_Weapon/Button_Purchase_Coin", "Panel_Weapon/Button_Purchase_Gold"}) {
        SCOPED_TRACE(button);
        // Both buttons carry the object, so the step completes whichever currency the player uses.
        EXPECT_EQ(At(0, button)->get<qs::FrontendWeaponsPurchaseButton>()->onPurchaseCompleteTutorial.get(),
                  &done->object());
    }

    world().send_message(At(0, "Panel_Weapon/Button_Purchase_Coin"), "OnClick");
    shop.sim().steps(32);
    EXPECT_TRUE(shop.profile().IsWeaponUpgradeOwned("SHOTGUN", 0));
    EXPECT_EQ(done->clicks, 1) << "buying completes the step";
}

TEST(WeaponsPanelSentry, ThePageOpensAndClosesInTheMediatorAndLeavingTheMenusEmptiesBothDiscountLists) {
    equip_test::EquipSim shop;
    shop.weapon("SHOTGUN", {10, 1, 4, 12});
    shop.attachment("SHOTGUN", "CHOKE", 1, {});
    auto* mediator = shop.sim().world().create_object("CustomisationCentral")->add<FrontendWeaponsMediator>();
    eng::Object* page = shop.sim().world().create_object("WeaponsPage");
    // Inactive before the sentry is added, so the activation below is the first one it sees.
    page->set_active(false);
    auto* sentry = page->add<qs::FrontendWeaponsPanelSentry>();
    mediator->ApplyDiscount("SHOTGUN", 0, 0.25f, 0.1f);
    mediator->ApplyAttachmentDiscount("CHOKE", 0.25f, 0.25f);
    ASSERT_TRUE(mediator->HasDiscounts() && mediator->HasAttachmentDiscounts());

    page->set_active(true);
    EXPECT_TRUE(mediator->isMenuActive);
    page->set_active(false);
    EXPECT_FALSE(mediator->isMenuActive);
    // Closing the page keeps the discounts, so they are still there when it opens again; only
    // leaving the menus clears both lists.
    EXPECT_TRUE(mediator->HasDiscounts());
    sentry->DoMenuExit();
    EXPECT_FALSE(mediator->HasDiscounts());
    EXPECT_FALSE(mediator->HasAttachmentDiscounts());
}

TEST(WeaponsGridItem, TheDamageShareIsOfTheTypesMaximumAndZeroWithoutOne) {
    struct Case {
        int firePower, maxFirepower;
        float share;
    };
    // The share is fire power over the type's maximum, so 10 of 40 gives 0.25. A maximum of 0 or
    // below gives 0 instead of dividing.
    const Case cases[] = {{10, 40, 0.25f}, {40, 40, 1.f}, {10, 0, 0.f}, {10, -1, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxFirepower);
        FrontendWeaponsItemPopulator::ResourceSrc src;
        src.AddWeaponElement("SHOTGUN", 0, "K", "I", {c.firePower, 1, 1, 1}, c.maxFirepower, {}, false);
        EXPECT_FLOAT_EQ(src.items.front().GetDamageProportion(), c.share);
    }
    FrontendWeaponsItemPopulator::ResourceSrc src;
    src.AddBundleElement("SHOTGUN", "B", "I");
    src.AddAmmoElement("SHOTGUN", "AMMO_", "I", 5);
    // The last flag keeps this element out of the count, so three additions give two items.
    src.AddWeaponElement("SHOTGUN", 1, "K", "I", {}, 1, {}, true);
    EXPECT_EQ(src.GetItemCount(), 2);
    // Elements that are not weapons still answer the same questions: a bundle has no damage share,
    // and ammunition reports level -1 and builds its key from the prefix and "Name".
    EXPECT_EQ(src.items[0].GetDamageProportion(), 0.f);
    EXPECT_EQ(src.items[1].GetLocalisationKey(), "AMMO_Name");
    EXPECT_EQ(src.items[1].GetWeaponLevel(), -1);
}

}  // namespace
