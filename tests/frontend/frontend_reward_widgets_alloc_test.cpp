// The reward screen's polling widgets (gold, unlocked name, star count, level and XP bar), left
// open, write their labels only on a change and so cost no heap allocation per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/frontend_character_progress.hpp"
#include "frontend/frontend_reward_mediator.hpp"
#include "frontend/frontend_reward_widgets.hpp"
#include "profile/customisation_player.hpp"
#include "profile/progress_records.hpp"
#include "tests/levels/progress_fixture.hpp"
#include "tests/remaster/remaster_reports.hpp"

namespace {

// The widgets are built and given a few frames for their first writes, then 300 frames run under
// the allocation counter. The text and fill checks come last, so a count of zero can't be the
// result of widgets that did nothing.
TEST(FrontendRewardWidgetAllocations, LabelsStarCountAndXPBarLeftOpenAllocateNothing) {
    progress_test::ProgressSetup setup;
    setup.progress = progress_test::kExampleText;
    std::unique_ptr<eng::Sim> sim = progress_test::start(setup);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // The thresholds are running totals. With 130 XP the first one at 100 is passed, which gives
    // level 2, and 30 of the 100 points up to 200 are earned, so the bar ends at 0.3.
    profile->playerXPState = std::make_shared<qs::profile::PlayerXPState>(
        std::make_shared<const std::vector<int>>(std::vector<int>{100, 200}));
    profile->playerXPState->SetXPRaw(40);
    eng::World& w = sim->world();
    auto* mediator = w.create_object(qs::FrontendRewardMediator::ObjectName)->add<qs::FrontendRewardMediator>();
    qs::FrontendReportCard card;
    card.result = qs::FrontendReportCard::Result::Success;
    // A card with an unlocked tower gives the unlocked-name label something to show. Without it
    // the label would stay empty and the check on it below would fail.
    card.isNewTowerUnlocked = true;
    card.whichDistrictUnlocked = 0;
    card.whichTowerUnlocked = 1;
    mediator->OnLevelComplete(card);
    mediator->towerCompleteGold = 10;

    eng::Object* gold = w.create_object("Gold");
    auto* goldLabel = gold->add<eng::ui::Label>();
    gold->add<qs::FrontendRewardMoneyValue>();
    eng::Object* unlocked = w.create_object("Unlocked");
    auto* unlockedLabel = unlocked->add<eng::ui::Label>();
    unlocked->add<qs::FrontendRewardNextUnlockedValue>();

    eng::Object* stars = w.create_object("Stars");
    auto* starLabel = stars->add<eng::ui::Label>();
    stars->add<qs::FrontendStarCount>();
    eng::Object* level = w.create_object("Level");
    auto* levelLabel = level->add<eng::ui::Label>();
    level->add<qs::FrontendCharacterLevelValue>();
    eng::Object* bar = w.create_object("XPBar");
    auto* fill = bar->add<eng::ui::Sprite>();
    bar->add<qs::FrontendCharacterProgressBar>();
    // Writing a label for the first time may allocate, so these frames get it done before the
    // counting begins.
    sim->steps(4);
    profile->playerXPState->SetXPRaw(130);  // a level gained: the bar wraps while counted
    sim->step();

    remaster_test::MarkSceneReportsWritten(w);
    size_t allocations = 0;
    {
        // The counter lives only in this block, and its count is copied out before any assertion
        // runs, so the work of the checks is not counted.
        eng::AllocationCounter counter;
        sim->steps(300);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(starLabel->text(), "}0");
    EXPECT_EQ(goldLabel->text(), "[FFFFFF]^[-]10");
    EXPECT_FALSE(unlockedLabel->text().empty());
    EXPECT_EQ(levelLabel->text(), "LvL 2");
    // The fill has wrapped and come to rest at (130 - 100) / (200 - 100).
    EXPECT_FLOAT_EQ(fill->fill_amount(), 0.3f);
}

}  // namespace
