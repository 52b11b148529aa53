// A fight end to end: authored content through the loader, touches injected into the simulated
// screen, and nothing called directly: the dispatcher, the facade, the detectors, the player's
// input and controller, and combat do it all.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "combat/combat_animation.hpp"
#include "combat/reaction_interfaces.hpp"
#include "tests/combat/player_fixture.hpp"

namespace {

using namespace player_test;
using T = qs::GameplayEvent::Type;

// The dummy's receiver: the contact impacts, the attack's damage is applied, a kill is marked,
// and the dummy plays its hit reaction.
class DummyReceiver : public eng::Behaviour, public qs::StrikeReceiver {
public:
    // Filled from the scene's "Reaction" field. It may stay empty, and then a strike does its
    // damage without a reaction.
    eng::AssetRef<qs::ReactionParameters> Reaction;

    // Whether the dummy was alive is read before the damage, so only the blow that takes it from
    // alive to dead is marked as the kill. With 15 health and 10 damage the first strike leaves 5
    // and the second -5: the second gets CausedDeath, and a third would not. The reaction comes
    // last and is played for a killing blow too.
    void ReceiveStrike(const qs::CombatContactPtr& contact) override {
        contact->Impacted = true;
        if (auto* health = object().get<qs::CombatHealth>()) {
            const bool alive = !health->IsDead();
            health->TakeDamage(contact->Attack()->Damage);
            if (alive && health->IsDead()) contact->CausedDeath = true;
        }
        if (Reaction.get()) Reaction->Play(contact);
    }
    bool WillImpact(const qs::CombatContactPtr&) override { return true; }

    // Ties the name "Reaction" in content to the member. Without it the loader could not fill the
    // field from the scene.
    static void describe(eng::TypeBuilder<DummyReceiver>& b) { b.field("Reaction", &DummyReceiver::Reaction); }
};

// Builds two scenes that differ only in the player's parameters. From those the chain runs through
// the normal state and its tap list to one attack, so the choice of scene decides whether a tap
// throws the plain punch or the one with a wind-up.
std::map<std::string, std::string> arena_files() {
    // Splices the parameter asset's id into the scene text. The player is turned 90 degrees about
    // y to face the dummy at x = 1, which makes a tap on the right a Forward attack. The dummy's
    // 15 health takes two hits of 10.
    auto scene = [](const char* params) {
        return std::string(R"({"roots":[
          {"name":"Camera","tag":"MainCamera","transform":{"pos":[0,0,-10]},
           "components":[{"type":"eng.Camera","fields":{"orthographic":true}}]},
          {"name":"Player","tag":"Player","transform":{"pos":[0,0,0],"euler":[0,90,0]},"components":[
            {"type":"combat.PlayerInput"},
            {"type":"combat.PlayerController","fields":{"PlayerParameters":{"$asset":")") +
               params + R"("}}},
            {"type":"combat.CharacterFacing"},
            {"type":"eng.Animation"},
            {"type":"combat.CombatAnimation"},
            {"type":"combat.CombatController"}]},
          {"name":"Dummy","tag":"Enemy","transform":{"pos":[1,0,0]},"components":[
            {"type":"combat.CombatHealth","fields":{"MaxHealth":15}},
            {"type":"combat.CombatController"},
            {"type":"arena.DummyReceiver","fields":{"Reaction":{"$asset":"reactions/hit"}}}]}]})";
    };
    // Fields shared by both punches, so that they differ only in the wind-up. It is a fragment
    // without braces and must be placed inside an open "fields" object.
    const char* strike =
        R"("Direction":"Forward","Damage":10,"Strikes":[{"Time":0.25}],"TagsNew":[{"$asset":"tags/Jab"}])";
    return player_files({
        {"assets/clips/hit.json", R"({"type":"eng.AnimationClip","fields":{"length":0.5}})"},
        {"assets/clips/windup.json", R"({"type":"eng.AnimationClip","fields":{"length":0.4}})"},
        {"assets/reactions/hit.json",
         R"({"type":"combat.ReactionParameters","fields":{"AnimationToPlay":{"$asset":"clips/hit"}}})"},
        {"assets/attacks/punch.json", std::string(R"({"type":"combat.AttackParameters","fields":{)") + strike + "}}"},
        {"assets/attacks/windup_punch.json",
         std::string(
             R"({"type":"combat.AttackWithWindupParameters","fields":{"WindupAnimation":{"$asset":"clips/windup"},)") +
             strike + "}}"},
        // The selectors offer an attack only for the direction it is made in.
        {"assets/attacks/taps.json",
         R"({"type":"combat.AttackList","fields":{"Attacks":[{"$asset":"attacks/punch"}]}})"},
        {"assets/attacks/windup_taps.json",
         R"({"type":"combat.AttackList","fields":{"Attacks":[{"$asset":"attacks/windup_punch"}]}})"},
        {"assets/states/normal.json",
         R"({"type":"combat.PlayerState","fields":{"TapAttacks":{"$asset":"attacks/taps"}}})"},
        {"assets/states/windup.json",
         R"({"type":"combat.PlayerState","fields":{"TapAttacks":{"$asset":"attacks/windup_taps"}}})"},
        {"assets/states/dead.json", R"({"type":"combat.PlayerState"})"},
        {"assets/player/params.json", R"({"type":"combat.PlayerParameters","fields":{
            "NormalState":{"$asset":"states/normal"},"DeadState":{"$asset":"states/dead"}}})"},
        {"assets/player/windup_params.json", R"({"type":"combat.PlayerParameters","fields":{
            "NormalState":{"$asset":"states/windup"},"DeadState":{"$asset":"states/dead"}}})"},
        {"scenes/Arena.json", scene("player/params")},
        {"scenes/WindupArena.json", scene("player/windup_params")},
    });
}

struct Arena : ::testing::Test {
    std::unique_ptr<eng::Sim> sim;
    // Holds what has been sent since the last take().
    combat_test::EventLog events;
    eng::Object* dummy = nullptr;
    qs::CombatHealth* dummyHealth = nullptr;
    // Counts how often Died is raised, so a death reported twice would show.
    int died = 0;

    void open(const char* scene) {
        // The scene names this type, so it has to be registered before the content is loaded.
        eng::register_type<DummyReceiver>("arena.DummyReceiver");
        sim = make_sim(arena_files());
        ASSERT_TRUE(sim->load_scene_now(scene));
        // One frame runs before the log starts listening, so events of the start-up are not mixed
        // with those of the first tap.
        sim->step();
        events.listen();
        dummy = sim->world().find("Dummy");
        ASSERT_NE(dummy, nullptr);
        dummyHealth = dummy->get<qs::CombatHealth>();
        dummyHealth->Died.add([this](qs::CombatHealth*) { ++died; });
    }
    // Down, two frames, up; then one frame for the end-of-frame delivery.
    void tap(float x) {
        // The height stays at 360, so only x decides the side: the tests use 900 for the right of
        // the player and 200 for the left.
        sim->touch_down(0, x, 360);
        sim->steps(2);
        sim->touch_up(0);
        sim->step();
    }
    // Returns the wanted events in the order they were sent and then empties the whole log,
    // including events of other types. A call therefore sees only what came after the previous
    // one, and types needed together must be asked for together.
    std::vector<qs::GameplayEventPtr> take(std::initializer_list<T> types) {
        std::vector<qs::GameplayEventPtr> out;
        for (const auto& e : events.events)
            for (T t : types)
                if (e->type == t) out.push_back(e);
        events.events.clear();
        return out;
    }
    static qs::CombatContactPtr contact_of(const qs::GameplayEventPtr& e) {
        // The pointer form of any_cast gives null for another type instead of throwing, so an
        // event without a contact yields an empty pointer.
        const auto* c = std::any_cast<qs::CombatContactPtr>(&e->additionalInfo);
        return c ? *c : nullptr;
    }
};

TEST_F(Arena, TapsRightPunchTheDummyDownAndATapLeftFindsNoAttack) {
    open("Arena");
    tap(900);
    const float started = sim->clock().time();  // the release's frame started the attack
    auto sent = take({T::AttackStarted, T::Tap});
    ASSERT_EQ(sent.size(), 2u);
    // The start of the attack is logged before the tap that caused it.
    EXPECT_EQ(sent[0]->type, T::AttackStarted);
    EXPECT_EQ(sent[1]->type, T::Tap);
    EXPECT_EQ(std::any_cast<qs::Facing>(sent[1]->additionalInfo), qs::Facing::Right);

    // Forty frames are 0.625 s, well beyond the 0.25 s of the strike, so a strike that never lands
    // fails here instead of looping.
    ASSERT_TRUE(sim->step_until([&] { return dummyHealth->CurrentHealth() < 15; }, 40));
    // The strike lands just after its 0.25 s, not before.
    const float landed = sim->clock().time() - started;
    // The small allowance below is for float rounding. Above, two frames of 1/64 s are allowed, so
    // the strike must land by about 0.281 s.
    EXPECT_GT(landed, 0.25f - 1e-4f);
    EXPECT_LT(landed, 0.25f + 2.0f / 64);
    EXPECT_EQ(dummyHealth->CurrentHealth(), 5);
    // The hit's event is delivered at the end of a frame, so one more frame runs before the log is
    // read.
    sim->step();
    auto hits = take({T::Attack, T::Kill});
    // Just one event of the two types: 5 health is left, so there is a hit and no kill.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->type, T::Attack);
    qs::CombatContactPtr first = contact_of(hits[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Victim().get(), dummy);
    // The hit clip lasts 0.5 s, so the reaction is still playing this soon after the strike.
    EXPECT_TRUE(dummy->get<qs::CombatController>()->IsReacting());

    sim->steps(16);  // the first attack is over
    tap(900);
    ASSERT_TRUE(sim->step_until([&] { return dummyHealth->CurrentHealth() < 5; }, 40));
    // Health is not stopped at zero: 5 - 10 gives -5.
    EXPECT_EQ(dummyHealth->CurrentHealth(), -5);
    sim->step();
    auto kills = take({T::Kill});
    ASSERT_EQ(kills.size(), 1u);
    qs::CombatContactPtr last = contact_of(kills[0]);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->CausedDeath);
    EXPECT_EQ(died, 1);

    // A full second passes, so that an earlier attack still in progress can't be why the next tap
    // starts none.
    sim->steps(64);
    tap(200);
    auto left = take({T::AttackStarted, T::Tap});
    ASSERT_EQ(left.size(), 1u) << "left of the player is Backward, and only a Forward attack exists";
    EXPECT_EQ(std::any_cast<qs::Facing>(left[0]->additionalInfo), qs::Facing::Left);
}

TEST_F(Arena, TheTouchDownWindsUpAndTheTapReleasesIt) {
    open("WindupArena");
    eng::Object* player = sim->world().find("Player");
    auto* anim = player->get<qs::CombatAnimation>();
    const auto* windupClip = sim->content()->asset<eng::AnimationClip>("clips/windup");
    ASSERT_NE(windupClip, nullptr);
    sim->touch_down(0, 900, 360);
    sim->step();
    // Compared with the loaded asset itself, which content hands out as const; the cast only fits
    // the method's parameter.
    EXPECT_TRUE(anim->IsAnimationPlaying(const_cast<eng::AnimationClip*>(windupClip)));
    // Holding the finger down winds up but does not yet count as a started attack.
    EXPECT_TRUE(take({T::AttackStarted}).empty());
    // The release comes after two frames, about 0.03 s, long before the 0.4 s wind-up clip would
    // end.
    sim->step();
    sim->touch_up(0);
    sim->step();
    auto started = take({T::AttackStarted});
    ASSERT_EQ(started.size(), 1u);
    const auto* attack = std::any_cast<qs::CombatAttackPtr>(&started[0]->additionalInfo);
    // Two things can be missing: the event may carry another type, or the attack pointer in it may
    // be empty.
    ASSERT_TRUE(attack && *attack);
    // The started attack refers to the very asset from content, not to a copy.
    EXPECT_EQ((*attack)->AttackParameters, sim->content()->asset<qs::AttackParameters>("attacks/windup_punch"));
    // The wind-up leads to a real strike: the dummy must lose health within 40 frames.
    ASSERT_TRUE(sim->step_until([&] { return dummyHealth->CurrentHealth() < 15; }, 40));
}

}  // namespace
