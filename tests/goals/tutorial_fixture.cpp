/*
 * Builds the world that the tutorial tests run in and drives it frame by frame. The constructor
 * readies the player's attacks and input and starts recording bus events; Make then adds the
 * manager and must come before FsmHeard or any use of `manager`. Send and RunFor move time on, and
 * what follows from that gathers in `heard`, `delivered` and `attacksStarted`, which are not
 * cleared between calls. The callbacks capture `this`, so an arena must not be copied or moved.
 */
#include "tests/goals/tutorial_fixture.hpp"

#include <cmath>

#include "combat/combat_controller.hpp"
#include "combat/input_facade.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_input.hpp"
#include "combat/player_state.hpp"
#include "core/event_distributor.hpp"
#include "enemies/weapon_selection_mode.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/world/world.hpp"

namespace tutorial_test {

namespace {

std::map<std::string, std::string> TutorialArenaFiles(std::map<std::string, std::string> extra) {
    // emplace leaves an entry that is already there alone, so a test can pass its own file under
    // either path and have it win.
    extra.emplace("templates/TapFx.json", R"({"name":"TapFx","transform":{"euler":[0,45,0]}})");
    extra.emplace("assets/tutorial/Clip0.json", R"({"type":"eng.AudioClip","fields":{"length":0.5}})");
    return extra;
}

}  // namespace

Stage* MakeStage(EventType start, std::vector<Step> steps, std::string scene) {
    auto* stage = eng::make_asset<Stage>();
    stage->startEvent = start;
    stage->BindToLevel = std::move(scene);
    for (const Step& s : steps) {
        auto* e = eng::make_asset<qs::TutorialSuccessEvent>();
        e->eventType = s.type;
        e->swipeTypes = s.swipes;
        e->facing = s.facing;
        e->delay = s.delay;
        stage->successEvents.push_back(e);
    }
    return stage;
}

// `sim` refers into `arena`, so `arena` has to stay declared before it in the class: members are
// built in that order.
TutorialArena::TutorialArena(std::map<std::string, std::string> extra)
    : arena(TutorialArenaFiles(std::move(extra))), sim(*arena.sim) {
    eng::World& world = sim.world();
    // The player's gestures become attacks: one tap attack and one swipe attack that fit every
    // direction.
    auto* params = arena.player->get<qs::PlayerController>()->PlayerParameters.get();
    auto* taps = eng::make_asset<qs::AttackList>();
    auto* swipes = eng::make_asset<qs::AttackList>();
    for (qs::AttackList* list : {taps, swipes}) {
        qs::AttackParameters* attack = controller_test::MakeAttack({0.1f});
        attack->Direction = qs::AttackDirection::Unknown;
        list->Attacks.push_back(attack);
    }
    params->NormalState->TapAttacks = taps;
    params->NormalState->SwipeAttacks = swipes;
    arena.player->add<qs::WeaponSelectionMode>();
    input = arena.player->add<qs::PlayerInput>();
    arena.player->get<qs::CombatAttackComponent>()->AttackStarted.add(
        [this](qs::CombatAttackPtr) { ++attacksStarted; });
    world.create_object("Ears")->add<eng::AudioListener>();
    qs::EventDistributor::Instance()->RegisterDelegate(
        qs::EventDistributor::OnEventRecieveDel([this](qs::GameplayEventPtr e) { delivered.push_back(e); }));
    arena.Step();
}

qs::TutorialManager* TutorialArena::Make(std::vector<Stage*> stages) {
    eng::Object* o = sim.world().create_object("Tutorial");
    // Kept across loads, as on the singleton host.
    sim.world().mark_persistent(o);
    // Inactive while it is put together: on an active object the manager would wake with an empty
    // stage list and have no stages to apply the saved state to.
    o->set_active(false);
    manager = o->add<qs::TutorialManager>();
    fsm = o->add<eng::fsm::Fsm>();
    fsm->add_state("Idle");
    fsm->add_state("Running");
    fsm->add_global("OnTutorialStarted", "Running");
    fsm->add_global("OnTutorialFinished", "Idle");
    for (Stage* s : stages) manager->tutorialStages.push_back(s);
    o->set_active(true);
    // The scene was loaded before this manager existed, so the call is made by hand; without it
    // `tutorialForThisLevel` would stay empty and events would start nothing.
    manager->OnSceneLoaded(sim.world().active_scene());
    manager->OnTutorialSwipe.add([this](int arrow) { heard.push_back("swipe " + std::to_string(arrow)); });
    manager->OnTutorialTap.add([this](int side) { heard.push_back("tap " + std::to_string(side)); });
    manager->OnTutorialFinish.add([this] { heard.push_back("finish"); });
    manager->OnTutorialHide.add([this] { heard.push_back("hide"); });
    manager->OnTutorialBarricade.add([this] { heard.push_back("barricade"); });
    manager->OnTutorialGun.add([this] { heard.push_back("gun"); });
    manager->OnTutorialPickup.add([this] { heard.push_back("pickup"); });
    arena.Step();
    return manager;
}

void TutorialArena::Send(EventType type, std::any info) {
    qs::EventDistributor::Instance()->RecieveEvent(std::make_shared<qs::GameplayEvent>(type, std::move(info), 0));
    arena.Step();
}

void TutorialArena::RunFor(double seconds) {
    // Measured in real time because a running stage slows the time scale. Whole frames are run, so
    // 0.1 s takes 7 frames of 1/64 s. The small tolerance in the loop keeps a rounding error from
    // adding a frame when the time is an exact number of them.
    const double until = Now() + seconds;
    while (Now() < until - 1e-9) arena.Step();
}

double TutorialArena::Now() const { return arena.sim->engine().clock().real_time_d(); }
float TutorialArena::Scale() const { return arena.sim->engine().clock().time_scale(); }

int TutorialArena::FsmHeard(const std::string& event) const {
    int n = 0;
    // Counts over the whole history of the machine, so a test compares totals and not what came
    // since its last call.
    for (const std::string& h : fsm->history())
        if (h == "event:" + event) ++n;
    return n;
}

std::vector<eng::Object*> TutorialArena::Effects() const {
    std::vector<eng::Object*> out;
    // Matches by prefix, so a name with something added after "TapFx" counts too. Objects on their
    // way out are still among the roots and are left out here.
    for (eng::Object* o : sim.world().roots())
        if (o->name().rfind("TapFx", 0) == 0 && !o->destroying()) out.push_back(o);
    return out;
}

std::string TutorialArena::Saved() const { return arena.sim->prefs().get_string("TutorialState"); }

}  // namespace tutorial_test
