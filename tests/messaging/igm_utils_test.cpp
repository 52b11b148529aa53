#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "engine/types/types.hpp"
#include "messaging/igm_utils.hpp"

namespace igm_utils_test {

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

    world.find("Button_Offer")->set_active(false);
    world.find("Button_Offer")->set_active(false);
    EXPECT_FALSE(qs::IGMUtils::ClickButtonByName("Button_Offer")) << "inactive buttons count as absent";
    EXPECT_FALSE(qs::IGMUtils::ClickButtonByName("Button_Missing"));
    EXPECT_EQ(firstClicks->clicks + secondClicks->clicks + hiddenClicks->clicks, 1);
}

}  // namespace igm_utils_test
