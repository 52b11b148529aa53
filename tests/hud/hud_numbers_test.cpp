// The HUD's observable numbers and the binder that feeds them.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "app/register_types.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/tutorial_manager.hpp"
#include "hud/hud_number.hpp"
#include "hud/hud_number_widgets.hpp"
#include "hud/hud_numbers_binder.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/wave_flow_parameters.hpp"
#include "profile/stamina_bridge.hpp"

namespace {

using qs::HUDNumber;

// Checks an observable number, the binder that counts waves and follows stamina into such numbers,
// and two widgets that draw them. A number with a provider polls it when it is read and raises
// Changed if the result differs from what it held, while a plain write stays silent. The tests
// therefore attach a recording listener first and read afterwards, because the read is what brings
// a change to light. The binder is driven through its own methods, the level flow factory, the
// tutorial manager and the stamina bridge; the widgets are judged after the simulation has stepped
// a frame.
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
    // Ties go to the even neighbour: 3.5 reads as 4, but 2.5 reads as 2 and -2.5 as -2. Changed
    // still carries the unrounded float, as the vector checked after the loop shows.
    for (Row r : {Row{3.5f, 4}, {2.5f, 2}, {-2.5f, -2}, {7.2f, 7}}) {
        SCOPED_TRACE(r.provided);
        // The value is captured by copy because the number keeps the provider after this row has
        // gone out of scope.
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

    // With the provider cleared the written value stands: 1.5 reads back as 1.5, and the count
    // stays at 5, so neither the write nor the read raised anything.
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

    // Each call counts one wave, so two calls give 1 and then 2. The step has to arrive in four
    // places: the binder's own count, its event, the WaveIndex asset's Changed and the bound
    // tutorial.
    binder.BindWaveNumbers();
    binder.BindWaveNumbers();
    EXPECT_EQ(binder.GetWaveNumber(), 2);
    EXPECT_EQ(announced, (std::vector<int>{1, 2}));
    EXPECT_EQ(changed, (std::vector<float>{1, 2}));
    EXPECT_EQ(tutorial->WaveNumber(), 2);

    // BindWaveNumbers runs a third time here, yet the tutorial, no longer bound, stays at the 2 it
    // was last given.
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
        // The inner scope ends the binder while the factory lives on. Its listener has to go with
        // it, hence a count of 1 inside and 0 after.
        qs::HUDNumbersBinder shortLived(params);
        shortLived.Bind(factory);
        EXPECT_EQ(factory.FlowConstructed.count(), 1u);
    }
    EXPECT_EQ(factory.FlowConstructed.count(), 0u);
}

TEST_F(Numbers, OnlyAChangeRaisesAndReadsSaturate) {
    HUDNumber& n = *eng::make_asset<HUDNumber>();
    int raised = 0;
    n.Changed.add([&](float) { ++raised; });
    // Without a provider, however often it is read or written.
    n.SetIntValue(4);
    EXPECT_EQ(n.IntValue(), 4);
    n.update();
    EXPECT_EQ(raised, 0);
    // A provider that returns what the number holds changes nothing.
    n.SetIntProvider([] { return 4; });
    EXPECT_EQ(n.IntValue(), 4);
    EXPECT_EQ(raised, 0);

    struct Row {
        float provided;
        int read;
    };
    // Floats beyond the int range are clamped, so 1e10 reads as INT_MAX (2147483647), and NaN
    // reads as 0. C++ leaves a direct cast of such values to int undefined, so the range has to be
    // settled before converting.
    for (Row r : {Row{1e10f, INT_MAX}, {-1e10f, INT_MIN}, {std::nanf(""), 0}}) {
        SCOPED_TRACE(r.provided);
        n.FloatProvider = [v = r.provided] { return v; };
        EXPECT_EQ(n.IntValue(), r.read);
    }
}

TEST_F(Numbers, LinearWavesTheFactoryBuildsAreNumberedAndTheBossWaveIsNot) {
    auto* params = eng::make_asset<qs::HUDNumbersBinderParameters>();
    params->WaveIndex = eng::make_asset<HUDNumber>();
    HUDNumber& waveIndex = *params->WaveIndex.get();
    waveIndex.SetIntValue(6);                    // carried over from an earlier floor
    // The write of 6 is silent and the provider returns 0, so the first read finds 6 replaced by 0
    // and raises Changed(0). The listener below is attached before that read and records it.
    waveIndex.SetIntProvider([] { return 0; });  // the wave title's reset
    qs::HUDNumbersBinder binder(params);
    qs::LevelFlowFactory factory({}, {});
    binder.Bind(factory);
    qs::TutorialManager* tutorial = sim.world().create_object("Tutorial")->add<qs::TutorialManager>();
    binder.Bind(*tutorial);
    std::vector<int> announced;
    binder.OnWaveNumberUpdated.add([&](int n) { announced.push_back(n); });
    std::vector<float> changed;
    waveIndex.Changed.add([&](float v) { changed.push_back(v); });

    qs::FlowToLinearWaveParameters linear;
    qs::FlowBossWaveParameters boss;
    struct Build {
        const char* what;
        qs::FlowParameters* parameters;
        int number;
    };
    // The same linear parameters are built twice and get 1 and then 2, so the number follows
    // constructions and not the parameter object. The boss build returns a flow too but leaves the
    // count at 1.
    for (const Build& b : {Build{"first linear", &linear, 1}, {"boss", &boss, 1}, {"second linear", &linear, 2}}) {
        SCOPED_TRACE(b.what);
        ASSERT_NE(factory.ConstructLevelFlow(b.parameters, {}), nullptr);
        EXPECT_EQ(binder.GetWaveNumber(), b.number);
        EXPECT_EQ(tutorial->WaveNumber(), b.number);
    }
    // The reset's read raised Changed(0) once before the first wave; each wave then once more.
    EXPECT_EQ(changed, (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(announced, (std::vector<int>{1, 2}));
}

TEST_F(Numbers, StaminaLeftFollowsTheBridgeAndKeepsItsLastValueOnceLetGo) {
    auto* params = eng::make_asset<qs::HUDNumbersBinderParameters>();
    params->StaminaLeft = eng::make_asset<HUDNumber>();
    HUDNumber& stamina = *params->StaminaLeft.get();
    qs::StaminaBridge* bridge = sim.world().create_object("Stamina")->add<qs::StaminaBridge>();
    qs::HUDNumbersBinder binder(params);
    binder.Bind(*bridge);
    EXPECT_EQ(stamina.IntValue(), bridge->CurrentStamina());
    bridge->GetStaminaSaveData().ReduceStaminaBy(2);
    const int left = bridge->CurrentStamina();
    // Guards the test itself: had the reduction changed nothing, the next check could pass with a
    // number that never follows the bridge.
    ASSERT_NE(left, bridge->MaxStamina());
    EXPECT_EQ(stamina.IntValue(), left);

    binder.UnBind(*bridge);
    bridge->AddStamina(5);
    // The bridge has to have moved on, or the number keeping its old value would prove nothing.
    ASSERT_NE(bridge->CurrentStamina(), left);
    EXPECT_EQ(stamina.IntValue(), left);
}

// The widgets, each on an object with its label or sprite, read in the frame's updates.
struct NumberWidgets : Numbers {
    // Gives a fresh number without a provider, so it reads back the value written here. The tests
    // store its address in a widget's field.
    HUDNumber& Number(float value) {
        HUDNumber* n = eng::make_asset<HUDNumber>();
        n->SetFloatValue(value);
        return *n;
    }
};

TEST_F(NumberWidgets, TheFilledSpriteShowsTheValuesShareOfTheMaximum) {
    eng::Object* o = sim.world().create_object("Bar");
    auto* sprite = o->add<eng::ui::Sprite>();
    auto* filled = o->add<qs::HUDNumberFilledSprite>();
    ASSERT_EQ(filled->FilledSprite.get(), sprite);
    struct Row {
        float value, max, fill;
    };
    // 5/10 gives 0.5, 15/10 is capped at 1 and -1/10 is raised to 0. A maximum of 0 or below means
    // an empty sprite whatever the quotient: -3/-10 would be 0.3, yet 0 is expected.
    for (Row r : {Row{5, 10, 0.5f}, {15, 10, 1}, {-1, 10, 0}, {3, 0, 0}, {-3, -10, 0}}) {
        SCOPED_TRACE(testing::Message() << r.value << "/" << r.max);
        filled->Number = &Number(r.value);
        filled->MaxNumber = &Number(r.max);
        // No row expects 0.25, so a widget that left the sprite alone would fail on each of them.
        sprite->set_fill_amount(0.25f);
        sim.step();
        EXPECT_FLOAT_EQ(sprite->fill_amount(), r.fill);
    }
    // Polled each frame: a provider moves the fill without anyone writing it.
    filled->Number->SetIntProvider([] { return 1; });
    filled->MaxNumber->SetIntProvider([] { return 4; });
    sim.step();
    EXPECT_FLOAT_EQ(sprite->fill_amount(), 0.25f);
}

TEST_F(NumberWidgets, TheLabelShowsTheWholeValueAsPlainDigits) {
    // The label on a child, found when the widget wakes.
    eng::Object* o = sim.world().create_object("Count");
    eng::Object* text = sim.world().create_object("Text");
    // The child and its label are in place before the widget is added, because the widget's label
    // reference is checked straight after.
    text->set_parent(o);
    auto* label = text->add<eng::ui::Label>();
    auto* widget = o->add<qs::HUDNumberLabel>();
    ASSERT_EQ(widget->label.get(), label);
    struct Row {
        float value;
        const char* shown;
    };
    // 2.5 rounds to the even 2, and -1e10 saturates at INT_MIN before it is written out.
    for (Row r : {Row{-3, "-3"}, {12345, "12345"}, {0, "0"}, {2.5f, "2"}, {-1e10f, "-2147483648"}}) {
        SCOPED_TRACE(r.shown);
        widget->Number = &Number(r.value);
        sim.step();
        EXPECT_EQ(label->text(), r.shown);
    }
    // The same number shown again leaves the label as drawn.
    label->clear_changed();
    sim.step();
    EXPECT_FALSE(label->is_changed());
    widget->Number->SetIntProvider([] { return 7; });
    sim.step();
    EXPECT_EQ(label->text(), "7");
}

}  // namespace
