// Authored conditions and actions run against real fighters: health, distance, tags, attack
// tags, strike outcomes, facing and hit counts; temporary tags, pauses, pushback, remembered
// targets, forwarding to attacker or victim, missing children, movement towards the victim and
// chained reactions.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "combat/character_body.hpp"
#include "combat/character_position_monitor.hpp"
#include "combat/combat_action_assets.hpp"
#include "combat/combat_animation.hpp"
#include "combat/combat_effects.hpp"
#include "combat/combat_reactions.hpp"
#include "combat/evade_controller.hpp"
#include "combat/player_block.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "core/action_assets.hpp"
#include "core/condition_assets.hpp"
#include "core/effects_table.hpp"
#include "core/rv_extensions.hpp"
#include "core/scene_helpers.hpp"
#include "core/state_process.hpp"
#include "enemies/enemy_controller.hpp"
#include "enemies/enemy_controller_context.hpp"
#include "engine/anim/animation.hpp"
#include "engine/render/renderers.hpp"
#include "frontend/register.hpp"
#include "goals/register.hpp"
#include "goals/tutorial_manager.hpp"
#include "goals/tutorial_stage.hpp"
#include "levels/audio_cue.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/register.hpp"
#include "tests/combat/combat_fixture.hpp"

namespace combat_test {

namespace {

using qs::CombatContext;
using qs::GameObjectContext;

// Counts its tests and answers as set: shows which side of a composite ran.
class CountingCondition : public eng::Asset, public qs::CombatConditionInterface {
public:
    // A test sets this beforehand to fix what the operand answers, independent of the context
    // passed in.
    bool value = false;
    // Raised on each query and not reset by this class, so the expectations on it are running
    // totals over a whole test.
    int asked = 0;
    bool IsValid(CombatContext) override {
        ++asked;
        return value;
    }
};

// Parks until the owner finishes; records how it was finished and on whom.
class ParkOnObject : public eng::Asset, public qs::GameObjectActionInterface {
public:
    // Holds "run NAME" and "finish NAME" entries in call order, so one comparison checks the
    // order, the object and that nothing ran twice.
    std::vector<std::string> seen;
    // Gets one entry per Finish call holding its interrupted flag, so the length also shows how
    // often Finish ran.
    std::vector<bool> finishes;
    // Written only after the routine resumes past its park. A true value therefore proves two
    // things: the body was continued, and its wait carried the interrupted flag.
    bool resumed_interrupted = false;
    // Hands the work to a static coroutine that takes the asset and the context as parameters.
    // Both are copied into the coroutine frame, so the context outlives this call, but the asset
    // is held by raw pointer and must outlive the routine.
    qs::ActionRoutine Run(GameObjectContext context) override { return Body(this, context); }
    // Separate from the routine's own resumption: the flag arrives here as an argument, while the
    // body reads it from its wait object. An empty context is recorded as "-" instead of being
    // dereferenced.
    void Finish(GameObjectContext context, bool interrupted) override {
        finishes.push_back(interrupted);
        seen.push_back("finish " + (context ? context->name() : std::string("-")));
    }

private:
    static qs::ActionRoutine Body(ParkOnObject* self, GameObjectContext context) {
        self->seen.push_back("run " + context->name());
        // Kept in a shared pointer because the yielded wait is read again after the resume; the
        // frame's copy keeps it alive until then.
        auto park = std::make_shared<qs::WaitForFinish>();
        co_yield park;
        // Reached only when the wait ends. If a wrapper failed to pass the inner routine's park on
        // to the owner, this flag would stay false.
        self->resumed_interrupted = park->WasInterrupted;
    }
};

// Sets the scene for the tests: fighter A at x 0, fighter V at x 2 and a third object whose
// ActionController runs the actions. Since the runner belongs to neither fighter, a test can
// destroy either one and still watch the action end. Conditions are asked directly, while actions
// go through run() and are then observed with running() and step().
class ActionAssets : public ::testing::Test {
protected:
    // The simulation comes first because the fighters and the runner are created in its world, and
    // the types are registered before it starts.
    ActionAssets() {
        sim = make_sim();
        qs::register_profile_types();
        qs::register_goals_types();
        qs::register_frontend_types();
        eng::register_type<CountingCondition>("combat_test.CountingCondition");
        eng::register_type<ParkOnObject>("combat_test.ParkOnObject");
        sim->start();
        a = make_fighter(sim->world(), "A", {.x = 0});
        v = make_fighter(sim->world(), "V", {.x = 2});
        runner = sim->world().create_object("Runner")->add<qs::ActionController>();
    }

    // Builds a new attack from A on V at each call, so contacts added to one attack are not seen
    // by the next. Passing null still yields default parameters; a test that needs an attack
    // without any constructs the CombatAttack itself.
    qs::CombatAttackPtr attack(qs::AttackParameters* p = nullptr) {
        return std::make_shared<qs::CombatAttack>(p ? p : make_attack(), a.ref(), v.ref());
    }
    template <class T>
    T* asset() {
        return eng::make_asset<T>();
    }
    // Runs a combat action on the runner; the context is kept alive by the runner.
    void run(qs::CombatActionInterface* action, CombatContext context) {
        // The action's opening part runs inside this call. That is why tests can check its
        // effects, or find running() already at 0, before taking a step.
        runner->ScheduleAction<CombatContext>(0, action, std::move(context));
    }
    // Overload for actions that work on a single scene object; it wraps the object in a reference,
    // so the object may be destroyed while the action is still scheduled.
    void run(qs::GameObjectActionInterface* action, eng::Object* on) {
        runner->ScheduleAction<GameObjectContext>(0, action, on->ref());
    }
    // An action that parks or waits counts here until it ends, so 0 straight after run() means it
    // completed within the call.
    size_t running() const { return runner->RunningActions().size(); }
    // Advances by whole frames of kFrame seconds. Tests with a one second limit straddle it,
    // checking after 63 frames and again after 65, so they do not depend on the exact frame in
    // which it expires.
    void step(int frames = 1) { sim->steps(frames, kFrame); }

    // Declared first so that it is destroyed last, after the fighters and the runner pointer that
    // refer into its world.
    std::unique_ptr<eng::Sim> sim;
    Fighter a, v;
    // Not owned here: the component belongs to the "Runner" object in the simulation's world.
    qs::ActionController* runner = nullptr;
};

// ---- conditions over a scene object ----

TEST_F(ActionAssets, HealthConditionsAtTheirBounds) {
    auto* above = asset<qs::ActionCond_Health>();
    auto* target = asset<qs::ActionCond_CombatTargetHealth>();
    auto* between = asset<qs::HasHealthBetween>();
    auto* dead = asset<qs::IsDead>();

    // Zero health separates the two range conditions: with default bounds, ActionCond_Health
    // rejects it while HasHealthBetween accepts it, so the latter includes its lower end.
    v.health->SetCurrentHealth(0);
    EXPECT_FALSE(above->IsValid(v.ref()));
    EXPECT_TRUE(between->IsValid(v.ref()));
    EXPECT_TRUE(dead->IsValid(v.ref()));
    v.health->SetCurrentHealth(v.health->MaxHealth);
    EXPECT_TRUE(above->IsValid(v.ref()));
    EXPECT_TRUE(between->IsValid(v.ref()));
    EXPECT_FALSE(dead->IsValid(v.ref()));
    // Percentage has not been switched off yet, so full health is read as 100 and falls outside an
    // upper bound of 99.
    between->Max = 99;
    EXPECT_FALSE(between->IsValid(v.ref()));
    // From here the bounds are plain health points. Full health equals Max exactly and must pass,
    // so the upper end is inclusive as well.
    between->Percentage = false;
    between->Min = 0;
    between->Max = v.health->MaxHealth;
    EXPECT_TRUE(between->IsValid(v.ref()));

    // The attacker's current attack decides whose health counts; 0 at 0 passes.
    EXPECT_FALSE(target->IsValid(a.ref()));  // no current attack
    // Makes the attack A's current one, which is how a condition asked about A finds V, whose
    // health it then reads.
    a.controller->PerformAttack(attack(make_attack({0.5f})));
    v.health->SetCurrentHealth(0);
    EXPECT_TRUE(target->IsValid(a.ref()));
    // The victim's health is still 0, which is below 0.5, so raising the minimum turns the same
    // question false.
    target->MinHealth = 0.5f;
    EXPECT_FALSE(target->IsValid(a.ref()));

    eng::Object* bare = sim->world().create_object("Bare");
    // An object with no fighter components must give a plain false from each of these. That
    // includes IsDead: having no health is not the same as being dead.
    const std::pair<const char*, qs::GameObjectConditionInterface*> conditions[] = {
        {"health above", above}, {"target health", target}, {"health between", between}, {"dead", dead}};
    for (const auto& [what, c] : conditions) EXPECT_FALSE(c->IsValid(bare->ref())) << what;
}

TEST_F(ActionAssets, TargetWithinDistanceDefaultsHoldOnlyAtOne) {
    auto* near = asset<qs::ActionCond_IsTargetWithinDistance>();
    eng::Object* player = sim->world().create_object("P");
    player->set_tag("Player");
    struct Case {
        eng::Vec3 at;
        bool expected;
    };
    // A stands at the origin, so each position is also the offset. Both 1 along x and 1 along y
    // pass, so height counts in the distance, while 0.99 and 1.01 fail, so the default bounds
    // leave room for 1 alone.
    for (const Case& c :
         {Case{{1, 0, 0}, true}, Case{{0, 1, 0}, true}, Case{{0.99f, 0, 0}, false}, Case{{1.01f, 0, 0}, false}}) {
        player->set_position(c.at);
        EXPECT_EQ(near->IsValid(a.ref()), c.expected) << c.at.x << "," << c.at.y;
    }
    // The first tagged object found stays cached in the asset while it lives.
    eng::Object* other = sim->world().create_object("P2");
    other->set_tag("Player");
    // P2 would satisfy the condition at distance 1, yet the answer stays false because the asset
    // still measures to the first player, now 5 away.
    other->set_position({1, 0, 0});
    player->set_position({5, 0, 0});
    EXPECT_FALSE(near->IsValid(a.ref()));
    // Once the cached player is gone the next query searches again and finds P2 at distance 1.
    // Code sharing one such asset between scenes or players depends on this renewed lookup.
    sim->world().destroy_now(player);
    EXPECT_TRUE(near->IsValid(a.ref()));
}

TEST_F(ActionAssets, CharacterTagConditionsAddAnEmptyComponent) {
    auto* t = asset<qs::CharacterTag>();
    auto* has = asset<qs::HasCharacterTag>();
    auto* hasnt = asset<qs::DoesNotHaveCharacterTag>();
    has->Tag = t;
    hasnt->Tag = t;
    eng::Object* bare = sim->world().create_object("Bare");
    // Asking is not free of side effects: the query itself creates the tags component on an object
    // that lacks one, as the next checks show.
    EXPECT_FALSE(has->IsValid(bare->ref()));
    ASSERT_NE(bare->get<qs::CharacterTagsComponent>(), nullptr);
    EXPECT_TRUE(bare->get<qs::CharacterTagsComponent>()->CustomTags().empty());
    // With the component present but empty, the negative condition holds. The pair then swaps
    // answers when the tag is added, so they are exact opposites here.
    EXPECT_TRUE(hasnt->IsValid(bare->ref()));
    bare->get<qs::CharacterTagsComponent>()->AddTag(t);
    EXPECT_TRUE(has->IsValid(bare->ref()));
    EXPECT_FALSE(hasnt->IsValid(bare->ref()));
}

// ---- conditions over a combat context ----

TEST_F(ActionAssets, CompositesStopOnceTheAnswerIsKnown) {
    auto* A = asset<CountingCondition>();
    auto* B = asset<CountingCondition>();
    B->value = true;
    auto* andc = asset<qs::AndCondition>();
    auto* andnot = asset<qs::AndNotCondition>();
    auto* orc = asset<qs::OrCondition>();
    // The three composites share the same two operands, so B's counter adds up the queries from
    // all of them.
    andc->ConditionA = andnot->ConditionA = orc->ConditionA = A;
    andc->ConditionB = andnot->ConditionB = orc->ConditionB = B;
    const CombatContext ctx = attack();

    A->value = false;
    // With A false, both And and AndNot are already decided, so B must not be asked and its count
    // stays 0.
    EXPECT_FALSE(andc->IsValid(ctx));
    EXPECT_FALSE(andnot->IsValid(ctx));
    EXPECT_EQ(B->asked, 0);
    // Or cannot decide on a false A, so it asks B once and takes B's true.
    EXPECT_TRUE(orc->IsValid(ctx));
    EXPECT_EQ(B->asked, 1);
    A->value = true;
    // A is now true and settles Or by itself, which leaves B's count at 1.
    EXPECT_TRUE(orc->IsValid(ctx));
    EXPECT_EQ(B->asked, 1);
    // And gives true && true, AndNot gives true && !true. Each needs B's answer once, taking the
    // count from 1 to 3.
    EXPECT_TRUE(andc->IsValid(ctx));
    EXPECT_FALSE(andnot->IsValid(ctx));
    EXPECT_EQ(B->asked, 3);

    // An absent reference or one of the wrong kind counts as false.
    orc->ConditionA = nullptr;
    // With A absent, Or moves on to B. IsDead implements the object interface, so it cannot be
    // asked about a combat context and is treated like a missing reference.
    orc->ConditionB = asset<qs::IsDead>();  // an object condition, not a combat one
    EXPECT_FALSE(orc->IsValid(ctx));
}

TEST_F(ActionAssets, RandomRollComparesStrictlyBelowChance) {
    auto* roll = asset<qs::PassesRandomRoll>();
    const CombatContext ctx = attack();
    // No draw from zero upwards is strictly below 0, so a chance of 0 must fail on each roll. A
    // comparison with "or equal" would let a draw of exactly 0 through.
    roll->Chance = 0;
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(roll->IsValid(ctx)) << "roll " << i;
    roll->Chance = 1;
    eng::Random& random = eng::Engine::current().random();
    // A fixed seed makes the 200 draws repeatable from run to run.
    random.set_seed(7);
    int passes = 0, ones = 0;
    for (int i = 0; i < 200; ++i) {
        // Copying the generator lets the test look at the next draw without advancing the shared
        // one, so the condition then rolls that very value.
        eng::Random probe = random;
        const bool draws_one = probe.value() == 1.0f;
        ones += draws_one;
        const bool passed = roll->IsValid(ctx);
        // With a chance of 1 the roll passes unless the draw is exactly 1.0, since 1.0 is not
        // strictly below 1.
        EXPECT_EQ(passed, !draws_one) << "roll " << i;
        passes += passed;
    }
    EXPECT_EQ(passes + ones, 200);
}

TEST_F(ActionAssets, AttackTagAndParameterConditions) {
    qs::AttackParameters* p = make_attack();
    p->TagsNew.push_back(tag("Jab"));
    const CombatContext tagged = attack(p);
    // Built by hand because attack(nullptr) would substitute default parameters.
    const CombatContext bare = std::make_shared<qs::CombatAttack>(nullptr, a.ref(), v.ref());

    auto* has = asset<qs::HasAttackTag>();
    auto* hasnt = asset<qs::DoesNotHaveAttackTag>();
    auto* any = asset<qs::HasAnyAttackTag>();
    auto* none = asset<qs::DoesNotHaveAnyAttackTag>();
    has->AttackTag = hasnt->AttackTag = tag("Jab");
    // Jab stands second in the list, so a match has to be found beyond the first entry.
    any->AttackTags = none->AttackTags = {tag("Cross"), tag("Jab")};
    EXPECT_TRUE(has->IsValid(tagged));
    EXPECT_FALSE(hasnt->IsValid(tagged));
    EXPECT_TRUE(any->IsValid(tagged));
    EXPECT_FALSE(none->IsValid(tagged));
    // An attack without parameters carries no tags.
    EXPECT_FALSE(has->IsValid(bare));
    EXPECT_TRUE(hasnt->IsValid(bare));
    EXPECT_FALSE(any->IsValid(bare));
    EXPECT_TRUE(none->IsValid(bare));
    // Cross alone is not among the attack's tags, so both list conditions reverse their answers
    // for the tagged attack.
    any->AttackTags = none->AttackTags = {tag("Cross")};
    EXPECT_FALSE(any->IsValid(tagged));
    EXPECT_TRUE(none->IsValid(tagged));

    // The asset's own AttackParameters is still unset, and unset matches an attack that has no
    // parameters. It does not act as a wildcard, since the tagged attack is refused.
    auto* using_p = asset<qs::IsUsingAttackParameters>();
    EXPECT_TRUE(using_p->IsValid(bare));
    EXPECT_FALSE(using_p->IsValid(tagged));
    using_p->AttackParameters = p;
    EXPECT_TRUE(using_p->IsValid(tagged));
    EXPECT_FALSE(using_p->IsValid(bare));
}

TEST_F(ActionAssets, DistanceFacingAndVestOfAContext) {
    auto* between = asset<qs::DistanceBetween>();
    between->MinDistance = 3;
    between->MaxDistance = 3;
    // The x gap is exactly 3 while z is 50 apart. The full distance would be about 50.1, so
    // passing with both bounds at 3 shows that depth is left out and that the bounds are
    // inclusive.
    v.object->set_position({3, 0, 50});
    EXPECT_TRUE(between->IsValid(attack()));
    const CombatContext no_victim = std::make_shared<qs::CombatAttack>(nullptr, a.ref(), eng::Ref<eng::Object>());
    EXPECT_FALSE(between->IsValid(no_victim));

    auto* left = asset<qs::IsFacingLeft>();
    EXPECT_FALSE(left->IsValid(attack()));  // no facing component
    // It is the attacker's facing that counts: the component is added to A, and V still has none
    // when the answer turns true.
    a.object->add<qs::CharacterFacing>()->CurrentFacing = qs::Facing::Left;
    EXPECT_TRUE(left->IsValid(attack()));
    a.object->get<qs::CharacterFacing>()->CurrentFacing = qs::Facing::Right;
    EXPECT_FALSE(left->IsValid(attack()));

    auto* vest = asset<qs::VestChargeUsed>();
    auto at = attack();
    qs::CombatContact& first = at->AddContact(v.ref(), nullptr);
    // The first reference is used after this second add, so the contact container must not move
    // its existing elements when it grows.
    qs::CombatContact& second = at->AddContact(v.ref(), nullptr);
    second.AbsorbedByVest = true;
    // Asked about the whole attack, one absorbing contact is enough. Asked through a shared
    // contact, only that contact counts, so the first is false and the second true.
    EXPECT_TRUE(vest->IsValid(at));
    EXPECT_FALSE(vest->IsValid(at->Share(first)));
    EXPECT_TRUE(vest->IsValid(at->Share(second)));
}

TEST_F(ActionAssets, ConditionsLiftedToAttackerOrVictim) {
    auto* on_attacker = asset<qs::ConditionOnAttacker>();
    auto* on_victim = asset<qs::ConditionOnVictim>();
    auto* dead = asset<qs::IsDead>();
    // IsDead answers about a single object; the two wrappers pick which fighter of the combat
    // context it is asked about.
    on_attacker->Condition = on_victim->Condition = dead;
    v.health->Kill();
    EXPECT_FALSE(on_attacker->IsValid(attack()));
    EXPECT_TRUE(on_victim->IsValid(attack()));
    // V is still dead, so the false here comes from the missing inner condition alone.
    on_victim->Condition = nullptr;
    EXPECT_FALSE(on_victim->IsValid(attack()));
}

// ---- combat outcome conditions ----

TEST_F(ActionAssets, OutcomeOfAContactOrOfTheWholeAttack) {
    auto at = attack();
    qs::CombatContact& hit = at->AddContact(v.ref(), nullptr);
    qs::CombatContact& other = at->AddContact(v.ref(), nullptr);
    // Only this contact is marked, leaving the other as the counterexample: the whole attack
    // impacted because one contact did.
    hit.Impacted = true;
    auto* impacted = asset<qs::AttackImpacted>();
    EXPECT_TRUE(impacted->IsValid(at));
    EXPECT_TRUE(impacted->IsValid(at->Share(hit)));
    // A reaction asks about its own contact only.
    EXPECT_FALSE(impacted->IsValid(std::make_shared<qs::CombatReaction>(nullptr, at->Share(other))));

    // Now the roles are reversed, so the attack as a whole reports an evade while the contact that
    // hit does not.
    other.Evaded = true;
    EXPECT_TRUE(asset<qs::AttackEvaded>()->IsValid(at));
    EXPECT_FALSE(asset<qs::AttackEvaded>()->IsValid(at->Share(hit)));
    EXPECT_FALSE(asset<qs::AttackCausedDeath>()->IsValid(at));

    auto* interrupted = asset<qs::VictimInterrupted>();
    // An attack with no contacts interrupted nobody, so the default question is false and the
    // question with Interrupted cleared is true.
    const CombatContext empty = attack();
    EXPECT_FALSE(interrupted->IsValid(empty));
    interrupted->Interrupted = false;
    EXPECT_TRUE(interrupted->IsValid(empty));
    // The contact impacted but left its victim uninterrupted, which is what the condition looks
    // for while Interrupted is false.
    hit.VictimWasNotInterrupted = true;
    EXPECT_TRUE(interrupted->IsValid(at->Share(hit)));
}

TEST_F(ActionAssets, VictimFacingItsAttacker) {
    auto* facing = asset<qs::VictimIsFacingAttacker>();
    EXPECT_FALSE(facing->IsValid(attack()));  // no facing component
    auto* f = v.object->add<qs::CharacterFacing>();
    struct Case {
        float attacker_x;
        qs::Facing victim;
        bool expected;
    };
    // The victim stands at x 2.
    for (const Case& c :
         {Case{2, qs::Facing::Left, true}, Case{2, qs::Facing::Right, false}, Case{5, qs::Facing::Right, true},
          Case{5, qs::Facing::Left, false}, Case{0, qs::Facing::Undecided, false}}) {
        a.object->set_position({c.attacker_x, 0, 0});
        f->CurrentFacing = c.victim;
        facing->Away = false;
        EXPECT_EQ(facing->IsValid(attack()), c.expected) << c.attacker_x << " " << int(c.victim);
        // Away is the plain negation of the answer, which means an undecided victim counts as
        // facing away.
        facing->Away = true;
        EXPECT_EQ(facing->IsValid(attack()), !c.expected) << c.attacker_x << " " << int(c.victim) << " away";
    }
}

TEST_F(ActionAssets, HitsReceivedWithinARealSecond) {
    auto* hits = asset<qs::HitsReceivedCount>();
    hits->HitCount = 3;
    // Caught by hand instead of with EXPECT_THROW because the message itself is checked. A missing
    // tracker is reported as an error, not answered with false.
    try {
        hits->IsValid(attack());
        ADD_FAILURE() << "no error without a tracker";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unable to use HitReceivedCount without StrikeTracker Component");
    }
    // The tracker sits on the victim, since the condition counts strikes received.
    auto* tracker = v.object->add<qs::StrikeTracker>();
    auto strike = [&] {
        auto at = attack();
        qs::CombatContact& c = at->AddContact(v.ref(), nullptr);
        // Strikes are stamped with real time, which slow motion does not stretch. The count
        // therefore covers a real second whatever the time scale is.
        c.StrikeTime = eng::Engine::current().clock().real_time_since_startup();
        tracker->ReceiveStrike(at->Share(c));
    };
    strike();
    step(16);
    strike();
    step(16);
    EXPECT_FALSE(hits->IsValid(attack()));
    // This third strike comes 32 frames after the first, so all three lie within the second and
    // the count of 3 is met.
    strike();
    EXPECT_TRUE(hits->IsValid(attack()));
    // The first two strikes are now 96 and 80 frames old, so they have left the window and fewer
    // than three remain.
    step(64);
    EXPECT_FALSE(hits->IsValid(attack()));
}

// ---- actions ----

TEST_F(ActionAssets, AddCharacterTagTemporarilyForOneFrame) {
    auto* t = asset<qs::CharacterTag>();
    struct Case {
        bool temporarily;
        bool after;
    };
    // The two cases differ only in what is left after the action ends: the temporary tag is taken
    // off, the other one stays.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.temporarily ? "temporarily" : "for good");
        eng::Object* o = sim->world().create_object("T");
        auto* add = asset<qs::AddCharacterTag>();
        add->Tag = t;
        add->Temporarily = c.temporarily;
        run(add, o);
        auto* tags = o->get<qs::CharacterTagsComponent>();
        ASSERT_NE(tags, nullptr);
        EXPECT_TRUE(tags->HasTag(t));
        // Even the permanent variant is still running at this point; both take one frame to end.
        EXPECT_EQ(running(), 1u);
        step();
        EXPECT_EQ(running(), 0u);
        EXPECT_EQ(tags->HasTag(t), c.after) << c.temporarily;
    }
    eng::Object* o = sim->world().create_object("R");
    auto* tags = o->add<qs::CharacterTagsComponent>();
    tags->AddTag(t);
    // Added twice on purpose: a single removal must leave no trace of the tag.
    tags->AddTag(t);
    auto* remove = asset<qs::RemoveCharacterTag>();
    remove->Tag = t;
    run(remove, o);
    EXPECT_FALSE(tags->HasTag(t));
}

TEST_F(ActionAssets, PlayerBlockRestoredWhenTheOwnerFinishes) {
    eng::Object* o = sim->world().create_object("B");
    auto* block = o->add<qs::PlayerBlock>();
    ASSERT_NE(block, nullptr);
    // Set explicitly so that the later restore has an enabled state to return to.
    block->set_enabled(true);
    auto* disable = asset<qs::DisablePlayerBlock>();
    run(disable, o);
    EXPECT_FALSE(block->enabled());
    // Time alone must not bring the block back; the action stays parked until its owner finishes
    // it.
    step(10);
    EXPECT_FALSE(block->enabled());
    EXPECT_EQ(running(), 1u);
    runner->FinishAllActions(false);
    EXPECT_TRUE(block->enabled());

    // Without Temporarily there is nothing to restore, so the action ends inside run() and the
    // block stays off.
    disable->Temporarily = false;
    run(disable, o);
    EXPECT_FALSE(block->enabled());
    EXPECT_EQ(running(), 0u);

    // The enabling twin on an object without a block adds one (made disabled) and enables it.
    eng::Object* bare = sim->world().create_object("Bare");
    auto* enable = asset<qs::EnablePlayerBlock>();
    run(enable, bare);
    ASSERT_NE(bare->get<qs::PlayerBlock>(), nullptr);
    EXPECT_TRUE(bare->get<qs::PlayerBlock>()->enabled());
    // Finishing puts back the state found at the start. The block was added disabled, so it ends
    // up disabled again, and being interrupted makes no difference.
    runner->FinishAllActions(true);
    EXPECT_FALSE(bare->get<qs::PlayerBlock>()->enabled());
}

TEST_F(ActionAssets, PauseAnimationCountsScaledTime) {
    auto* anim = qs::RVExtensions::GetOrCreateComponent<qs::CombatAnimation>(*v.object);
    auto* pause = asset<qs::PauseAnimation>();
    pause->Duration = 0.1f;
    // At a tenth of normal speed, 0.1 scaled seconds last one real second: 0.1 / 0.1 = 1. The
    // pause is therefore still on after 63 frames and over after 65; if it counted real time it
    // would have ended long before.
    sim->clock().set_time_scale(0.1);
    run(pause, v.object);
    EXPECT_TRUE(anim->Paused());
    EXPECT_TRUE(v.strikes->Paused());
    step(63);
    EXPECT_TRUE(anim->Paused());
    step(2);
    EXPECT_FALSE(anim->Paused());
    // Its Finish follows at once and frees the strikes.
    EXPECT_FALSE(v.strikes->Paused());
    EXPECT_EQ(running(), 0u);

    // Without both components it ends at once and touches nothing.
    eng::Object* bare = sim->world().create_object("Bare");
    // This object has an animation but no strikes component. Pausing only the half that exists is
    // not wanted, so the animation must stay unpaused.
    auto* only_anim = bare->add<qs::CombatAnimation>();
    run(pause, bare);
    EXPECT_FALSE(only_anim->Paused());
    EXPECT_EQ(running(), 0u);
}

TEST_F(ActionAssets, PauseAnimationsCoversBothFightersUntilFinish) {
    auto* anim_a = qs::RVExtensions::GetOrCreateComponent<qs::CombatAnimation>(*a.object);
    auto* anim_v = qs::RVExtensions::GetOrCreateComponent<qs::CombatAnimation>(*v.object);
    auto* pause = asset<qs::PauseAnimations>();
    run(pause, attack());
    // No duration is set, so the pause must outlast any ordinary wait and end only through Finish.
    step(100);
    EXPECT_TRUE(anim_a->Paused());
    EXPECT_TRUE(anim_v->Paused());
    // An interrupted finish must release both fighters too, or a cut short attack would leave them
    // frozen.
    runner->FinishAllActions(true);
    EXPECT_FALSE(anim_a->Paused());
    EXPECT_FALSE(anim_v->Paused());
}

TEST_F(ActionAssets, EnemyPushbackFreedAfterDurationOrAtFinish) {
    qs::CharacterPositionMonitor* monitor = qs::CharacterPositionMonitor::Instance();
    ASSERT_NE(monitor, nullptr);
    auto* pushback = asset<qs::DisableEnemyPushback>();
    // The limit of one second is checked from both sides, at 63 and at 65 frames.
    pushback->Duration = 1;
    run(pushback, v.object);
    EXPECT_TRUE(monitor->IsIgnored(v.object));
    step(63);
    EXPECT_TRUE(monitor->IsIgnored(v.object));
    step(2);
    EXPECT_FALSE(monitor->IsIgnored(v.object));

    // A duration of 0 means no time limit, not an immediate release: the enemy is still ignored
    // after 200 frames and is let go only at the finish.
    pushback->Duration = 0;
    run(pushback, v.object);
    step(200);
    EXPECT_TRUE(monitor->IsIgnored(v.object));
    runner->FinishAllActions(false);
    EXPECT_FALSE(monitor->IsIgnored(v.object));
}

TEST_F(ActionAssets, ActionOnVictimForwardsParksAndFinish) {
    auto* inner = asset<ParkOnObject>();
    auto* on_victim = asset<qs::ActionOnVictim>();
    on_victim->Action = inner;

    // No victim: ends at once, the inner action is never run nor finished.
    run(on_victim, std::make_shared<qs::CombatAttack>(nullptr, a.ref(), eng::Ref<eng::Object>()));
    EXPECT_EQ(running(), 0u);
    EXPECT_TRUE(inner->seen.empty());

    run(on_victim, attack());
    // The wrapper stays running as long as the inner action is parked, so its own lifetime follows
    // the inner routine's.
    step(5);
    EXPECT_EQ(running(), 1u);
    runner->FinishAllActions(true);
    EXPECT_THAT(inner->seen, ::testing::ElementsAre("run V", "finish V"));
    EXPECT_THAT(inner->finishes, ::testing::ElementsAre(true));
    // Finish being forwarded is not enough: the inner coroutine must also have been resumed
    // through the wrapper with the interrupted flag set.
    EXPECT_TRUE(inner->resumed_interrupted);
}

TEST_F(ActionAssets, RememberEachOtherThenForget) {
    auto* name = asset<qs::CombatTargetName>();
    // The name selects a slot in CombatTargets; here both fighters use the same Grab slot, each
    // for the other.
    name->FixedIndex = qs::CombatTargets::TargetName::Grab;
    auto* remember = asset<qs::RememberEachOther>();
    remember->TargetName = name;
    run(remember, attack());
    auto* vt = v.object->get<qs::CombatTargets>();
    auto* at = a.object->get<qs::CombatTargets>();
    ASSERT_TRUE(vt && at);
    EXPECT_EQ(vt->Grab().get(), a.object);
    EXPECT_EQ(at->Grab().get(), v.object);

    auto* forget = asset<qs::ForgetTarget>();
    forget->TargetName = name;
    // Run on the attacker, so it is A's own Grab slot that is emptied.
    run(forget, a.object);
    EXPECT_FALSE(at->Grab().alive());
}

TEST_F(ActionAssets, ChildSwitchesAndAMissingChild) {
    eng::Object* parent = sim->world().create_object("Parent");
    eng::Object* child = sim->world().create_object("Child");
    child->set_parent(parent);
    auto* off = asset<qs::DeactivateChildGameObject>();
    auto* on = asset<qs::ActivateChildGameObject>();
    off->ChildName = on->ChildName = "Child";
    run(off, parent);
    EXPECT_FALSE(child->active_self());
    run(on, parent);
    EXPECT_TRUE(child->active_self());
    // A child that cannot be found is reported in the log, with the name asked for, and does not
    // throw. The slash makes it a nested path whose first part is already missing.
    on->ChildName = "Nope/Deeper";
    run(on, parent);
    EXPECT_TRUE(sim->logged("Nope/Deeper"));
}

TEST_F(ActionAssets, ToggleSlomoOffResetsTheScale) {
    // Starts away from 1 so that leaving the scale alone can be told from resetting it: with Slomo
    // set it stays 0.25, and clearing Slomo brings it to 1.
    sim->clock().set_time_scale(0.25);
    auto* toggle = asset<qs::ActionToggleSlomo>();
    toggle->Slomo = true;
    run(toggle, a.object);
    EXPECT_FLOAT_EQ(sim->clock().time_scale(), 0.25f);
    toggle->Slomo = false;
    run(toggle, a.object);
    EXPECT_FLOAT_EQ(sim->clock().time_scale(), 1.0f);
}

// ---- combat actions ----

TEST_F(ActionAssets, AttachGlidesAtMostItsTravelThenGivesUp) {
    qs::CharacterPositionMonitor* monitor = qs::CharacterPositionMonitor::Instance();
    auto* attach = asset<qs::AttackerAttachToTarget>();
    // Attacker 2 units left of the victim: it heads for 0.5 left of the victim (1.5 away), but
    // may travel only 1 within 0.1 s, so it never arrives and lets go.
    run(attach, attack());
    // The victim is exempt from the position monitor for as long as the attacker is being attached
    // to it, and giving up must end that exemption too.
    EXPECT_TRUE(monitor->IsIgnored(v.object));
    float last = a.object->position().x;
    // The frame cap keeps the test from hanging if the action failed to give up after its 0.1 s.
    for (int i = 0; i < 10 && running(); ++i) {
        EXPECT_GE(a.object->position().x, last) << "frame " << i;
        last = a.object->position().x;
        step();
    }
    EXPECT_EQ(running(), 0u);
    // Starting at 0 with at most 1 of travel, the attacker ends no further than x 1, short of its
    // goal at 1.5. The small margin allows for float rounding as the steps add up.
    EXPECT_LE(a.object->position().x, 1.0f + 1e-5f);
    EXPECT_GT(a.object->position().x, 0.5f);
    EXPECT_FALSE(monitor->IsIgnored(v.object));
}

TEST_F(ActionAssets, AttachFollowsUntilFinishAndEndsWithItsTarget) {
    qs::CharacterPositionMonitor* monitor = qs::CharacterPositionMonitor::Instance();
    auto* attach = asset<qs::AttackerAttachToTarget>();
    attach->InitialBlendTime = 0;  // attached at once
    run(attach, attack());
    // With no blend time the attacker is placed inside run(), before any frame passes: 2 - 0.5 =
    // 1.5.
    EXPECT_FLOAT_EQ(a.object->position().x, 1.5f);
    // The attachment holds on each frame, so moving the victim to 4 draws the attacker to 4 - 0.5
    // = 3.5.
    v.object->set_position({4, 0, 0});
    step();
    EXPECT_FLOAT_EQ(a.object->position().x, 3.5f);
    EXPECT_EQ(running(), 1u);
    runner->FinishAllActions(false);
    EXPECT_FALSE(monitor->IsIgnored(v.object));

    // A target destroyed mid-run ends the run (its Finish still runs) and the attacker stays.
    run(attach, attack());
    // Taken after the second run() has attached the attacker, so any later movement is down to the
    // lost target.
    const float x = a.object->position().x;
    sim->world().destroy_now(v.object);
    step(2);
    EXPECT_EQ(running(), 0u);
    EXPECT_FLOAT_EQ(a.object->position().x, x);
}

TEST_F(ActionAssets, ScaledMovementNudgesOnlyFromFarEnough) {
    struct Case {
        float start;
        bool moves;
    };
    // The start value is the distance to the victim at x 2. With default settings 2 qualifies,
    // while 1.9 is too near and 2.1 too far.
    for (const Case& c : {Case{2, true}, Case{1.9f, false}, Case{2.1f, false}}) {
        SCOPED_TRACE(c.start);
        a.object->set_position({2 - c.start, 0, 0});
        run(asset<qs::AttackerScaledMovement>(), attack());
        step(20);
        // Subtracts the starting position, for example 2 - 1.9 = 0.1, so that only the distance
        // travelled is judged.
        const float moved = a.object->position().x - (2 - c.start);
        if (c.moves) {
            EXPECT_GT(moved, 0) << c.start;
            EXPECT_LE(moved, 0.1f + 1e-5f) << c.start;
        } else {
            // Exact equality is meant: a refused nudge must not write the position at all.
            EXPECT_EQ(moved, 0) << c.start;
        }
        EXPECT_EQ(running(), 0u);
    }
}

TEST_F(ActionAssets, MovementActionsEndWhenEitherSideIsDestroyed) {
    qs::CharacterPositionMonitor* monitor = qs::CharacterPositionMonitor::Instance();
    auto* attach = asset<qs::AttackerAttachToTarget>();
    attach->InitialBlendTime = 0;
    auto* nudge = asset<qs::AttackerScaledMovement>();  // a long, slow nudge that would run for a second
    nudge->Duration = 1;
    nudge->TravelDistance = 10;
    nudge->DistanceFromVictim = 0.1f;
    // The range from 0.1 to 5 takes in the 2 units between the fighters, so the nudge really
    // starts. Its long travel and duration keep it going while one side is destroyed.
    nudge->MaxDistanceFromVictim = 5;
    struct Case {
        const char* what;
        qs::CombatActionInterface* action;
        bool attacker_goes;
    };
    const Case cases[] = {{"attach, attacker destroyed", attach, true},
                          {"attach, victim destroyed", attach, false},
                          {"nudge, attacker destroyed", nudge, true},
                          {"nudge, victim destroyed", nudge, false}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = std::to_string(n++);
        // Each case needs a pair of its own because it destroys one of the two; the counter keeps
        // the names apart.
        Fighter att = make_fighter(sim->world(), "Att" + id, {.x = 0});
        Fighter vic = make_fighter(sim->world(), "Vic" + id, {.x = 2});
        run(c.action, std::make_shared<qs::CombatAttack>(make_attack(), att.ref(), vic.ref()));
        // Two frames put the action in mid-run, which the next check confirms. Destroying a
        // fighter before or after the run would prove nothing.
        step(2);
        ASSERT_EQ(running(), 1u) << c.what;
        // Held as a reference, not a bare pointer, so the test can ask afterwards whether the
        // survivor is still alive.
        const eng::Ref<eng::Object> survivor = c.attacker_goes ? vic.ref() : att.ref();
        const float x = survivor->position().x;
        sim->world().destroy_now(c.attacker_goes ? att.object : vic.object);
        step(3);
        EXPECT_EQ(running(), 0u) << c.what;
        ASSERT_TRUE(survivor.alive()) << c.what;
        EXPECT_FLOAT_EQ(survivor->position().x, x) << c.what;
        // The monitor must drop the victim even though the attacker that held it no longer exists;
        // otherwise a living enemy would stay ignored.
        if (c.attacker_goes) {
            EXPECT_FALSE(monitor->IsIgnored(vic.object)) << c.what << ": the victim is let go";
        }
        // Clears the survivor away so that the next pair, placed at the same spots, starts in an
        // empty scene.
        sim->world().destroy_now(survivor.get());
    }
}

TEST_F(ActionAssets, PerformReactionOnTheAttackerAddsItsOwnContact) {
    qs::ReactionParameters* reaction = make_reaction(1, 0.5f);
    auto* perform = asset<qs::PerformReaction>();
    perform->Reaction = reaction;
    perform->Target = qs::PerformReaction::TargetType::Attacker;
    auto at = attack();
    qs::CombatContact& contact = at->AddContact(v.ref(), nullptr);
    run(perform, at->Share(contact));
    // One contact was added by the test and the second by the action, with the attacker in the
    // victim's role.
    ASSERT_EQ(at->Contacts.size(), 2u);
    EXPECT_EQ(at->Contacts.back().Victim().get(), a.object);
    // No strike caused this contact, so code that reads StrikeData from a contact has to allow for
    // null.
    EXPECT_EQ(at->Contacts.back().StrikeData, nullptr);
    ASSERT_TRUE(a.reactions->CurrentReaction());
    EXPECT_EQ(a.reactions->CurrentReaction()->ReactionParameters, reaction);
}

TEST_F(ActionAssets, PerformReactionOnAPartnerAndInsideADelayedReactionWindow) {
    qs::ReactionParameters* reaction = make_reaction(1, 0.5f);
    auto* perform = asset<qs::PerformReaction>();
    perform->Reaction = reaction;

    // The victim's remembered grab partner reacts, on a contact of its own.
    Fighter partner = make_fighter(sim->world(), "Partner", {.x = 3});
    auto* grab = asset<qs::CombatTargetName>();
    grab->FixedIndex = qs::CombatTargets::TargetName::Grab;
    // The slot is filled on the victim, because the partner is looked up among the targets of the
    // fighter that would otherwise react.
    qs::RVExtensions::GetOrCreateComponent<qs::CombatTargets>(*v.object)->SetGrab(partner.ref());
    perform->OnTargetsPartner = grab;
    auto at = attack();
    run(perform, at->Share(at->AddContact(v.ref(), nullptr)));
    ASSERT_EQ(at->Contacts.size(), 2u);
    EXPECT_EQ(at->Contacts.back().Victim().get(), partner.object);
    ASSERT_TRUE(partner.reactions->CurrentReaction());
    EXPECT_EQ(partner.reactions->CurrentReaction()->ReactionParameters, reaction);
    // The partner reacts in place of the victim, not along with it.
    EXPECT_FALSE(v.reactions->CurrentReaction());

    // A partner slot that holds nobody: nothing reacts and no contact is added.
    auto* empty = asset<qs::CombatTargetName>();
    // This slot was not filled on the victim. An empty slot must not fall back to the victim
    // itself, which the checks below confirm.
    empty->FixedIndex = qs::CombatTargets::TargetName::Attacker;
    perform->OnTargetsPartner = empty;
    auto none = attack();
    run(perform, none->Share(none->AddContact(v.ref(), nullptr)));
    EXPECT_EQ(none->Contacts.size(), 1u);
    EXPECT_FALSE(v.reactions->CurrentReaction());

    // The victim is mid-attack on its own attacker with its delayed-reaction window open: a
    // requested reaction would wait, the action's reaction plays at once.
    perform->OnTargetsPartner = nullptr;
    qs::AttackParameters* counter = make_attack();
    counter->AnimationToPlay = make_clip(1.0f);
    // The window covers most of the one second clip, so a few frames into the attack it is open.
    counter->DelayReactionWindow = {0.0f, 0.9f};
    v.controller->RequestAttack(attack_on(v, counter, a.ref(), qs::Facing::Left));
    step(6);
    // Guards the premise: if the flag were not set, the reaction would play at once for the wrong
    // reason.
    ASSERT_TRUE(v.object->get<qs::CombatDelayedReactionFlag>()->IsSet());
    auto hit = attack();
    run(perform, hit->Share(hit->AddContact(v.ref(), nullptr)));
    // Nothing was put in the waiting slot, which is where a requested reaction would have gone.
    EXPECT_EQ(v.controller->DelayedReaction(), nullptr);
    ASSERT_TRUE(v.reactions->CurrentReaction());
    // Compares addresses, so the reaction must refer to the very contact stored in the attack, not
    // to an equal copy.
    EXPECT_EQ(v.reactions->CurrentReaction()->Contact().get(), &hit->Contacts.front());
}

TEST_F(ActionAssets, PerformAttackByVictimCounterAttacks) {
    qs::AttackParameters* counter = make_attack({0.5f});
    auto* perform = asset<qs::PerformAttack>();
    perform->Attack = counter;
    // Swaps the roles for the new attack: V performs it and A, the original attacker, becomes its
    // victim.
    perform->ByVictim = true;
    run(perform, attack());
    ASSERT_TRUE(v.attacks->CurrentAttack());
    EXPECT_EQ(v.attacks->CurrentAttack()->AttackParameters, counter);
    EXPECT_EQ(v.attacks->CurrentAttack()->Victim().get(), a.object);
}

// ---- states, materials, campaign progress, animation time ----

TEST_F(ActionAssets, StatesChangedTemporarilyComeBackWhenTheOwnerFinishes) {
    // An enemy with a normal and a stunned state, and a player with two states of its own.
    auto* normal = asset<qs::EnemyStateTag>();
    auto* stunned = asset<qs::EnemyStateTag>();
    auto* params = asset<qs::EnemyParameters>();
    params->NormalStateTag = normal;
    auto* normal_state = asset<qs::EnemyState>();
    auto* stunned_state = asset<qs::EnemyState>();
    // Both states share one process asset, so what tells them apart is the tag and the state
    // object.
    normal_state->Process = stunned_state->Process = asset<qs::StateProcess_NoneParameters>();
    params->States = {{normal, normal_state}, {stunned, stunned_state}};
    auto* enemy = a.object->add<qs::EnemyController>();
    enemy->EnemyParameters = params;
    Fighter hero = make_fighter(sim->world(), "Hero", {.x = 5, .player = true});
    auto* player = hero.object->get<qs::PlayerController>();
    auto* player_params = asset<qs::PlayerParameters>();
    player_params->NormalState = asset<qs::PlayerState>();
    player->PlayerParameters = player_params;
    // Kept out of the player's parameters: a state can be entered by direct reference, and the
    // normal state is what must come back.
    auto* grabbed = asset<qs::PlayerState>();

    auto* change_enemy = asset<qs::ChangeEnemyState>();
    change_enemy->NewEnemyState = stunned;
    auto* change_player = asset<qs::ChangePlayerState>();
    change_player->NewPlayerState = grabbed;

    struct Case {
        bool temporarily;
        bool interrupted;  // how the owner ends: its attack finishing or being cut short
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "temporarily " << c.temporarily << ", interrupted " << c.interrupted);
        // Each round starts from the normal states, so a change left behind by an earlier round
        // cannot make a check pass.
        enemy->ResetState();
        player->ResetState();
        change_enemy->Temporarily = change_player->Temporarily = c.temporarily;
        run(change_enemy, a.object);
        run(change_player, hero.object);
        EXPECT_TRUE(enemy->IsInState(stunned));
        ASSERT_NE(enemy->StateMachine(), nullptr);
        EXPECT_EQ(enemy->StateMachine()->CurrentState(), stunned_state);
        EXPECT_TRUE(player->IsInState(grabbed));
        // Two temporary changes stay parked waiting for their owner; permanent ones have already
        // ended.
        EXPECT_EQ(running(), c.temporarily ? 2u : 0u);
        // Waiting must not undo a change; only the finish may do that.
        step(30);
        EXPECT_TRUE(enemy->IsInState(stunned));
        runner->FinishAllActions(c.interrupted);
        EXPECT_EQ(enemy->IsInState(normal), c.temporarily) << c.temporarily << c.interrupted;
        // The state machine is checked apart from the tag, because the enemy must really run its
        // normal state again and not merely report it.
        EXPECT_EQ(enemy->StateMachine()->CurrentState() == normal_state, c.temporarily);
        EXPECT_EQ(player->IsInState(player_params->NormalState.get()), c.temporarily);
    }
}

TEST_F(ActionAssets, MaterialFadeAndRendererColour) {
    auto* shared = asset<eng::Material>();
    auto* fade = asset<qs::ActionChangeGlobalMaterialProperty>();
    fade->Materials = {shared};
    fade->MaterialPropertyName = "_Glow";
    // With both ends fixed, the fade does not depend on the value the material had before.
    fade->ValueToChangeFrom = 0;
    fade->ValueToChangeTo = 0.7f;
    run(fade, a.object);
    float last = shared->get_float("_Glow");
    EXPECT_LT(last, 0.7f);
    // It climbs on fixed steps and lands exactly on its target by 0.1 s.
    for (int i = 0; i < 4; ++i) {
        // Four steps of 0.02 make 0.08 s, still inside the fade, so the value may only rise. The
        // three steps that follow reach 0.14 s, past its end.
        sim->step(0.02);
        EXPECT_GE(shared->get_float("_Glow"), last) << "fixed step " << i;
        last = shared->get_float("_Glow");
    }
    sim->steps(3, 0.02);
    // Compared exactly: the last write must be the target itself and not a sum that comes close.
    EXPECT_EQ(shared->get_float("_Glow"), 0.7f);
    EXPECT_EQ(running(), 0u);
    // Without a property name it does nothing.
    fade->MaterialPropertyName.clear();
    // The new target differs from the current value, so any write would show up as a change from
    // 0.7.
    fade->ValueToChangeTo = 5;
    run(fade, a.object);
    EXPECT_EQ(running(), 0u);
    EXPECT_EQ(shared->get_float("_Glow"), 0.7f);

    auto* base = asset<eng::Material>();
    auto* renderer = v.object->add<eng::MeshRenderer>();
    renderer->set_shared_material(base);
    auto* colour = asset<qs::ChangeRendererMaterialsColour>();
    colour->ChangeToColour = eng::Color::red();
    run(colour, v.object);
    // With no property name the main colour is changed, on the renderer's own material instance;
    // other renderers using the shared material must not change with it.
    EXPECT_EQ(renderer->materials()[0]->color(), eng::Color::red());
    EXPECT_NE(base->color(), eng::Color::red());  // the shared one is left alone
    EXPECT_EQ(running(), 1u);
    sim->step(0.02);
    EXPECT_EQ(running(), 0u);
    // Naming a property redirects the write, so the main colour keeps the red of the first run.
    colour->MaterialPropertyName = "_Tint";
    colour->ChangeToColour = eng::Color::blue();
    run(colour, v.object);
    EXPECT_EQ(renderer->materials()[0]->get_color("_Tint"), eng::Color::blue());
    EXPECT_EQ(renderer->materials()[0]->color(), eng::Color::red());
}

TEST_F(ActionAssets, CampaignProgressAndTutorialConditions) {
    using LPD = qs::LevelProgressionData;
    auto* unlocked = asset<qs::ActionCond_LevelUnlocked>();
    auto* endless = asset<qs::ActionCond_EndlessUnlocked>();
    // Left empty on purpose: these conditions read campaign progress and take nothing from the
    // object.
    const GameObjectContext none;
    EXPECT_FALSE(unlocked->IsValid(none));  // city 0 has no entry yet
    EXPECT_TRUE(endless->IsValid(none));    // Unlocked false: true while not yet open
    LPD::Unlock(0, 1, 2, 3);
    struct Case {
        int city, district, tower, floor;
        bool answer;
    };
    // An index of -1 leaves a level out of the question, except for the city, where it gives
    // false. Unlocking 0,1,2,3 opens the path down to that floor but not its neighbours: tower 1
    // stays closed although tower 2 is open, and so does floor 4.
    for (const Case& c : {Case{0, -1, -1, -1, true}, Case{0, 1, -1, -1, true}, Case{0, 2, -1, -1, false},
                          Case{0, 1, 2, -1, true}, Case{0, 1, 1, -1, false}, Case{0, 1, 2, 3, true},
                          Case{0, 1, 2, 4, false}, Case{1, -1, -1, -1, false}, Case{-1, 1, 2, 3, false}}) {
        unlocked->CityIndex = c.city;
        unlocked->DistrictIndex = c.district;
        unlocked->TowerIndex = c.tower;
        unlocked->FloorIndex = c.floor;
        unlocked->Uncloked = true;
        EXPECT_EQ(unlocked->IsValid(none), c.answer) << c.city << c.district << c.tower << c.floor;
        // Clearing the flag turns the question round, so the same nine places must give the
        // opposite answers.
        unlocked->Uncloked = false;
        EXPECT_EQ(unlocked->IsValid(none), !c.answer);
    }

    // Endless opens once the first five floors have best times.
    const LPD::FloorCompletionData timed(90, 100, false, false, 1);
    // The five floors are the four of the first tower and the first floor of the second.
    for (int floor = 0; floor < 4; ++floor) LPD::Unlock(0, 0, 0, floor);
    LPD::Unlock(0, 0, 1, 0);
    // Times are given to the first tower only, leaving exactly one of the five missing for the
    // check that follows.
    for (int floor = 0; floor < 4; ++floor) LPD::SetFloorCompletionData(0, 0, 0, floor, timed);
    EXPECT_FALSE(LPD::IsFirstTwentyMinutesCompleted());  // the second tower's floor has no time
    LPD::SetFloorCompletionData(0, 0, 1, 0, timed);
    EXPECT_TRUE(LPD::IsFirstTwentyMinutesCompleted());
    endless->Unlocked = true;
    EXPECT_TRUE(endless->IsValid(none));

    auto* tutorial = asset<qs::IsTutorialActive>();
    EXPECT_FALSE(tutorial->IsValid(attack()));  // no manager
    qs::TutorialManager* manager = qs::TutorialManager::Instance();
    ASSERT_NE(manager, nullptr);
    // A manager with no active stage still counts as no tutorial.
    EXPECT_FALSE(tutorial->IsValid(attack()));
    auto* stage = eng::make_asset<qs::TutorialStage>();
    stage->successEvents = {eng::make_asset<qs::TutorialSuccessEvent>()};
    stage->StartTutorialStage();
    // The stage is assigned by hand after being started; with it in place the condition turns
    // true, and cancelling turns it false again.
    manager->activeTutorialStage = stage;
    EXPECT_TRUE(tutorial->IsValid(attack()));
    manager->CancelTutorial();
    EXPECT_FALSE(tutorial->IsValid(attack()));
}

TEST_F(ActionAssets, AnimationTimeBetweenItsBounds) {
    a.object->add<eng::Animation>();
    auto* anim = qs::RVExtensions::GetOrCreateComponent<qs::CombatAnimation>(*a.object);
    anim->PlayCombatAnimation(make_clip(2));
    // The loop below sets the time directly on this state, so it has to exist first.
    ASSERT_NE(anim->LastRequestedAnimation(), nullptr);
    auto* between = asset<qs::AnimationTimeBetween>();
    // A bound of -1 is open, so only the upper limit applies. At 0.5 the time lies on that limit
    // and passes, while 0.6 fails.
    between->MinTime = -1;
    between->MaxTime = 0.5f;
    // The same asset can be asked through an object or through an enemy controller context, and
    // both ways must agree.
    const auto context = std::make_shared<qs::EnemyControllerContext>(a.object);
    const qs::StateEventParameters evt;
    for (float t : {0.0f, 0.5f, 0.6f}) {
        anim->LastRequestedAnimation()->set_time(t);
        EXPECT_EQ(between->IsValid(a.ref()), t <= 0.5f) << t;
        EXPECT_EQ(between->IsValid(context, evt), t <= 0.5f) << t;
    }
    // The time is still 0.6 from the last round of the loop, which is above 0.55, and the upper
    // bound is now the open one.
    between->MinTime = 0.55f;
    between->MaxTime = -1;
    EXPECT_TRUE(between->IsValid(a.ref()));

    // Without a combat animation it is a content fault, with its own text.
    try {
        between->IsValid(v.ref());
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), qs::AnimationTimeBetween::kNoAnimation);
    }
    EXPECT_THROW(between->IsValid(std::make_shared<qs::EnemyControllerContext>(v.object), evt), std::runtime_error);
}

TEST_F(ActionAssets, AnnouncementsToTheEnemyTheEvaderAndTheVictim) {
    auto* enemy = a.object->add<qs::EnemyController>();
    int completed = 0;
    enemy->AttackCompleted.add([&] { ++completed; });
    run(asset<qs::AttackCompleted>(), a.object);
    run(asset<qs::AttackCompleted>(), v.object);  // no enemy controller: nothing
    EXPECT_EQ(completed, 1);

    // The evade is announced before the skill-evade effect is set.
    auto* evade_started = asset<qs::EvadeStarted>();
    evade_started->SkillEvadeSocket.ChildName = "Hand_L";
    auto* cue = asset<qs::AudioCue>();
    evade_started->SkillEvadeAudioCue = cue;
    auto* evades = v.object->add<qs::EvadeController>();
    std::vector<size_t> sockets_at_start;
    // Records how many sockets exist at the moment of the announcement. The 0 expected below shows
    // that listeners are called before the effect is filled in.
    evades->EvadeStarted.add([&] { sockets_at_start.push_back(evades->SkillEvadeEffectSocket.size()); });
    run(evade_started, v.object);
    EXPECT_EQ(sockets_at_start, (std::vector<size_t>{0}));
    ASSERT_EQ(evades->SkillEvadeEffectSocket.size(), 1u);
    EXPECT_EQ(evades->SkillEvadeEffectSocket[0].ChildName, "Hand_L");
    EXPECT_EQ(evades->SkillEvadeEffectAudioCue.get(), cue);

    // The attacker's binding for the tag sounds through the victim's effects player.
    ASSERT_NE(qs::AudioManager::Instance(), nullptr);
    auto* tag = asset<qs::EffectTag>();
    auto* binding = asset<qs::EffectBinding>();
    binding->Tag = tag;
    auto* sound = asset<qs::AudioCue>();
    auto* clip = asset<eng::AudioClip>();
    clip->name = "thud";
    clip->length = 1;
    sound->Clips.emplace_back(clip);
    binding->Cue = sound;
    auto* table = asset<qs::EffectsTable>();
    table->Table.emplace_back(binding);
    // The object is switched off while the component is added, so the table is already assigned
    // when the object becomes active again.
    a.object->set_active(false);
    a.object->add<qs::EffectsTableComponent>()->Table = table;
    a.object->set_active(true);
    // Joins the clip names of all sources playing on an object, so the result "thud" also rules
    // out a second sound.
    auto playing = [](const eng::Object& o) {
        std::string out;
        for (eng::Component* c : o.components())
            if (auto* src = dynamic_cast<eng::AudioSource*>(c); src && src->is_playing() && src->clip)
                out += src->clip->name;
        return out;
    };
    auto* effect = asset<qs::AttackerEffectOnVictim>();
    effect->Tag = tag;
    run(effect, attack());
    ASSERT_NE(v.object->get<qs::CombatEffects>(), nullptr);
    // The binding comes from the attacker's table, but the sound must come from the victim,
    // leaving the attacker silent.
    EXPECT_EQ(playing(*v.object), "thud");
    EXPECT_EQ(playing(*a.object), "");
}

TEST_F(ActionAssets, SmallActionsOnAttackerVictimAndObject) {
    // Forwarding to the attacker: the inner action runs and is finished on it.
    auto* inner = asset<ParkOnObject>();
    auto* on_attacker = asset<qs::ActionOnAttacker>();
    on_attacker->Action = inner;
    run(on_attacker, attack());
    step(3);
    EXPECT_EQ(running(), 1u);
    runner->FinishAllActions(false);
    EXPECT_THAT(inner->seen, ::testing::ElementsAre("run A", "finish A"));
    EXPECT_THAT(inner->finishes, ::testing::ElementsAre(false));

    // Remembering one side only, and nothing without a victim.
    auto* name = asset<qs::CombatTargetName>();
    name->FixedIndex = qs::CombatTargets::TargetName::Grab;
    auto* remember_attacker = asset<qs::RememberAttacker>();
    auto* remember_victim = asset<qs::RememberVictim>();
    remember_attacker->TargetName = remember_victim->TargetName = name;
    // Reads a fighter's slot, creating the component where it is missing, so an empty slot and an
    // absent component both give null.
    const auto grab_of = [](const Fighter& f) {
        return qs::RVExtensions::GetOrCreateComponent<qs::CombatTargets>(*f.object)->Grab().get();
    };
    run(remember_victim, std::make_shared<qs::CombatAttack>(nullptr, a.ref(), eng::Ref<eng::Object>()));
    EXPECT_EQ(grab_of(a), nullptr);
    run(remember_attacker, attack());
    // RememberAttacker writes to the victim's slot only; the attacker's stays empty until
    // RememberVictim runs.
    EXPECT_EQ(grab_of(v), a.object);
    EXPECT_EQ(grab_of(a), nullptr);
    run(remember_victim, attack());
    EXPECT_EQ(grab_of(a), v.object);

    // The victim's death voice, and no fault for a victim without death effects.
    auto* scream = asset<eng::AudioClip>();
    scream->name = "scream";
    scream->length = 1;
    auto* cue = asset<qs::AudioCue>();
    cue->Clips.emplace_back(scream);
    auto* death = v.object->add<qs::CombatDeathEffects>();
    death->EffectsPlayer =
        eng::Ref<qs::CombatEffects>(qs::RVExtensions::GetOrCreateComponent<qs::CombatEffects>(*v.object));
    death->DeathCue = cue;
    const auto playing = [scream](const eng::Object& o) {
        int n = 0;
        for (eng::Component* c : o.components())
            if (auto* src = dynamic_cast<eng::AudioSource*>(c); src && src->is_playing() && src->clip == scream) ++n;
        return n;
    };
    // The roles are swapped, so A is the victim here and has no death effects. The action must
    // pass without an error, and V, now the attacker, must stay silent.
    run(asset<qs::DeathEffectOnVictim>(), std::make_shared<qs::CombatAttack>(nullptr, v.ref(), a.ref()));
    EXPECT_EQ(playing(*v.object), 0);
    run(asset<qs::DeathEffectOnVictim>(), attack());
    EXPECT_EQ(playing(*v.object), 1);

    // An effect tag on an object without an effects table: the component is added.
    eng::Object* bare = sim->world().create_object("Bare");
    auto* play_tag = asset<qs::ActionPlayEffectTag>();
    // A new tag that no table binds, so playing it makes no sound; the point is that the missing
    // component is created and the action ends at once.
    play_tag->Tag = asset<qs::EffectTag>();
    run(play_tag, bare);
    EXPECT_NE(bare->get<qs::EffectsTableComponent>(), nullptr);
    EXPECT_EQ(running(), 0u);

    run(asset<qs::DestroyObject>(), bare);
    // The object is looked up by name after this step, because its pointer may no longer be used
    // once it is destroyed.
    step();
    EXPECT_EQ(sim->world().find("Bare"), nullptr);
}

TEST_F(ActionAssets, StateConditionsAskTheControllers) {
    auto* normal = asset<qs::EnemyStateTag>();
    auto* stunned = asset<qs::EnemyStateTag>();
    auto* params = asset<qs::EnemyParameters>();
    params->NormalStateTag = normal;
    auto* state = asset<qs::EnemyState>();
    state->Process = asset<qs::StateProcess_NoneParameters>();
    // Both tags lead to the same state object, so the condition can tell them apart only by
    // comparing the tag.
    params->States = {{normal, state}, {stunned, state}};
    auto* enemy = a.object->add<qs::EnemyController>();
    enemy->EnemyParameters = params;
    enemy->ResetState();

    Fighter hero = make_fighter(sim->world(), "Hero", {.x = 5, .player = true});
    auto* player = hero.object->get<qs::PlayerController>();
    auto* player_params = asset<qs::PlayerParameters>();
    player_params->NormalState = asset<qs::PlayerState>();
    player->PlayerParameters = player_params;
    player->ResetState();

    // Makes a separate condition for each case, because the cases are all collected before any of
    // them is asked.
    const auto enemy_in = [&](qs::EnemyStateTag* tag) {
        auto* c = asset<qs::HasEnemyState>();
        c->State = tag;
        return c;
    };
    const auto player_in = [&](qs::PlayerState* s) {
        auto* c = asset<qs::HasPlayerState>();
        c->State = s;
        return c;
    };
    struct Case {
        const char* what;
        qs::GameObjectConditionInterface* condition;
        eng::Object* on;
        bool expected;
    };
    const Case cases[] = {
        {"enemy in its state", enemy_in(normal), a.object, true},
        {"enemy in another state", enemy_in(stunned), a.object, false},
        {"enemy state unset", enemy_in(nullptr), a.object, false},
        {"no enemy controller", enemy_in(normal), v.object, false},
        {"player in its state", player_in(player_params->NormalState.get()), hero.object, true},
        {"player in another state", player_in(asset<qs::PlayerState>()), hero.object, false},
        {"player state unset", player_in(nullptr), hero.object, false},
        {"no player controller", player_in(player_params->NormalState.get()), a.object, false},
    };
    // Asked of an object without the matching controller, or with no state set, a condition must
    // give false and not fail.
    for (const Case& c : cases) EXPECT_EQ(c.condition->IsValid(c.on->ref()), c.expected) << c.what;
}

}  // namespace
}  // namespace combat_test
