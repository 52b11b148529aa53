// The catalogue in a scene: building from its tables, tuning at creation and on change, start,
// destruction, and the shipped sample catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "catalogue/ab_test_container.hpp"
#include "engine/content/content.hpp"
#include "goals/score_manager.hpp"
#include "tests/catalogue/catalogue_fixture.hpp"

namespace {

using namespace catalogue_test;
using qs::CustomisationMgr;

// Counts the Warning records in the whole log the sim holds at the time of the call. Errors are a
// separate level and do not add to it, so a zero here says nothing about them.
size_t warnings(eng::Sim& sim) {
    size_t n = 0;
    for (const eng::LogRecord& r : sim.log())
        if (r.level == eng::LogLevel::Warning) ++n;
    return n;
}

// Every analytics id the sample catalogue uses, with the floor ids of its ratings.
std::set<std::string> sample_ids() {
    // The ids come from a first, separate load of the shipped files. This sim is local and the
    // result is a set of string copies, so nothing of this catalogue is needed once the function
    // returns and the caller can build its own.
    auto sim = make_sim(shipped_files());
    EXPECT_TRUE(sim->load_scene_now("CatalogueScene"));
    CustomisationMgr& m = catalogue();
    std::set<std::string> ids{""};
    // Levels of a weapon, their attachments and their patterns carry separate ids, so all three
    // are gathered. A set keeps one entry where several records share an id, for example an
    // attachment that fits more than one level.
    for (const auto& w : m.GetAllWeaponsAndUpgrades()) {
        ids.insert(w->swrveID);
        for (const auto& a : w->attachments) ids.insert(a->swrveID);
        for (const auto& p : w->patterns) ids.insert(p->swrveID);
    }
    for (const auto* list : {&m.allClothingItemTypes, &m.allAccessoryItemTypes, &m.allTattooItemTypes})
        for (const auto& g : *list) ids.insert(g->swrveID);
    for (const auto& g : *m.allConsumableGroups)
        for (const auto& c : g->consumables) ids.insert(c->swrveID);
    for (const auto& d : m.allDojoSkillDatas)
        for (const auto& p : d->proportions) ids.insert(p->swrveID);
    for (const auto& a : m.allAmmoItems) ids.insert(a->swrveID);
    for (const auto& p : m.allValuePacks) ids.insert(p->SwrveID);
    for (const auto& g : m.allGiftItems) ids.insert(g->swrveID);
    for (const auto& r : m.allRevivePriceItems) ids.insert(r->swrveID);
    // Floor ids are spelled out rather than read from a record: floor 1 gives D01_T01_F01 and
    // floor 3 gives D01_T01_F03. The rating check further down reads the first floor of the first
    // tower.
    for (int floor = 1; floor <= 3; ++floor) ids.insert("D01_T01_F0" + std::to_string(floor));
    return ids;
}

// Every collected id gets the same row, holding keys for many kinds of record at once. A record
// that keeps its shipped numbers therefore shows that tuning passes its kind by, not that the
// table had nothing for it.
TEST(CatalogueCreation, TuningReachesShopItemsButNotAccessoriesBundlesPacksRatingsGiftsOrRevives) {
    register_types();
    std::set<std::string> ids = sample_ids();
    auto sim = make_sim(shipped_files());
    qs::AbTestContainer::ResourceValues table;
    for (const std::string& id : ids) {
        // Tuning values are text and are turned into the field's own type when applied: "777" is
        // later read back as the int 777 and "7.5" as the float 7.5.
        table[id] = {{"coinPrice", "777"},      {"goldPrice", "778"}, {"starPrice", "779"}, {"purchaseXPBonus", "7.5"},
                     {"stats.firePower", "70"}, {"Price", "1"},       {"StarPrice", "71"},  {"greatTimeCutoff", "1.5"},
                     {"floorCompleteXP", "72"}, {"price", "73"}};
    }
    // The table goes in before the scene loads, because the catalogue is tuned while it is being
    // created. The listener below relies on this when it expects 777 at the moment of the
    // announcement.
    qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences(table, {}, "");
    int loaded = 0;
    // The announcement comes from inside load_scene_now: the counter is already 1 right after the
    // load, with no step taken. The lambda holds the counter by reference.
    CustomisationMgr::AddCustomisationLoadedListener([&] {
        ++loaded;
        EXPECT_EQ(catalogue().allWeaponTypes[0]->coinPrice, 777);  // tuning came first
    });
    ASSERT_TRUE(sim->load_scene_now("CatalogueScene"));
    EXPECT_EQ(loaded, 1);
    CustomisationMgr& m = catalogue();

    // True only when all four fields hold the table's values, so one field left untuned is enough
    // to fail it. Comparing the float with == works because 7.5 has an exact binary form.
    auto tuned = [](const qs::catalogue::ShopItem& item) {
        return item.coinPrice == 777 && item.goldPrice == 778 && item.starPrice == 779 && item.purchaseXPBonus == 7.5f;
    };
    // Counts the weapon part alone: one for each level plus its attachments and patterns. Checking
    // the total of 23 afterwards keeps the loops from passing just because a list came back empty
    // or short.
    size_t tuned_count = 0;
    for (const auto& w : m.GetAllWeaponsAndUpgrades()) {
        EXPECT_TRUE(tuned(*w)) << w->swrveID;
        EXPECT_EQ(w->stats.firePower, 70) << w->swrveID;
        for (const auto& a : w->attachments) EXPECT_TRUE(tuned(*a)) << a->swrveID;
        for (const auto& p : w->patterns) EXPECT_TRUE(tuned(*p)) << p->swrveID;
        tuned_count += 1 + w->attachments.size() + w->patterns.size();
    }
    for (const auto* list : {&m.allClothingItemTypes, &m.allTattooItemTypes})
        for (const auto& g : *list) EXPECT_TRUE(tuned(*g)) << g->swrveID;
    for (const auto& d : m.allDojoSkillDatas)
        for (const auto& p : d->proportions) EXPECT_TRUE(tuned(*p)) << p->swrveID;
    for (const auto& a : m.allAmmoItems) EXPECT_TRUE(tuned(*a)) << a->swrveID;
    for (const auto& g : *m.allConsumableGroups)
        for (const auto& c : g->consumables) EXPECT_TRUE(tuned(*c)) << c->uniqueTag;
    EXPECT_EQ(tuned_count, 23u);

    // On an empty list the loop below would pass without checking anything. The loop also proves
    // little by itself, since one differing field makes tuned() false, so the first accessory's
    // coin price is pinned to 1200 as well.
    ASSERT_FALSE(m.allAccessoryItemTypes.empty());
    for (const auto& g : m.allAccessoryItemTypes) EXPECT_FALSE(tuned(*g)) << g->swrveID;
    EXPECT_EQ(m.allAccessoryItemTypes[0]->coinPrice, 1200) << "the street cap as shipped";
    // The bundle hangs off a weapon but is not tuned along with it: its gold price stays at 120,
    // where the table offers 778.
    auto bundle = m.allWeaponTypes[1]->GetWeaponBundle();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->goldPrice, 120);
    // The table names these fields too: 1 for a pack's Price, 71 for its StarPrice, 1.5 for
    // greatTimeCutoff and 73 for a revive's price. The shipped 99, 0, 90 and 5 must survive.
    EXPECT_EQ(m.allValuePacks[0]->Price, "99");
    EXPECT_EQ(m.allValuePacks[0]->StarPrice, 0);
    EXPECT_EQ(m.GetAllFloorRatingData()[0]->towerRatingDatas[0]->floorRatingDatas[0]->greatTimeCutoff, 90);
    EXPECT_EQ(m.allGiftItems[1]->amount, 5);
    EXPECT_EQ(m.allRevivePriceItems[0]->price, 5);
}

// Contrasts two kinds of tuning. An item price is replaced by the table's value, so applying it
// again does no harm, while the revive modifier is added to the price and would pile up if every
// change applied it.
TEST(CatalogueCreation, ReviveModifierOncePerCatalogueAndNoTuningAfterDestruction) {
    auto sim = make_sim(shipped_files());
    install_tuning({{"RevivePriceModifier", "Modifier", "3"}, {"wpn_smg", "coinPrice", "100"}});
    int loaded = 0;
    CustomisationMgr::AddCustomisationLoadedListener([&] { ++loaded; });
    ASSERT_TRUE(sim->load_scene_now("CatalogueScene"));
    CustomisationMgr& m = catalogue();
    // This shared pointer owns the record together with the catalogue, which is what lets the
    // checks after the scene change still read it.
    std::shared_ptr<qs::catalogue::WeaponType> smg;
    ASSERT_TRUE(m.FindWeaponType("SMG", smg));
    // Reads the live list through m on each call, so it shows the prices as they are then. It must
    // not be called once the catalogue has been destroyed.
    auto prices = [&] {
        std::vector<int> out;
        for (const auto& r : m.allRevivePriceItems) out.push_back(r->price);
        return out;
    };
    // The modifier 3 is added to each price: the first revive ships at 5 and becomes 8. The other
    // two, 13 and 23, stand for 10 and 20 before the addition.
    EXPECT_EQ(prices(), (std::vector<int>{8, 13, 23}));
    EXPECT_EQ(smg->coinPrice, 100);

    // Changing the table while the catalogue lives retunes it at once, without a step. The weapon
    // goes from 100 to 200, but the revive prices stay put; a second addition would have given 11,
    // 16 and 26.
    install_tuning({{"RevivePriceModifier", "Modifier", "3"}, {"wpn_smg", "coinPrice", "200"}});
    EXPECT_EQ(prices(), (std::vector<int>{8, 13, 23}));
    EXPECT_EQ(smg->coinPrice, 200);
    // A direct call still adds the modifier, 1 + 3 = 4, although this catalogue's own prices have
    // already had theirs. The once-only rule therefore does not sit in this method, and a caller
    // who repeats the call adds again.
    int bonus = 1;
    EXPECT_TRUE(m.UpdateABTestItem_RevivePriceModifier(bonus));
    EXPECT_EQ(bonus, 4);

    // A new scene destroys this catalogue; the record lives on and tuning no longer reaches it.
    ASSERT_TRUE(sim->load_scene_now("Other"));
    sim->step();
    EXPECT_EQ(CustomisationMgr::GetFromCustomisationCentral(), nullptr);
    // No catalogue exists at this point, so the held record stays at 200. The table itself is
    // kept, and the catalogue created by the next load starts with 300.
    install_tuning({{"wpn_smg", "coinPrice", "300"}});
    EXPECT_EQ(smg->coinPrice, 200);
    EXPECT_EQ(smg->uniqueTag, "SMG");

    // The listener stays across loads and hears the next catalogue.
    ASSERT_TRUE(sim->load_scene_now("CatalogueScene"));
    EXPECT_EQ(loaded, 2);
    EXPECT_EQ(catalogue().allWeaponTypes[1]->coinPrice, 300);
    // Without a modifier in the table the method returns false and leaves its argument alone, so
    // the caller's 5 survives.
    int unchanged = 5;
    install_tuning({});
    EXPECT_FALSE(catalogue().UpdateABTestItem_RevivePriceModifier(unchanged));
    EXPECT_EQ(unchanged, 5);
}

TEST(CatalogueStart, DefenceDictionaryAndScoreTables) {
    // The rows are picked for their edge cases: the two highest defences sit on gear that is not
    // clothing, the clothing defence is below 1, and two objectives share the reference OBJ.
    auto sim = make_sim(files_with_tables({
        {"gearItems", R"({"type": "catalogue.GearItemTable", "fields": {"rows": [
            {"itemTag": "CAP", "defence": 5, "gearType": "Accessories"},
            {"itemTag": "TAT", "defence": 6, "gearType": "Tattoos"},
            {"itemTag": "VEST", "defence": 0.5, "gearType": "Clothing"}]}})"},
        {"objectives", R"({"type": "catalogue.ObjectiveItemTable", "fields": {"rows": [
            {"name": "first", "reference": "OBJ", "descriptionKey": "D"},
            {"name": "second", "reference": "OBJ", "descriptionKey": "D"},
            {"name": "other", "reference": "OBJ2", "descriptionKey": "D"}]}})"},
        {"enemyLoot", R"({"type": "catalogue.EnemyLootTable", "fields": {"rows": [{"enemyType": "Thug"}]}})"},
    }));
    ASSERT_TRUE(sim->load_scene_now("CatalogueScene"));
    // The checks below concern what the catalogue prepares at its start, so the sim takes a step
    // after the load before anything is read.
    sim->step();
    CustomisationMgr& m = catalogue();
    // Accessories (5) and tattoos (6) do not count towards the maximum, and the vest's 0.5 does
    // not pull it below 1.
    EXPECT_EQ(m.GetMaxGearDefence(), 1.0f);
    // Three rows give two entries, as the dictionary is keyed by reference. On a repeat the
    // earlier row stays and the later one is dropped with a warning, the single one expected here.
    ASSERT_EQ(m.allObjectiveItemsDict.size(), 2u);
    EXPECT_EQ(m.allObjectiveItemsDict.at("OBJ")->Name, "first");
    EXPECT_EQ(warnings(*sim), 1u);
    EXPECT_TRUE(sim->logged("objective reference \"OBJ\" repeats"));

    qs::ScoreManager* score = qs::ScoreManager::Instance();
    ASSERT_NE(score, nullptr);
    // These compare pointers, not contents: the score manager shares the catalogue's own lists, so
    // no second copy has to be kept in step.
    EXPECT_EQ(score->KnownLootDrops, m.allEnemyLootTypes);
    EXPECT_EQ(score->KnownFreeItems, m.allConsumableGroups);
    EXPECT_EQ((*score->KnownLootDrops)[0]->enemyType, "Thug");
}

// An announcement tells listeners that creation is over, not that there are records. Code that
// reacts to it has to cope with empty lists.
TEST(CatalogueCreation, WithoutASourceTheCatalogueStaysEmptyAndStillAnnouncesItself) {
    register_types();
    auto files = files_with_tables({});
    // Replaces the host template with one whose catalogue component has no fields set, which
    // leaves it without a source.
    files["templates/CustomisationCentralStandalone.json"] =
        R"({"name": "CustomisationCentralStandalone", "components": [{"type": "catalogue.CustomisationMgr"}]})";
    auto sim = make_sim(files);
    sim->expect_error("no catalogue source");
    int loaded = 0;
    CustomisationMgr::AddCustomisationLoadedListener([&] { ++loaded; });
    ASSERT_TRUE(sim->load_scene_now("CatalogueScene"));
    sim->step();
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(catalogue().allWeaponTypes.empty());
    // The expected error is still written to the log, so it can be counted. Exactly one means that
    // neither creation nor the step after it reports the missing source a second time.
    size_t errors = 0;
    for (const eng::LogRecord& r : sim->log())
        if (r.level == eng::LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 1u);
}

TEST(SampleCatalogue, BuildsCleanlyWithItsDerivedValues) {
    auto sim = make_sim(shipped_files());
    ASSERT_TRUE(sim->load_scene_now("CatalogueScene"));
    // Steps come before the warning count so that complaints raised after creation, such as the
    // one for repeated objective references, would be counted too.
    sim->steps(3);
    EXPECT_EQ(warnings(*sim), 0u);
    CustomisationMgr& m = catalogue();

    ASSERT_EQ(m.allWeaponTypes.size(), 4u);
    EXPECT_EQ(m.allWeaponTypes[0]->maxStats, qs::catalogue::WeaponStats(10, 1, 30, 6));
    EXPECT_EQ(m.allWeaponTypes[1]->maxStats, qs::catalogue::WeaponStats(15, 3, 18, 16));
    EXPECT_EQ(m.allWeaponTypes[2]->maxStats, qs::catalogue::WeaponStats(30, 2, 28, 8));
    // The list holds plain levels and upgrades alike. The prefix wpn_shotgun_ ends in an
    // underscore, so it matches ids with a further suffix and not a bare wpn_shotgun, which is
    // expected to have its one attachment.
    for (const auto& level : m.GetAllWeaponsAndUpgrades()) {
        if (level->swrveID == "wpn_minigun") continue;  // coming soon: nothing to dress yet
        EXPECT_FALSE(level->patterns.empty()) << level->swrveID;
        // The shotgun's one attachment fits its plain level only.
        EXPECT_EQ(level->attachments.size(), level->swrveID.starts_with("wpn_shotgun_") ? 0u : 1u) << level->swrveID;
    }
    // The Warehouse's last floor: a great score of 10001.
    EXPECT_EQ(m.GetAllFloorRatingData()[0]->towerRatingDatas[1]->floorRatingDatas[2]->mediumScoreCutoff, 2500);
    // The lower cutoffs follow from the great score and come out whole: a quarter of 10001 is
    // 2500.25 and gives 2500, a tenth is 1000.1 and gives 1000.
    EXPECT_EQ(m.GetAllFloorRatingData()[0]->towerRatingDatas[1]->floorRatingDatas[2]->lowScoreCutoff, 1000);
    EXPECT_EQ(m.GetAllFloorRatingData()[0]->towerRatingDatas[0]->floorRatingDatas[3]->lowScoreCutoff, 100);

    std::shared_ptr<qs::catalogue::ConsumableType> c;
    std::shared_ptr<qs::catalogue::ConsumableGroup> g;
    // Every shipped supply is named, so none takes a running number.
    for (const char* tag : {"SUP_HEALTH_S", "SUP_HEALTH_L"}) {
        ASSERT_TRUE(m.FindConsumableTypeAndGroup(tag, c, g)) << tag;
        EXPECT_EQ(g->effect, qs::catalogue::ConsumedEffect::Health) << tag;
    }
    ASSERT_TRUE(m.FindConsumableTypeAndGroup("SUP_STAMINA_3", c, g));
    EXPECT_EQ(g->effect, qs::catalogue::ConsumedEffect::Stamina);
    // A consumable without a name would be found under its running number, so a miss for "1"
    // confirms that none was numbered.
    EXPECT_FALSE(m.FindConsumableTypeAndGroup("1", c, g));

    EXPECT_EQ(m.GetMaxGearDefence(), 4.0f);
    EXPECT_EQ(m.xpToLevelTable->size(), 10u);
    EXPECT_EQ(m.GetStarRequirementForTower(1, 1), 0);
    EXPECT_EQ(m.GetStarRequirementForTower(1, 2), 3);
    EXPECT_EQ(m.allComboDefinitions.size(), 3u);
    EXPECT_EQ(m.FloorRewardsData->AllFloorRewardDatas[0].CompleteGold, 25);
    EXPECT_EQ(m.allRecommendedGearTypes[0]->towerGears[0]->floorGears[2]->attachmentSwrveIDs[0], "att_smg_scope");
    EXPECT_EQ(m.allSlotMachineWinSets[0]->currencyType, qs::CurrencyType::Gold);
    // Three reels of five tiles, each strip position shown by exactly one tile, so that a tile's
    // chance is its share of the 20 positions.
    ASSERT_EQ(m.allSlotMachineProbabilitySets.size(), 3u);
    for (const auto& set : m.allSlotMachineProbabilitySets) {
        EXPECT_EQ(set->distributions.size(), 5u);
        // Joins the numbers of all tiles in a set and sorts them, so that one comparison with 0 to
        // 19 catches a position that is missing, shown twice or off the strip.
        std::vector<int> positions;
        for (const auto& tile : set->distributions)
            positions.insert(positions.end(), tile.numbers.begin(), tile.numbers.end());
        std::sort(positions.begin(), positions.end());
        std::vector<int> strip(20);
        std::iota(strip.begin(), strip.end(), 0);
        EXPECT_EQ(positions, strip);
    }
    ASSERT_EQ(m.allSlotMachineWinSets.size(), 4u);
    EXPECT_EQ(m.allSlotMachineWinSets[3]->reelA, -1);
}

// Other code may keep records, lists or nested gear across a scene change. What it holds must own
// its data, since the catalogue that built it is gone by then.
TEST(SampleCatalogue, RecordsTakenBeforeASceneLoadStayReadable) {
    auto sim = make_sim(shipped_files());
    ASSERT_TRUE(sim->load_scene_now("CatalogueScene"));
    sim->step();
    CustomisationMgr& m = catalogue();
    std::shared_ptr<qs::catalogue::WeaponType> smg;
    ASSERT_TRUE(m.FindWeaponType("smg", smg));
    // These take copies of the pointers rather than references into m. After the next load m
    // refers to a destroyed object, and only the copies may be read.
    auto xp = m.xpToLevelTable;
    auto loot = qs::ScoreManager::Instance()->KnownLootDrops;
    auto gear = m.allRecommendedGearTypes[0];

    ASSERT_TRUE(sim->load_scene_now("Other"));
    sim->steps(2);
    EXPECT_EQ(CustomisationMgr::GetFromCustomisationCentral(), nullptr);
    // Holding the weapon alone is enough to reach its upgrades, their attachments and its bundle,
    // so the ownership runs down the whole chain.
    EXPECT_EQ(smg->upgrades[1]->attachments[0]->uniqueTag, "SMG_SILENCER");
    EXPECT_EQ(smg->GetWeaponBundle()->weaponTag, "SMG");
    EXPECT_EQ(xp->back(), 7500);
    EXPECT_EQ((*loot)[1]->enemyType, "Brute");
    EXPECT_EQ(gear->towerGears[0]->floorGears[0]->vestID, "VEST_CLOTH");
}

TEST(SampleCatalogue, ItemTextsComeFromTheShippedEnglishTable) {
    auto sim = make_sim(shipped_files());
    ASSERT_TRUE(sim->load_scene_now("CatalogueScene"));  // the shipped host brings the texts
    CustomisationMgr& m = catalogue();

    std::shared_ptr<qs::catalogue::GearItem> vest;
    ASSERT_TRUE(m.FindGearItem(qs::GearType::Clothing, "VEST_KEVLAR", vest));
    EXPECT_EQ(vest->name(), "Kevlar Vest");
    // The lookup appends a suffix to the key it is given, so this reads the text stored for
    // WPN_SMGName.
    EXPECT_EQ(CustomisationMgr::GetLocalisedName("WPN_SMG"), "SMG");
    for (const auto* list : {&m.allClothingItemTypes, &m.allAccessoryItemTypes, &m.allTattooItemTypes})
        for (const auto& g : *list) {
            // Names and descriptions are looked up under different keys, so one can be absent
            // while the other is there. Both are searched for the ERROR marker, and the text is
            // printed on failure to show which record is affected.
            EXPECT_EQ(g->name().find("ERROR"), std::string::npos) << g->name();
            EXPECT_EQ(g->description().find("ERROR"), std::string::npos) << g->description();
        }
    for (const auto& group : *m.allConsumableGroups)
        for (const auto& c : group->consumables) {
            EXPECT_EQ(c->name().find("ERROR"), std::string::npos) << c->name();
            EXPECT_EQ(c->description().find("ERROR"), std::string::npos) << c->description();
        }
    for (const auto& w : m.GetAllWeaponsAndUpgrades())
        EXPECT_EQ(CustomisationMgr::GetLocalisedName(w->localisationKey).find("ERROR"), std::string::npos);
}

TEST(CatalogueTables, AFaultyTableNamesItsFileAndPathAndNothingLoads) {
    // The record types have to be known before content is read. Without them even the correct type
    // names would be rejected at /type, as the third case is, and the other cases would never
    // reach their rows.
    register_types();
    // The faults are, in order, a misspelt field in the second row, a number where text belongs,
    // an unknown table type and an unknown enum name. The pointer counts rows from 0, so the
    // second row is /fields/rows/1.
    struct Case {
        const char* field;
        const char* table;
        const char* pointer;
    } cases[] = {
        {"weapons", R"({"type": "catalogue.WeaponTable", "fields": {"rows": [{"tag": "A"}, {"tga": "B"}]}})",
         "/fields/rows/1"},
        {"weapons", R"({"type": "catalogue.WeaponTable", "fields": {"rows": [{"tag": 5}]}})", "/fields/rows/0/tag"},
        {"weapons", R"({"type": "catalogue.NoSuchTable", "fields": {"rows": []}})", "/type"},
        {"gearItems", R"({"type": "catalogue.GearItemTable", "fields": {"rows": [{"gearType": "Hats"}]}})",
         "/fields/rows/0/gearType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::vector<eng::ContentError> errors;
        auto content = eng::Content::from_files(files_with_tables({{c.field, c.table}}), errors);
        // One bad row rejects the whole content: the result is null and the reasons are in the
        // error list.
        EXPECT_EQ(content, nullptr);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, std::string("assets/catalogue/t/") + c.field + ".json");
        // rfind with position 0 tests for a prefix. The reported pointer may go deeper than the
        // expected one, for instance down to the misspelt field inside the row.
        EXPECT_EQ(errors[0].pointer.rfind(c.pointer, 0), 0u) << errors[0].text();
    }
    std::vector<eng::ContentError> errors;
    auto files = files_with_tables({});
    // Here the tables are fine but the source points to an asset that does not exist. The error
    // names the file and field holding the reference, which is where the mistake has to be
    // corrected.
    files["assets/catalogue/t/source.json"] =
        R"({"type": "catalogue.CatalogueSource", "fields": {"weapons": {"$asset": "catalogue/t/missing"}}})";
    EXPECT_EQ(eng::Content::from_files(files, errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].file, "assets/catalogue/t/source.json");
    EXPECT_EQ(errors[0].pointer, "/fields/weapons");
}

}  // namespace
