// Combo recognition: building the combos from the catalogue, advancing them on landed attacks,
// the scoring deadline, rewards, and what resets them.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "combat/character_body.hpp"
#include "core/event_distributor.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/ui/widgets.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_combo_notifier.hpp"
#include "levels/level_manager.hpp"
#include "tests/combat/combo_fixture.hpp"

namespace combo_test {
namespace {

using Phase = qs::Combo::Phase;
using qs::Facing;

// Punch A, punch A, kick B, all facing as started.
constexpr const char* kAAB =
    R"({"id": 7, "name": "AAB", "fancyNameKey": "C_AAB", "rewardType": "Score", "rewardAmount": 200,
        "attackTags": ["jab", "jab", "kick"], "attackFacings": ["Right", "Right", "Right"]})";

float now(eng::Sim& sim) { return sim.clock().time(); }

// The HUD's notifier with three authored slots, each with its name and reward labels; it
// registers with the recogniser at the next frame.
qs::HUDComboNotifier* add_notifier(eng::World& world) {
    eng::Object* hud = world.create_object("HUD");
    auto* notifier = hud->add<qs::HUDComboNotifier>();
    for (const char* slot_name : {"Slot0", "Slot1", "Slot2"}) {
        eng::Object* slot = world.create_object(slot_name, hud);
        for (const char* label : {"Label_COMBO_NAME", "Label_REWARD_AMOUNT"})
            world.create_object(label, slot)->add<eng::ui::Label>()->object().set_active(false);
        notifier->comboNotifiers.emplace_back(slot);
    }
    return notifier;
}

// What the slot shows: its name, then its reward when that is shown.
std::string slot_text(const qs::HUDComboNotifier& n, size_t slot) {
    std::string text;
    for (const char* label : {"Label_COMBO_NAME", "Label_REWARD_AMOUNT"}) {
        const eng::Object* o = n.comboNotifiers.at(slot)->find_child(label);
        if (o->active_self()) text += (text.empty() ? "" : " ") + o->get<eng::ui::Label>()->text();
    }
    return text;
}

TEST(ComboBuilding, WaitsForACatalogueWithDefinitionsThenBuildsOnce) {
    auto sim = make_sim({.combos = ""});
    qs::InputRecognitionManager* m = qs::InputRecognitionManager::Instance();
    ASSERT_NE(m, nullptr);
    sim->steps(3);  // no catalogue at all
    EXPECT_FALSE(m->inited);
    ASSERT_TRUE(sim->load_scene_now("Level"));  // a catalogue without definitions
    sim->steps(3);
    EXPECT_FALSE(m->inited);
    EXPECT_TRUE(m->allCombos.empty());
}

TEST(ComboBuilding, KeysCombosByTheirFirstTagTextAndFindsTheFirstById) {
    auto sim = make_sim({.combos = R"(
        {"id": 1, "attackTags": ["jab", "kick"], "attackFacings": ["Right", "Right"]},
        {"id": 1, "attackTags": [" jab", "kick"], "attackFacings": ["Right", "Right"]},
        {"id": 2, "attackTags": [], "attackFacings": []},
        {"id": 3, "attackTags": ["jab"], "attackFacings": ["Right"], "follows": "1|2|x"})"});
    ASSERT_TRUE(sim->load_scene_now("Level"));
    qs::InputRecognitionManager* m = qs::InputRecognitionManager::Instance();
    sim->step();
    ASSERT_TRUE(m->inited);
    ASSERT_EQ(m->allCombos.size(), 4u);
    EXPECT_EQ(m->GetComboByID(1), m->allCombos[0]);
    EXPECT_EQ(m->GetComboByID(99), nullptr);
    // The untrimmed key " jab" is never a reference, so that combo is never a candidate.
    ASSERT_EQ(m->comboDictionary.count("jab"), 1u);
    EXPECT_EQ(m->comboDictionary.at("jab"), (std::vector<qs::ComboPtr>{m->allCombos[0], m->allCombos[3]}));
    EXPECT_EQ(m->comboDictionary.at(" jab"), std::vector<qs::ComboPtr>{m->allCombos[1]});
    EXPECT_EQ(m->comboDictionary.size(), 2u);  // the definition without tags has no entry
    EXPECT_TRUE(m->allCombos[2]->Inputs.empty());
    EXPECT_EQ(m->allCombos[1]->Inputs.size(), 2u);  // its steps are trimmed
    EXPECT_EQ(m->allCombos[3]->Follows, (std::vector<int>{1, 2}));
    EXPECT_EQ(m->allCombos[1]->startedFacing, Facing::Undecided);
}

TEST(ComboBuilding, MissingDesignerAssetsLogOneErrorAndGiveStepLessCombos) {
    auto sim = make_sim({.combos = kAAB, .factory = false});
    sim->expect_error("inputFactory");
    ASSERT_TRUE(sim->load_scene_now("Level"));
    qs::InputRecognitionManager* m = qs::InputRecognitionManager::Instance();
    sim->steps(2);
    ASSERT_TRUE(m->inited);
    EXPECT_TRUE(m->allCombos[0]->Inputs.empty());
    m->RecieveEvent(attack_event(attack_with("Jab")));  // no reference table: ignored
    EXPECT_TRUE(m->activeCombos.empty());
    int errors = 0;
    for (const auto& r : sim->log()) errors += r.level == eng::LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST(ComboBuilding, WithoutCategoriesNoStepIsAPunch) {
    auto sim = make_sim({.combos = kAAB, .category = false});
    sim->expect_error("inputCategory");
    ASSERT_TRUE(sim->load_scene_now("Level"));
    qs::InputRecognitionManager* m = qs::InputRecognitionManager::Instance();
    sim->step();
    qs::Combo& c = *m->allCombos.at(0);
    ASSERT_EQ(c.Inputs.size(), 3u);
    c.Progress = 1;
    EXPECT_FALSE(c.WasLastMatchPunch());
    EXPECT_FALSE(c.IsPunch());
}

class Recognition : public ComboTest {};

TEST_F(Recognition, PunchPunchKickStartsAdvancesCompletesAndIsScoredAtTheDeadline) {
    start({.combos = kAAB});
    qs::Combo& c = combo(7);
    auto* notifier = add_notifier(sim->world());
    sim->step();
    ASSERT_EQ(mgr->comboNotifier.get(), notifier);

    land("Jab");
    EXPECT_EQ(c.Progress, 1);
    EXPECT_FLOAT_EQ(mgr->comboTimer, now(*sim) + 1.0f);
    EXPECT_FALSE(mgr->comboTimerHasTriggered);
    wait(0.25);
    land("Jab");
    EXPECT_EQ(c.Progress, 2);
    const float deadline = now(*sim) + 0.6f;
    EXPECT_FLOAT_EQ(mgr->comboTimer, deadline);
    wait(0.25);
    land("BackKick");
    EXPECT_EQ(c.Progress, 3);
    EXPECT_FLOAT_EQ(mgr->comboTimer, deadline);  // completing does not move it
    EXPECT_EQ(mgr->completedCombos, std::vector<qs::ComboPtr>{mgr->GetComboByID(7)});
    EXPECT_TRUE(mgr->activeCombos.empty());

    sim->step_until([&] { return mgr->comboTimerHasTriggered; });
    sim->step();  // the Combo event is delivered at the end of its frame
    EXPECT_GT(now(*sim), deadline);
    ASSERT_EQ(scored_ids(), std::vector<int>{7});
    for (const auto& e : log.events)
        if (e->type == qs::GameplayEvent::Type::Combo) {
            EXPECT_EQ(e->secondarySuccesses, 0);
        }
    ASSERT_EQ(notifier->displayCombos.size(), 1u);
    EXPECT_EQ(notifier->displayCombos[0].combo, mgr->GetComboByID(7));
    EXPECT_EQ(slot_text(*notifier, 0), "C_AAB 200");
    EXPECT_EQ(c.Progress, 0);
    EXPECT_TRUE(mgr->completedCombos.empty());

    land("BackKick");  // finds the combo restarted
    EXPECT_EQ(c.Progress, 0);
    EXPECT_TRUE(mgr->completedCombos.empty());
}

TEST_F(Recognition, RepeatingTheLastPunchKeepsTheComboAliveWithoutAdvancingPastAKick) {
    start({.combos = kAAB});
    qs::Combo& c = combo(7);
    land("Jab");
    land("Jab");
    land("Jab");
    EXPECT_EQ(c.Progress, 2);
    EXPECT_EQ(mgr->activeCombos.size(), 1u);
    land("BackKick");
    EXPECT_EQ(c.Progress, 3);
    EXPECT_EQ(mgr->completedCombos.size(), 1u);
}

TEST_F(Recognition, AStepFacingLeftLandsOnlyOnceThePlayerHasTurnedRound) {
    start({.combos = R"({"id": 1, "rewardType": "Score", "attackTags": ["jab", "kick", "cross"],
                         "attackFacings": ["Right", "Right", "Left"]})"});
    qs::Combo& c = combo(1);
    land("Jab");
    face(Facing::Left);  // the first two steps are free
    land("BackKick");
    EXPECT_EQ(c.Progress, 2);
    EXPECT_EQ(c.startedFacing, Facing::Left);
    land("Cross");  // still facing the way the combo started
    EXPECT_EQ(c.Progress, 0);
    EXPECT_TRUE(mgr->activeCombos.empty());

    land("Jab");
    land("BackKick");
    face(Facing::Right);
    sim->step();
    land("Cross");
    EXPECT_EQ(c.Progress, 3);
    EXPECT_EQ(mgr->completedCombos.size(), 1u);
}

TEST_F(Recognition, AFacingThatIsGoneIsForgottenAndALaterOneIsTaken) {
    start({.combos = R"({"id": 1, "rewardType": "Score", "attackTags": ["jab", "kick", "cross"],
                         "attackFacings": ["Right", "Right", "Left"]})"});
    qs::Combo& c = combo(1);
    sim->world().destroy(player->get<qs::CharacterFacing>());
    sim->step();
    EXPECT_EQ(mgr->playerFacing.get(), nullptr);
    // With no facing known the combo starts from Unknown, and every step's facing passes.
    land("Jab");
    land("BackKick");
    EXPECT_EQ(c.startedFacing, Facing::Unknown);
    land("Cross");
    EXPECT_EQ(c.Progress, 3);

    auto* again = player->add<qs::CharacterFacing>();
    sim->step();
    EXPECT_EQ(mgr->playerFacing.get(), again);
    sim->world().destroy(player);
    sim->step();
    EXPECT_EQ(mgr->playerFacing.get(), nullptr) << "no local player: forgotten";
}

TEST_F(Recognition, OnlyTheLongestCompletedComboIsScoredAndAllRestart) {
    start({.combos = R"(
        {"id": 1, "rewardType": "Score", "attackTags": ["jab", "cross"], "attackFacings": ["Right", "Right"]},
        {"id": 2, "rewardType": "Score", "attackTags": ["jab", "cross", "kick"], "attackFacings": ["Right", "Right", "Right"]},
        {"id": 3, "rewardType": "Score", "attackTags": ["cross", "kick"], "attackFacings": ["Right", "Right"]},
        {"id": 4, "rewardType": "Score", "attackTags": ["kick", "sweep"], "attackFacings": ["Right", "Right"]},
        {"id": 5, "rewardType": "Score", "attackTags": ["sweep", "sweep"], "attackFacings": ["Right", "Right"]})"});
    land("Jab");
    land("Cross");
    land("BackKick");
    EXPECT_EQ(mgr->completedCombos.size(), 3u);  // 1, then 2 and 3
    sim->steps(100);
    EXPECT_EQ(scored_ids(), std::vector<int>{2});
    for (int id : {1, 2, 3}) EXPECT_EQ(combo(id).Progress, 0) << id;

    // Equal lengths: the first completed wins. Combo 4 completes, 5 starts and completes.
    log.events.clear();
    land("BackKick");
    land("SweepKick");
    land("SweepKick");
    ASSERT_EQ(mgr->completedCombos.size(), 2u);
    sim->steps(100);
    EXPECT_EQ(scored_ids(), std::vector<int>{4});
}

TEST_F(Recognition, ACompletedComboRestartedByAMissKeepsItsPlaceButIsNotScored) {
    start(
        {.combos =
             R"({"id": 1, "rewardType": "Score", "attackTags": ["jab", "cross"], "attackFacings": ["Right", "Right"]})"});
    land("Jab");
    land("Cross");
    ASSERT_EQ(mgr->completedCombos.size(), 1u);
    land("Jab", false);  // a missed strike reaches the candidate and returns it to the start
    EXPECT_EQ(combo(1).Progress, 0);
    EXPECT_EQ(mgr->completedCombos.size(), 1u);
    sim->steps(100);
    EXPECT_TRUE(scored_ids().empty());
}

TEST_F(Recognition, MissesRestartAnAttackCountsOnceAndUnknownTagsAreIgnored) {
    start({.combos = kAAB});
    qs::Combo& c = combo(7);
    land("Jab");
    land("Jab", false);
    EXPECT_EQ(c.Progress, 0);
    EXPECT_TRUE(mgr->activeCombos.empty());

    // One attack whose strikes land twice: the second contact is the same attack.
    auto twice = attack_with("Jab");
    twice->AddContact({}, nullptr).Impacted = true;
    mgr->RecieveEvent(attack_event(twice, 0));
    mgr->RecieveEvent(attack_event(twice, 1, qs::GameplayEvent::Type::Kill));
    EXPECT_EQ(c.Progress, 1);

    land("Other");  // no reference: not even a miss for the combo
    EXPECT_EQ(c.Progress, 1);
    // Payloads without a contact, or a contact without an attack, and other event types.
    mgr->RecieveEvent(std::make_shared<qs::GameplayEvent>(qs::GameplayEvent::Type::Attack));
    mgr->RecieveEvent(
        std::make_shared<qs::GameplayEvent>(qs::GameplayEvent::Type::Kill, std::any(qs::CombatContactPtr())));
    qs::CombatContact loose(nullptr, {}, nullptr, {});
    mgr->RecieveEvent(std::make_shared<qs::GameplayEvent>(
        qs::GameplayEvent::Type::Attack, std::any(qs::CombatContactPtr(std::shared_ptr<void>(), &loose))));
    mgr->RecieveEvent(attack_event(attack_with("Jab"), 0, qs::GameplayEvent::Type::Evade));
    EXPECT_EQ(c.Progress, 1);
    land("Jab");
    EXPECT_EQ(c.Progress, 2);
}

TEST_F(Recognition, ANewAttackMadeWhereAFreedOneLayIsAnotherAttack) {
    start({.combos = kAAB});
    // Both attacks are built in the same storage, so the second has the first one's address.
    alignas(qs::CombatAttack) static std::byte storage[sizeof(qs::CombatAttack)];
    auto in_storage = [] {
        qs::AttackParameters* p = combat_test::make_attack();
        p->TagsNew.push_back(combat_test::tag("Jab"));
        qs::CombatAttackPtr a(new (storage) qs::CombatAttack(p, {}, {}),
                              [](qs::CombatAttack* x) { x->~CombatAttack(); });
        a->AddContact({}, nullptr).Impacted = true;
        return a;
    };
    const void* first = nullptr;
    {
        qs::CombatAttackPtr a = in_storage();
        first = a.get();
        mgr->RecieveEvent(attack_event(a));
    }
    EXPECT_EQ(combo(7).Progress, 1);
    qs::CombatAttackPtr b = in_storage();
    ASSERT_EQ(b.get(), first);
    mgr->RecieveEvent(attack_event(b));
    EXPECT_EQ(combo(7).Progress, 2);
}

TEST_F(Recognition, ScoringWaitsUntilTheDeadlineIsStrictlyBehindAndHappensOnce) {
    start({.combos = R"({"id": 1, "rewardType": "Score", "attackTags": ["jab"], "attackFacings": ["Right"]})"});
    EXPECT_TRUE(mgr->comboTimerHasTriggered);  // nothing to score before the first attack
    sim->steps(100);
    EXPECT_TRUE(scored_ids().empty());

    land("Jab");
    ASSERT_EQ(mgr->completedCombos.size(), 1u);
    mgr->comboTimer = now(*sim);  // due exactly now: not yet
    mgr->TickCombos();
    EXPECT_FALSE(mgr->comboTimerHasTriggered);
    sim->step();
    EXPECT_TRUE(mgr->comboTimerHasTriggered);
    sim->step();
    EXPECT_EQ(scored_ids(), std::vector<int>{1});
    mgr->completedCombos.push_back(mgr->allCombos[0]);  // a late completion waits for a new deadline
    mgr->allCombos[0]->Progress = 1;
    sim->steps(100);
    EXPECT_EQ(scored_ids(), std::vector<int>{1});
}

TEST_F(Recognition, AComboWhoseStepsAllDroppedCompletesButIsNeverScored) {
    start(
        {.combos =
             R"({"id": 1, "rewardType": "Score", "attackTags": ["jab", "nothing"], "attackFacings": ["Up", "Right"]})"});
    ASSERT_TRUE(combo(1).Inputs.empty());
    land("Jab");
    EXPECT_EQ(mgr->completedCombos.size(), 1u);
    sim->steps(100);
    EXPECT_TRUE(scored_ids().empty());
}

TEST_F(Recognition, RewardsFollowTheDefinition) {
    start({.combos = R"(
        {"id": 1, "fancyNameKey": "c_1", "rewardType": "Score", "rewardAmount": 200, "attackTags": ["jab"], "attackFacings": ["Right"]},
        {"id": 2, "fancyNameKey": "c_2", "rewardType": "Multiplier", "attackTags": ["cross"], "attackFacings": ["Right"]},
        {"id": 3, "fancyNameKey": "c_3", "rewardType": "Points", "rewardAmount": 50, "attackTags": ["kick"], "attackFacings": ["Right"]},
        {"id": 4, "fancyNameKey": "c_4", "rewardType": "Score", "rewardAmount": 999, "hidden": true, "attackTags": ["sweep"], "attackFacings": ["Right"]})"});
    auto* notifier = add_notifier(sim->world());
    qs::ScoreManager* score = qs::ScoreManager::Instance();
    score->Multipliers = {{.Multiplier = 2}, {.Multiplier = 3}};
    const auto& analytics = qs::LevelManager::Instance()->Analytics();
    std::vector<float> added;
    log.events.clear();

    land("Jab");  // 200 × the profile's combo multiplier of 1
    sim->steps(100);
    EXPECT_FLOAT_EQ(score->CurrentScore(), 200);
    land("Cross");
    sim->steps(100);
    EXPECT_FLOAT_EQ(score->CurrentMultiplier(), 2);
    land("Jab");  // the combo's points come before the manager's own multiplier
    sim->steps(100);
    EXPECT_FLOAT_EQ(score->CurrentScore(), 600);
    land("BackKick");
    sim->steps(100);
    land("SweepKick");
    sim->steps(100);

    EXPECT_FLOAT_EQ(score->CurrentScore(), 600);
    EXPECT_EQ(scored_ids(), (std::vector<int>{1, 2, 1, 3, 4}));
    EXPECT_EQ(analytics.PlayerCombosComplete, 4);
    EXPECT_EQ(analytics.PlayerCombos[1], 2);
    EXPECT_EQ(analytics.PlayerCombos[2], 1);
    EXPECT_EQ(analytics.PlayerCombos[3], 1);
    ASSERT_EQ(notifier->displayCombos.size(), 4u);  // not the hidden one
    // Four announcements in three slots: the fourth took the first slot again.
    EXPECT_EQ(slot_text(*notifier, 0), "C_3 50");
    EXPECT_EQ(slot_text(*notifier, 1), "C_2 0");
    EXPECT_EQ(slot_text(*notifier, 2), "C_1 200");
    for (const auto& e : log.events)
        if (e->type == qs::GameplayEvent::Type::AddScore) {
            const auto* amount = std::any_cast<float>(&e->additionalInfo);
            ASSERT_NE(amount, nullptr);
            added.push_back(*amount);
        }
    EXPECT_EQ(added, (std::vector<float>{200, 400}));

    // A notifier started in an endless level shows names without points.
    qs::LevelManager::Instance()->SetCurrentLevelType(qs::LevelType::Endless);
    sim->world().destroy_now(&notifier->object());
    notifier = add_notifier(sim->world());
    sim->step();
    land("Jab");
    sim->steps(100);
    ASSERT_EQ(notifier->displayCombos.size(), 1u);
    EXPECT_EQ(slot_text(*notifier, 0), "C_1");
}

TEST_F(Recognition, LevelExitSceneLoadsAndNotifiersResetWhatTheyShould) {
    start({.combos = kAAB});
    auto attack = attack_with("Jab");
    mgr->RecieveEvent(attack_event(attack));
    mgr->RecieveEvent(attack_event(attack));
    EXPECT_EQ(combo(7).Progress, 1);
    qs::LevelManager::Instance()->LevelExit.raise();
    mgr->RecieveEvent(attack_event(attack));
    EXPECT_EQ(combo(7).Progress, 2);

    ASSERT_TRUE(sim->load_scene_now("Level"));
    EXPECT_EQ(combo(7).Progress, 0);

    auto* a = sim->world().create_object("HUD A")->add<qs::HUDComboNotifier>();
    sim->step();  // it registers when it starts
    ASSERT_EQ(mgr->comboNotifier.get(), a);
    mgr->UnregisterComboNotifier(nullptr);  // clears whatever is set
    EXPECT_EQ(mgr->comboNotifier.get(), nullptr);

    // A notifier that is gone is never called, even through a handle kept to it.
    eng::Ref<qs::HUDComboNotifier> gone(a);
    sim->world().destroy_now(&a->object());
    mgr->comboNotifier = gone;
    land("Jab");
    land("Jab");
    land("BackKick");
    sim->steps(100);
    EXPECT_EQ(scored_ids(), std::vector<int>{7});
}

TEST_F(Recognition, LandedStrikesReachItOverTheEventBus) {
    start({.combos = kAAB});
    qs::EventDistributor::Instance()->RecieveEvent(attack_event(attack_with("Jab")));
    EXPECT_EQ(combo(7).Progress, 0);  // delivered at the end of the frame
    sim->step();
    EXPECT_EQ(combo(7).Progress, 1);
}

}  // namespace
}  // namespace combo_test

#include "engine/testkit/alloc_counter.hpp"

namespace combo_test {
namespace {

TEST_F(Recognition, ThePerFrameCheckAllocatesNothing) {
    start({.combos = kAAB});
    land("Jab");  // a deadline pending
    mgr->on_update();
    eng::AllocationCounter pending;
    for (int i = 0; i < 8; ++i) mgr->on_update();
    EXPECT_EQ(pending.count(), 0u);

    sim.reset();
    sim = make_sim({.combos = kAAB});  // no catalogue yet: each frame looks again
    qs::InputRecognitionManager* m = qs::InputRecognitionManager::Instance();
    m->on_update();
    eng::AllocationCounter looking;
    for (int i = 0; i < 8; ++i) m->on_update();
    EXPECT_EQ(looking.count(), 0u);
    EXPECT_FALSE(m->inited);
}

}  // namespace
}  // namespace combo_test
