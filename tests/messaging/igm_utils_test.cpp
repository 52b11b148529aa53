/*
 * Checks two helpers: pressing a button found by its name, and working out the price left after a
 * discount. The click test builds an almost empty scene in memory and counts which objects hear
 * the press, while the discount test is a plain table that needs no running simulation.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "messaging/igm_utils.hpp"

namespace igm_utils_test {

// Registering OnClick by name lets a press reach the counter as an engine message.
struct ClickCounter : eng::Behaviour {
    int clicks = 0;
    void OnClick() { ++clicks; }
    static void describe(eng::TypeBuilder<ClickCounter>& b) { b.method("OnClick", &ClickCounter::OnClick); }
};

TEST(IGMUtilsClick, PressesTheFirstActiveButtonOfThatNameOnly) {
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene": "Empty", "tags": [], "layers": ["Default"]})"},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
    register_game_types();
    eng::register_type<ClickCounter>("test.igm_utils.ClickCounter");
    eng::Sim sim(std::move(o));
    sim.start();
    eng::World& world = sim.world();
    eng::Object* hidden = world.create_object("Button_Offer");
    auto* hiddenClicks = hidden->add<ClickCounter>();
    hidden->set_active(false);
    auto* firstClicks = world.create_object("Button_Offer")->add<ClickCounter>();
    auto* secondClicks = world.create_object("Button_Offer")->add<ClickCounter>();
    sim.step();

    EXPECT_TRUE(qs::IGMUtils::ClickButtonByName("Button_Offer"));
    EXPECT_EQ(firstClicks->clicks, 1);
    EXPECT_EQ(secondClicks->clicks, 0);
    EXPECT_EQ(hiddenClicks->clicks, 0);

    // Each find passes over inactive objects, so the repeated line switches off the second button
    // once the first is hidden.
    world.find("Button_Offer")->set_active(false);
    world.find("Button_Offer")->set_active(false);
    EXPECT_FALSE(qs::IGMUtils::ClickButtonByName("Button_Offer")) << "inactive buttons count as absent";
    EXPECT_FALSE(qs::IGMUtils::ClickButtonByName("Button_Missing"));
    // A total still at one shows that neither failed call pressed anything.
    EXPECT_EQ(firstClicks->clicks + secondClicks->clicks + hiddenClicks->clicks, 1);
}

TEST(IGMUtilsDiscount, AppliesTheRoundedUpSinglePrecisionReduction) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        int price;
        float discount;
        int expected;
    };
    // The reduction is rounded up before it is subtracted: 10 at 0.33 loses 3.3, taken as 4, and
    // leaves 6. Single precision matters at 3000, where 0.33f gives slightly more than 990, so 991
    // comes off and 2009 is left.
    const Case cases[] = {
        {100, 0.25f, 75},
        {10, 0.33f, 6},
        {5, 1.0f, 1},
        {7, 0, 7},
        {-1, 0.5f, -1},
        {0, 0.5f, 0},
        {0, 2.0f, 0},
        {1, 0.5f, 1},
        {3, 0.5f, 1},
        {10, 2.0f, 1},
        {10, -0.5f, 15},
        {3000, 0.33f, 2009},
        {7, nan, 7},
        {-5, 0.5f, 1},
        {2147483647, -1.0f, 2147483647},
        {2147483647, 0.5f, 1073741823},
        {100, inf, 1},
        {100, -inf, 2147483647},
        {100, 1e30f, 1},
        {INT_MIN, 0.5f, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qs::IGMUtils::GetDiscountedPrice(c.price, c.discount), c.expected) << c.price << " at " << c.discount;
}

}  // namespace igm_utils_test
