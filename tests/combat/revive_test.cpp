// Reviving the player: the killing blow's reaction again, then the fight handed back.
#include <gtest/gtest.h>

#include "combat/combat_revive.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "combat/player_strike_receiver.hpp"
#include "enemies/ai_coordinator.hpp"
#include "engine/content/make_asset.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "tests/combat/presentation_fixture.hpp"

namespace presentation_test {
namespace {

// Each test starts with the player in the dead state, cinematic mode on and the revive component
// listening. That is the situation a revive has to undo, and the tests look at the mode, the
// player's state and the count of permission steps to see when it has.
class Revive : public ::testing::Test {
protected:
    void SetUp() override {
        sim = make_sim();
        player = combat_test::make_fighter(sim->world(), "Player", {.x = 0, .player = true, .receiver = false});
        enemy = combat_test::make_fighter(sim->world(), "Enemy", {.x = 1});
        controller = player.object->get<qs::PlayerController>();
        auto* params = eng::make_asset<qs::PlayerParameters>();
        params->NormalState = eng::make_asset<qs::PlayerState>();
        params->DeadState = eng::make_asset<qs::PlayerState>();
        death = combat_test::make_reaction(0.5f, 0.1f);
        // The dead state's own reaction is what the component is expected to remember, so tests
        // compare lastReaction with this pointer.
        params->DeadState->ReactionSelector = death;
        controller->PlayerParameters = params;
        revive = player.object->add<qs::CombatReviveComponent>();
        player.reactions->ReactionStarted.add([this](qs::CombatReactionPtr r) { started.push_back(r); });
        sim->step();
        // DeadState reads the parameters assigned above, so this has to come after them.
        controller->ChangeState(controller->DeadState());
        cinematic().SetCinematicMode(true, qs::LevelManager::Instance());
    }
    static qs::CinematicMode& cinematic() { return qs::Singleton<qs::CinematicMode>::Instance(); }
    // Makes a new attack by the enemy with one contact on the player. Two calls give two different
    // contacts, so comparing pointers tells which blow was kept.
    qs::CombatContactPtr Blow() {
        auto attack = std::make_shared<qs::CombatAttack>(combat_test::make_attack({0.1f}), enemy.ref(), player.ref());
        return attack->Share(attack->AddContact(player.ref(), nullptr));
    }
    // Raises the receiver's event directly, so a blow can be delivered at a chosen moment without
    // playing an attack up to its contact.
    void Strike(const qs::CombatContactPtr& c) {
        controller->object().get<qs::PlayerStrikeReceiver>()->StrikeRecieved.raise(c);
    }
    int steps() { return qs::AICoordinator::Instance()->PermissionSteps(); }

    std::unique_ptr<eng::Sim> sim;
    combat_test::Fighter player, enemy;
    qs::PlayerController* controller = nullptr;
    qs::ReactionParameters* death = nullptr;
    qs::CombatReviveComponent* revive = nullptr;
    std::vector<qs::CombatReactionPtr> started;
};

TEST_F(Revive, TheDeathReactionPlaysAgainAndAfterItsClipTheFightIsHandedBack) {
    qs::CombatContactPtr killing = Blow();
    Strike(killing);
    Strike(Blow());  // only the first blow while dead is kept
    EXPECT_EQ(revive->lastAttack, killing);
    EXPECT_EQ(revive->lastReaction, death);

    controller->Revive();
    // The reaction starts inside the Revive call, before any frame has passed.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->ReactionParameters, death);
    EXPECT_EQ(started[0]->Contact(), killing) << "a fresh reaction on the killing blow";

    sim->steps(31);  // 0.48 s
    EXPECT_TRUE(cinematic().IsActive());
    EXPECT_EQ(steps(), 0);
    // Together with the 31 frames before, this makes 33 frames or about 0.52 s, just past the
    // reaction's 0.5 s. The two checks thus bracket the moment of the handover.
    sim->steps(2);
    EXPECT_FALSE(cinematic().IsActive());
    EXPECT_TRUE(controller->IsInState(controller->NormalState()));
    EXPECT_EQ(steps(), 1);
    // The blow is used up by the revive, so a later one cannot replay it.
    EXPECT_EQ(revive->lastAttack, nullptr);
    EXPECT_EQ(revive->lastReaction, death) << "the reaction stays";
}

TEST_F(Revive, WithNothingToReplayTheFightIsHandedBackAtTheNextTimerPhase) {
    struct Case {
        const char* what;
        bool record_then_clear;
    };
    for (Case c : {Case{"nothing recorded", false}, Case{"a reaction kept without its blow", true}}) {
        if (c.record_then_clear) {
            Strike(Blow());
            revive->lastAttack.reset();
        }
        // The revive of the previous pass left the player in the normal state with cinematic mode
        // off, so both are set again before the next one.
        controller->ChangeState(controller->DeadState());
        cinematic().SetCinematicMode(true, qs::LevelManager::Instance());
        // The coordinator keeps counting across passes, so the check is for one step more than
        // before and not for a fixed number.
        const int before = steps();
        started.clear();
        controller->Revive();
        EXPECT_TRUE(started.empty()) << c.what;
        // Revive alone does not hand the fight back, even with no reaction to wait for; that takes
        // the next frame.
        EXPECT_TRUE(cinematic().IsActive()) << c.what;
        sim->step();
        EXPECT_FALSE(cinematic().IsActive()) << c.what;
        EXPECT_TRUE(controller->IsInState(controller->NormalState())) << c.what;
        EXPECT_EQ(steps(), before + 1) << c.what;
    }
}

TEST_F(Revive, StrikesWhileAliveAreNotRecorded) {
    // The fixture starts in the dead state, so the player has to be brought back before the blow
    // lands.
    controller->ChangeState(controller->NormalState());
    Strike(Blow());
    EXPECT_EQ(revive->lastAttack, nullptr);
    EXPECT_EQ(revive->lastReaction, nullptr);
}

}  // namespace
}  // namespace presentation_test
