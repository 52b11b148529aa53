// The shipped gear page on the shipped main menu: its jump buttons open it on their strips, the
// class buttons switch strips, a cell centres its item, the buy button buys it and the page's
// machine shows the buy controls or the star lock; a settled open page allocates nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/customisation_player.hpp"
#include "shops/frontend_gear_mediator.hpp"

namespace {

using qs::GearType;

// Runs the real menu content in a simulation and drives it with clicks, so these tests depend on
// object paths and catalogue entries in the content folder. Renaming a button, strip or cell there
// breaks them without a change in code.
class ShippedGearPage : public ::testing::Test {
public:
    // A fatal failure here keeps the test body from running, so the tests can use both pointers
    // without checking them again.
    void SetUp() override {
        ASSERT_TRUE(sim.load_scene_now("MainMenu"));
        sim.steps(3);
        gear = qs::FrontendGearMediator::GetFromCustomisationCentral();
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        ASSERT_NE(gear, nullptr);
        ASSERT_NE(profile, nullptr);
    }
    eng::Object* find(const std::string& path) { return sim.world().find(path); }
    // Sends the message to the object itself, so no pointer position or hit test is involved. The
    // assertion leaves only this helper when the path is missing; the calling test goes on and
    // fails at its next check.
    void click(const std::string& path) {
        eng::Object* o = find(path);
        ASSERT_NE(o, nullptr) << path;
        sim.world().send_message(o, "OnClick");
        sim.steps(2 * 64);  // the buttons' delays and the strips' springs
    }
    // A missing object and one under an inactive parent both count as not shown. A misspelt path
    // therefore satisfies a check that something is hidden, so pair new paths with a check that
    // expects them shown.
    bool shown(const std::string& path) {
        const eng::Object* o = sim.world().find(path, true);
        return o && o->active_in_hierarchy();
    }
    // Which of the three strips is shown, as a bit per gear type.
    int stripsShown() {
        // An expected value of 1, 2 or 4 also proves that the other two strips are hidden:
        // clothing and tattoos together would give 5. A closed page gives 0.
        return (shown("Panel_Gear/Strip_Clothing") ? 1 : 0) | (shown("Panel_Gear/Strip_Accessories") ? 2 : 0) |
               (shown("Panel_Gear/Strip_Tattoos") ? 4 : 0);
    }
    // What a class button centres: the first worn item of the type, else its catalogue default.
    std::string wornOrDefault(GearType type) {
        // Worn slots can hold blank tags, which are skipped; the catalogue default is used only
        // when no slot of the type has an item.
        for (const std::string& tag : profile->GetEquippedGearTags(type))
            if (!tag.empty()) return tag;
        return gear->GetCustomisationMgr()->GetDefaultGearItemName(type);
    }
    // A missing label returns a text naming its path, so a failed comparison says what was not
    // found instead of showing a blank.
    std::string text(const std::string& path) {
        eng::Object* o = sim.world().find(path, true);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "<no label at " + path + ">";
    }

    // The comma expression registers the game's types before the simulation is built, since
    // loading a scene needs them. Being declared first, the simulation also outlives the two
    // pointers below, which point at objects it holds.
    eng::Sim sim{(register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"})};
    qs::FrontendGearMediator* gear = nullptr;
    qs::CustomisationPlayer* profile = nullptr;
};

// The rows are one continuous session and their order matters: each press starts from the page the
// row before left open or closed.
TEST_F(ShippedGearPage, JumpButtonsOpenTheirStripsAndClassButtonsSwitchThem) {
    ASSERT_FALSE(shown("Panel_Gear"));
    const struct {
        const char* press;
        GearType type;
        int strips;
    } rows[] = {
        {"Button_JumpToGear", GearType::Clothing, 1},
        {"Panel_Gear/Button_Accessories", GearType::Accessories, 2},
        {"Panel_Gear/Button_Tattoos", GearType::Tattoos, 4},
        {"Panel_Gear/Button_Clothing", GearType::Clothing, 1},
        {"Panel_Gear/Button_Back", GearType::Clothing, 0},
        {"Button_JumpToTattoos", GearType::Tattoos, 4},
        {"Panel_Gear/Button_Back", GearType::Tattoos, 0},
        {"Button_JumpToGear", GearType::Tattoos, 4},
        {"Button_JumpToClothing", GearType::Clothing, 1},
    };
    // Going back hides the page and clears the current item but keeps the gear type. So
    // Button_JumpToGear opens the tattoo strip after the tattoo page was left, while in the first
    // row it opened clothing.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.press);
        click(r.press);
        EXPECT_EQ(stripsShown(), r.strips);
        EXPECT_EQ(shown("Panel_Gear"), r.strips != 0);
        EXPECT_EQ(gear->GetCurrentGearType(), r.type);
        EXPECT_EQ(gear->GetCurrentGearID(), r.strips ? wornOrDefault(r.type) : std::string());
        EXPECT_EQ(!gear->GetCurrentGearID().empty(), r.strips != 0) << "an open page centres an item";
    }
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

// Checks which catalogue items get a cell on the strips: a coming-soon item has one with its label
// on, while CAP_GOLDEN has none at all.
TEST_F(ShippedGearPage, StripsHoldTheVisibleItemsAndTheTattooStripLeavesRoomForItsPerks) {
    click("Button_JumpToGear");
    const struct {
        const char* cell;
        bool exists, comingSoon;
    } rows[] = {
        {"Panel_Gear/Strip_Clothing/Scroll/Ribbon/VEST_KEVLAR", true, false},
        {"Panel_Gear/Strip_Clothing/Scroll/Ribbon/VEST_TITAN", true, true},
        {"Panel_Gear/Strip_Accessories/Scroll/Ribbon/CAP_BANDANA", true, false},
        {"Panel_Gear/Strip_Accessories/Scroll/Ribbon/CAP_GOLDEN", false, false},
        {"Panel_Gear/Strip_Tattoos/Scroll/Ribbon/TATTOO_TIGER", true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cell);
        // The flag lets the search reach inactive objects, which is needed because only the
        // clothing strip is shown while cells of all three are looked up.
        eng::Object* cell = sim.world().find(r.cell, true);
        ASSERT_EQ(cell != nullptr, r.exists);
        if (!cell) continue;
        const eng::Object* soon = cell->find_child("Label_COMINGSOON");
        ASSERT_NE(soon, nullptr);
        // Looks at the label's own switch and not at whether it can be seen, because a label in a
        // hidden strip is invisible whatever its own state.
        EXPECT_EQ(soon->active_self(), r.comingSoon);
    }
    const eng::Object* perks = sim.world().find("Panel_Gear/Strip_Tattoos/Panel_TattooPerks", true);
    ASSERT_NE(perks, nullptr);
    EXPECT_NE(perks->find_child("Button_Slot1"), nullptr);
}

// A prompt has to open the page, choose the strip from the item's type and centre the item without
// a click on a class button. Steps are needed after each prompt, as the page opens over several
// frames.
TEST_F(ShippedGearPage, PromptsOpenThePageOnTheirItem) {
    gear->PromptItem("TATTOO_TIGER");
    sim.steps(64);
    // The prompt holds back the message pass of the page it opens, and that pass used the hold up.
    EXPECT_FALSE(gear->DoesSuppressIGM());
    EXPECT_FALSE(sim.world().find("Panel_IGMTemplate_OK"));
    EXPECT_EQ(stripsShown(), 4);
    EXPECT_EQ(gear->GetCurrentGearID(), "TATTOO_TIGER");

    // The page is closed first, so the vest prompt has to open it again and move from tattoos to
    // clothing.
    click("Panel_Gear/Button_Back");
    gear->PromptVest("VEST_KEVLAR", true);
    sim.steps(64);
    EXPECT_EQ(stripsShown(), 1) << "the instant transition opens the clothing strip";
    EXPECT_EQ(gear->GetCurrentGearID(), "VEST_KEVLAR");

    // A tag that is in no catalogue list still leaves the page open, and the centred item stays
    // the one from the prompt before.
    gear->PromptItem("NO_SUCH_GEAR");
    sim.steps(64);
    EXPECT_TRUE(shown("Panel_Gear"));
    EXPECT_EQ(gear->GetCurrentGearID(), "VEST_KEVLAR");
}

// Follows the page's controls through the states of an item: for sale, worn, owned but not worn,
// locked by stars and coming soon. Each state must hide the controls of the others, so both shown
// and hidden controls are checked.
TEST_F(ShippedGearPage, ACentredItemIsPricedBoughtAndWornAndAStarPriceLocksTheBuyButtons) {
    // The balances are set before the page opens and are large enough for the bandana, so a hidden
    // buy button later on is not due to a lack of money.
    profile->currentCoins = 5000;
    profile->currentGold = 100;
    click("Button_JumpToGear");
    click("Panel_Gear/Button_Accessories");
    click("CAP_BANDANA");
    ASSERT_EQ(gear->GetCurrentGearID(), "CAP_BANDANA");
    EXPECT_EQ(text("Panel_Gear/Label_Name"), "Bandana");
    EXPECT_EQ(text("Panel_Gear/PriceDialogue/Label_CoinPrice"), "{800");
    // An item that is not sold for gold shows its price of -1 as it is.
    EXPECT_EQ(text("Panel_Gear/PriceDialogue/Label_GoldPrice"), "^-1");
    EXPECT_TRUE(shown("Panel_Gear/Button_BuyCoins"));
    EXPECT_FALSE(shown("Panel_Gear/Button_Equip"));

    click("Panel_Gear/Button_BuyCoins");
    // 5000 less 800 leaves 4200. Buying also puts the item on, which is why the equip button stays
    // hidden afterwards.
    EXPECT_EQ(profile->GetCurrentCoins(), 4200);
    EXPECT_TRUE(profile->IsGearOwned("CAP_BANDANA", GearType::Accessories));
    EXPECT_TRUE(profile->IsGearEquipped("CAP_BANDANA", GearType::Accessories));
    EXPECT_FALSE(shown("Panel_Gear/Button_BuyCoins")) << "an owned item is not sold again";
    EXPECT_FALSE(shown("Panel_Gear/Button_BuyGold"));
    EXPECT_FALSE(shown("Panel_Gear/Button_Equip")) << "it is worn";

    // The test does not buy this cap; the assertion confirms that the profile already owns it,
    // which the equip check below relies on.
    click("CAP_STREET");
    ASSERT_TRUE(profile->IsGearOwned("CAP_STREET", GearType::Accessories));
    EXPECT_TRUE(shown("Panel_Gear/Button_Equip")) << "owned and not worn";
    click("Panel_Gear/Button_Equip");
    EXPECT_TRUE(profile->IsGearEquipped("CAP_STREET", GearType::Accessories));
    EXPECT_FALSE(shown("Panel_Gear/Button_Equip"));

    // The plate carrier asks 9 stars; a fresh profile has none.
    click("Panel_Gear/Button_Clothing");
    click("VEST_PLATE");
    ASSERT_EQ(gear->GetCurrentGearID(), "VEST_PLATE");
    // A precondition: with 9 stars or more the plate would be for sale and the lock checks below
    // would mean nothing.
    ASSERT_LT(gear->reference_PlayerStars, 9);
    EXPECT_TRUE(shown("Panel_Gear/Panel_Stars"));
    EXPECT_EQ(text("Panel_Gear/Panel_Stars/Label_Stars"), "9");
    EXPECT_FALSE(shown("Panel_Gear/Button_BuyCoins"));
    EXPECT_FALSE(shown("Panel_Gear/Button_BuyGold"));
    // The titan vest hides the star panel as well as the buy button, so a coming-soon item is not
    // presented as star-locked.
    click("VEST_TITAN");
    EXPECT_FALSE(shown("Panel_Gear/Panel_Stars"));
    EXPECT_FALSE(shown("Panel_Gear/Button_BuyCoins")) << "a coming-soon item is not sold";
    // Ending on an ordinary vest shows that the controls come back after both the locked and the
    // coming-soon item.
    click("VEST_KEVLAR");
    EXPECT_TRUE(shown("Panel_Gear/Button_BuyCoins"));
    EXPECT_TRUE(shown("Panel_Gear/Button_BuyGold"));
    EXPECT_FALSE(shown("Panel_Gear/Panel_Stars"));
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

// The same plate as in the locked case is now shown with exactly 9 stars. The unlock tween, the
// buy buttons and the end of the discounts are checked in one visit to the page.
TEST_F(ShippedGearPage, StarsThatReachTheStarPriceOpenTheBuyButtonsAndPlayTheUnlockOnceAndLeavingEndsDiscounts) {
    auto& progress = qs::LevelProgressionData::GetWorld();
    // The chain of assertions guards the indexing below, which needs at least one child at each of
    // the four levels.
    ASSERT_FALSE(progress.children.empty());
    ASSERT_FALSE(progress.children[0].children.empty());
    ASSERT_FALSE(progress.children[0].children[0].children.empty());
    ASSERT_FALSE(progress.children[0].children[0].children[0].children.empty());
    // Puts the missing stars on the first floor. The sum comes to 9 only if that floor held none
    // before, since its old value is overwritten and not added to; the assertion that follows
    // confirms it.
    progress.children[0].children[0].children[0].children[0].FloorData.NumStars =
        9 - qs::LevelProgressionData::GetTotalStarCount();
    ASSERT_EQ(qs::LevelProgressionData::GetTotalStarCount(), 9);
    // The discount is recorded before the page opens and must last through the three visits, as
    // the final check needs something for the way out to clear.
    gear->ApplyDiscount("VEST_KEVLAR", 0, 0.5f);

    click("Button_JumpToGear");
    eng::Object* tween = sim.world().find("Panel_Gear/Tween_StarUnlock", true);
    ASSERT_NE(tween, nullptr);
    // The star memory keeps the unlock to the plate's first showing.
    const bool unlockPlayed[] = {true, false, false};
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE(visit);
        // The tween is switched off before each visit, so finding it active afterwards can only
        // come from that visit.
        tween->set_active(false);
        // Another vest is centred first, so that clicking the plate is a real change of item each
        // time round.
        click("VEST_KEVLAR");
        click("VEST_PLATE");
        ASSERT_EQ(gear->GetCurrentGearID(), "VEST_PLATE");
        EXPECT_TRUE(shown("Panel_Gear/Button_BuyCoins"));
        EXPECT_FALSE(shown("Panel_Gear/Panel_Stars"));
        EXPECT_EQ(tween->active_self(), unlockPlayed[visit]);
    }
    ASSERT_TRUE(gear->HasDiscounts());
    click("Panel_Gear/Button_Back");
    EXPECT_FALSE(shown("Panel_Gear"));
    EXPECT_FALSE(gear->HasDiscounts()) << "leaving the page ends the discounts";
}

// Guards the idle cost of the page: once nothing moves, 300 steps must neither rewrite the four
// labels nor allocate memory. A label refreshed each frame with the same text would fail here.
TEST_F(ShippedGearPage, ASettledOpenPageWritesNoLabelAndAllocatesNothing) {
    click("Button_JumpToGear");
    click("VEST_KEVLAR");
    // These further steps let springs and delays end, as writes or allocations from the opening
    // itself are allowed.
    sim.steps(2 * 64);
    const std::vector<std::string> labels = {"Panel_Gear/Label_Name", "Panel_Gear/Label_Description",
                                             "Panel_Gear/PriceDialogue/Label_CoinPrice",
                                             "Panel_Gear/PriceDialogue/Label_GoldPrice"};
    // The marker text is written before the counter exists, so its own allocations are not
    // counted. If the page writes a label again, the marker is lost.
    for (const std::string& path : labels) find(path)->get<eng::ui::Label>()->set_text("untouched");
    {
        // The inner scope keeps the counter around the steps alone; the text checks after it build
        // strings and would otherwise be counted.
        eng::AllocationCounter allocations;
        sim.steps(300);
        EXPECT_EQ(allocations.count(), 0u);
    }
    for (const std::string& path : labels) EXPECT_EQ(text(path), "untouched") << path;
}

}  // namespace
