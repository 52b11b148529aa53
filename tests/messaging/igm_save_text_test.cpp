// The fires-once events' state kept under "IGM_SaveStr": the text form, the write after every
// pass, the read at start over whatever an older or damaged install stored, the copy kept aside
// before an unread text is replaced, and the reset.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "messaging/legacy/igm_action.hpp"
#include "messaging/legacy/igm_conditions.hpp"
#include "tests/messaging/igm_fixture.hpp"

namespace igm_test {
namespace {

using qs::IGMCondition;

// A fires-once gift on D1T1F1, an event that may fire many times, a chain, and a fires-once
// message at the gear page.
std::string Records() {
    // These four records make three events: Gift at index 0, Many at 1 and Gears at 2. The chain
    // record gets no place of its own in allEvents. The tests below address conditions by these
    // indices.
    return "[" +
           Record("Gift", "FLOOR_COMPLETE_D1_T1_F1_SUCCESS", "FLOOR_COMPLETE", 1, "GIFT", "GEARS", "CAP", true, false) +
           "," + Record("Many", "ALWAYS_PASS", "MAINMENU_ENTRY", 1, "INFORM") + "," +
           Record("More", "CHAIN", "More", 1, "INFORM") + "," +
           Record("Gears", "ALWAYS_PASS", "GEARS_ENTRY", 1, "INFORM", "", "", true, false) + "]";
}

// A piece has 14 fields parted by bars: the condition's and the action's save names, then six
// pairs of name and value. The value after FiresOnce tells whether the event has fired, not
// whether it was authored to fire once.
const std::string kGiftFired =
    "IGMFloorComplete|IGMGift|ExtraID|D1T1F1True|Frequency|0|FiresOnce|True|Downtime|0|FloorsOfTrue|1|"
    "TriggerPoint|FloorComplete";
// The state of a condition that no pass or stored text has touched: not fired, downtime -1, no
// floors counted.
const std::string kGiftBuilt =
    "IGMFloorComplete|IGMGift|ExtraID|D1T1F1True|Frequency|0|FiresOnce|False|Downtime|-1|FloorsOfTrue|0|"
    "TriggerPoint|FloorComplete";
// An empty ExtraID leaves two bars side by side, so the field keeps its place and the piece still
// has 14.
const std::string kGearsBuilt =
    "IGMAlwaysPass|IGMInform|ExtraID||Frequency|0|FiresOnce|False|Downtime|-1|FloorsOfTrue|0|TriggerPoint|"
    "GearsMenuEntry";
// Firing turns the flag to True and moves the downtime from -1 to 0, while the floor count stays
// 0.
const std::string kGearsFired =
    "IGMAlwaysPass|IGMInform|ExtraID||Frequency|0|FiresOnce|True|Downtime|0|FloorsOfTrue|0|TriggerPoint|"
    "GearsMenuEntry";
// The version comes first, then the fires-once events in the order of allEvents, joined by "~".
// Many has no piece.
const std::string kBuiltText = "Version:4~" + kGiftBuilt + "~" + kGearsBuilt;

// Changes the first match only. A missing match is reported as a failure, because the unchanged
// text would otherwise let a row test something other than its name says.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos)
        ADD_FAILURE() << from << " not in " << text;
    else
        text.replace(at, from.size(), to);
    return text;
}

// A messaging world started over a given stored text. With nullopt the key is absent, which is a
// different case from an empty text.
struct Stored {
    explicit Stored(const std::optional<std::string>& text, const std::string& records = Records())
        : m(records, true, text) {}
    // The fallback tells a missing key from one that holds an empty text.
    std::string Text() const { return m.sim->prefs().get_string(IGMManager::SaveKey, "<absent>"); }
    std::string Copy() const { return m.sim->prefs().get_string(IGMManager::UnreadableKey, "<absent>"); }
    int Saves() const { return m.sim->prefs().save_count(); }
    // The event owns the condition, so the reference is good only while this Stored lives.
    IGMCondition& Condition(size_t event) const { return *m.manager->allEvents.at(event).daCondition; }
    MessagingSim m;
};

// What the start itself flushes, messages aside.
int BaselineSaves() { return Stored(std::nullopt).Saves(); }

void ExpectState(const IGMCondition& c, bool fired, int downtime, int floors) {
    EXPECT_EQ(c.HasFired(), fired);
    EXPECT_EQ(c.GetRemainingDowntime(), downtime);
    EXPECT_EQ(c.GetFloorsSetTrue(), floors);
}

}  // namespace

TEST(IGMSaveText, OnlyFiresOnceEventsAreWrittenInTheirFixedForm) {
    Stored s(std::nullopt);
    ASSERT_EQ(s.m.manager->allEvents.size(), 3u);
    // The arguments are fired, remaining downtime and floors set true, in the order ExpectState
    // checks them.
    s.Condition(0).Load(true, 0, 1);
    s.m.manager->Save();
    EXPECT_EQ(s.Text(), "Version:4~" + kGiftFired + "~" + kGearsBuilt);

    std::string entry;
    EXPECT_TRUE(s.m.manager->allEvents[0].IsSaved(entry));
    EXPECT_EQ(entry, kGiftFired);
    // The leftover text shows that a refusal also clears the output, rather than leaving the
    // caller with the previous event's piece.
    entry = "stale";
    EXPECT_FALSE(s.m.manager->allEvents[1].IsSaved(entry)) << "may fire many times";
    EXPECT_EQ(entry, "");
}

TEST(IGMSaveText, StateComesBackInANewEngineWithoutAWrite) {
    // The start flushes prefs for reasons of its own, so saves are compared with a measured count
    // instead of a fixed number.
    const int baseline = BaselineSaves();
    // Negative numbers, and the extremes of 32 bits, round-trip with their sign.
    std::string records = Records();
    // Slips a frequency into the Gears record ahead of its id. The frequency is part of the saved
    // piece, so the second engine must be built from the same records for the piece to match.
    records = Replaced(records, R"({"swrveID": "Gears")", R"({"frequency": -3, "swrveID": "Gears")");
    std::string text;
    {
        Stored first(std::nullopt, records);
        // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an
        // int before the minus sign is applied.
        first.Condition(0).Load(true, 2147483647, -2147483647 - 1);
        first.Condition(2).Load(true, -2, -5);
        first.m.manager->Save();
        text = first.Text();
    }
    EXPECT_NE(text.find("|Frequency|-3|FiresOnce|True|Downtime|-2|FloorsOfTrue|-5|"), std::string::npos) << text;
    Stored second(text, records);
    ExpectState(second.Condition(0), true, 2147483647, -2147483647 - 1);
    ExpectState(second.Condition(2), true, -2, -5);
    // Many has no piece in the text and so keeps the state it was built with.
    ExpectState(second.Condition(1), false, -1, 0);
    EXPECT_EQ(second.Saves(), baseline) << "every piece found its event";
    EXPECT_EQ(second.Text(), text);
}

TEST(IGMSaveText, EveryPassWritesAndFlushesOnce) {
    Stored s(std::nullopt);
    // The lambdas capture nothing, which lets them convert to the plain function pointer in run.
    struct Pass {
        const char* name;
        bool heldBack;
        void (*run)(IGMManager&);
    };
    const Pass passes[] = {
        {"with a choice", false, [](IGMManager& m) { m.OnMainMenuEntry(); }},
        {"without one", false, [](IGMManager& m) { m.OnTowerEntry(4, 4); }},
        {"held back", true, [](IGMManager& m) { m.OnGearsMenuEntry(); }},
    };
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.name);
        s.m.Gear()->suppressIGM = pass.heldBack;
        const int before = s.Saves();
        pass.run(*s.m.manager);
        // One flush per pass, whether an event was chosen, none was found or the chosen one was
        // held back.
        EXPECT_EQ(s.Saves(), before + 1);
    }
    // The gift stays as built because none of the three passes is its trigger point.
    EXPECT_EQ(s.Text(), "Version:4~" + kGiftBuilt + "~" + kGearsFired) << "the held-back event is used up";
}

TEST(IGMSaveText, StartUpReadsWhatFitsAndKeepsACopyOfWhatItWillReplace) {
    const int baseline = BaselineSaves();
    // Holds the gift's piece only. The lack of a Gears piece is no reason for a rewrite, as the
    // last row shows by expecting nothing to be written.
    const std::string good = "Version:4~" + kGiftFired;
    // What becomes of the stored text. Nothing: the start leaves it and no copy is made later.
    // BuiltNoCopy: the start replaces it with the built state and keeps no copy. RewriteAfterCopy:
    // the start sets the old text aside and writes the state in memory. ReplacedByFirstPass: the
    // start leaves the text, and the first pass copies it and then replaces it.
    enum class Written { Nothing, BuiltNoCopy, RewriteAfterCopy, ReplacedByFirstPass };
    struct Row {
        const char* name;
        std::optional<std::string> stored;
        bool giftFired;
        int giftDowntime;
        Written written;
    };
    // A piece is taken whole or not at all: one bad field leaves the gift as built, even though
    // its other fields fit. 2147483648 is one more than a 32-bit int can hold. In "an empty piece"
    // the gift's own piece is still read, and only the nothing after the last "~" calls for the
    // copy and rewrite.
    const Row rows[] = {
        {"absent", std::nullopt, false, -1, Written::Nothing},
        {"empty", "", false, -1, Written::Nothing},
        {"a version alone", "Version:4", false, -1, Written::Nothing},
        {"an old version", "Version:2~" + kGiftFired, false, -1, Written::BuiltNoCopy},
        {"an unknown version", "Version:9~" + kGiftFired, false, -1, Written::ReplacedByFirstPass},
        {"another frequency", Replaced(good, "Frequency|0", "Frequency|7"), false, -1, Written::RewriteAfterCopy},
        {"a field name in other case", Replaced(good, "FiresOnce", "firesonce"), false, -1, Written::RewriteAfterCopy},
        {"13 fields", Replaced(good, "|TriggerPoint|FloorComplete", "|FloorComplete"), false, -1,
         Written::RewriteAfterCopy},
        {"15 fields", good + "|Extra", false, -1, Written::RewriteAfterCopy},
        {"a trigger name in other case", Replaced(good, "|FloorComplete", "|Floorcomplete"), false, -1,
         Written::RewriteAfterCopy},
        {"a number with a letter", Replaced(good, "Downtime|0", "Downtime|12a"), false, -1, Written::RewriteAfterCopy},
        {"a number past 32 bits", Replaced(good, "FloorsOfTrue|1", "FloorsOfTrue|2147483648"), false, -1,
         Written::RewriteAfterCopy},
        {"a number with a space", Replaced(good, "Downtime|0", "Downtime| 3"), false, -1, Written::RewriteAfterCopy},
        {"a flag that is no flag", Replaced(good, "FiresOnce|True", "FiresOnce|yes"), false, -1,
         Written::RewriteAfterCopy},
        {"an empty piece", good + "~", true, 0, Written::RewriteAfterCopy},
        {"any letter case and a signed zero", Replaced(Replaced(good, "|True|", "|TRUE|"), "Downtime|0", "Downtime|-0"),
         true, 0, Written::Nothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stored s(row.stored);
        EXPECT_EQ(s.Condition(0).HasFired(), row.giftFired);
        EXPECT_EQ(s.Condition(0).GetRemainingDowntime(), row.giftDowntime);
        const std::string before = row.stored.value_or("<absent>");
        // The text that writing the state in memory must give: the gift as fired where its piece
        // was read, otherwise as built, and Gears as built in both cases.
        const std::string rewritten = row.giftFired ? "Version:4~" + kGiftFired + "~" + kGearsBuilt : kBuiltText;
        switch (row.written) {
            case Written::Nothing:
            // After the start alone an unknown version looks just like an untouched text. The two
            // part at the first pass below.
            case Written::ReplacedByFirstPass:
                EXPECT_EQ(s.Saves(), baseline);
                EXPECT_EQ(s.Text(), before);
                break;
            case Written::BuiltNoCopy:
                EXPECT_EQ(s.Saves(), baseline + 1);
                EXPECT_EQ(s.Text(), kBuiltText);
                break;
            case Written::RewriteAfterCopy:
                // The copy and the new text go out in a single flush.
                EXPECT_EQ(s.Saves(), baseline + 1);
                EXPECT_EQ(s.Text(), rewritten);
                EXPECT_EQ(s.Copy(), before);
                break;
        }
        if (row.written != Written::RewriteAfterCopy) {
            EXPECT_EQ(s.Copy(), "<absent>");
        }
        // No record here is triggered by a tower entry, so this pass changes no condition and only
        // causes the write.
        s.m.manager->OnTowerEntry(4, 4);
        EXPECT_EQ(s.Text(), rewritten) << "the first pass writes the state in memory";
        if (row.written == Written::ReplacedByFirstPass || row.written == Written::RewriteAfterCopy) {
            EXPECT_EQ(s.Copy(), before);
            EXPECT_TRUE(s.m.sim->logged("\"IGM_SaveStr.unreadable\""));
        } else {
            EXPECT_EQ(s.Copy(), "<absent>");
        }
        // By now the stored text is one the manager wrote itself. The copy must still be the old
        // text, not be overwritten with the new one.
        s.m.manager->OnTowerEntry(4, 4);
        EXPECT_EQ(s.Copy(),
                  row.written == Written::Nothing || row.written == Written::BuiltNoCopy ? "<absent>" : before)
            << "copied once";
    }
}

TEST(IGMSaveText, IdenticalEventsBothHoldTheLastMatchingPiece) {
    // A and B differ only in their id and in the number 1 or 2, and neither is part of the saved
    // piece, so a piece that matches one matches both.
    const std::string records = "[" + Record("A", "ALWAYS_PASS", "GEARS_ENTRY", 1, "INFORM", "", "", true, false) +
                                "," + Record("B", "ALWAYS_PASS", "GEARS_ENTRY", 2, "INFORM", "", "", true, false) + "]";
    // Measured with these records, since BaselineSaves starts from the other set.
    const int baseline = Stored(std::nullopt, records).Saves();
    // The first piece says 0 floors and the second 6. Both are applied to both events in turn, so
    // each ends at 6.
    Stored s("Version:4~" + kGearsFired + "~" + Replaced(kGearsFired, "FloorsOfTrue|0", "FloorsOfTrue|6"), records);
    ExpectState(s.Condition(0), true, 0, 6);
    ExpectState(s.Condition(1), true, 0, 6);
    EXPECT_EQ(s.Saves(), baseline);
}

TEST(IGMSaveText, ClearingEmptiesTheTextAndReturnsEveryConditionToItsStart) {
    Stored s("Version:4~" + kGiftFired);
    // The state under this second key must be emptied by the same call, so it needs something in
    // it first.
    s.m.sim->prefs().set_string(IGMManager::StateKey, "nodes");
    s.m.manager->OnGearsMenuEntry();
    ASSERT_TRUE(s.Condition(2).HasFired());
    // This flag is not in the saved text, so only a reset of the condition itself can bring it
    // back to false.
    s.Condition(0).conditionIsTrue = true;
    const int before = s.Saves();
    s.m.manager->ClearSaveData();
    // Both keys are emptied with one flush.
    EXPECT_EQ(s.Saves(), before + 1);
    EXPECT_EQ(s.Text(), "");
    EXPECT_EQ(s.m.sim->prefs().get_string(IGMManager::StateKey), "");
    for (size_t i = 0; i < 3; ++i) {
        ExpectState(s.Condition(i), false, -1, 0);
        EXPECT_FALSE(s.Condition(i).conditionIsTrue);
    }
    // Emptying the text alone would not be enough: a pass writes whatever is in memory, so a gift
    // still marked as fired would come back here.
    s.m.manager->OnTowerEntry(4, 4);
    EXPECT_EQ(s.Text(), kBuiltText) << "the fired state is not written back";
}

TEST(IGMSaveText, AManagerThatHasNotLoadedWritesNothing) {
    register_game_types();
    eng::SimOptions o;
    // Built without the fixture, whose manager has already loaded by the time a test can reach it.
    o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
               {"scenes/Menu.json", R"({"roots": [{"name": "Nothing"}]})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    sim.step();
    sim.prefs().set_string(IGMManager::SaveKey, "Version:4~" + kGiftFired);
    // No step follows the add, so the manager has not yet read the stored text. A write now would
    // put its empty state over the player's fired gift.
    auto* manager = sim.world().create_object("InGameMessaging")->add<IGMManager>();
    const int before = sim.prefs().save_count();
    manager->Save();
    EXPECT_EQ(sim.prefs().save_count(), before);
    EXPECT_EQ(sim.prefs().get_string(IGMManager::SaveKey), "Version:4~" + kGiftFired);
}

TEST(IGMSaveText, SaveNamesAreTheClassNames) {
    using namespace qs;
    // Row holds a unique_ptr and cannot be copied, so the table is a plain array filled in place.
    struct Row {
        std::unique_ptr<IGMCondition> condition;
        const char* name;
    };
    // These names open each saved piece and are matched against stored text. Changing one would
    // make existing pieces fit no event, and a fires-once event could then fire again.
    Row conditions[] = {
        {std::make_unique<IGMAlwaysPass>(), "IGMAlwaysPass"},
        {std::make_unique<IGMCanBuyAttachmentForCurrentWeapon>(), "IGMCanBuyAttachmentForCurrentWeapon"},
        {std::make_unique<IGMCanBuyDojoAttack>(), "IGMCanBuyDojoAttack"},
        {std::make_unique<IGMCanBuyDojoDefense>(), "IGMCanBuyDojoDefense"},
        {std::make_unique<IGMCanBuyGear>(), "IGMCanBuyGear"},
        {std::make_unique<IGMCanBuyPerk>(), "IGMCanBuyPerk"},
        {std::make_unique<IGMCanBuyPistol>(), "IGMCanBuyPistol"},
        {std::make_unique<IGMCanBuyShotgun>(), "IGMCanBuyShotgun"},
        {std::make_unique<IGMCanBuyTattoo>(), "IGMCanBuyTattoo"},
        {std::make_unique<IGMCompleteDistrict1>(), "IGMCompleteDistrict1"},
        {std::make_unique<IGMFailOutOfHealth>(), "IGMFailOutOfHealth"},
        {std::make_unique<IGMFailOutOfTime>(), "IGMFailOutOfTime"},
        {std::make_unique<IGMFloorComplete>(), "IGMFloorComplete"},
        {std::make_unique<IGMHasDiscountDojo>(), "IGMHasDiscountDojo"},
        {std::make_unique<IGMHasDiscountGear>(), "IGMHasDiscountGear"},
        {std::make_unique<IGMHasDiscountSupplies>(), "IGMHasDiscountSupplies"},
        {std::make_unique<IGMHasDiscountWeapons>(), "IGMHasDiscountWeapons"},
        {std::make_unique<IGMNoGearOwned>(), "IGMNoGearOwned"},
        {std::make_unique<IGMNoRecentUpgradePurchase>(), "IGMNoRecentUpgradePurchase"},
        {std::make_unique<IGMNoRecentWeaponPurchase>(), "IGMNoRecentWeaponPurchase"},
        {std::make_unique<IGMOutOfAmmo>(), "IGMOutOfAmmo"},
        {std::make_unique<IGMOutOfStamina>(), "IGMOutOfStamina"},
        {std::make_unique<IGMTowerEntry>(), "IGMTowerEntry"},
        {std::make_unique<IGMTowerLockSkill>(), "IGMTowerLockSkill"},
        {std::make_unique<IGMTowerLockWeapon>(), "IGMTowerLockWeapon"},
        {std::make_unique<IGMUpgradePurchased>(), "IGMUpgradePurchased"},
        {std::make_unique<IGMWeaponNotUsed>(), "IGMWeaponNotUsed"},
        {std::make_unique<IGMWeaponPurchased>(), "IGMWeaponPurchased"},
        {std::make_unique<IGMWeaponUsed>(), "IGMWeaponUsed"},
    };
    for (const Row& row : conditions) EXPECT_EQ(row.condition->GetSaveName(), row.name);
    // The authored word does not give the class name by a fixed rule: CHAIN and CUSTOM_UI end in
    // Action, while GIFT and INFORM do not. Each pair is therefore spelled out.
    const std::pair<const char*, const char*> actions[] = {
        {"GIFT", "IGMGift"},
        {"DISCOUNT", "IGMDiscount"},
        {"PROMPT", "IGMPrompt"},
        {"INFORM", "IGMInform"},
        {"START_GAME", "IGMStartGame"},
        {"CHAIN", "IGMChainAction"},
        {"CUSTOM_UI", "IGMCustomUIAction"},
    };
    for (const auto& [authored, name] : actions) {
        // Only the authored word varies between rows, so it alone decides which action is made.
        auto action = IGMAction::Factory("id", authored, "mentor", "KEY", "CAP", "GEARS", 0, 0, true);
        ASSERT_NE(action, nullptr) << authored;
        EXPECT_EQ(action->GetSaveName(), name);
    }
}

}  // namespace igm_test
