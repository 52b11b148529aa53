/*
 * Builds a small in-memory game for the enemy tests. The helpers assemble JSON text, arena_files
 * maps it to content paths, and the fixture's constructor loads that content into a simulation
 * with a player in it. A test then spawns enemies from the templates and reads their clips,
 * distance and events while it steps the sim. Clip names have to agree between the asset paths,
 * the moves that refer to them and the queries a test makes.
 */
#include "tests/enemies/enemy_arena.hpp"

#include "app/register_types.hpp"
#include "core/event_distributor.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/content.hpp"

namespace enemy_test {

namespace {

// std::to_string writes six decimals, so a length of 0.25 becomes 0.250000, still a valid JSON
// number. The velocity is the z part of root_velocity; -1 moves the enemy backwards.
std::string ArenaClip(const char* wrap, float length, float velocity) {
    return std::string(R"({"type":"eng.AnimationClip","fields":{"wrap":")") + wrap + R"(","length":)" +
           std::to_string(length) + R"(,"root_velocity":[0,0,)" + std::to_string(velocity) + "]}}";
}

// The reference leaves out the "assets/" prefix and ".json" suffix of the file's key: "run" is
// found as assets/clips/run.json.
std::string ArenaMove(const char* clip) {
    return std::string(R"({"Anim":{"$asset":"clips/)") + clip + R"("},"BlendTime":0})";
}

// An enemy with the locomotion fields given after the animation ones.
std::string ArenaEnemy(const char* name, const char* approach, const char* extraFields) {
    // extraFields is pasted straight after the IdleAnim value, so it must be empty or begin with a
    // comma; otherwise the template is not valid JSON.
    return std::string(R"({"name":")") + name + R"(","tag":"Enemy","components":[
        {"type":"eng.Animation"},
        {"type":"eng.RootMotion"},
        {"type":"enemies.MovementController","fields":{
          "StepForwardAnim":)" +
           ArenaMove("step_forward") + R"(,"StepBackwardAnim":)" + ArenaMove("step_back") +
           R"(,"BackoffToFormationAnim":)" + ArenaMove("backoff") + R"(,"MoveIntoFormationAnim":)" +
           ArenaMove(approach) + R"(,"MoveIntoAttackAnim":)" + ArenaMove("run") + R"(,"IdleAnim":)" +
           ArenaMove("idle") + extraFields + "}}]}";
}

}  // namespace

std::map<std::string, std::string> arena_files() {
    return {
        {"project.json", R"({"first_scene":"Arena","tags":["Enemy","Player"],"layers":["Default"]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        // No camera: locomotion needs none, and the render pass's camera sort takes a buffer
        // from the heap each frame.
        {"scenes/Arena.json", R"({"roots":[
          {"name":"Player","tag":"Player","transform":{"pos":[0,0,0],"euler":[0,90,0]}}]})"},
        {"assets/clips/idle.json", ArenaClip("Loop", 1, 0)},
        {"assets/clips/walk_in.json", ArenaClip("Loop", 1, 1)},
        {"assets/clips/step_forward.json", ArenaClip("Loop", 1, 1)},
        {"assets/clips/step_back.json", ArenaClip("Loop", 1, -1)},
        {"assets/clips/backoff.json", ArenaClip("Loop", 1, -1)},
        {"assets/clips/run.json", ArenaClip("Loop", 1, 1)},
        {"assets/clips/short_step.json", ArenaClip("Once", 0.25f, 1)},
        {"templates/enemies/Walker.json", ArenaEnemy("Walker", "walk_in", "")},
        {"templates/enemies/Waiting.json", ArenaEnemy("Waiting", "walk_in", R"(,"ConsiderMoving":false)")},
        {"templates/enemies/ShortStepper.json", ArenaEnemy("ShortStepper", "short_step", "")},
    };
}

// Types are registered before the scene loads, because the content names its components by type.
// EXPECT is used because gtest's fatal assertions cannot be used in a constructor.
EnemyArena::EnemyArena() {
    register_game_types();
    eng::SimOptions o;
    o.files = arena_files();
    sim = std::make_unique<eng::Sim>(std::move(o));
    EXPECT_TRUE(sim->load_scene_now("Arena"));
    player = sim->world().find("Player");
    EXPECT_NE(player, nullptr);
    sim->step();
}

// An unknown template fails the test and returns null; the accessors below dereference the enemy,
// so they must not be given that null.
eng::Object* EnemyArena::spawn(const std::string& templ, float x, float z) {
    const eng::Template* t = sim->content()->find_template(templ);
    EXPECT_NE(t, nullptr) << templ;
    if (!t) return nullptr;
    return eng::instantiate(sim->world(), *t, {x, 0, z}, eng::Quat::identity());
}

qs::MovementController& EnemyArena::mover(eng::Object* enemy) { return *enemy->get<qs::MovementController>(); }

eng::Animation& EnemyArena::anim(eng::Object* enemy) { return *enemy->get<eng::Animation>(); }

// A missing state counts as not playing, and so does a clip enabled on another layer.
bool EnemyArena::playing(eng::Object* enemy, const std::string& clip, int layer) {
    eng::AnimationState* s = anim(enemy).state(clip);
    return s && s->enabled && s->layer == layer;
}

float EnemyArena::distance(eng::Object* enemy) const { return (enemy->position() - player->position()).length(); }

// The handler holds this fixture's pointer and appends to events. The ASSERT leaves only this
// method, so the test body goes on after a missing bus.
void EnemyArena::listen() {
    qs::EventDistributor* bus = qs::EventDistributor::Instance();
    ASSERT_NE(bus, nullptr);
    bus->RegisterDelegate(
        qs::EventDistributor::OnEventRecieveDel([this](qs::GameplayEventPtr e) { events.push_back(std::move(e)); }));
}

}  // namespace enemy_test
