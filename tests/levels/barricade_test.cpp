// Barricades: targets of staged health struck through the bridge, their reactions and looks,
// where a barricade stands, the barricade flow through its states and endings, and the
// stand-alone constructors, against the enemy controller's arena with a level manager on a
// floor of three sections (the first from x 0 to 4) and the player at x 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/character_position_monitor.hpp"
#include "combat/player_block.hpp"
#include "core/condition_assets.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "hud/hud_updates.hpp"
#include "levels/barricade.hpp"
#include "levels/barricade_flow_events.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "tests/enemies/controller_fixture.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

// A combat condition that answers as it is told.
class BarricadeGate : public eng::Asset, public qs::CombatConditionInterface {
public:
    // Starts accepting; the strike test flips it between blows on the same target, so the target
    // has to ask its condition again at each strike instead of keeping an earlier answer.
    bool accept = true;
    bool IsValid(qs::CombatContext) override { return accept; }
};

// One second of a cinematic with nothing to track; the intro stands 2 above where it is placed.
std::string BarricadeCinematic(const std::string& name, const std::string& pos = "[0, 0, 0]") {
    // Both arguments are spliced into the JSON as they are, so pos must be the text of an array
    // such as "[0, 2, 0]". The one shot plays "clips/second", which BarricadeFiles gives a length
    // of 1, and that is why the flow tests let a cinematic run a little over 64 frames.
    return R"({"name":")" + name + R"(","transform":{"pos":)" + pos +
           R"(},"components":[{"type":"levels.PlayCinematicShot","fields":{
            "cinematicTracks":[{"cinematicShots":[{"anim":{"$asset":"clips/second"}}]}]}}]})";
}

// The clip is the look's own, "fallA" for "A", and does not play by itself, so finding it playing
// later proves that the barricade's code started it.
std::string BarricadeLookChild(const std::string& name, bool active) {
    return R"({"name":")" + name + R"(","active":)" + (active ? "true" : "false") +
           R"(,"components":[{"type":"eng.Animation","fields":{"clip":{"$asset":"clips/fall)" + name +
           R"("},"play_automatically":false}}]})";
}

controller_test::Files BarricadeFiles() {
    controller_test::Files files = {
        {"project.json", R"({"first_scene":"Empty","layers":["Default"],
            "tags":["Enemy","Player","MainCamera","BarricadeSpawnPoint"]})"},
        {"resources/GameParams.json", level_test::files()["resources/GameParams.json"]},
        // Three looks, most damaged first, the last shown.
        {"templates/Crates.json", R"({"name":"Crates","children":[)" + BarricadeLookChild("A", false) + "," +
                                      BarricadeLookChild("B", false) + "," + BarricadeLookChild("C", true) + "]}"},
        {"templates/Intro.json", BarricadeCinematic("Intro", "[0, 2, 0]")},
        {"templates/Outro.json", BarricadeCinematic("Outro")},
        {"templates/NextIntro.json", BarricadeCinematic("NextIntro")},
        {"templates/NoShot.json", R"({"name":"NoShot"})"},
    };
    // All six clips last one second and differ only in name. Being that long, a reaction is still
    // playing when a test looks for it straight after a strike.
    for (const char* clip : {"fallA", "fallB", "fallC", "hit", "change", "second"})
        files[std::string("assets/clips/") + clip + ".json"] = R"({"type":"eng.AnimationClip","fields":{"length":1}})";
    return files;
}

// The world the tests share: a controller arena with its player at x 0, a level manager, and
// helpers that build barricade assets, strike a barricade and read back its look, its reaction and
// who holds the cinematic mode and the position monitor. Assets go from Target through Reacting
// into Parameters, and from there to the factory or a flow. The cinematic mode and the monitor are
// singletons, so their helpers are static and see what any flow in the world has done to them.
struct BarricadeArena {
    BarricadeArena() : arena(BarricadeFiles()) {
        eng::register_type<BarricadeGate>("barricade_test.Gate");
        level = world().create_object("Level")->add<qs::LevelManager>();
        arena.Step();
        level->CurrentContainer()->SetLatestLevelData(
            level->FindDistrictParameters(0), level->FindTowerParameters(0, 0), 1, *level->HistoricalContainer());
        // The floor runs from 0 to 12 in three sections, so the first ends at 4 and has its middle
        // at 2. Halfway there from the player at 0 is 1, the x the flow tests expect of a
        // barricade placed without markers.
        level->SetLevelSides(0, 12);
    }

    eng::World& world() const { return arena.sim->world(); }
    eng::Sim& sim() const { return *arena.sim; }
    eng::TemplateRef Template(const std::string& name) const {
        return eng::TemplateRef(arena.sim->content()->find_template(name));
    }
    eng::AnimationClip* Clip(const std::string& name) const { return arena.Asset<eng::AnimationClip>("clips/" + name); }
    qs::BarricadeReactionParameters* Reaction(const std::string& clip) const {
        auto* reaction = eng::make_asset<qs::BarricadeReactionParameters>();
        reaction->Animation = Clip(clip);
        return reaction;
    }
    // One target over the crates' looks, hit and stage-change reactions playing "hit" and
    // "change" on the barricade's object.
    static qs::BarricadeTargetParameters Target(std::vector<std::pair<float, std::string>> stages) {
        qs::BarricadeTargetParameters target;
        // Stages keep the order given, the most damaged first, and a target's full health is the
        // sum of theirs: {2, "A"}, {3, "B"}, {5, "C"} makes 10 and starts on the look "C".
        for (auto& [health, mesh] : stages) target.Stages.push_back({health, mesh});
        return target;
    }
    qs::BarricadeParameters* Parameters(std::vector<qs::BarricadeTargetParameters> targets, float width = 1) const {
        auto* parameters = eng::make_asset<qs::BarricadeParameters>();
        // The prefab is the same for all callers, so a stage can only name "A", "B" or "C". Shown
        // looks up these three children without a null check and relies on them too.
        parameters->Prefab = Template("Crates");
        parameters->Targets = std::move(targets);
        parameters->Width = width;
        return parameters;
    }
    qs::BarricadeTargetParameters Reacting(qs::BarricadeTargetParameters target) const {
        // The target came in by value, so the reactions go on a copy and the caller's own target
        // stays without them.
        target.HitReaction = Reaction("hit");
        target.StageChangeReaction = Reaction("change");
        return target;
    }

    // A strike of the player's, as combat hands it to the barricade's object.
    qs::CombatContactPtr Strike(eng::Object* barricade, float damage) {
        // The contact is handed back after the bridge has dealt with it, because the strike writes
        // its outcome there: tests read Impacted and CausedDeath from it. The object must carry a
        // BarricadeBridge, as those made by the factory do.
        qs::CombatContactPtr contact = arena.Blow(barricade, damage);
        barricade->get<qs::BarricadeBridge>()->ReceiveStrike(contact);
        return contact;
    }
    // The reaction clip the last strike started on the barricade's object ("" for none);
    // call Quiet before the strike.
    static void Quiet(eng::Object* barricade) {
        // Strikes in a test often follow one another with no frame between, so a reaction from the
        // last one would still be playing and Played would report it as the new one's.
        if (auto* animation = barricade->get<eng::Animation>()) animation->stop();
    }
    static std::string Played(eng::Object* barricade) {
        auto* animation = barricade->get<eng::Animation>();
        if (!animation) return "";
        // "hit" is looked for first, so if both clips were playing the answer would be "hit". A
        // stage change is therefore only seen once Quiet has stopped the hit before it.
        for (const char* clip : {"hit", "change"})
            if (animation->is_playing(clip)) return clip;
        return "";
    }
    static std::string Shown(eng::Object* barricade) {
        std::string shown;
        // Names are joined in a fixed order, so a wrong state can be read from the result: two
        // looks left on would give "AC", and none the empty string.
        for (const char* child : {"A", "B", "C"})
            if (barricade->find_child(child)->active_self()) shown += child;
        return shown;
    }

    static qs::CinematicMode& mode() { return qs::Singleton<qs::CinematicMode>::Instance(); }
    int LevelTokens() const {
        // Counts the level's entries and not just whether it has one, so that a test expecting 1
        // also fails if the level was entered twice.
        return int(std::count(mode().tokenManager.Tokens.begin(), mode().tokenManager.Tokens.end(), level));
    }
    static bool MonitorHeld() {
        qs::CharacterPositionMonitor* monitor = qs::CharacterPositionMonitor::Instance();
        // False means either that nobody holds the monitor or that there is none. A test that
        // needs the monitor to have survived must check Instance as well.
        return monitor && monitor->DisablePlayerMonitor.IsActive();
    }
    eng::Object* Marker(eng::Vec3 at) const {
        eng::Object* marker = world().create_object("Marker");
        marker->set_tag("BarricadeSpawnPoint");
        marker->set_position(at);
        return marker;
    }

    controller_test::Arena arena;
    // Belongs to the "Level" object in the arena's world, so it is valid only as long as the arena
    // is.
    qs::LevelManager* level = nullptr;
};

eng::Object* BarricadeObjectOf(const std::shared_ptr<qs::Barricade>& barricade) { return &barricade->Bridge->object(); }

TEST(Barricade, AStrikeTakesTheWholeDamageAndStagesShowFromTheMostDamaged) {
    BarricadeArena s;
    qs::BarricadeParameters* parameters =
        s.Parameters({s.Reacting(BarricadeArena::Target({{2, "A"}, {3, "B"}, {5, "C"}}))});
    std::shared_ptr<qs::Barricade> barricade = qs::BarricadeFactory().ConstructBarricade(parameters, {1, 0, 0});
    ASSERT_NE(barricade, nullptr);
    eng::Object* object = BarricadeObjectOf(barricade);
    qs::BarricadeTarget& target = *barricade->Targets.at(0);
    EXPECT_EQ(target.Health, 10);
    EXPECT_EQ(target.CurrentStage, 2);

    std::vector<float> targetDamage, barricadeDamage;
    int died = 0, destroyed = 0;
    target.TakeDamage.add([&](float damage) { targetDamage.push_back(damage); });
    target.Died.add([&] { ++died; });
    barricade->Destroyed.add([&] { ++destroyed; });
    // This event is static and shared by all barricades, which is why it passes the struck object
    // along, unlike the target's own TakeDamage.
    qs::Barricade::TakeDamage().add([&](eng::Object* from, float damage) {
        EXPECT_EQ(from, object);
        barricadeDamage.push_back(damage);
    });

    struct Row {
        const char* name;
        float damage, health;
        int stage;
        const char* shown;
        const char* reaction;
        bool impacted, fatal;
    };
    // Counted from the most damaged, the stages reach up to 2, 5 and 10. The blow of 4 leaves 6,
    // still above 5 and so in the third stage; the 2 leaves 4, in the second; the next 4 leaves 0,
    // which is the first stage and also death. The last row strikes what is already dead and must
    // change nothing.
    for (Row row : {Row{"the third stage takes a blow", 4, 6, 2, "C", "hit", true, false},
                    Row{"into the second stage", 2, 4, 1, "B", "change", true, false},
                    Row{"down to the first", 4, 0, 0, "A", "change", true, true},
                    Row{"a dead target", 3, 0, 0, "A", "", false, false}}) {
        SCOPED_TRACE(row.name);
        BarricadeArena::Quiet(object);
        // The rows share one target, so its deaths are counted per row; a second Died from
        // striking the dead target would show as 1 where 0 is expected.
        const int diedBefore = died;
        qs::CombatContactPtr contact = s.Strike(object, row.damage);
        EXPECT_EQ(contact->Impacted, row.impacted);
        EXPECT_EQ(contact->CausedDeath, row.fatal);
        EXPECT_EQ(died - diedBefore, row.fatal ? 1 : 0);
        EXPECT_EQ(target.Health, row.health);
        EXPECT_EQ(target.CurrentStage, row.stage);
        EXPECT_EQ(BarricadeArena::Shown(object), row.shown);
        EXPECT_EQ(BarricadeArena::Played(object), row.reaction);
    }
    // Four strikes but three entries: the blow of 3 on the dead target raises neither event.
    EXPECT_EQ(targetDamage, (std::vector<float>{4, 2, 4}));
    EXPECT_EQ(barricadeDamage, targetDamage);
    EXPECT_EQ(destroyed, 1);
    // This clip plays on the look's child, while reactions play on the barricade's object. Quiet
    // before the last row stops only the latter, so the fall is still running here.
    EXPECT_TRUE(object->find_child("A")->get<eng::Animation>()->is_playing("fallA")) << "the fallen look's clip";
    EXPECT_FALSE(object->find_child("C")->get<eng::Animation>()->is_playing());
}

TEST(Barricade, TheStageForAHealthIsTheFirstThatReachesWhatIsLeft) {
    BarricadeArena s;
    qs::BarricadeTarget target({}, nullptr, {{2, "A"}, {3, "B"}, {5, "C"}}, nullptr, nullptr);
    // The stage is the first whose running sum from the most damaged end, here 2, 5 and 10, is at
    // least the health. A health right on a sum belongs to the more damaged side: 5 gives stage 1
    // while 5.5 gives 2. More than the full 10 stays on the last stage, and anything below zero on
    // the first.
    for (auto [health, stage] :
         std::vector<std::pair<float, int>>{{11, 2}, {10, 2}, {5.5f, 2}, {5, 1}, {2.5f, 1}, {2, 0}, {0, 0}, {-4, 0}}) {
        SCOPED_TRACE(health);
        EXPECT_EQ(target.FindStageForHealth(health), stage);
    }
}

TEST(Barricade, AnOverwhelmingBlowCarriesItsWholeDamageAndLeavesHealthBelowZero) {
    BarricadeArena s;
    std::shared_ptr<qs::Barricade> barricade =
        qs::BarricadeFactory().ConstructBarricade(s.Parameters({BarricadeArena::Target({{2, "A"}, {3, "B"}})}), {});
    float heard = 0;
    barricade->Targets[0]->TakeDamage.add([&](float damage) { heard = damage; });
    // The target has 2 + 3 = 5 health. The listener hears the full 12 and not the 5 that was left,
    // and the health goes to 5 - 12 = -7 without stopping at zero.
    qs::CombatContactPtr contact = s.Strike(BarricadeObjectOf(barricade), 12);
    EXPECT_TRUE(contact->CausedDeath);
    EXPECT_EQ(heard, 12);
    EXPECT_EQ(barricade->Targets[0]->Health, -7);
}

TEST(Barricade, OnlyLiveTargetsWhoseConditionAcceptsAreStruckAndTheLastToFallDestroysIt) {
    BarricadeArena s;
    auto* gate = eng::make_asset<BarricadeGate>();
    // A scene-object condition is no combat condition: the target takes every strike.
    auto* otherKind = eng::make_asset<qs::IsDead>();
    qs::BarricadeTargetParameters gated = BarricadeArena::Target({{10, "A"}});
    gated.HitCondition = gate;
    qs::BarricadeTargetParameters small = BarricadeArena::Target({{5, "B"}});
    small.HitCondition = otherKind;
    qs::BarricadeTargetParameters large = BarricadeArena::Target({{8, "C"}});
    std::shared_ptr<qs::Barricade> barricade =
        qs::BarricadeFactory().ConstructBarricade(s.Parameters({gated, small, large}), {});
    eng::Object* object = BarricadeObjectOf(barricade);
    int destroyed = 0;
    barricade->Destroyed.add([&] { ++destroyed; });
    auto healths = [&] {
        std::vector<float> h;
        for (const auto& target : barricade->Targets) h.push_back(target->Health);
        return h;
    };

    gate->accept = false;
    // Asking does not strike: after this probe of 1 and the strike of 6, the healths below are 5 -
    // 6 = -1 and 8 - 6 = 2, with nothing taken for the probe. One accepting live target is enough
    // for a yes, although the gated one refuses.
    EXPECT_TRUE(barricade->WillImpact(s.arena.Blow(object, 1)));
    qs::CombatContactPtr first = s.Strike(object, 6);
    EXPECT_TRUE(first->Impacted);
    EXPECT_EQ(healths(), (std::vector<float>{10, -1, 2})) << "both accepting targets lose the whole damage";
    EXPECT_EQ(destroyed, 0);
    // Now only the large target can be struck: 2 - 6 = -4. The small one is dead and stays at -1
    // instead of sinking further.
    s.Strike(object, 6);
    EXPECT_EQ(healths(), (std::vector<float>{10, -1, -4}));
    EXPECT_EQ(destroyed, 0) << "the gated target still stands";

    qs::CombatContactPtr rejected = s.Strike(object, 1);
    EXPECT_FALSE(rejected->Impacted) << "the condition rejects and the others are dead";
    EXPECT_FALSE(barricade->WillImpact(s.arena.Blow(object, 1)));
    gate->accept = true;
    // Exactly the gated target's 10, which leaves 0 and counts as dead. As the last of the three
    // to fall, it is the one that raises Destroyed.
    s.Strike(object, 10);
    EXPECT_EQ(destroyed, 1);
    qs::CombatContactPtr afterwards = s.Strike(object, 10);
    EXPECT_FALSE(afterwards->Impacted);
    EXPECT_EQ(destroyed, 1) << "once only";
}

TEST(Barricade, ReactionsFallBackAndOneChildForTwoStagesStillReacts) {
    struct Row {
        const char* name;
        const char* hitClip;     // "" for no hit reaction
        const char* changeClip;  // "" for none
        const char* secondMesh;  // the second stage's child
        const char* onHit;
        const char* onChange;
        const char* shownAfter;
    };
    // Health is 5 + 5 = 10 in all rows. The strike of 2 leaves 8 and keeps the second stage, so it
    // is a plain hit; the strike of 4 leaves 4 and moves to the first stage. In the last row both
    // stages show "C", so the look stays the same, yet the change of stage must still play its own
    // reaction.
    for (Row row : {Row{"no stage-change reaction plays the hit one", "hit", "", "B", "hit", "hit", "B"},
                    Row{"no hit reaction plays nothing on a hit", "", "change", "B", "", "change", "B"},
                    Row{"two stages of one child", "hit", "change", "C", "hit", "change", "C"}}) {
        SCOPED_TRACE(row.name);
        BarricadeArena s;
        qs::BarricadeTargetParameters target = BarricadeArena::Target({{5, row.secondMesh}, {5, "C"}});
        // An empty name leaves the reaction null, which is how parameters say there is none.
        if (*row.hitClip) target.HitReaction = s.Reaction(row.hitClip);
        if (*row.changeClip) target.StageChangeReaction = s.Reaction(row.changeClip);
        std::shared_ptr<qs::Barricade> barricade =
            qs::BarricadeFactory().ConstructBarricade(s.Parameters({target}), {});
        eng::Object* object = BarricadeObjectOf(barricade);
        BarricadeArena::Quiet(object);
        s.Strike(object, 2);
        EXPECT_EQ(BarricadeArena::Played(object), row.onHit);
        BarricadeArena::Quiet(object);
        s.Strike(object, 4);
        EXPECT_EQ(barricade->Targets[0]->CurrentStage, 0);
        EXPECT_EQ(BarricadeArena::Played(object), row.onChange);
        EXPECT_EQ(BarricadeArena::Shown(object), row.shownAfter);
    }
}

TEST(Barricade, ATargetWithoutStagesIsNeverStruck) {
    BarricadeArena s;
    std::shared_ptr<qs::Barricade> barricade =
        qs::BarricadeFactory().ConstructBarricade(s.Parameters({qs::BarricadeTargetParameters{}}), {});
    int destroyed = 0;
    barricade->Destroyed.add([&] { ++destroyed; });
    // With no stages there is no index to hold, so the target carries this marker instead. A blow
    // then goes by without impact, and it does not count as the last target falling either, so
    // Destroyed stays silent.
    EXPECT_EQ(barricade->Targets[0]->CurrentStage, qs::BarricadeTarget::kNoStage);
    qs::CombatContactPtr contact = s.Strike(BarricadeObjectOf(barricade), 5);
    EXPECT_FALSE(contact->Impacted);
    EXPECT_EQ(destroyed, 0);
}

TEST(Barricade, ItStandsAtTheNearestMarkerAheadOrHalfwayToTheSectionMiddle) {
    struct Row {
        const char* name;
        std::vector<eng::Vec3> markers;
        eng::Vec3 expected;
    };
    // The player stands at x 0, the first section's middle at x 2.
    for (const Row& row : {Row{"no markers", {}, {1, 0, 0}},
                           Row{"the nearest ahead", {{6, 0, 0}, {-1, 0, 0}, {3, 0, 0}, {4, 0, 0}}, {3, 0, 0}},
                           Row{"the first of two as near", {{5, 0, 0}, {3, 0, 1}, {3, 0, -1}}, {3, 0, 1}},
                           Row{"only behind or level with the player", {{-4, 0, 0}, {0, 0, 0}}, {1, 0, 0}}}) {
        SCOPED_TRACE(row.name);
        BarricadeArena s;
        // Markers are created in the row's order, and the tie depends on it: (3, 0, 1) and (3, 0,
        // -1) are equally far from the player, and the one made first is chosen. In the last row
        // the marker at x 0 is level with the player and does not count as ahead, so the place
        // falls back to 1.
        for (eng::Vec3 at : row.markers) s.Marker(at);
        const eng::Vec3 found = qs::BarricadeSpawnPointLocator::FindSpawnPoint(s.arena.player->position());
        EXPECT_EQ(found.x, row.expected.x);
        EXPECT_EQ(found.z, row.expected.z);
    }
}

TEST(Barricade, ItIsTurnedTenDegreesBackAboutItsOwnVertical) {
    BarricadeArena s;
    // Tilted on two axes so that the object's own vertical differs from the world's; with an
    // upright start, a turn about the wrong one would pass unseen.
    const eng::Quat tilted = eng::Quat::from_euler(30, 0, 20);
    std::shared_ptr<qs::Barricade> barricade =
        qs::BarricadeFactory().ConstructBarricade(s.Parameters({}), {1, 0, 0}, tilted);
    const eng::Quat expected = eng::Quat::angle_axis(-10, tilted * eng::Vec3::up()) * tilted;
    const eng::Quat actual = BarricadeObjectOf(barricade)->rotation();
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared and not its sign.
    EXPECT_NEAR(std::fabs(eng::dot(actual, expected)), 1, 1e-5);
    const eng::Vec3 forward = BarricadeObjectOf(barricade)->forward();
    // Forward is at right angles to the object's own up, so a turn of 10 degrees about that axis
    // swings it by the full 10. About the world's vertical the tilted forward would swing by less.
    EXPECT_NEAR(eng::dot(forward, tilted * eng::Vec3::forward()), std::cos(10 * 3.14159265f / 180), 1e-5);
}

// ---- The flow

struct BarricadeFlowRun {
    // One flow made through the level's factory, with counters for its started, stopped and
    // completed signals. The constructor only builds the flow; a test may still change its prefabs
    // or parameters before calling Start. A null intro means no intro at all, so the fight begins
    // in Start. The handlers and the completion callback capture this, so a run must not be copied
    // or moved.
    explicit BarricadeFlowRun(BarricadeArena& s, bool outro = true, bool nextIntro = true, const char* intro = "Intro")
        : s(s) {
        parameters = eng::make_asset<qs::BarricadeFlowParameters>();
        if (intro) parameters->IntroPrefab = s.Template(intro);
        if (outro) parameters->OutroPrefab = s.Template("Outro");
        if (nextIntro) parameters->IntroNextFlowPrefab = s.Template("NextIntro");
        parameters->BarricadeParameters = s.Parameters({s.Reacting(BarricadeArena::Target({{5, "A"}, {5, "C"}}))});
        // Keyed by this run because the event is static: the destructor can then take the handler
        // off again with an empty lambda under the same key. Left on, it would write to a counter
        // that no longer exists when a later flow starts.
        qs::BarricadeFlow::BarricadeFlowStarted().add(
            eng::Event<>::Handler(eng::DelegateKey(this), [this] { ++started; }));
        qs::BarricadeFlow::BarricadeFlowStopped().add(
            eng::Event<>::Handler(eng::DelegateKey(this), [this] { ++stopped; }));
        flow = std::static_pointer_cast<qs::BarricadeFlow>(
            s.level->FlowFactory()->ConstructLevelFlow(parameters, [this] { ++completed; }));
    }
    ~BarricadeFlowRun() {
        qs::BarricadeFlow::BarricadeFlowStarted().remove(eng::Event<>::Handler(eng::DelegateKey(this), [] {}));
        qs::BarricadeFlow::BarricadeFlowStopped().remove(eng::Event<>::Handler(eng::DelegateKey(this), [] {}));
    }
    // Null until Start has built a barricade, so Break and BlockOn may only be used after a Start
    // that succeeded.
    eng::Object* Object() const { return flow->Barricade ? BarricadeObjectOf(flow->Barricade) : nullptr; }
    // Frames of the arena, each also an update of the flow (as the runner gives it).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            // The cinematics play in the world and the Fallen pause runs on the flow's own
            // updates, so both must move on together for a frame count to mean the same time to
            // each.
            s.arena.Step();
            flow->Update(float(controller_test::kStep));
        }
    }
    // The target's two stages hold 5 + 5, so one blow of 10 destroys the barricade from full
    // health.
    void Break() { s.Strike(Object(), 10); }
    bool BlockOn() const { return Object()->get<qs::PlayerBlock>()->enabled(); }

    // The tests declare the arena before the run, so the run, and with it the flow, is gone before
    // the world it points into.
    BarricadeArena& s;
    qs::BarricadeFlowParameters* parameters = nullptr;
    std::shared_ptr<qs::BarricadeFlow> flow;
    int started = 0, stopped = 0, completed = 0;
};

TEST(BarricadeFlow, ItRunsFromIntroThroughTheFightToTheNextIntro) {
    BarricadeArena s;
    std::vector<qs::LevelFlow*> announced;
    // Listens before the run is made, because the flow is announced during its construction.
    s.level->FlowFactory()->FlowConstructed.add([&](qs::LevelFlow* flow) { announced.push_back(flow); });
    // As a cleared wave leaves the level.
    BarricadeArena::mode().SetCinematicMode(true, s.level);
    BarricadeFlowRun run(s);
    ASSERT_EQ(announced, (std::vector<qs::LevelFlow*>{run.flow.get()})) << "a plain step, announced";
    run.flow->Start();
    ASSERT_NE(run.Object(), nullptr);
    EXPECT_EQ(run.started, 1);
    EXPECT_EQ(run.Object()->position().x, 1) << "halfway to the section middle";
    EXPECT_TRUE(BarricadeArena::MonitorHeld());

    // Intro: the copy stands at the barricade, offset by its template's own position.
    eng::Object* intro = s.world().find("Intro(Clone)");
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->position().x, 1);
    EXPECT_EQ(intro->position().y, 2);
    run.Frames(2);
    EXPECT_EQ(run.flow->CurrentPhase(), qs::BarricadeFlow::Phase::Intro);
    // The tag follows the flow: "Untagged" until the fight, "Enemy" during it, and the empty
    // string from the fall on. The object blocks the player in the first two and no longer in the
    // third.
    EXPECT_EQ(run.Object()->tag(), "Untagged");
    EXPECT_TRUE(run.BlockOn());
    EXPECT_TRUE(BarricadeArena::mode().IsActive());
    EXPECT_TRUE(std::count(BarricadeArena::mode().tokenManager.Tokens.begin(),
                           BarricadeArena::mode().tokenManager.Tokens.end(), intro->get<qs::PlayCinematicShot>()))
        << "held by the intro";

    // Fight, once the intro's second is over.
    run.Frames(64);
    EXPECT_EQ(run.flow->CurrentPhase(), qs::BarricadeFlow::Phase::Fight);
    EXPECT_EQ(run.Object()->tag(), "Enemy");
    EXPECT_TRUE(run.BlockOn());
    // The level's own hold, put on before the flow was made, is gone once the fight begins, or the
    // player would still be in cinematic mode. It comes back when the barricade falls.
    EXPECT_EQ(s.LevelTokens(), 0);

    // Fallen, for a second of the flow's time; then the outro, then the next intro.
    run.Break();
    struct State {
        qs::BarricadeFlow::Phase phase;
        int frames;  // to reach it from the state before
    };
    // The blow itself moves the flow to Fallen, so no frame is needed for it. The pause after it
    // is 64 frames, one second. The outro also lasts a second, and its 66 frames leave two to
    // spare.
    for (State state : {State{qs::BarricadeFlow::Phase::Fallen, 0}, State{qs::BarricadeFlow::Phase::Outro, 64},
                        State{qs::BarricadeFlow::Phase::NextIntro, 66}}) {
        SCOPED_TRACE(int(state.phase));
        run.Frames(state.frames);
        EXPECT_EQ(run.flow->CurrentPhase(), state.phase);
        EXPECT_EQ(run.Object()->tag(), "");
        EXPECT_FALSE(run.BlockOn());
        EXPECT_EQ(s.LevelTokens(), 1);
        EXPECT_TRUE(BarricadeArena::MonitorHeld());
        // Stopped is raised on the way from the outro to the next intro, well before the flow
        // completes.
        EXPECT_EQ(run.stopped, state.phase == qs::BarricadeFlow::Phase::NextIntro ? 1 : 0);
        EXPECT_EQ(run.completed, 0);
    }
    eng::Object* next = s.world().find("NextIntro(Clone)");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->position().x, 2) << "at the section middle";
    EXPECT_NEAR(next->forward().x, 1, 1e-6) << "facing +x";

    run.Frames(66);
    EXPECT_EQ(run.flow->CurrentPhase(), qs::BarricadeFlow::Phase::Completed);
    EXPECT_EQ(run.completed, 1);
    EXPECT_EQ(run.Object()->tag(), "");
    EXPECT_FALSE(run.BlockOn());
    EXPECT_EQ(s.LevelTokens(), 1) << "held on for the next combat step";
    // Still held throughout the next intro, and let go between there and completion.
    EXPECT_FALSE(BarricadeArena::MonitorHeld());
    EXPECT_EQ(run.Object()->find_child("A")->active_self(), true) << "the barricade stays, fallen";
    EXPECT_EQ(run.started, 1);
    EXPECT_EQ(run.stopped, 1);
}

TEST(BarricadeFlow, WithoutOutroOrNextIntroItCompletesInTheUpdateItsSecondRunsOut) {
    for (float step : {0.25f, 0.5f, 0.3f}) {
        SCOPED_TRACE(step);
        BarricadeArena s;
        BarricadeFlowRun run(s, false, false, nullptr);
        run.flow->Start();
        EXPECT_EQ(run.flow->CurrentPhase(), qs::BarricadeFlow::Phase::Fight) << "no intro: straight to the fight";
        EXPECT_EQ(run.Object()->tag(), "Enemy");
        run.Break();
        int updates = 0;
        // The limit makes a flow that never completes fail on the count below instead of hanging
        // the test.
        while (!run.completed && updates < 10) {
            run.flow->Update(step);
            ++updates;
            EXPECT_EQ(run.stopped, run.completed) << "stopped as it completes";
        }
        // The updates needed to add up to one second: 4 of 0.25, 2 of 0.5, and 4 of 0.3, since
        // three make only 0.9. The small amount taken off keeps a rounding error in the division
        // from adding an update.
        EXPECT_EQ(updates, int(std::ceil(1 / step - 1e-4)));
        EXPECT_FALSE(BarricadeArena::MonitorHeld());
    }
}

TEST(BarricadeFlow, QuitOrRestartLetsGoOfTheMonitorAndCancelAlsoLeavesTheLevel) {
    struct Row {
        const char* name;
        // A plain function pointer, which the rows' lambdas fit only because they capture nothing;
        // what they act on is passed in.
        void (*end)(BarricadeArena&, BarricadeFlowRun&);
        bool subscribed;  // to the level's quit and restart afterwards
    };
    for (Row row : {Row{"quit", [](BarricadeArena&s, BarricadeFlowRun&) { s.level->LevelQuit.raise(); }, true},
                    Row{"restart", [](BarricadeArena&s, BarricadeFlowRun&) { s.level->LevelRestarting.raise(); }, true},
                    Row{"cancel", [](BarricadeArena&, BarricadeFlowRun&run) { run.flow->Cancel(); }, false}}) {
        SCOPED_TRACE(row.name);
        BarricadeArena s;
        eng::Object* root = s.world().create_object("UI Root(Clone)");
        auto* hud = root->add<qs::HUDUpdates>();
        // Other listeners may already be there, so the counts are taken before the flow starts and
        // only the difference is checked.
        const size_t quitBefore = s.level->LevelQuit.count(), restartBefore = s.level->LevelRestarting.count();
        BarricadeFlowRun run(s);
        run.flow->UpdateHUDObject();
        EXPECT_EQ(run.flow->hud.get(), hud);
        run.flow->Start();
        EXPECT_EQ(s.level->LevelQuit.count(), quitBefore + 1);
        EXPECT_EQ(s.level->LevelRestarting.count(), restartBefore + 1);
        ASSERT_TRUE(BarricadeArena::MonitorHeld());

        row.end(s, run);
        EXPECT_FALSE(BarricadeArena::MonitorHeld());
        EXPECT_EQ(s.level->LevelQuit.count(), quitBefore + (row.subscribed ? 1 : 0));
        EXPECT_EQ(s.level->LevelRestarting.count(), restartBefore + (row.subscribed ? 1 : 0));
        // Cancel touches the HUD's timer at once. After a quit or restart it is left alone until
        // the barricade falls, where the single call below hands it a null timer.
        EXPECT_EQ(hud->SetTimerCalls(), row.subscribed ? 0 : 1);

        // The intro ends: a cancelled flow does not go on to the fight.
        run.Frames(70);
        // Quit and restart only release the monitor, and the flow carries on: 70 frames take it
        // past the one-second intro into the fight. The cancelled one stays as the intro left it,
        // so its row ends here.
        EXPECT_EQ(run.Object()->tag(), row.subscribed ? "Enemy" : "Untagged");
        if (!row.subscribed) continue;
        run.Break();
        EXPECT_EQ(hud->SetTimerCalls(), 1);
        EXPECT_EQ(hud->CurrentTimer(), nullptr);
        // The second spent fallen, then the outro with two frames to spare. That reaches the next
        // intro, where the flow has already taken itself off the level's events.
        run.Frames(64 + 66);
        EXPECT_EQ(run.stopped, 1);
        EXPECT_EQ(s.level->LevelQuit.count(), quitBefore) << "left at the next section";
        EXPECT_EQ(s.level->LevelRestarting.count(), restartBefore);
        EXPECT_FALSE(BarricadeArena::MonitorHeld());
    }
}

TEST(BarricadeFlow, ItsErrorsNameWhatIsMissing) {
    {
        SCOPED_TRACE("no player");
        BarricadeArena s;
        s.sim().expect_error("No player exists, cannot spawn barricade");
        // Destroyed at once and not at the end of a step, as the flow looks for the player inside
        // Start and no frame runs before it.
        s.world().destroy_now(s.arena.player);
        BarricadeFlowRun run(s);
        run.flow->Start();
        EXPECT_EQ(run.flow->Barricade, nullptr);
        EXPECT_EQ(run.started, 0);
        EXPECT_FALSE(BarricadeArena::MonitorHeld());
    }
    {
        SCOPED_TRACE("an intro without a cinematic");
        BarricadeArena s;
        s.sim().expect_error("Barricade intro prefab should have PlayCinematicShot component");
        BarricadeFlowRun run(s, true, true, "NoShot");
        run.flow->Start();
        EXPECT_NE(s.world().find("NoShot(Clone)"), nullptr) << "its object stays";
        EXPECT_EQ(run.flow->CurrentPhase(), qs::BarricadeFlow::Phase::Fight) << "the fight is not held up";
        EXPECT_EQ(run.started, 1);
    }
    {
        SCOPED_TRACE("a stand-alone barricade without parameters");
        BarricadeArena s;
        s.sim().expect_error("Can't construct barricade without parameters");
        eng::Object* holder = s.world().create_object("Standalone");
        holder->add<qs::BarricadeStandaloneContructor>();
        s.arena.Step(2);
        // With nothing built the constructor's object stays, whereas after a successful build it
        // is destroyed.
        EXPECT_NE(s.world().find("Standalone"), nullptr);
        EXPECT_EQ(s.world().find("Crates(Clone)"), nullptr);
    }
}

TEST(BarricadeFlow, StandAloneABarricadeStandsUntaggedAndAFlowStartsHalfASecondLate) {
    BarricadeArena s;
    eng::Object* holder = s.world().create_object("Standalone");
    holder->set_position({5, 0, 0});
    // The parameters are set before any frame runs, since the component builds its barricade
    // within the first two.
    holder->add<qs::BarricadeStandaloneContructor>()->Parameters = s.Parameters({BarricadeArena::Target({{5, "C"}})});
    s.arena.Step(2);
    EXPECT_EQ(s.world().find("Standalone"), nullptr) << "the constructor's object goes";
    eng::Object* standing = s.world().find("Crates(Clone)");
    ASSERT_NE(standing, nullptr);
    EXPECT_EQ(standing->position().x, 5);
    EXPECT_EQ(standing->tag(), "Untagged");
    EXPECT_TRUE(standing->get<qs::PlayerBlock>()->enabled());

    BarricadeFlowRun made(s, false, false, nullptr);  // only its parameters are used
    eng::Object* flowHolder = s.world().create_object("StandaloneFlow");
    auto* constructor = flowHolder->add<qs::BarricadeFlowStandaloneConstructor>();
    constructor->FlowParameters = made.parameters;
    s.arena.Step();  // it starts
    ASSERT_NE(constructor->BarricadeFlow, nullptr);
    auto* flow = static_cast<qs::BarricadeFlow*>(constructor->BarricadeFlow.get());
    s.arena.Step(30);
    // The started event is static, so the counter in made hears this other flow, while its own is
    // never started. With the step above, 31 frames have passed, 31 / 64 = 0.48 seconds; three
    // more make 0.53.
    EXPECT_EQ(made.started, 0) << "before half a second";
    s.arena.Step(3);
    EXPECT_EQ(made.started, 1);
    ASSERT_NE(flow->Barricade, nullptr);
    s.Strike(BarricadeObjectOf(flow->Barricade), 10);
    // Nothing here calls Update by hand: the constructor component drives its flow. 63 frames are
    // just short of the second spent fallen, and two more pass it; with no outro or next intro the
    // flow then completes directly.
    s.arena.Step(63);
    EXPECT_EQ(flow->CurrentPhase(), qs::BarricadeFlow::Phase::Fallen);
    s.arena.Step(2);
    EXPECT_EQ(flow->CurrentPhase(), qs::BarricadeFlow::Phase::Completed) << "updated every frame";
}

TEST(BarricadeFlow, AStandAloneFlowDroppedWithItsSceneLetsGoOfTheMonitor) {
    for (const char* intro : {"Intro", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(intro ? "in the intro" : "mid-fight");
        BarricadeArena s;
        BarricadeFlowRun made(s, true, true, intro);  // only its parameters are used
        const size_t quitBefore = s.level->LevelQuit.count();
        eng::Object* holder = s.world().create_object("StandaloneFlow");
        auto* constructor = holder->add<qs::BarricadeFlowStandaloneConstructor>();
        constructor->FlowParameters = made.parameters;
        // The half-second delay takes 32 frames, so 34 is just past the start: a flow with an
        // intro is still early in it, and one without is already fighting.
        s.arena.Step(34);
        ASSERT_EQ(made.started, 1);
        auto* flow = static_cast<qs::BarricadeFlow*>(constructor->BarricadeFlow.get());
        EXPECT_EQ(flow->CurrentPhase(), intro ? qs::BarricadeFlow::Phase::Intro : qs::BarricadeFlow::Phase::Fight);
        ASSERT_TRUE(BarricadeArena::MonitorHeld());

        // As a scene unloading under it; the monitor stays, as it does across floors.
        s.world().destroy(holder);
        s.arena.Step();
        // MonitorHeld would also be false if the monitor had gone with the scene, so its presence
        // is checked first.
        ASSERT_NE(qs::CharacterPositionMonitor::Instance(), nullptr);
        EXPECT_FALSE(BarricadeArena::MonitorHeld());
        EXPECT_EQ(s.level->LevelQuit.count(), quitBefore);
    }
}

TEST(BarricadeFlow, WithNoBarricadeToBuildItLogsAndCompletes) {
    struct Row {
        const char* name;
        bool parameters;  // else none at all
        const char* error;
    };
    for (Row row : {Row{"no barricade parameters", false, "A barricade flow without barricade parameters"},
                    Row{"parameters without a prefab", true, "Barricade parameters without a prefab"}}) {
        SCOPED_TRACE(row.name);
        BarricadeArena s;
        s.sim().expect_error(row.error);
        BarricadeFlowRun run(s);
        qs::BarricadeParameters* prefabless = nullptr;
        if (row.parameters) {
            prefabless = s.Parameters({BarricadeArena::Target({{5, "C"}})});
            prefabless->Prefab = {};
        }
        // Replaces the working parameters the run was built with. The flow reads them in Start, so
        // this is still in time.
        run.flow->BarricadeParameters = prefabless;
        run.flow->Start();
        EXPECT_EQ(run.flow->CurrentPhase(), qs::BarricadeFlow::Phase::Completed);
        // Completed within Start, with no update given. The 70 frames below then show that it does
        // not complete a second time and that no intro leads it on to a fight.
        EXPECT_EQ(run.completed, 1) << "the floor's next step may begin";
        EXPECT_EQ(run.flow->Barricade, nullptr);
        EXPECT_EQ(s.world().find("Intro(Clone)"), nullptr);
        EXPECT_FALSE(BarricadeArena::MonitorHeld());
        run.Frames(70);
        EXPECT_EQ(run.completed, 1);
        EXPECT_EQ(run.started, 0);
    }
}

TEST(BarricadeFlow, AnOutroOrNextIntroThatCannotPlayIsPassedOver) {
    struct Row {
        const char* name;
        const char* outro;
        const char* nextIntro;
        const char* error;
        bool copyStays;  // the unplayable copy stays in the scene
    };
    for (Row row : {Row{"an outro without a cinematic", "NoShot", nullptr,
                        "Barricade intro prefab should have PlayCinematicShot component", true},
                    Row{"a next intro that cannot be made", nullptr, "NoShot",
                        "Cinematic prefab NoShot doesn't have a PlayCinematicShot", false}}) {
        SCOPED_TRACE(row.name);
        BarricadeArena s;
        s.sim().expect_error(row.error);
        BarricadeFlowRun run(s, false, false, nullptr);
        // Set on the flow itself, because the run was made without either prefab; each row
        // supplies just the one that cannot play.
        if (row.outro) run.flow->OutroCinematicPrefab = s.Template(row.outro);
        if (row.nextIntro) run.flow->IntroCinematicNextFlowPrefab = s.Template(row.nextIntro);
        run.flow->Start();
        run.Break();
        run.flow->Update(0.5f);
        EXPECT_EQ(run.stopped, 0);
        // 0.5 + 0.5 ends the second spent fallen. The cinematic that cannot play takes no time, so
        // this one update goes through stopped to completed.
        run.flow->Update(0.5f);
        EXPECT_EQ(run.stopped, 1) << "on to the next section in the update the second runs out";
        EXPECT_EQ(run.completed, 1);
        EXPECT_EQ(run.flow->CurrentPhase(), qs::BarricadeFlow::Phase::Completed);
        EXPECT_FALSE(BarricadeArena::MonitorHeld());
        EXPECT_EQ(s.world().find("NoShot(Clone)") != nullptr, row.copyStays);
    }
}

}  // namespace
