// The tattoo event of a floor's or run's start, built from the profile's equipped tattoo: each of
// the three perk slots as its perk's id, the whole seconds it has left and whether it serves the
// game mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/events/floor_events.hpp"
#include "profile/utc_now.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

namespace AA = qs::AnalyticsAttributes;
using Availability = qs::profile::UpgradeBase::Mode;

// The first four attributes are the session, the mode, the tattoo and the free slots, so the
// slots' own nine start at index 4. An attribute without a text gives "(absent)", which keeps it
// apart from an empty text, where nothing follows the equals sign.
std::vector<std::string> SlotTexts(const qs::AnalyticsEvent& event) {
    std::vector<std::string> texts;
    for (size_t i = 4; i < event.Attributes().size(); ++i)
        texts.push_back(event.Attributes()[i]->Id() + "=" + event.Attributes()[i]->TextValue().value_or("(absent)"));
    return texts;
}

// Slots 1 and 3 are expected empty in every case: no id, 0 seconds and False.
std::vector<std::string> OnlySlotTwo(const std::string& id, const std::string& left, const std::string& applies) {
    return {
        "tattoo_perk_item_1=",      "tattoo_perk_time_remaining_1=0",       "perk_applies_to_game_mode_1=False",
        "tattoo_perk_item_2=" + id, "tattoo_perk_time_remaining_2=" + left, "perk_applies_to_game_mode_2=" + applies,
        "tattoo_perk_item_3=",      "tattoo_perk_time_remaining_3=0",       "perk_applies_to_game_mode_3=False"};
}

TEST(TattooPerksUsed, EachSlotReportsItsPerkTimeLeftAndWhetherItServesTheMode) {
    struct Case {
        const char* what;
        Availability available;
        AA::GameMode::Mode mode;
        double secondsLeft;
        std::vector<std::string> slots;
    };
    const Case cases[] = {
        {"a tower perk on a floor", Availability::Tower, AA::GameMode::Mode::Tower, 90,
         OnlySlotTwo("PERK_2", "90", "True")},
        {"a perk for both in a run", Availability::Both, AA::GameMode::Mode::Endless, 90,
         OnlySlotTwo("PERK_2", "90", "True")},
        {"an endless-only perk on a floor", Availability::Endless, AA::GameMode::Mode::Tower, 90,
         OnlySlotTwo("PERK_2", "90", "False")},
        {"a perk that ran out before the start", Availability::Tower, AA::GameMode::Mode::Tower, -30,
         OnlySlotTwo("PERK_2", "0", "True")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so that no perk from the case before is still in a slot.
        equip_test::EquipSim equip;
        auto tattoo = equip_test::wear_tattoo(equip.profile(), "T", 3);
        auto perk = equip_test::mult(qs::profile::MultiplierToWhat::Cash, 2, c.available);
        perk->uniqueID = "PERK_2";
        // With -30 the perk has already expired when it is applied. The expected time is then 0,
        // not -30.
        const eng::DateTime expires = qs::UtcNow().add_seconds(c.secondsLeft);
        // The slot index counts from 0, so 1 fills the slot whose ids end in _2.
        ASSERT_TRUE(tattoo->ApplyPerk(equip_test::timed(perk, expires), 1));

        // The event is given only the mode and finds the tattoo itself, so wearing it and applying
        // the perk must come first.
        const qs::TattooPerksUsedAnalyticsEvent event = qs::TattooPerksUsedAnalyticsEvent::ForEquippedTattoo(c.mode);
        EXPECT_EQ(event.Name(), "tattoo.perks_used");
        EXPECT_EQ(event.Attributes()[1]->TextValue(), c.mode == AA::GameMode::Mode::Tower ? "Tower" : "Endless");
        // Three slots less the one filled. The expired perk still takes up its slot, so that case
        // expects 2 as well.
        EXPECT_EQ(event.Attributes()[3]->TextValue(), "2");  // free slots of the three
        EXPECT_EQ(SlotTexts(event), c.slots);
    }
}

}  // namespace
