// The shipped tattoo strip on the shipped main menu: an owned tattoo's slot is chosen, the tattoo
// shop's perk is bought into it for gold and the slot's count-down shows the perk's hour.
#include <gtest/gtest.h>

#include <string>

#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "profile/customisation_player.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_tattoo_widgets.hpp"
#include "tests/analytics/analytics_session.hpp"

namespace {

const std::string kTattooPerksPath = "Panel_Gear/Strip_Tattoos/Panel_TattooPerks";

// Each test gets its own simulation, so gold, owned tattoos and bought perks never carry over from
// one test to the next.
class ShippedTattooStrip : public ::testing::Test {
public:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can use `profile`
    // without a null check of their own.
    void SetUp() override {
        ASSERT_TRUE(sim.load_scene_now("MainMenu"));
        sim.steps(3);
        profile = qs::CustomisationPlayer::GetPersistentInstance();
        ASSERT_NE(profile, nullptr);
    }
    // A wrong path fails the test but ends only this helper, because a fatal assertion returns
    // just from the function it stands in.
    void click(const std::string& path) {
        eng::Object* o = sim.world().find(path);
        ASSERT_NE(o, nullptr) << path;
        sim.world().send_message(o, "OnClick");
        sim.steps(2 * 64);  // the buttons' delays and the strip's spring
    }
    // A missing object or label gives a marker text instead of a null, so the failed comparison
    // prints the path that was not found.
    std::string text(const std::string& path) {
        eng::Object* o = sim.world().find(path, true);
        const eng::ui::Label* label = o ? o->get<eng::ui::Label>() : nullptr;
        return label ? label->visible_text() : "<no label at " + path + ">";
    }

    // The comma expression registers the game's types before the simulation is constructed. The
    // session below takes this simulation by reference, so it must stay declared after it.
    eng::Sim sim{(register_game_types(), eng::SimOptions{.content = std::string(QS_SOURCE_DIR) + "/content"})};
    qs_analytics_test::AnalyticsSession session{sim};
    qs::CustomisationPlayer* profile = nullptr;
};

TEST_F(ShippedTattooStrip, AChosenSlotOfAnOwnedTattooTakesTheBoughtPerk) {
    // The 2 is the slot count that the panel reports back below as Slots().
    ASSERT_TRUE(profile->AcceptBoughtTattoo("Back", "TATTOO_TIGER", 2, {}));
    profile->currentGold = 100;
    click("Button_JumpToTattoos");
    click("TATTOO_TIGER");
    auto* panel = sim.world().find(kTattooPerksPath)->get<qs::Tattoo>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsOwned());
    EXPECT_EQ(panel->Slots(), 2);
    EXPECT_EQ(text(kTattooPerksPath + "/TattooPerks/TattooPerk_Attack/Label_PRICE"), "^6");
    auto* offer = sim.world().find(kTattooPerksPath + "/TattooPerks/TattooPerk_Attack")->get<qs::TattooPerk>();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->Name(), "Attack Ink");
    EXPECT_EQ(offer->TotalTime(), "01:00:00");

    // Button_Slot1 stands for slot index 0 and Button_Slot2 for index 1.
    click(kTattooPerksPath + "/Button_Slot1");
    // The time is taken before the click, which itself runs 128 steps, so the expiry may lie
    // slightly more than 3600 seconds after it. Hence the tolerance of 3.
    const eng::DateTime boughtAt = qs::UtcNow();
    click(kTattooPerksPath + "/TattooPerks/TattooPerk_Attack/Button_BuyAttackPerk");
    EXPECT_EQ(profile->GetCurrentGold(), 94);
    std::shared_ptr<qs::profile::TimeBasedUpgrade> perk = panel->GetUpgradeForSlot(0);
    ASSERT_NE(perk, nullptr);
    EXPECT_EQ(perk->upgrade->uniqueID, "tattoo_attack");
    EXPECT_NEAR(perk->expireTime.seconds_since(boughtAt), 3600, 3);
    EXPECT_EQ(panel->GetUpgradeForSlot(1), nullptr);
    // The steps run after the purchase may already have used up a second or two of the hour, so
    // three texts are accepted.
    const std::string shown = text(kTattooPerksPath + "/Button_Slot1/Label_Time");
    EXPECT_TRUE(shown == "00:59:59" || shown == "00:59:58" || shown == "01:00:00") << shown;
    EXPECT_EQ(text(kTattooPerksPath + "/Button_Slot2/Label_Time"), "");

    // The second slot, chosen next, takes the next purchase.
    click(kTattooPerksPath + "/Button_Slot2");
    click(kTattooPerksPath + "/TattooPerks/TattooPerk_Attack/Button_BuyAttackPerk");
    // The same offer costs 6 gold again: 100 - 6 = 94, then 94 - 6 = 88.
    EXPECT_EQ(profile->GetCurrentGold(), 88);
    EXPECT_NE(panel->GetUpgradeForSlot(1), nullptr);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST_F(ShippedTattooStrip, ATattooNotOwnedTakesNoPerkAndChargesNothing) {
    // The gold would cover the price of 6, so an unchanged balance comes from the missing tattoo
    // and not from a lack of money.
    profile->currentGold = 100;
    click("Button_JumpToTattoos");
    click("TATTOO_TIGER");
    click(kTattooPerksPath + "/Button_Slot1");
    click(kTattooPerksPath + "/TattooPerks/TattooPerk_Attack/Button_BuyAttackPerk");
    EXPECT_EQ(profile->GetCurrentGold(), 100);
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

TEST_F(ShippedTattooStrip, LeavingTheTattooStripWithoutAPurchaseIsReportedOnce) {
    ASSERT_TRUE(profile->AcceptBoughtTattoo("Back", "TATTOO_TIGER", 2, {}));
    profile->currentGold = 100;
    // Recounts the whole record at each call; the comparison adds 1 for a matching name and 0
    // otherwise.
    auto noBuys = [this] {
        int n = 0;
        for (const qs::RecordedAnalyticsEvent& e : session.Named()) n += e.name == "tattoo.perk_exit_no_buy";
        return n;
    };
    // Later counts are compared with this one, so events recorded before the first visit do not
    // matter.
    const int before = noBuys();
    click("Button_JumpToTattoos");
    click("TATTOO_TIGER");
    click("Panel_Gear/Button_Back");
    EXPECT_EQ(noBuys(), before + 1) << "left without buying";

    click("Button_JumpToTattoos");
    click("TATTOO_TIGER");
    click(kTattooPerksPath + "/Button_Slot1");
    click(kTattooPerksPath + "/TattooPerks/TattooPerk_Attack/Button_BuyAttackPerk");
    // Fatal, because the next check means something only if this visit really included a purchase.
    ASSERT_EQ(profile->GetCurrentGold(), 94);
    click("Panel_Gear/Button_Back");
    EXPECT_EQ(noBuys(), before + 1) << "a visit with a purchase reports nothing";

    // The same back button closes this strip too, so the count shows that the report depends on
    // which strip was open.
    click("Button_JumpToClothing");
    click("Panel_Gear/Button_Back");
    EXPECT_EQ(noBuys(), before + 1) << "the clothing strip is not the tattoo screen";
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
