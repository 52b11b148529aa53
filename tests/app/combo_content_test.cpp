// The shipped combos: the host's recogniser has its designer assets, and every step of every
// combo in the shipped catalogue finds its reference, a facing and an instruction.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "catalogue/customisation_mgr.hpp"
#include "combat/input_recognition_manager.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"

namespace {

// Instantiates the shipped catalogue in a simulated world and lets the recogniser build its combos
// from it, then compares the result with the definitions.
TEST(ShippedCombos, EveryStepOfEveryComboIsKept) {
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_NE(sim.content(), nullptr);
    const eng::Template* t = sim.content()->find_template(qs::CustomisationMgr::ObjectName);
    ASSERT_NE(t, nullptr);
    eng::Object* catalogue = eng::instantiate(sim.world(), *t);
    catalogue->set_name(std::string(qs::CustomisationMgr::ObjectName));

    qs::InputRecognitionManager* m = qs::InputRecognitionManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->inputFactory);
    ASSERT_TRUE(m->inputCategory);
    // Marks where the log stands before the two steps, so warnings from the setup do not count but
    // one raised while the combos are built does.
    const size_t lines = sim.log().size();
    sim.steps(2);
    ASSERT_TRUE(m->inited);
    for (size_t i = lines; i < sim.log().size(); ++i)
        EXPECT_NE(sim.log()[i].level, eng::LogLevel::Warning) << sim.log()[i].text;

    const auto& definitions = catalogue->get<qs::CustomisationMgr>()->allComboDefinitions;
    ASSERT_EQ(m->allCombos.size(), definitions.size());
    // Two empty lists would also be equal in size, and the loop below would then check nothing.
    ASSERT_FALSE(definitions.empty());
    for (const qs::ComboPtr& c : m->allCombos) {
        SCOPED_TRACE(c->Definition->name);
        // One input is expected for each attack tag, so a step that was left out makes the list
        // shorter and fails here under the combo's name.
        EXPECT_EQ(c->Inputs.size(), c->Definition->attackTags.size());
        for (const qs::InputAttack& step : c->Inputs) {
            EXPECT_NE(step.instruction, nullptr) << step.name;
            EXPECT_FALSE(step.tag.empty()) << step.name;
        }
        EXPECT_TRUE(c->Definition->rewardType == "Score" || c->Definition->rewardType == "Multiplier");
    }
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
