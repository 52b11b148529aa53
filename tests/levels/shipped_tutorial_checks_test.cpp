// The tutorial's checks, steps and prompts in the shipped content: every check step of a floor
// names one of the check kinds, the first tutorial floor's flow holds its lessons' checks and
// pause, the lessons start on the checks' events, the gun's first use has its lesson, and every
// gun button and item bag carries its prompt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "core/singleton.hpp"
#include "engine/content/content.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/smart_bomb_tutorial.hpp"
#include "goals/tutorial_effects.hpp"
#include "goals/tutorial_event_checks.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "levels/level_parameters.hpp"
#include "levels/structural_flow_parameters.hpp"
#include "levels/wave_flow_parameters.hpp"

namespace {

// The content path is built from the source directory macro, so each test here reads the shipped
// files and not a fixture.
eng::SimOptions ShippedTutorialContent() { return {.content = std::string(QS_SOURCE_DIR) + "/content"}; }

// Only the root's own component list is searched; a component on a child object gives false.
template <class T>
bool ShippedTutorialTemplateCarries(const eng::Template& t) {
    for (const eng::ComponentDesc& c : t.root().components)
        if (c.type == eng::type_of<T>()) return true;
    return false;
}

// A cast of a null pointer gives null, so a step with no checker returns false just as an unlisted
// kind does. A new kind of check has to be added to this list before a shipped floor can use it,
// or the test below fails on that floor.
bool IsShippedCheckKind(const eng::Asset* a) {
    return dynamic_cast<const qs::TutorialEventCheck_KickDistance*>(a) ||
           dynamic_cast<const qs::TutorialEventCheck_KickDistanceLeft*>(a) ||
           dynamic_cast<const qs::TutorialEventCheck_PunchDistance*>(a) ||
           dynamic_cast<const qs::TutorialEventCheck_PunchDistanceLeft*>(a) ||
           dynamic_cast<const qs::TutorialEventCheck_BarricadeAppeared*>(a) ||
           dynamic_cast<const qs::TutorialEventCheck_IntroDistance*>(a) ||
           dynamic_cast<const qs::TutorialEventCheck_Distance*>(a) ||
           dynamic_cast<const qs::TutorialEventCheck_DistanceLeft*>(a);
}

// Goes through every asset id and keeps those that load as level parameters, so a newly shipped
// floor is covered without being named here.
TEST(ShippedTutorialChecks, EveryCheckStepOfAFloorNamesACheckKind) {
    register_game_types();
    eng::Sim sim(ShippedTutorialContent());
    ASSERT_NE(sim.content(), nullptr);
    int steps = 0;
    for (const std::string& id : sim.content()->asset_ids()) {
        const auto* floor = sim.content()->asset<qs::LevelParameters>(id);
        if (!floor) continue;
        SCOPED_TRACE(id);
        std::vector<const qs::FlowParameters*> flows;
        for (const auto& flow : floor->Flows) flows.push_back(flow.get());
        // The list grows while it is walked, so the loop goes by index and reads the size again on
        // each pass; a range-for would be left with invalid iterators after a push_back. For
        // example, [check, chain(wave, chain(check))] becomes [check, chain, wave, chain, check],
        // and the inner chain is opened when its turn comes. It ends only if no chain contains
        // itself.
        for (size_t next = 0; next < flows.size(); ++next)
            if (auto* chain = dynamic_cast<const qs::FlowChainParameters*>(flows[next]))
                for (const auto& nested : chain->Flows) flows.push_back(nested.get());
        for (const qs::FlowParameters* flow : flows)
            if (auto* check = dynamic_cast<const qs::FlowTutorialCheckParameters*>(flow)) {
                ++steps;
                EXPECT_TRUE(IsShippedCheckKind(check->EventChecker.get()));
            }
    }
    // Without this minimum the test would pass with nothing checked if the walk found no check
    // steps.
    EXPECT_GE(steps, 2);
}

// The order of the steps is part of what is tested: a punch check, a wave of one, a pause, a
// distance check and a wave of two. Moving a step in the floor's asset means moving its index
// here.
TEST(ShippedTutorialChecks, TheFirstTutorialFloorChecksPausesAndStartsItsLessonsOnTheChecksEvents) {
    register_game_types();
    eng::Sim sim(ShippedTutorialContent());
    ASSERT_NE(sim.content(), nullptr);
    const auto* floor = sim.content()->asset<qs::LevelParameters>("levels/floors/Lighthouse_Floor2");
    ASSERT_NE(floor, nullptr);
    // The fixed indices 0 to 4 below depend on this count, so a mismatch has to stop the test
    // before they are used.
    ASSERT_EQ(floor->Flows.size(), 5u);
    const auto* punch = dynamic_cast<const qs::FlowTutorialCheckParameters*>(floor->Flows[0].get());
    ASSERT_NE(punch, nullptr);
    EXPECT_NE(dynamic_cast<const qs::TutorialEventCheck_PunchDistance*>(punch->EventChecker.get()), nullptr);
    const auto* first = dynamic_cast<const qs::FlowToLinearWaveParameters*>(floor->Flows[1].get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetEnemyTotal(), 1);
    const auto* pause = dynamic_cast<const qs::FlowToTutorialDelayParameters*>(floor->Flows[2].get());
    ASSERT_NE(pause, nullptr);
    EXPECT_FLOAT_EQ(pause->DelayDuration, 4);
    const auto* near = dynamic_cast<const qs::FlowTutorialCheckParameters*>(floor->Flows[3].get());
    ASSERT_NE(near, nullptr);
    const auto* distance = dynamic_cast<const qs::TutorialEventCheck_Distance*>(near->EventChecker.get());
    ASSERT_NE(distance, nullptr);
    EXPECT_FLOAT_EQ(distance->maxDistance, 2.5f);
    const auto* second = dynamic_cast<const qs::FlowToLinearWaveParameters*>(floor->Flows[4].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetEnemyTotal(), 2);

    using Type = qs::GameplayEvent::Type;
    const auto* tap = sim.content()->asset<qs::TutorialStage>("tutorial/Tutorial_TapRight");
    const auto* swipe = sim.content()->asset<qs::TutorialStage>("tutorial/Tutorial_SwipeRight");
    ASSERT_TRUE(tap && swipe);
    // The tap lesson's event pairs with the punch check at step 0, and the swipe lesson's with the
    // distance check at step 3. Changing one side alone would leave the lesson waiting for a
    // different event.
    EXPECT_EQ(tap->startEvent, Type::EnemyInPunchDistance);
    EXPECT_EQ(swipe->startEvent, Type::EnemyInDistance);
}

TEST(ShippedTutorialChecks, TheGunsFirstUseHasItsLessonAndEveryGunButtonAndItemBagItsPrompt) {
    register_game_types();
    eng::Sim sim(ShippedTutorialContent());
    ASSERT_NE(sim.content(), nullptr);
    // No scene is loaded in this test, so the singleton manager is asked for first, and the
    // tutorial manager only after it.
    ASSERT_NE(qs::SingletonBehaviourManager::Instance(), nullptr);
    const qs::TutorialManager* tutorial = qs::TutorialManager::Instance();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->weaponModeTutorial);
    // The lesson is read from a live copy, so its prefab references are checked as the component
    // holds them once built.
    eng::Object* lessonObject = eng::instantiate(sim.world(), *tutorial->weaponModeTutorial);
    ASSERT_NE(lessonObject, nullptr);
    const auto* lesson = lessonObject->get<qs::SmartBombTutorial>();
    ASSERT_NE(lesson, nullptr);
    // Both references are dereferenced just below, so either one being empty must end the test
    // here.
    ASSERT_TRUE(lesson->effectsPrefab && lesson->textPrefab);
    EXPECT_EQ(lesson->effectsPrefab->root().name, "SmartBombMark");
    EXPECT_TRUE(ShippedTutorialTemplateCarries<eng::ParticleSystem>(*lesson->effectsPrefab));
    EXPECT_EQ(lesson->textPrefab->root().name, "SmartBombMarkText");
    EXPECT_TRUE(lesson->TutorialAudio);

    const eng::Template* bag = sim.content()->find_template("ItemBag");
    ASSERT_NE(bag, nullptr);
    eng::Object* bagObject = eng::instantiate(sim.world(), *bag);
    const auto* pickup = bagObject->get<qs::TutorialEffects>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->effect && pickup->TutorialAudio);

    // The gun button comes with the HUD on every floor.
    const eng::Template* hud = sim.content()->find_template("hud/UI Root");
    ASSERT_NE(hud, nullptr);
    // The button is found by its full path under the HUD's root, so renaming or moving any object
    // on that path fails the next assertion.
    eng::Object* button =
        eng::instantiate(sim.world(), *hud)->find_child("Panel_HUD_Widgets/WeaponOverlays/Button_Gun");
    ASSERT_NE(button, nullptr);
    const auto* prompt = button->get<qs::TutorialButtonEffect>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->prefab && prompt->TutorialAudio);
    // The label must exist before its active flag is read. The flag is the label's own, so the
    // label itself has to be switched off.
    ASSERT_NE(prompt->label.get(), nullptr);
    EXPECT_FALSE(prompt->label->active_self()) << "hidden until the prompt shows";
}

}  // namespace
