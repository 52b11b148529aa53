/*
 * Seeds an in-memory preference store, creates the node-state component on it and checks how visit
 * counts are loaded, counted, written back and taken over from the older message save. Seeding
 * comes first because the component loads as it is created, and components made later in the same
 * run share the counts already in memory. Three stored texts work together: the counts, a flag
 * saying whether the upgrade is done, and the legacy entries that the upgrade reads while the flag
 * is not set. A new run is imitated by destroying the simulation and building another from the
 * saved texts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "messaging/igm_utils.hpp"
#include "messaging/legacy/igm_manager.hpp"
#include "messaging/nodes/igm_save_data.hpp"

namespace igm_node_state_test {

using qs::IGMSaveData;
using Nodes = std::map<std::string, int>;

// An empty scene on a store that holds what the case says before the node state is created.
struct NodeStateSim {
    explicit NodeStateSim(std::optional<std::string> state = std::nullopt,
                          std::optional<std::string> upgraded = std::nullopt,
                          std::optional<std::string> legacy = std::nullopt) {
        register_game_types();
        eng::SimOptions o;
        o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
                   {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
        sim = std::make_unique<eng::Sim>(std::move(o));
        // The store belongs to the simulation, so it can be filled only from here on. The scene
        // holds no node state, so nothing has loaded before the texts are in place.
        sim->start();
        // An unset optional leaves the key absent, which is a different case from storing an empty
        // text.
        if (state) prefs().set_string(IGMSaveData::SaveDataKey, *state);
        if (upgraded) prefs().set_string(IGMSaveData::UpgradedSaveDataKey, *upgraded);
        if (legacy) prefs().set_string(qs::IGMManager::SaveKey, *legacy);
    }
    eng::MemoryPrefs& prefs() { return sim->prefs(); }
    IGMSaveData* Create(const char* name = "IGM_Graph") { return sim->world().create_object(name)->add<IGMSaveData>(); }
    // Copied into an ordered map so that it can be compared with a literal, whatever container the
    // component uses.
    Nodes Map(const IGMSaveData& d) const { return Nodes(d.nodeFrequencies().begin(), d.nodeFrequencies().end()); }
    // The fallback text keeps a key that was never written apart from one holding an empty text,
    // which is what clearing leaves behind.
    std::string Stored() { return prefs().get_string(IGMSaveData::SaveDataKey, "<absent>"); }
    std::string Flag() { return prefs().get_string(IGMSaveData::UpgradedSaveDataKey, "<absent>"); }
    int Warnings(std::string_view text) const {
        int n = 0;
        // Adds one for each warning whose text contains the given words; records at other levels
        // do not count.
        for (const eng::LogRecord& r : sim->log())
            n += r.level == eng::LogLevel::Warning && r.text.find(text) != std::string::npos;
        return n;
    }
    std::unique_ptr<eng::Sim> sim;
};

// A fourteen-field legacy entry as the rules engine writes it.
std::string LegacyEntry(const std::string& condition, const std::string& extra, int frequency, const std::string& fired,
                        int floors, const std::string& trigger) {
    // Two bare fields and six name and value pairs make the fourteen. An empty extra still leaves
    // its place between two bars, so the count holds.
    return condition + "|IGMGift|ExtraID|" + extra + "|Frequency|" + std::to_string(frequency) + "|FiresOnce|" + fired +
           "|Downtime|0|FloorsOfTrue|" + std::to_string(floors) + "|TriggerPoint|" + trigger;
}

TEST(IGMNodeState, CountsVisitsAndMultiples) {
    NodeStateSim s;
    IGMSaveData* d = s.Create();
    EXPECT_FALSE(d->HasIGMNodeBeenVisitedBefore("Story001"));
    EXPECT_EQ(d->GetNumberOfNodeVisits("Story001"), 0);
    // With no visits every multiple is accepted, zero included, so the count must be tested before
    // any division.
    for (int multiple : {0, 1, -1, 3, 7, INT_MIN, INT_MAX})
        EXPECT_TRUE(d->IsNumberOfNodeVisitsAMultiple("Story001", multiple)) << multiple;

    // The number given is used only for a node not yet known: the first call stores 5, and the
    // second ignores its 5 and adds one, giving 6.
    d->VisitIGMNode("Story001", 5);
    EXPECT_EQ(d->GetNumberOfNodeVisits("Story001"), 5);
    d->VisitIGMNode("Story001", 5);
    EXPECT_EQ(d->GetNumberOfNodeVisits("Story001"), 6) << "a known node counts one more whatever it is given";
    EXPECT_TRUE(d->HasIGMNodeBeenVisitedBefore("Story001"));
    EXPECT_FALSE(d->HasIGMNodeBeenVisitedBefore("story001")) << "ids are case-sensitive";

    // The sign of the multiple does not matter, zero divides nothing once there are visits, and 12
    // fails because 6 is smaller than it.
    const std::pair<int, bool> sixes[] = {{3, true}, {4, false}, {-3, true}, {0, false},
                                          {6, true}, {-6, true}, {12, false}};
    for (const auto& [multiple, expected] : sixes)
        EXPECT_EQ(d->IsNumberOfNodeVisitsAMultiple("Story001", multiple), expected) << multiple;
    EXPECT_EQ(s.Stored(), R"({"Story001":6})");
}

TEST(IGMNodeState, ExtremeCountsNeitherOverflowNorTrap) {
    // These are the two ends of int. The lowest value divided by -1 does not fit in an int, so a
    // plain remainder would be undefined there, although the answer has to be true.
    NodeStateSim s(R"({"Low":-2147483648,"High":2147483647})", "True");
    IGMSaveData* d = s.Create();
    EXPECT_TRUE(d->IsNumberOfNodeVisitsAMultiple("Low", -1));
    EXPECT_TRUE(d->IsNumberOfNodeVisitsAMultiple("Low", 2));
    // 2147483648 leaves 2 when divided by 3.
    EXPECT_FALSE(d->IsNumberOfNodeVisitsAMultiple("Low", 3));
    // The count stops at the highest int instead of wrapping round to a negative number.
    d->VisitIGMNode("High", 1);
    EXPECT_EQ(d->GetNumberOfNodeVisits("High"), INT_MAX);
    EXPECT_EQ(s.Stored(), R"({"High":2147483647,"Low":-2147483648})");
}

TEST(IGMNodeState, LoadsStoredTextsAndKeepsTheUnreadableAside) {
    struct Case {
        const char* stored;
        Nodes expected;
        // Whether the stored text must also be kept under the separate key for unreadable data.
        bool copied;
    };
    // Fractions round to the nearest whole number and halves go to the even one: 2.5 gives 2, 3.5
    // gives 4 and -2.5 gives -2. The range is checked after rounding, so 2147483647.4 still fits
    // while 2147483648 does not. An empty text or a null value is dropped quietly; text that does
    // not parse, a root that is not an object and a value of another type are set aside. One bad
    // value does not lose the good ones, as D shows.
    const Case cases[] = {
        {R"({"Story001":1,"GearEntry":3})", {{"Story001", 1}, {"GearEntry", 3}}, false},
        {" {\n \"GearEntry\" : 3 ,\t\"Story001\":1 } ", {{"Story001", 1}, {"GearEntry", 3}}, false},
        {"", {}, false},
        {"{}", {}, false},
        {"[]", {}, true},
        {"12", {}, true},
        {"{", {}, true},
        {R"({"A":1,)", {}, true},
        {R"({"A":1} trailing)", {}, true},
        {R"({"A":2.5,"B":3.5,"C":-2.5})", {{"A", 2}, {"B", 4}, {"C", -2}}, false},
        {R"({"A":null,"B":2})", {{"B", 2}}, false},
        {R"({"A":"3","B":true,"C":{"x":1},"D":1e12})", {}, true},
        {R"({"A":[1],"B":2147483648,"C":-2147483649,"D":7})", {{"D", 7}}, true},
        {R"({"A":2147483647.4,"B":-2147483648.5})", {{"A", 2147483647}, {"B", INT_MIN}}, false},
        {R"({"Tab\tQuote\"":1})", {{"Tab\tQuote\"", 1}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        NodeStateSim s(std::string(c.stored), "True");
        IGMSaveData* d = s.Create();
        EXPECT_EQ(s.Map(*d), c.expected);
        EXPECT_EQ(s.prefs().has(IGMSaveData::UnreadableSaveDataKey), c.copied);
        if (c.copied) {
            // The copy is the whole original text, not just the part that failed, and it is
            // reported with a single warning.
            EXPECT_EQ(s.prefs().get_string(IGMSaveData::UnreadableSaveDataKey), c.stored);
            EXPECT_EQ(s.Warnings("IGMState.unreadable"), 1);
        }
        // The load rewrote the text, and that text reads back to the same map with nothing aside.
        const std::string rewritten = s.Stored();
        // The first run has to end before the next begins, because counts in memory are shared and
        // would hide what the rewritten text really says.
        s.sim.reset();
        NodeStateSim again(rewritten, "True");
        EXPECT_EQ(again.Map(*again.Create()), c.expected) << rewritten;
        EXPECT_FALSE(again.prefs().has(IGMSaveData::UnreadableSaveDataKey));
    }
}

TEST(IGMNodeState, WritesCompactTextInNameOrder) {
    NodeStateSim s(std::nullopt, "True");
    IGMSaveData* d = s.Create();
    EXPECT_EQ(s.Stored(), "{}") << "a load writes both keys";
    EXPECT_EQ(s.Flag(), "True");
    // No call to Save follows these visits; each visit writes the store itself.
    d->VisitIGMNode("b", 2);
    d->VisitIGMNode("A", 1);
    d->VisitIGMNode("a\\\"\n", 1);
    // Names sort by character code, so capital A comes before small a. The newline in a name is
    // written as a numeric escape.
    EXPECT_EQ(s.Stored(), R"({"A":1,"a\\\"\u000a":1,"b":2})");
    EXPECT_EQ(s.Flag(), "True");
}

TEST(IGMNodeState, ReadsTheUpgradeFlag) {
    // Upgrading this entry would create Story001, so the presence of that node tells whether the
    // upgrade ran.
    const std::string legacy = "Version:4~" + LegacyEntry("IGMAlwaysPass", "", 0, "True", 0, "MainMenuEntry");
    struct Case {
        std::optional<std::string> flag;
        bool upgrades;
        int warnings;
    };
    // Letter case is ignored. False, an absent key and an empty text all mean not yet upgraded;
    // any other text counts as upgraded but raises a warning, so a damaged flag cannot bring old
    // visits in twice.
    const Case cases[] = {{"true", false, 0},      {"TRUE", false, 0}, {"FALSE", true, 0},  {"false", true, 0},
                          {std::nullopt, true, 0}, {"", true, 0},      {"maybe", false, 1}, {"1", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag.value_or("<absent>"));
        NodeStateSim s(R"({"Gear":2})", c.flag, legacy);
        IGMSaveData* d = s.Create();
        EXPECT_EQ(d->HasIGMNodeBeenVisitedBefore("Story001"), c.upgrades);
        // The stored count is there whether or not the upgrade ran: legacy visits are added to the
        // map and do not replace it.
        EXPECT_EQ(d->GetNumberOfNodeVisits("Gear"), 2);
        // Whatever the flag held, the load rewrites it in this one form.
        EXPECT_EQ(s.Flag(), "True");
        EXPECT_EQ(s.Warnings("IGMStateUpgraded"), c.warnings);
    }
}

TEST(IGMNodeState, ComponentsShareOneMap) {
    NodeStateSim s(R"({"Story001":1})", "True");
    IGMSaveData* menu = s.Create("Menu");
    IGMSaveData* map = s.Create("Map");
    menu->VisitIGMNode("GearEntry", 1);
    map->VisitIGMNode("SupplyEntry", 1);
    menu->VisitIGMNode("Story001", 1);
    // Read through the component that did not make the visit, without a load in between.
    EXPECT_EQ(map->GetNumberOfNodeVisits("GearEntry"), 1);
    EXPECT_EQ(menu->GetNumberOfNodeVisits("SupplyEntry"), 1);
    EXPECT_EQ(s.Stored(), R"({"GearEntry":1,"Story001":2,"SupplyEntry":1})");

    // A component created later, in the same run, does not load over the counts in memory.
    s.prefs().set_string(IGMSaveData::SaveDataKey, "{}");
    IGMSaveData* late = s.Create("Later");
    // Story001 was loaded as 1 and visited once, so 2 proves that the emptied text was not read.
    EXPECT_EQ(late->GetNumberOfNodeVisits("Story001"), 2);
}

TEST(IGMNodeState, UpgradesLegacyEntries) {
    struct Case {
        std::string entry;
        std::optional<std::string> present;  // stored before the upgrade
        Nodes expected;
    };
    // The condition, extra text, frequency and trigger point choose the nodes. For the
    // out-of-health and out-of-time entries the count comes from the floors field, so 4 floors
    // give FloorFail 4. For the others it is 1 whatever that field says, as in D1T1F4True with 3
    // floors. An entry that has not fired adds nothing. A node already stored follows the usual
    // visit rule: TimeFailTrainer goes from 2 to 3, not to 6.
    const Case cases[] = {
        {LegacyEntry("IGMFloorComplete", "D2T5F13True", 0, "True", 1, "FloorComplete"), {}, {{"Story049", 1}}},
        {LegacyEntry("IGMFloorComplete", "D2T5F1False", 0, "True", 1, "FloorComplete"), {}, {{"Story048", 1}}},
        {LegacyEntry("IGMFloorComplete", "D1T1F4True", 0, "True", 3, "FloorComplete"),
         {},
         {{"Story011", 1}, {"Story012", 1}, {"Story013", 1}, {"Story014", 1}}},
        {LegacyEntry("IGMFloorComplete", "D1T1F12True", 0, "True", 1, "FloorComplete"), {}, {}},
        {LegacyEntry("IGMFloorComplete", "D2T5F13True", 0, "False", 1, "FloorComplete"), {}, {}},
        {LegacyEntry("IGMFailOutOfHealth", "", 1, "True", 4, "FloorComplete"), {}, {{"FloorFail", 4}}},
        {LegacyEntry("IGMFailOutOfHealth", "", 2, "True", 3, "FloorComplete"), {}, {{"TimeFailMentor", 3}}},
        {LegacyEntry("IGMFailOutOfHealth", "", 3, "True", 4, "FloorComplete"), {}, {}},
        {LegacyEntry("IGMFailOutOfHealth", "", 1, "False", 4, "FloorComplete"), {}, {}},
        {LegacyEntry("IGMFailOutOfTime", "", 0, "True", 4, "FloorComplete"), {}, {{"TimeFailTrainer", 4}}},
        {LegacyEntry("IGMFailOutOfTime", "", 0, "True", 4, "FloorComplete"),
         R"({"TimeFailTrainer":2})",
         {{"TimeFailTrainer", 3}}},
        {LegacyEntry("IGMAlwaysPass", "", 0, "True", 0, "MainMenuEntry"), {}, {{"Story001", 1}, {"Story002", 1}}},
        {LegacyEntry("IGMAlwaysPass", "", 0, "true", 0, "GearsMenuEntry"), {}, {{"GearEntry", 1}}},
        {LegacyEntry("IGMAlwaysPass", "", 0, "True", 0, "SuppliesMenuEntry"), {}, {{"SupplyEntry", 1}}},
        {LegacyEntry("IGMAlwaysPass", "", 0, "True", 0, "PowerSkillPurchase"), {}, {{"Story007", 1}}},
        {LegacyEntry("IGMAlwaysPass", "", 0, "True", 0, "TowerEntry"), {}, {}},
        {LegacyEntry("IGMTowerEntry", "D1T2", 0, "True", 0, "TowerEntry"), {}, {}},
        // Fields that do not read leave the entry out.
        {LegacyEntry("IGMFailOutOfTime", "", 0, "Yes", 4, "FloorComplete"), {}, {}},
        {"IGMFailOutOfTime|IGMGift|ExtraID||Frequency|x|FiresOnce|True|Downtime|0|FloorsOfTrue|4|TriggerPoint|"
         "FloorComplete",
         {},
         {}},
        {"IGMFailOutOfTime|IGMGift|ExtraID||Frequency|0|FiresOnce|True|Downtime|0|FloorsOfTrue|99999999999|"
         "TriggerPoint|FloorComplete",
         {},
         {}},
        {LegacyEntry("IGMFailOutOfTime", "", 0, "True", 4, "FloorComplete") + "|extra", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The flag is left absent in every case, so the upgrade always runs.
        NodeStateSim s(c.present, std::nullopt, "Version:4~" + c.entry);
        IGMSaveData* d = s.Create();
        Nodes expected = c.expected;
        EXPECT_EQ(s.Map(*d), expected);
        // Set even when the entry gave no node, so that a fruitless upgrade is not tried again.
        EXPECT_EQ(s.Flag(), "True");
    }
}

TEST(IGMNodeState, IgnoresOtherLegacyVersionsAndEmptyTexts) {
    const std::string entry = LegacyEntry("IGMAlwaysPass", "", 0, "True", 0, "MainMenuEntry");
    // Only version 4 is read. The list also has that version without a separator, with nothing
    // after it, and an entry with no version in front.
    for (const std::string& legacy : {"Version:3~" + entry, "Version:2~" + entry, "Version:5~" + entry,
                                      std::string("Version:4"), std::string("Version:4~"), std::string(""), entry}) {
        SCOPED_TRACE(legacy);
        NodeStateSim s(std::nullopt, std::nullopt, legacy);
        // Asked before the component exists, so the reader is checked by itself on the seeded
        // text.
        EXPECT_TRUE(qs::IGMUtils::LoadOldStyleSaveData().empty());
        IGMSaveData* d = s.Create();
        EXPECT_TRUE(d->nodeFrequencies().empty());
        EXPECT_EQ(s.Flag(), "True");
    }
}

TEST(IGMNodeState, ReadsLegacyEntriesInOrder) {
    // The middle piece is not an entry and is passed over without ending the read, so three pieces
    // give two entries. A negative frequency is kept as it stands, and the fired field is read in
    // any letter case.
    NodeStateSim s(std::nullopt, std::nullopt,
                   "Version:4~" + LegacyEntry("IGMFailOutOfTime", "", -2, "False", 7, "FloorComplete") + "~junk~" +
                       LegacyEntry("IGMFloorComplete", "D1T2F5True", 1, "TRUE", 3, "FloorComplete"));
    const auto entries = qs::IGMUtils::LoadOldStyleSaveData();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].conditionName, "IGMFailOutOfTime");
    EXPECT_EQ(entries[0].actionName, "IGMGift");
    EXPECT_EQ(entries[0].frequency, -2);
    EXPECT_FALSE(entries[0].firedOnce);
    EXPECT_EQ(entries[0].numVisits, 7);
    EXPECT_EQ(entries[0].triggerPoint, "FloorComplete");
    EXPECT_EQ(entries[1].extraID, "D1T2F5True");
    EXPECT_TRUE(entries[1].firedOnce);
}

TEST(IGMNodeState, UpgradesOncePerInstallUntilCleared) {
    const std::string mainMenu = "Version:4~" + LegacyEntry("IGMAlwaysPass", "", 0, "True", 0, "MainMenuEntry");
    NodeStateSim s(std::nullopt, std::nullopt, mainMenu);
    IGMSaveData* d = s.Create();
    EXPECT_EQ(d->GetNumberOfNodeVisits("Story001"), 1);

    // A legacy text changed later is never read again, by a later load or a later run.
    s.prefs().set_string(qs::IGMManager::SaveKey,
                         "Version:4~" + LegacyEntry("IGMAlwaysPass", "", 0, "True", 0, "GearsMenuEntry"));
    d->Load();
    EXPECT_FALSE(d->HasIGMNodeBeenVisitedBefore("GearEntry"));
    // Taken before the clear, these are the texts a player's store would hold if the run ended
    // here; the last part starts a run from them.
    const std::string stored = s.Stored(), flag = s.Flag(), legacy = s.prefs().get_string(qs::IGMManager::SaveKey);

    // Clearing empties the map and the stored text at once, but the flag in the store changes only
    // with a save.
    d->Clear();
    EXPECT_TRUE(d->nodeFrequencies().empty());
    EXPECT_EQ(s.Stored(), "");
    EXPECT_EQ(s.Flag(), "True") << "the flag waits for the next save";
    d->Save();
    EXPECT_EQ(s.Flag(), "False");
    // The saved False lets the upgrade run again, and it now reads the changed legacy text, hence
    // GearEntry and not Story001.
    d->Load();
    EXPECT_EQ(s.Map(*d), (Nodes{{"GearEntry", 1}}));
    EXPECT_EQ(s.Flag(), "True");

    s.sim.reset();
    // The flag among these texts is True, so the changed legacy text must be left alone.
    NodeStateSim nextRun(stored, flag, legacy);
    IGMSaveData* next = nextRun.Create();
    EXPECT_EQ(next->GetNumberOfNodeVisits("Story001"), 1);
    EXPECT_FALSE(next->HasIGMNodeBeenVisitedBefore("GearEntry")) << "a later run does not read it either";
}

TEST(IGMNodeState, ClearingTheMessagesClearsTheNodesInMemory) {
    NodeStateSim s(R"({"Story001":1})", "True");
    IGMSaveData* d = s.Create();
    auto* manager = s.sim->world().create_object("InGameMessaging")->add<qs::IGMManager>();
    // The manager is a separate component on another object, yet its clear has to reach the map in
    // memory. Clearing only the stored text would let the next visit write Story001 back.
    manager->ClearSaveData();
    EXPECT_FALSE(d->HasIGMNodeBeenVisitedBefore("Story001"));
    EXPECT_EQ(s.Stored(), "");
    d->VisitIGMNode("GearEntry", 1);
    EXPECT_EQ(s.Stored(), R"({"GearEntry":1})") << "the cleared visits do not come back with the next save";
    // The visit saved the cleared flag too, so the next load would upgrade again.
    EXPECT_EQ(s.Flag(), "False");
}

}  // namespace igm_node_state_test
