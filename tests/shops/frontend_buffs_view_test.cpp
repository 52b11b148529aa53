// The buffs view over a profile whose loadout and timed buffs each test fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/widgets.hpp"
#include "profile/utc_now.hpp"
#include "shops/frontend_buffs_view.hpp"
#include "tests/profile/equip_fixture.hpp"

namespace {

using equip_test::CP;
using qs::profile::MultiplierToWhat;

// Builds the slots and the view in a world of its own, and gives each test short ways to fill the
// profile and to read all slots back as one string.
struct BuffsView {
    // Slots Buff01..Buff11, each with its icon and limit label, except those named missing.
    explicit BuffsView(std::vector<int> missing = {}) {
        eng::World& w = s.sim().world();
        eng::Object* root = w.create_object("Buffs");
        for (int i = 0; i < qs::FrontendBuffsView::NumSlots; ++i) {
            // A skipped index leaves a gap: the later slots keep their own numbers.
            if (std::find(missing.begin(), missing.end(), i) != missing.end()) continue;
            const std::string name = qs::FrontendBuffsView::GetBuffSlotName(i);
            eng::Object* slot = w.create_object(name, root);
            // The icon's name contains the slot's name, as in "Sprite_Buff01", while the limit
            // label has the same name in every slot.
            w.create_object("Sprite_" + name, slot)->add<eng::ui::Sprite>();
            w.create_object("Label_Limit", slot)->add<eng::ui::Label>();
        }
        // The view is added last, so the slots are there whenever it looks for them.
        view = root->add<qs::FrontendBuffsView>();
    }
    // The tests tell buffs apart by icon name alone; the multiplier is just a valid upgrade to
    // carry it.
    static std::shared_ptr<CP::MultiplierUpgrade> Icon(const std::string& icon) {
        auto u = equip_test::mult(MultiplierToWhat::AttackPower, 1.5f);
        u->hudIconName = icon;
        return u;
    }
    // Pushes straight into the profile's list, as Timed does, without raising the update flag
    // itself.
    void Loadout(std::shared_ptr<CP::Upgrade> entry) { s.profile().GetTemporaryBuffsLoadout().push_back(entry); }
    void Timed(const std::string& icon, int64_t secondsLeft) {
        eng::DateTime expiry = qs::UtcNow();
        // Seconds become ticks before they are added, so a positive value expires that far after
        // the current time.
        expiry.ticks += secondsLeft * eng::DateTime::kTicksPerSecond;
        s.profile().GetTimeBasedBuffs().push_back(equip_test::timed(Icon(icon), expiry));
    }
    // "icon:limit" of each shown slot, "-" for a hidden one, "?" for a missing one.
    std::string Shown() {
        std::string out;
        for (int i = 0; i < qs::FrontendBuffsView::NumSlots; ++i) {
            eng::Object* slot = view->buffSlots[size_t(i)].get();
            if (!out.empty()) out += " ";
            // The missing case comes first because the checks below dereference the slot.
            if (!slot) {
                out += "?";
                continue;
            }
            if (!slot->active_self()) {
                out += "-";
                continue;
            }
            const std::string name = qs::FrontendBuffsView::GetBuffSlotName(i);
            out += slot->find_child("Sprite_" + name)->get<eng::ui::Sprite>()->sprite_name();
            eng::Object* limit = slot->find_child("Label_Limit");
            // A label that is active but empty gives "d:", which stays distinct from ":hidden".
            out += limit->active_self() ? ":" + limit->get<eng::ui::Label>()->text() : ":hidden";
        }
        return out;
    }
    // The simulation is declared before the view pointer, which refers to a component living in
    // its world.
    equip_test::EquipSim s;
    qs::FrontendBuffsView* view = nullptr;
};

// The limit is a fraction of seconds, so tests can check how the view rounds it.
std::shared_ptr<CP::CountdownUpgrade> Countdown(const std::string& icon, float seconds) {
    auto c = std::make_shared<CP::CountdownUpgrade>();
    c->upgrade = BuffsView::Icon(icon);
    c->secondsRemaining = seconds;
    return c;
}

// Indexes start at 0 and names at 1, with two digits: 8 gives "Buff09" and 10 gives "Buff11".
TEST(FrontendBuffsView, SlotNamesRunFromBuff01ToBuff11) {
    EXPECT_EQ(qs::FrontendBuffsView::GetBuffSlotName(0), "Buff01");
    EXPECT_EQ(qs::FrontendBuffsView::GetBuffSlotName(8), "Buff09");
    EXPECT_EQ(qs::FrontendBuffsView::GetBuffSlotName(10), "Buff11");
}

// Loadout entries come first, then timed buffs, each in list order. An entry that is not shown
// uses up no slot: "c" follows "a" directly.
TEST(FrontendBuffsView, FillsLoadoutThenTimedBuffsWithTheirLimits) {
    BuffsView v;
    v.Loadout(equip_test::temp(BuffsView::Icon("a"), 3));
    v.Loadout(Countdown("b", 0.6f));  // truncates to 0: skipped
    // Whole seconds only: 59.9 shows as 59.
    v.Loadout(Countdown("c", 59.9f));
    // A timed buff in the loadout takes a slot but has an empty limit.
    v.Loadout(equip_test::timed(BuffsView::Icon("d"), qs::UtcNow()));
    auto hidden = equip_test::temp(equip_test::mod(qs::profile::ModifierToWhat::EndlessStart, 5), 1);
    v.Loadout(hidden);                                                        // not shown on the view
    // 26 * 3600 + 30 seconds gives 26. The spare 30 seconds keep it from dropping to 25 if a
    // moment passes before the view draws.
    v.Timed("e", (24 + 2) * 3600 + 30);                                       // 1 day 2 hours: whole hours
    v.Timed("f", 3600 - 1);                                                   // under an hour
    // Slots a, c, d, e and f are taken, so six of these seven fit and t6 is dropped. Each has 7260
    // seconds left, which is 2 whole hours.
    for (int i = 0; i < 7; ++i) v.Timed("t" + std::to_string(i), 7200 + 60);  // past eleven: dropped
    v.s.sim().step();
    EXPECT_EQ(v.Shown(), "a:3 c:59 d: e:26 f:0 t0:2 t1:2 t2:2 t3:2 t4:2 t5:2");
    // Drawing clears the flag, so the changes below go unseen until something asks for a redraw.
    EXPECT_FALSE(v.s.profile().ShouldBuffViewUpdate());

    v.Timed("late", 60);
    v.s.profile().GetTemporaryBuffsLoadout().clear();
    v.s.sim().step();
    EXPECT_EQ(v.Shown(), "a:3 c:59 d: e:26 f:0 t0:2 t1:2 t2:2 t3:2 t4:2 t5:2") << "no flag, no redraw";
    v.view->object().set_active(false);
    v.view->object().set_active(true);
    // With the loadout empty, e, f, the seven t buffs and "late" fill ten slots and the eleventh
    // is hidden. "late" has 60 seconds left, so 0 hours.
    v.s.sim().step();
    EXPECT_EQ(v.Shown(), "e:26 f:0 t0:2 t1:2 t2:2 t3:2 t4:2 t5:2 t6:2 late:0 -") << "an enable redraws";
}

TEST(FrontendBuffsView, NoBuffsHidesEverySlotAndAMissingSlotTakesItsBuffAlong) {
    {
        BuffsView v;
        v.s.sim().step();
        EXPECT_EQ(v.Shown(), "- - - - - - - - - - -");
        EXPECT_FALSE(v.s.profile().ShouldBuffViewUpdate());
    }
    {
        // Index 1 is Buff02. The second buff still belongs to it and is lost, so "c" stays in the
        // third slot instead of moving up.
        BuffsView v({1});
        v.Loadout(equip_test::temp(BuffsView::Icon("a"), 1));
        v.Loadout(equip_test::temp(BuffsView::Icon("b"), 2));
        v.Loadout(equip_test::temp(BuffsView::Icon("c"), 3));
        v.s.sim().step();
        EXPECT_EQ(v.Shown(), "a:1 ? c:3 - - - - - - - -");
        v.s.profile().GetTemporaryBuffsLoadout().pop_back();
        // The flag has to be set by hand, since removing the entry from the list does not raise
        // it.
        v.s.profile().upgradesUpdated = true;
        v.s.sim().step();
        EXPECT_EQ(v.Shown(), "a:1 ? - - - - - - - - -") << "the profile's flag redraws";
    }
}

}  // namespace
