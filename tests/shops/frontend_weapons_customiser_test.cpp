// The weapons shop's customiser over a small catalogue and a converted element database: the
// pattern and attachment selection, their statuses, the models configured in the weapon element
// manager and the preview built on the pedestal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/custom_object_manager.hpp"
#include "catalogue/rows.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "shops/frontend_weapons_customiser.hpp"
#include "shops/frontend_weapons_mediator.hpp"
#include "shops/frontend_weapons_widgets.hpp"
#include "tests/assets/element_db_fixture.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using qs::FrontendWeaponsMediator;
using Status = FrontendWeaponsMediator::InteractionStatus;
using Elements = qs::CustomObjectManager::Elements;

// Tests the mediator's customisation logic without the page's templates: which pattern and
// attachment are selected, what they cost, and which model stands on the pedestal. Selecting
// something writes skin and attachment elements for the rifle's model into the weapon element
// manager and rebuilds the preview from them, so the tests compare configured() and preview()
// before and after. SetUp() serves the element database before it creates the manager, which reads
// it in its first frame, and wires two bare panels to the mediator by hand. The profile decides
// what is owned and fitted, and the catalogue what exists.
class WeaponsCustomiser : public ::testing::Test {
public:
    void SetUp() override {
        qs::catalogue::WeaponRow rifle;
        rifle.tag = "RIFLE";
        rifle.frontendModelName = "RIFLE_fe";
        // The completion test reads this back: the second group is the model's local position and
        // the last number its uniform scale.
        rifle.frontendTransform = {{1, 2, 3}, {0.5f, 1, -2}, 2, 3};
        rifle.stats = {10, 1, 4, 12};
        shop.cat().AddWeapon(rifle);
        qs::catalogue::WeaponUpgradeRow better;
        better.weaponTag = "RIFLE";
        // Item indices count from 0, so the rows of level 1, 2 and 3 are items 0, 1 and 2 in the
        // tests.
        better.level = 2;
        better.frontendModelName = "RIFLE2_fe";
        better.frontendTransform = {{0, 0, 0}, {4, 0, 0}, 1, 5};
        better.stats = {20, 1, 4, 12};
        shop.cat().AddWeaponUpgrade(better);
        qs::catalogue::WeaponUpgradeRow bare;  // a level with no patterns
        bare.weaponTag = "RIFLE";
        bare.level = 3;
        bare.frontendModelName = "RIFLE3_fe";
        shop.cat().AddWeaponUpgrade(bare);
        qs::catalogue::WeaponBundleRow bundle;
        bundle.weaponTag = "RIFLE";
        bundle.modelName = "RIFLE_bundle";
        shop.cat().AddWeaponBundle(bundle);

        // The order within a level is the index the mediator reports, so TIGER is 1. The first
        // pattern of a level is also the one worn by a level that is not owned, which makes
        // P2_FIRST the answer for item 1.
        pattern("PLAIN", 1, "skin_plain", 0, 0);
        pattern("TIGER", 1, "skin_tiger", 300, 3);
        // This skin has no row in the element database below. The tests use DOTS for prices and
        // for a refused equip, and do not look at its model.
        pattern("DOTS", 1, "skin_dots", 500, 5);
        pattern("P2_FIRST", 2, "skin_first", 0, 0);
        pattern("P2_SECOND", 2, "skin_second", 0, 0);
        // The part of the model name before the underscore is the category. Scope_A and Scope_B
        // therefore compete for one place, while Grip_A can be fitted beside either.
        attachment("SCOPE", 1, "Scope_A", {5, 0, 0, 0}, 700);
        attachment("SCOPE_LONG", 1, "Scope_B", {8, 0, 0, 0}, 800);
        attachment("GRIP", 1, "Grip_A", {0, 1, -1, 2}, 900);

        element_db_test::ElementDatabase({}, {{"RIFLE_fe", "BaseMesh", "skin_plain"},
                                              {"RIFLE_fe", "BaseMesh", "skin_tiger"},
                                              {"RIFLE_fe", "Scope", "Scope_A"},
                                              {"RIFLE_fe", "Scope", "Scope_B"},
                                              {"RIFLE_fe", "Grip", "Grip_A"},
                                              {"RIFLE2_fe", "BaseMesh", "skin_first"},
                                              {"RIFLE2_fe", "BaseMesh", "skin_second"}})
            .Serve();
        manager = shop.sim().world().create_object("Weapons")->add<qs::CustomWeaponManager>();
        pedestal = shop.sim().world().create_object("weaponPedastal");
        padlock = shop.sim().world().create_object("PADLOCK", pedestal);
        shop.sim().step();  // the manager reads its database
        ASSERT_TRUE(manager->IsReady());

        mediator = shop.sim().world().create_object("CustomisationCentral")->add<FrontendWeaponsMediator>();
        // Level 0 owned and equipped with its plain pattern and the scope, as the page opens on it.
        ASSERT_TRUE(shop.profile().AcceptWeaponLevel("RIFLE", 0, "PLAIN", 5, true));
        ASSERT_TRUE(shop.profile().AcceptWeaponAttachment("RIFLE", 0, "SCOPE"));
        mediator->activeItem.SetWeaponIfDifferent("RIFLE");
        mediator->currentSelectedItemIndex = 0;
        mediator->isMenuActive = true;
        eng::Object* panels = shop.sim().world().create_object("Customiser");
        // The panels are added without the template's children. The information panel is here for
        // its forceRefresh flag, through which the tests see that the mediator asked for an
        // update.
        info = panels->add<qs::FrontendWeaponsCustomisationInformationPanel>();
        patternsPanel = panels->add<qs::FrontendWeaponsPatternsPopulator>();
        mediator->customisationInfo = eng::Ref<qs::FrontendWeaponsCustomisationInformationPanel>(info);
        mediator->patternPopulator = eng::Ref<qs::FrontendWeaponsPatternsPopulator>(patternsPanel);
    }

    void pattern(const std::string& tag, int level, const std::string& skin, int coins, int gold) {
        qs::catalogue::WeaponPatternRow row;
        row.patternTag = tag;
        row.weaponTag = "RIFLE";
        row.level = level;
        row.frontendSkinName = skin;
        row.coinPrice = coins;
        row.goldPrice = gold;
        shop.cat().AddWeaponPattern(row);
    }
    void attachment(const std::string& tag, int level, const std::string& model, qs::catalogue::WeaponStats stats,
                    int coins) {
        qs::catalogue::WeaponAttachmentRow row;
        row.attachmentTag = tag;
        row.weaponTag = "RIFLE";
        row.level = level;
        row.attachmentModelName = model;
        row.stats = stats;
        row.coinPrice = coins;
        // Gold is a hundredth of the coin price, so SCOPE_LONG costs 800 or 8 and GRIP 900 or 9.
        row.goldPrice = coins / 100;
        shop.cat().AddWeaponAttachment(row);
    }
    Elements configured(const std::string& model) const { return manager->ConfiguredFor(model); }
    // Goes through the mediator's reference, which reads as null once the object has been
    // destroyed, so it can be asked after a preview is gone.
    eng::Object* preview() const { return mediator->pedastalObject.get(); }
    std::vector<eng::Object*> pedestalChildren() const { return pedestal->children(); }

    equip_test::EquipSim shop;
    // These pointers refer to objects in the world of the simulation above and own nothing. They
    // are valid as long as that world keeps the object, and two tests destroy some of them on
    // purpose.
    qs::CustomWeaponManager* manager = nullptr;
    eng::Object* pedestal = nullptr;
    eng::Object* padlock = nullptr;
    FrontendWeaponsMediator* mediator = nullptr;
    qs::FrontendWeaponsCustomisationInformationPanel* info = nullptr;
    qs::FrontendWeaponsPatternsPopulator* patternsPanel = nullptr;
};

TEST_F(WeaponsCustomiser, AnotherPatternRebuildsThePreviewWithItsSkinAndTheSameOneChangesNothing) {
    mediator->SetOptionPatternsActive(true);
    mediator->SetSelectedWeaponPattern("TIGER");
    EXPECT_EQ(mediator->selectedPatternIndex, 1);
    // The selected skin replaces the equipped one, while the scope the profile owns stays on.
    EXPECT_EQ(configured("RIFLE_fe"), (Elements{{"BaseMesh", "skin_tiger"}, {"Scope", "Scope_A"}}));
    eng::Object* first = preview();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "RIFLE_fe");

    // Something else configures the model meanwhile: selecting the same pattern clears nothing.
    manager->ConfigureElementFor("RIFLE_fe", "Grip", "Grip_A");
    mediator->SetSelectedWeaponPattern("TIGER");
    // A rebuild would have cleared the foreign Grip element. That it is still there, with the same
    // preview object, shows that selecting the current tag again stops early.
    EXPECT_EQ(configured("RIFLE_fe").count("Grip"), 1u);
    EXPECT_EQ(preview(), first);

    mediator->SetSelectedWeaponPattern("PLAIN");
    // A real change starts from an empty configuration, so the Grip added from outside is gone.
    EXPECT_EQ(configured("RIFLE_fe"), (Elements{{"BaseMesh", "skin_plain"}, {"Scope", "Scope_A"}}));
    EXPECT_NE(preview(), first);

    mediator->SetSelectedWeaponPattern("tiger");  // tags compare exactly
    EXPECT_EQ(mediator->selectedPatternIndex, -1);
    mediator->SetSelectedWeaponPattern("TIGER");
    mediator->SetOptionPatternsActive(false);
    EXPECT_EQ(mediator->selectedPatternIndex, -1);
    EXPECT_FALSE(mediator->isOptionPatternsActive);
}

TEST_F(WeaponsCustomiser, ThePanelsPerFrameQuestionsCostNoAllocation) {
    mediator->SetOptionPatternsActive(true);
    mediator->SetSelectedWeaponPattern("TIGER");
    mediator->SetSelectedWeaponAttachment("GRIP");
    eng::Object* shown = preview();
    size_t allocations = 0;
    int coins = 0, gold = 0;
    {
        eng::AllocationCounter counter;
        // The loop does what open panels do in each frame, including selecting the pattern that is
        // already selected, which has to take the path that changes nothing.
        for (int frame = 0; frame < 10; ++frame) {
            mediator->SetSelectedWeaponPattern("TIGER");
            mediator->GetCurrentPatternStatus(coins, gold);
            mediator->GetCurrentAttachmentStatus(coins, gold);
            mediator->GetOptionsActiveStatus();
        }
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(preview(), shown);
    // Both questions write to the same variables and the attachment is asked last, so GRIP's 900
    // is left standing over TIGER's 300.
    EXPECT_EQ(coins, 900) << "the questions were answered";
}

TEST_F(WeaponsCustomiser, AnUnownedAttachmentIsPreviewedOnTheEquippedSkinAndOffersItsStats) {
    mediator->SetOptionAttachmentsActive(true);
    EXPECT_EQ(configured("RIFLE_fe"), (Elements{{"BaseMesh", "skin_plain"}, {"Scope", "Scope_A"}}));

    // Lowered by hand before a step under test, so that finding it raised can only be that step's
    // doing.
    info->forceRefresh = false;
    mediator->SetSelectedWeaponAttachment("GRIP");
    // The index counts the level's attachments in catalogue order: SCOPE 0, SCOPE_LONG 1, GRIP 2.
    EXPECT_EQ(mediator->selectedAttachmentIndex, 2);
    EXPECT_TRUE(info->forceRefresh);
    EXPECT_EQ(configured("RIFLE_fe"), (Elements{{"BaseMesh", "skin_plain"}, {"Scope", "Scope_A"}, {"Grip", "Grip_A"}}));
    qs::catalogue::WeaponStats stats;
    EXPECT_TRUE(mediator->DoesWeaponAttachmentModifyBaseStats(stats));
    EXPECT_EQ(stats, (qs::catalogue::WeaponStats{0, 1, -1, 2}));

    // A later attachment of the same category takes the owned one's place.
    mediator->SetSelectedWeaponAttachment("SCOPE_LONG");
    EXPECT_EQ(configured("RIFLE_fe"), (Elements{{"BaseMesh", "skin_plain"}, {"Scope", "Scope_B"}}));

    mediator->SetSelectedWeaponAttachment("SCOPE");
    EXPECT_FALSE(mediator->DoesWeaponAttachmentModifyBaseStats(stats));
    // The variable still held GRIP's numbers from the earlier call, so this also proves that a
    // refusal resets the output instead of leaving it as it was.
    EXPECT_EQ(stats, qs::catalogue::WeaponStats{});

    mediator->SetSelectedWeaponAttachment("GRIP");
    info->forceRefresh = false;
    mediator->SetSelectedWeaponAttachment("GRIP");
    EXPECT_FALSE(info->forceRefresh) << "the same attachment again changes nothing";
    mediator->SetOptionAttachmentsActive(false);
    EXPECT_EQ(mediator->selectedAttachmentIndex, -1);
    EXPECT_TRUE(info->forceRefresh);
    // With the page off, the model goes back to what the profile has fitted and the previewed GRIP
    // is dropped.
    EXPECT_EQ(configured("RIFLE_fe"), (Elements{{"BaseMesh", "skin_plain"}, {"Scope", "Scope_A"}}));
    EXPECT_FALSE(mediator->DoesWeaponAttachmentModifyBaseStats(stats));

    info->forceRefresh = false;
    mediator->SetSelectedWeaponAttachment("LASER");
    EXPECT_EQ(mediator->selectedAttachmentIndex, -1);
    // The index was already -1 before this call, yet an unknown tag still asks the panel to
    // refresh.
    EXPECT_TRUE(info->forceRefresh);
}

TEST_F(WeaponsCustomiser, TheOptionPageOnShowFollowsTheFlags) {
    using Options = FrontendWeaponsMediator::OptionsActive;
    // The flags are independent fields, so both can be set at once. That counts as no page, the
    // same answer as neither.
    const struct {
        bool patterns, attachments;
        Options shown;
    } cases[] = {{false, false, Options::None},
                 {true, false, Options::Patterns},
                 {false, true, Options::Attachments},
                 {true, true, Options::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.patterns << c.attachments);
        mediator->isOptionPatternsActive = c.patterns;
        mediator->isOptionAttachmentsActive = c.attachments;
        EXPECT_EQ(mediator->GetOptionsActiveStatus(), c.shown);
    }
}

TEST_F(WeaponsCustomiser, StatusesAndPricesOfTheSelection) {
    ASSERT_TRUE(shop.profile().AcceptWeaponPattern("RIFLE", 0, "TIGER"));
    // TIGER was put on when it was accepted. Going back to PLAIN gives the table one equipped, one
    // merely owned and one unowned pattern.
    ASSERT_TRUE(shop.profile().EquipWeaponPattern("RIFLE", 0, "PLAIN"));
    // The first factor applies to gold and the second to coins: GRIP's 900 coins become 900 * 0.75
    // = 675, and 9 gold at half price, 4.5, comes out as 4.
    mediator->ApplyAttachmentDiscount("GRIP", 0.5f, 0.25f);
    mediator->ApplyDiscount("RIFLE", 0, 0.5f, 0.5f);  // weapon discounts never reach patterns
    const struct {
        const char* pattern;
        Status patternStatus;
        int patternCoins, patternGold;
        const char* attachment;
        Status attachmentStatus;
        int attachmentCoins, attachmentGold;
    } cases[] = {
        {"", Status::Inactive, 0, 0, "", Status::Inactive, 0, 0},
        {"PLAIN", Status::Equipped, 0, 0, "SCOPE", Status::Equipped, 0, 0},  // owned counts as fitted
        {"TIGER", Status::Equippable, 0, 0, "SCOPE_LONG", Status::Buyable, 800, 8},
        {"DOTS", Status::Buyable, 500, 5, "GRIP", Status::Buyable, 675, 4},
        {"P2_FIRST", Status::Inactive, 0, 0, "LASER", Status::Inactive, 0, 0},  // not on this level
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + "/" + c.attachment);
        mediator->SetSelectedWeaponPattern(c.pattern);
        mediator->SetSelectedWeaponAttachment(c.attachment);
        // Neither price can be -1, so a zero in the table proves that the call wrote it, even
        // where the status is Inactive.
        int coins = -1, gold = -1;
        EXPECT_EQ(mediator->GetCurrentPatternStatus(coins, gold), c.patternStatus);
        EXPECT_EQ(coins, c.patternCoins);
        EXPECT_EQ(gold, c.patternGold);
        coins = gold = -1;
        EXPECT_EQ(mediator->GetCurrentAttachmentStatus(coins, gold), c.attachmentStatus);
        EXPECT_EQ(coins, c.attachmentCoins);
        EXPECT_EQ(gold, c.attachmentGold);
    }
}

// A name without an underscore has no category at all, not itself as one, and a leading underscore
// gives an empty category as well. With several, the first one counts, so "A_B_C" gives "A".
TEST(WeaponsCustomiserCategory, IsTheTextBeforeTheFirstUnderscore) {
    const std::pair<const char*, const char*> cases[] = {
        {"Scope_A", "Scope"}, {"A_B_C", "A"}, {"Scope_", "Scope"}, {"Scope", ""}, {"_A", ""}, {"", ""},
    };
    for (const auto& [name, category] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FrontendWeaponsMediator::GetWeaponCategory(name), category);
    }
}

TEST_F(WeaponsCustomiser, ACompletionPlacesTheModelOnThePedestalAndReplacesThePreviousOne) {
    // The other level's model is placed first, to give the second completion something to replace.
    // Its false flag does not stop the preview from being built.
    mediator->currentSelectedItemIndex = 1;
    mediator->AssembleWeapon("RIFLE2_fe", false);  // whatever the load reported
    eng::Object* older = preview();
    ASSERT_NE(older, nullptr);
    mediator->currentSelectedItemIndex = 0;
    mediator->AssembleWeapon("RIFLE_fe", true);
    eng::Object* shown = preview();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "RIFLE_fe");
    EXPECT_EQ(shown->parent(), pedestal);
    EXPECT_TRUE(shown->active_self());
    // Position and scale are those of the selected item 0 in the catalogue; item 1's transform
    // would have given x = 4 and a scale of 5.
    EXPECT_EQ(shown->local_position(), (eng::Vec3{0.5f, 1, -2}));
    EXPECT_EQ(shown->local_scale(), (eng::Vec3{3, 3, 3}));
    float degrees = 0;
    eng::Vec3 axis;
    shown->local_rotation().to_angle_axis(degrees, axis);
    EXPECT_NEAR(degrees, 90.f, 1e-3f);
    EXPECT_NEAR(axis.y, 1.f, 1e-4f);
    // The older preview has left the pedestal at once and goes at the end of the frame.
    EXPECT_TRUE(older->destroying());
    // Leaving the pedestal at once matters because the object itself lives on until the frame
    // ends; otherwise two models would stand there together. The padlock, also a child of the
    // pedestal, is not touched.
    EXPECT_EQ(older->parent(), nullptr);
    EXPECT_EQ(pedestalChildren(), (std::vector<eng::Object*>{padlock, shown}));
    shop.sim().step();
    EXPECT_EQ(shop.sim().world().find("RIFLE2_fe"), nullptr);
}

// A model can finish loading after the page has moved on. Each case takes away one thing the
// completion needs and expects neither a preview nor a stray object in the world.
TEST_F(WeaponsCustomiser, ALateCompletionBuildsNothingWithoutAnOpenPageATypeOrAPedestal) {
    const struct {
        const char* why;
        // A plain function pointer holds lambdas without captures, so the fixture is handed in as
        // an argument.
        void (*spoil)(WeaponsCustomiser&);
    } cases[] = {
        {"page closed", [](WeaponsCustomiser& t) { t.mediator->isMenuActive = false; }},
        {"no type", [](WeaponsCustomiser& t) { t.mediator->activeItem.Clear(); }},
        {"no item", [](WeaponsCustomiser& t) { t.mediator->currentSelectedItemIndex = -1; }},
        {"no pedestal", [](WeaponsCustomiser& t) { t.pedestal->set_name("elsewhere"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        c.spoil(*this);
        mediator->AssembleWeapon("RIFLE_fe", true);
        EXPECT_EQ(preview(), nullptr);
        EXPECT_EQ(shop.sim().world().find("RIFLE_fe"), nullptr);
        // The first three conditions are restored here for the next case. The pedestal's name is
        // not, so that case has to stay last; the name is put back after the loop.
        mediator->isMenuActive = true;
        mediator->activeItem.SetWeaponIfDifferent("RIFLE");
        mediator->currentSelectedItemIndex = 0;
    }
    // The pedestal once found is kept, and a preview on it that has gone is no longer shown.
    pedestal->set_name("weaponPedastal");
    mediator->AssembleWeapon("RIFLE_fe", true);
    ASSERT_NE(preview(), nullptr);
    // Destroying the pedestal takes the preview on it along, so the mediator's reference reads
    // null. The next completion finds no pedestal and builds nothing.
    shop.sim().world().destroy_now(pedestal);
    EXPECT_EQ(preview(), nullptr);
    mediator->AssembleWeapon("RIFLE_fe", true);
    EXPECT_EQ(preview(), nullptr);
}

TEST_F(WeaponsCustomiser, DestroyingThePreviewHidesThePadlockAndUnloadsEveryItemsModel) {
    int calls = 0;
    const auto count = [&](const std::string&, bool) { ++calls; };
    // Item 1 is made owned so that both levels have a model loaded, although item 0 is the one
    // selected.
    ASSERT_TRUE(shop.profile().AcceptWeaponLevel("RIFLE", 1, "P2_SECOND", 5, true));
    mediator->LoadInWeapon(0, count);
    mediator->LoadInWeapon(1, count);
    shop.sim().step();
    ASSERT_EQ(calls, 2);
    // Without these two checks the empty lists at the end would prove nothing, as they would also
    // be empty if no load had happened.
    ASSERT_FALSE(manager->LoadedFor("RIFLE_fe").empty());
    ASSERT_FALSE(manager->LoadedFor("RIFLE2_fe").empty());
    mediator->SetSelectedWeaponPattern("TIGER");
    ASSERT_NE(preview(), nullptr);
    eng::Object* shown = preview();

    mediator->DestroyPedastalObject();
    EXPECT_EQ(preview(), nullptr);
    EXPECT_TRUE(shown->destroying());
    EXPECT_FALSE(padlock->active_self());
    EXPECT_TRUE(manager->LoadedFor("RIFLE_fe").empty());
    // The unselected item's model has to go too: the clean-up covers the weapon's items and not
    // just the one on the pedestal.
    EXPECT_TRUE(manager->LoadedFor("RIFLE2_fe").empty());
}

TEST_F(WeaponsCustomiser, GridModelsWearTheEquippedPatternAndAnItemWithoutPatternsGetsNone) {
    ASSERT_TRUE(shop.profile().AcceptWeaponAttachment("RIFLE", 0, "GRIP"));
    std::vector<std::pair<std::string, bool>> loaded;
    const auto record = [&](const std::string& name, bool ok) { loaded.emplace_back(name, ok); };
    mediator->LoadInWeapon(0, record);
    mediator->LoadInWeapon(1, record);  // unowned: its first pattern
    mediator->LoadInWeapon(2, record);  // no patterns: never called back
    // An index below zero is ignored and its callback is not called.
    mediator->LoadInWeapon(-1, record);
    // More frames than the loads need, so that a late or repeated callback would show up as an
    // extra entry in the list.
    for (int frame = 0; frame < 3; ++frame) shop.sim().step();
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, bool>>{{"RIFLE_fe", true}, {"RIFLE2_fe", true}}));
    // SCOPE and GRIP are of different categories, so the grid model wears both owned attachments
    // over its equipped skin.
    EXPECT_EQ(configured("RIFLE_fe"), (Elements{{"BaseMesh", "skin_plain"}, {"Scope", "Scope_A"}, {"Grip", "Grip_A"}}));
    EXPECT_EQ(configured("RIFLE2_fe"), (Elements{{"BaseMesh", "skin_first"}}));
}

TEST_F(WeaponsCustomiser, PatternAndAttachmentResourcesFollowTheProfile) {
    // Turns a null answer into the word "none", so that a missing pattern can be compared and
    // printed like a tag.
    const auto tagOf = [](const qs::catalogue::WeaponPattern* p) { return p ? p->uniqueTag : std::string("none"); };
    EXPECT_EQ(tagOf(mediator->GetEquippedWeaponPatternResource(0)), "PLAIN");
    EXPECT_EQ(tagOf(mediator->GetEquippedWeaponPatternResource(1)), "P2_FIRST");  // not owned
    EXPECT_EQ(tagOf(mediator->GetEquippedWeaponPatternResource(2)), "none");      // no patterns
    ASSERT_TRUE(shop.profile().AcceptWeaponPattern("RIFLE", 0, "TIGER"));
    EXPECT_EQ(tagOf(mediator->GetEquippedWeaponPatternResource(0)), "TIGER");
    ASSERT_TRUE(shop.profile().AcceptWeaponPattern("RIFLE", 0, "RETIRED"));
    // The profile accepts a tag the catalogue does not have and equips it. The lookup then gives
    // null and does not fall back to the level's first pattern, as it does for a level that is not
    // owned.
    EXPECT_EQ(tagOf(mediator->GetEquippedWeaponPatternResource(0)), "none");

    // Owned attachments in the profile's order; a tag the catalogue lacks is skipped.
    ASSERT_TRUE(shop.profile().AcceptWeaponAttachment("RIFLE", 0, "RETIRED"));
    ASSERT_TRUE(shop.profile().AcceptWeaponAttachment("RIFLE", 0, "GRIP"));
    std::vector<std::string> tags;
    for (const auto* a : mediator->GetEquippedWeaponAttachmentResources(0)) tags.push_back(a->uniqueTag);
    // SCOPE comes from SetUp() and GRIP was added last; RETIRED, accepted between them, leaves no
    // gap or null entry.
    EXPECT_EQ(tags, (std::vector<std::string>{"SCOPE", "GRIP"}));
    EXPECT_TRUE(mediator->GetEquippedWeaponAttachmentResources(1).empty());

    // The page closed before a customiser panel was disabled: nothing to look up or build.
    manager->ConfigureElementFor("RIFLE_fe", "Grip", "Grip_A");
    mediator->activeItem.Clear();
    EXPECT_TRUE(mediator->GetEquippedWeaponAttachmentResources(0).empty());
    EXPECT_TRUE(mediator->GetCurrentSelectedPatterns().empty());
    EXPECT_EQ(mediator->GetEquippedWeaponPatternResource(0), nullptr);
    mediator->SetOptionAttachmentsActive(false);
    // With no active weapon, switching the page off must leave the manager alone. The Grip
    // configured above is still the model's single element, so nothing was cleared and no skin was
    // added.
    EXPECT_EQ(configured("RIFLE_fe"), (Elements{{"Grip", "Grip_A"}}));
    EXPECT_EQ(preview(), nullptr);
}

TEST_F(WeaponsCustomiser, OnlyAnOwnedLevelIsCustomisable) {
    // Item 1 exists but is not owned, and 3 and -1 stand for selections that lead to no owned
    // level. All of them have to answer false without failing.
    const std::pair<int, bool> cases[] = {{0, true}, {1, false}, {3, false}, {-1, false}};
    for (const auto& [index, customisable] : cases) {
        SCOPED_TRACE(index);
        mediator->currentSelectedItemIndex = index;
        EXPECT_EQ(mediator->IsCurrentSelectedItemCustomisable(), customisable);
    }
    ASSERT_TRUE(shop.profile().AcceptWeaponLevel("RIFLE", 1, "P2_FIRST", 5, true));
    // Accepting the level equipped it, so level 0 is put back on to show that owning a level is
    // enough.
    ASSERT_TRUE(shop.profile().EquipWeapon("RIFLE", 0));
    mediator->currentSelectedItemIndex = 1;  // owned, not equipped
    EXPECT_TRUE(mediator->IsCurrentSelectedItemCustomisable());
}

TEST_F(WeaponsCustomiser, EquippingTheSelectionReachesTheProfileOnlyOnASinglePage) {
    ASSERT_TRUE(shop.profile().AcceptWeaponPattern("RIFLE", 0, "TIGER"));
    ASSERT_TRUE(shop.profile().EquipWeaponPattern("RIFLE", 0, "PLAIN"));
    // A TIGER cell on the ribbon, whose mark shows what the ribbon was told is equipped.
    patternsPanel->myMediator = mediator;
    eng::Object* cell = shop.sim().world().create_object("TIGER_0", &patternsPanel->object());
    eng::Object* mark = shop.sim().world().create_object("SPRITE_WEAPON_PATTERN_EQUIPPED", cell);
    mark->set_active(false);
    // The cell is built by hand because this fixture loads no templates. The mark starts hidden,
    // so it can appear only if the ribbon is told the new equipped tag.
    cell->add<qs::FrontendWeaponsPatternsButton>()->Initialise("TIGER", patternsPanel);

    mediator->SetSelectedWeaponPattern("TIGER");
    mediator->isOptionPatternsActive = true;
    // With both flags set no single page is on show, so the mediator cannot tell which choice is
    // meant: profile and mark must both stay as they are.
    mediator->isOptionAttachmentsActive = true;
    mediator->OnEquipCurrentCustomisation();
    EXPECT_EQ(shop.profile().GetEquippedWeaponPattern("RIFLE", 0), "PLAIN");
    EXPECT_FALSE(mark->active_self());
    mediator->isOptionAttachmentsActive = false;
    mediator->OnEquipCurrentCustomisation();
    EXPECT_EQ(shop.profile().GetEquippedWeaponPattern("RIFLE", 0), "TIGER");
    EXPECT_TRUE(mark->active_self());

    // An unowned pattern is refused by the profile and the ribbon is not refreshed.
    mark->set_active(false);
    mediator->SetSelectedWeaponPattern("DOTS");
    mediator->OnEquipCurrentCustomisation();
    EXPECT_EQ(shop.profile().GetEquippedWeaponPattern("RIFLE", 0), "TIGER");
    // TIGER is still the equipped pattern, so a refresh would have switched this mark back on.
    // That it stays off shows that the refusal ended the call before the ribbon was told.
    EXPECT_FALSE(mark->active_self());
}

}  // namespace
