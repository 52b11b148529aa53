// The shops' mediators are found on "CustomisationCentral" and forgotten with it.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/testkit/sim.hpp"
#include "shops/frontend_gear_mediator.hpp"
#include "shops/frontend_weapons_mediator.hpp"

namespace {

// One run covers finding, losing and finding again: the same menu text is loaded under two scene
// names, with a scene holding neither mediator loaded between them.
TEST(ShopMediators, TheOnesFoundAreKeptWhileTheyLiveAndForgottenWithTheirMenu) {
    register_game_types();
    const char* menu = R"({"roots": [{"name": "CustomisationCentral", "components": [
        {"type": "shops.FrontendWeaponsMediator"}, {"type": "shops.FrontendGearMediator"}]}]})";
    eng::SimOptions o;
    o.files = {{"project.json", R"({"first_scene": "Menu", "tags": [], "layers": ["Default"]})"},
               {"scenes/Menu.json", menu},
               {"scenes/Again.json", menu},
               {"scenes/Empty.json", R"({"roots": [{"name": "Nothing"}]})"}};
    eng::Sim sim(std::move(o));
    sim.start();
    sim.step();
    qs::FrontendWeaponsMediator* weapons = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    qs::FrontendGearMediator* gear = qs::FrontendGearMediator::GetFromCustomisationCentral();
    ASSERT_TRUE(weapons && gear);
    EXPECT_EQ(&weapons->object(), sim.world().find("CustomisationCentral"));
    weapons->PromptAttachment("SMG", 2, "GRIP", true);
    gear->PromptVest("VEST_B", false);
    // The prompts above went through the first pointer, so this second lookup must give the same
    // mediator rather than a fresh one with an empty list.
    EXPECT_EQ(qs::FrontendWeaponsMediator::GetFromCustomisationCentral(), weapons);
    ASSERT_EQ(weapons->prompts.size(), 1u);
    EXPECT_EQ(weapons->prompts[0].attachmentID, "GRIP");
    ASSERT_EQ(gear->prompts.size(), 1u);
    EXPECT_FALSE(gear->prompts[0].instantTransition);

    // From here the old weapons and gear pointers belong to a replaced scene and must not be
    // dereferenced; weapons is assigned again below before its next use.
    ASSERT_TRUE(sim.load_scene_now("Empty"));
    EXPECT_EQ(qs::FrontendWeaponsMediator::GetFromCustomisationCentral(), nullptr);
    EXPECT_EQ(qs::FrontendGearMediator::GetFromCustomisationCentral(), nullptr);
    ASSERT_TRUE(sim.load_scene_now("Again"));
    weapons = qs::FrontendWeaponsMediator::GetFromCustomisationCentral();
    ASSERT_NE(weapons, nullptr);
    // The pointers are not compared, since a new object may reuse the old address. The GRIP prompt
    // being gone is what shows this is another mediator.
    EXPECT_TRUE(weapons->prompts.empty()) << "the new menu's own";
}

}  // namespace
