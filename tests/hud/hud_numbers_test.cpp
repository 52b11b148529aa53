// The HUD's observable numbers and the binder that feeds them.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/tutorial_manager.hpp"
#include "hud/hud_number.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "levels/level_flow_factory.hpp"

namespace {

using qs::HUDNumber;

struct Numbers : ::testing::Test {
    void SetUp() override { register_game_types(); }
    eng::Sim sim;
};

TEST_F(Numbers, AReadPollsTheProviderAndAWriteIsSilent) {
    HUDNumber& n = *eng::make_asset<HUDNumber>();
    std::vector<float> changed;
    n.Changed.add([&](float v) { changed.push_back(v); });
    struct Row {
        float provided;
        int read;
    };
    for (Row r : {Row{3.5f, 4}, {2.5f, 2}, {-2.5f, -2}, {7.2f, 7}}) {
        SCOPED_TRACE(r.provided);
        n.FloatProvider = [v = r.provided] { return v; };
        EXPECT_EQ(n.IntValue(), r.read);
    }
    EXPECT_EQ(changed, (std::vector<float>{3.5f, 2.5f, -2.5f, 7.2f}));

    n.SetIntProvider([] { return 5; });
    n.SetIntValue(7);
    EXPECT_EQ(changed.size(), 4u);  // the write raised nothing
    EXPECT_EQ(n.IntValue(), 5);     // the provider wins at the next read
    EXPECT_EQ(changed.back(), 5.0f);
    EXPECT_EQ(n.IntValue(), 5);
    EXPECT_EQ(changed.size(), 5u);  // unchanged: nothing

    n.SetIntProvider(nullptr);
    n.SetFloatValue(1.5f);
    EXPECT_EQ(n.FloatValue(), 1.5f);
    EXPECT_EQ(changed.size(), 5u);
}

TEST_F(Numbers, WaveNumbersCountUpAndReachTheTutorial) {
    auto* params = eng::make_asset<qs::HUDNumbersBinderParameters>();
    params->WaveIndex = eng::make_asset<HUDNumber>();
    qs::HUDNumbersBinder binder(params);
    qs::TutorialManager* tutorial = sim.world().create_object("Tutorial")->add<qs::TutorialManager>();
    binder.Bind(*tutorial);
    std::vector<int> announced;
    binder.OnWaveNumberUpdated.add([&](int n) { announced.push_back(n); });
    std::vector<float> changed;
    params->WaveIndex->Changed.add([&](float v) { changed.push_back(v); });

    binder.BindWaveNumbers();
    binder.BindWaveNumbers();
    EXPECT_EQ(binder.GetWaveNumber(), 2);
    EXPECT_EQ(announced, (std::vector<int>{1, 2}));
    EXPECT_EQ(changed, (std::vector<float>{1, 2}));
    EXPECT_EQ(tutorial->WaveNumber(), 2);

    binder.UnBind(*tutorial);
    binder.BindWaveNumbers();
    EXPECT_EQ(tutorial->WaveNumber(), 2);

    // A binder without parameters has nothing to count.
    qs::HUDNumbersBinder blank(nullptr);
    blank.BindWaveNumbers();
    EXPECT_EQ(blank.GetWaveNumber(), 0);

    // The factory announces steps to a binder that has gone without harm.
    qs::LevelFlowFactory factory({}, {});
    {
        qs::HUDNumbersBinder shortLived(params);
        shortLived.Bind(factory);
        EXPECT_EQ(factory.FlowConstructed.count(), 1u);
    }
    EXPECT_EQ(factory.FlowConstructed.count(), 0u);
}

}  // namespace
