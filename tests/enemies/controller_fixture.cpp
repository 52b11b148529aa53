/*
 * Builds a self-contained combat world for the enemy controller tests, with content written as
 * JSON strings instead of files on disk. Small string builders compose the launcher states and
 * enemy templates, arena_files gathers everything into one map of path to text, and the Arena
 * constructor hands that map to a simulation and adds a player in code. Tests then spawn enemies
 * from the templates, make player attacks or single contacts, and step frames. Recorded calls land
 * in one process-wide journal, which each new Arena empties, so its entries belong to the latest
 * arena.
 */
#include "tests/enemies/controller_fixture.hpp"

#include <algorithm>

#include "analytics/core/swrve_analytics_provider.hpp"
#include "app/register_types.hpp"
#include "combat/character_body.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "combat/singleton_lookup.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"

namespace controller_test {

namespace {

// Journals the calls the state machine makes on it. Both StartProcess arguments are ignored and
// the finished callback is dropped, so this process never reports that it is done; a state using
// it has to be left some other way.
class JournalProcess final : public qs::RVStateMachine::StateProcess {
public:
    void StartProcess(const qs::RVStateMachine::StateEvent*, qs::RVStateMachine::ProcessFinished) override {
        Journal().push_back("process.Start");
    }
    void UpdateProcess(float) override { Journal().push_back("process.Update"); }
    void InterruptProcess() override { Journal().push_back("process.Interrupt"); }
};

// Content JSON names its types by these strings, so they have to be registered before the
// simulation loads any file that mentions them.
void RegisterControllerTestTypes() {
    register_game_types();
    eng::register_type<TestBehaviourComponent>("controller_test.TestBehaviour");
    eng::register_type<RecordingProcessParameters>("controller_test.RecordingProcess");
    eng::register_type<JournalUpdater>("controller_test.JournalUpdater");
}

// Groups attack tags by input: Jab and Cross both count as Punch, Kick stands alone. The three tag
// assets it refers to are written by the tag loop in arena_files, so a tag added here needs a file
// there too.
const char* kArenaInputCategory = R"({"type": "combat.InputCategory", "fields": {
  "tagCategories": [
    {"category": "Punch", "tags": [{"$asset": "tags/Jab"}, {"$asset": "tags/Cross"}]},
    {"category": "Kick", "tags": [{"$asset": "tags/Kick"}]}
  ]}})";

// Takes process as a full asset id and transitions as JSON objects already joined by commas. An
// empty transitions string gives an empty array, which makes a state with no way out.
std::string ArenaState(const std::string& process, const std::string& transitions) {
    return R"({"type":"core.StateParameters","fields":{"Process":{"$asset":")" + process + R"("},"Transitions":[)" +
           transitions + "]}}";
}

// Takes bare names and puts "launcher/" before them, unlike ArenaState, whose process is a full
// id. A null condition leaves the Condition member out altogether, which makes the transition
// unconditional.
std::string ArenaTransition(const char* event, const char* target, const char* condition = nullptr) {
    std::string t = std::string(R"({"Event":{"$asset":"launcher/)") + event +
                    R"("},"TargetState":{"$asset":"launcher/)" + target + R"("})";
    // The object is still open here, so the condition can be appended as one more member; the
    // closing brace is added on return.
    if (condition) t += std::string(R"(,"Condition":{"$asset":"launcher/)") + condition + R"("})";
    return t + "}";
}

// Writes the entries in the order given. std::to_string prints six decimals, so 0.2f becomes
// 0.200000, and a time finer than a millionth of a second would be lost.
std::string ArenaActions(const std::vector<std::pair<float, const char*>>& entries) {
    std::string list;
    for (const auto& [time, action] : entries) {
        if (!list.empty()) list += ",";
        list += R"({"Time":)" + std::to_string(time) + R"(,"Action":{"$asset":"launcher/)" + action + R"("}})";
    }
    return R"({"type":"core.StateProcess_ProjectileActionsParameters","fields":{"Actions":[)" + list + "]}}";
}

// The launcher machine the header describes.
void AddLauncherMachine(std::map<std::string, std::string>& files) {
    // Maps a bare name to its path: "Throw" is stored as assets/launcher/Throw.json and referred
    // to elsewhere as the asset "launcher/Throw". Adding the same name twice keeps the later text.
    auto add = [&](const std::string& name, std::string text) { files["assets/launcher/" + name + ".json"] = text; };
    add("Throw", R"({"type":"core.StateEventParameters"})");
    add("Lob", R"({"type":"core.StateEventParameters"})");
    // Unlike Throw and Lob, these two events carry a type field. Reload leaves on Update, and Fire
    // leaves on Finished.
    add("Update", R"({"type":"core.StateEventParameters","fields":{"type":"Update"}})");
    add("Finished", R"({"type":"core.StateEventParameters","fields":{"type":"Finished"}})");
    add("Knife", R"({"type":"enemies.ProjectileLaunchType"})");
    add("Bottle", R"({"type":"enemies.ProjectileLaunchType"})");
    add("AmmoLeft", R"({"type":"enemies.ProjectileAmmoLeft"})");
    add("Spawn", R"({"type":"core.SpawnProjectile"})");
    add("Release", R"({"type":"core.ReleaseProjectile"})");
    add("Completed", R"({"type":"core.NotifyProjectileCompletedAttack"})");
    add("ReadyToLaunch", R"({"type":"core.NotifyProjectileReadyToLaunch"})");
    add("OutOfAmmo", R"({"type":"core.NotifyProjectileLauncherFinished"})");
    add("throw_clip", R"({"type":"eng.AnimationClip","fields":{"length":0.5}})");
    add("Aim", R"({"type":"core.StateProcess_FaceProjectileTargetParameters"})");
    add("NoProcess", R"({"type":"core.StateProcess_NoneParameters"})");
    add("ThrowAnim", R"({"type":"core.StateProcess_PlayAnimationParameters","fields":{
        "AnimClip":{"$asset":"launcher/throw_clip"},"BlendTime":0.1}})");
    // The last action, at 0.3, falls inside the 0.5 s throw clip that FireProcess waits for. A
    // later time or a shorter clip could let Fire end before the completed notice goes out. With
    // frames of 1/64 s, the release at 0.2 needs 13 frames (13/64 = 0.203).
    add("ThrowActions", ArenaActions({{0.0f, "Spawn"}, {0.2f, "Release"}, {0.3f, "Completed"}}));
    add("FireProcess", R"({"type":"core.StateProcess_MultipleProcessesParameters","fields":{"Processes":[
        {"Process":{"$asset":"launcher/ThrowAnim"},"WaitForFinish":true},{"Process":{"$asset":"launcher/ThrowActions"}}]}})");
    add("ReloadActions", ArenaActions({{0.5f, "ReadyToLaunch"}}));
    add("EmptyActions", ArenaActions({{0.0f, "OutOfAmmo"}}));
    // Ready and Reloaded share these transitions, so both launch events are accepted in either
    // state and both lead to the same Fire state.
    const std::string fire = ArenaTransition("Throw", "Fire") + "," + ArenaTransition("Lob", "Fire");
    add("Ready", ArenaState("launcher/Aim", fire));
    add("Fire", ArenaState("launcher/FireProcess", ArenaTransition("Finished", "Reload")));
    // Both transitions listen to Update. The one with the AmmoLeft condition is listed first and
    // the unconditional one is the fallback, so keep this order.
    add("Reload", ArenaState("launcher/NoProcess", ArenaTransition("Update", "Reloaded", "AmmoLeft") + "," +
                                                       ArenaTransition("Update", "Empty")));
    // Goes straight back to Fire, not through Ready. The loop after the first throw is Fire,
    // Reload, Reloaded, and the Aim process of Ready runs only before that first throw.
    add("Reloaded", ArenaState("launcher/ReloadActions", fire));
    // No transitions: once the ammunition is gone the machine stays here.
    add("Empty", ArenaState("launcher/EmptyActions", ""));
    add("Launcher", R"({"type":"enemies.ProjectileLauncherParameters","fields":{
        "InitialState":{"$asset":"launcher/Ready"},
        "Launches":[{"Type":{"$asset":"launcher/Knife"},"FireEvent":{"$asset":"launcher/Throw"}},
                    {"Type":{"$asset":"launcher/Bottle"},"FireEvent":{"$asset":"launcher/Lob"}}]}})");
}

}  // namespace

// Splices behaviourComponent in as the last element of the component array, after a comma, so it
// must hold a JSON object; an empty string would leave a dangling comma. The name is inserted
// without escaping. The clips and the "grunt/Grunt" parameters come from arena_files.
std::string WalkingGrunt(const std::string& name, const std::string& behaviourComponent) {
    // Three clips serve all six movement fields: walk for the forward moves, back for the
    // retreating ones, and idle.
    auto move = [](const char* clip) {
        return std::string(R"({"Anim":{"$asset":"grunt/)") + clip + R"("},"BlendTime":0})";
    };
    return R"({"name":")" + name + R"(","tag":"Enemy","components":[
        {"type":"enemies.EnemyController","fields":{"EnemyParameters":{"$asset":"grunt/Grunt"}}},
        {"type":"combat.CombatHealth"},
        {"type":"combat.CombatAttackComponent"},
        {"type":"combat.CombatController"},
        {"type":"combat.CharacterFacing"},
        {"type":"eng.Animation"},
        {"type":"combat.CombatAnimation"},
        {"type":"enemies.MovementController","fields":{"StepForwardAnim":)" +
           move("walk") + R"(,"StepBackwardAnim":)" + move("back") + R"(,"BackoffToFormationAnim":)" + move("back") +
           R"(,"MoveIntoFormationAnim":)" + move("walk") + R"(,"MoveIntoAttackAnim":)" + move("walk") +
           R"(,"IdleAnim":)" + move("idle") + "}},\n" + behaviourComponent + "]}";
}

// Puts extraFields directly after the Attacks array, which is why it needs its leading comma. Only
// Knife is listed as an attack, although the launcher also maps Bottle; any type used here needs
// an entry in the Launches list of the launcher.
std::string RangedFactory(const std::string& extraFields) {
    return R"({"type":"enemies.AIBehaviour_RangedAttackParameters","fields":{
        "ProjectileLauncherParameters":{"$asset":"launcher/Launcher"},
        "Attacks":[{"Type":{"$asset":"launcher/Knife"}}])" +
           extraFields + "}}";
}

// Takes the bare name of the factory: "ranged" refers to "grunt/ranged", whose file is
// assets/grunt/ranged.json.
std::string RangedComponent(const std::string& ranged) {
    return R"({"type":"enemies.AIBehaviourComponent_Ranged","fields":{
        "NoAmmoBehaviour":{"$asset":"grunt/single"},"RangedBehaviour":{"$asset":"grunt/)" +
           ranged + R"("}}})";
}

// Meant to be passed as the extra files of an Arena, since these refer to the launcher machine,
// clips and parameters that arena_files supplies. To vary the factory, replace the
// assets/grunt/ranged.json entry before passing the map on.
Files ThrowerFiles() {
    return {
        {"assets/grunt/single.json", R"({"type":"enemies.AIBehaviour_SingleAttackRunParameters"})"},
        {"assets/grunt/ranged.json", RangedFactory()},
        {"templates/Thrower.json", WalkingGrunt("Thrower", RangedComponent("ranged"))},
    };
}

// The static is created on first use and shared by all writers, so entries from different objects
// interleave in call order. The reference lets tests clear it midway to look at just the calls
// that follow.
std::vector<std::string>& Journal() {
    static std::vector<std::string> entries;
    return entries;
}

// Compares whole strings: "behaviour.Update" does not count "behaviour.LateUpdate".
int JournalCount(const std::string& entry) { return int(std::count(Journal().begin(), Journal().end(), entry)); }

// Returns a new process on every call, but all of them write the same entries, so the journal
// cannot tell which enemy or state an entry came from.
qs::RVStateMachine::StateProcessPtr RecordingProcessParameters::Construct(
    const qs::RVStateMachine::StateContextPtr&) const {
    return std::make_shared<JournalProcess>();
}

// Starts from the default content, then lays extra over it. Some defaults depend on each other:
// the death reaction precedes the unconditional hit reaction in the priority list, and the Jab
// responses add up to 30 + 30 + 40 = 100 percent, while Kick appears only in the 40 percent entry.
std::map<std::string, std::string> arena_files(std::map<std::string, std::string> extra) {
    std::map<std::string, std::string> files{
        {"project.json", R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera"],"layers":["Default"]})"},
        {"scenes/Empty.json", R"({"roots":[]})"},
        {"resources/SingletonBehaviourManager.json",
         R"({"name":"SingletonBehaviourManager","components":[{"type":"core.SingletonBehaviourManager"}]})"},
        {"resources/InputCategory.json", kArenaInputCategory},
        {"assets/grunt/hit_clip.json", R"({"type":"eng.AnimationClip","fields":{"length":0.5}})"},
        {"assets/grunt/death_clip.json", R"({"type":"eng.AnimationClip","fields":{"length":1}})"},
        {"assets/grunt/hit.json",
         R"({"type":"combat.ReactionParameters","fields":{"AnimationToPlay":{"$asset":"grunt/hit_clip"}}})"},
        {"assets/grunt/death.json",
         R"({"type":"combat.ReactionParameters","fields":{"AnimationToPlay":{"$asset":"grunt/death_clip"}}})"},
        {"assets/grunt/is_dead.json", R"({"type":"core.IsDead"})"},
        {"assets/grunt/victim_dead.json",
         R"({"type":"core.ConditionOnVictim","fields":{"Condition":{"$asset":"grunt/is_dead"}}})"},
        {"assets/grunt/reactions.json", R"({"type":"combat.ReactionParametersSelector_PriorityList","fields":{
            "Reactions":[{"Condition":{"$asset":"grunt/victim_dead"},"Reaction":{"$asset":"grunt/death"}},
                         {"Reaction":{"$asset":"grunt/hit"}}]}})"},
        {"assets/grunt/punch.json", R"({"type":"combat.AttackParameters","fields":{
            "Damage":10,"AttackRange":1.2,"Strikes":[{"Time":0.3}]}})"},
        {"assets/grunt/attacks.json",
         R"({"type":"combat.AttackList","fields":{"Attacks":[{"$asset":"grunt/punch"}]}})"},
        // Counter-attacks of different reach: 2, 1.25 and 0.75 before the buffer of 0.25.
        {"assets/grunt/counter_far.json",
         R"({"type":"combat.AttackParameters","fields":{"Strikes":[{"Time":0.2,"MaxDistance":2}]}})"},
        {"assets/grunt/counter_mid.json",
         R"({"type":"combat.AttackParameters","fields":{"Strikes":[{"Time":0.2,"MaxDistance":1.25}]}})"},
        {"assets/grunt/counter_near.json",
         R"({"type":"combat.AttackParameters","fields":{"Strikes":[{"Time":0.2,"MaxDistance":0.75}]}})"},
        {"assets/grunt/responses.json", R"({"type":"enemies.AIResponseList","fields":{"Responses":[
            {"PercentChance":30,"AttackParams":{"$asset":"grunt/counter_far"},"Tags":[{"$asset":"tags/Jab"}]},
            {"PercentChance":30,"AttackParams":{"$asset":"grunt/counter_mid"},"Tags":[{"$asset":"tags/Jab"}]},
            {"PercentChance":40,"AttackParams":{"$asset":"grunt/counter_near"},
             "Tags":[{"$asset":"tags/Kick"},{"$asset":"tags/Jab"}]}]}})"},
        {"assets/grunt/journal_process.json", R"({"type":"controller_test.RecordingProcess"})"},
        {"assets/grunt/no_process.json", R"({"type":"core.StateProcess_NoneParameters"})"},
        {"assets/grunt/NormalState.json", R"({"type":"enemies.EnemyState","fields":{
            "Process":{"$asset":"grunt/journal_process"},"DamageTakenMultiplier":1.5,
            "NormalAttackSelector":{"$asset":"grunt/attacks"},"ReactionSelector":{"$asset":"grunt/reactions"},
            "Responses":{"$asset":"grunt/responses"}}})"},
        {"assets/grunt/StunnedState.json", R"({"type":"enemies.EnemyState","fields":{
            "Process":{"$asset":"grunt/no_process"},"ReactionSelector":{"$asset":"grunt/reactions"}}})"},
        {"assets/grunt/RecoverState.json", R"({"type":"enemies.EnemyState","fields":{
            "Process":{"$asset":"grunt/no_process"},"ReactionSelector":{"$asset":"grunt/reactions"}}})"},
        {"assets/grunt/Grunt.json", R"({"type":"enemies.EnemyParameters","fields":{
            "NormalStateTag":{"$asset":"grunt/Normal"},
            "States":[{"State":{"$asset":"grunt/Normal"},"Parameters":{"$asset":"grunt/NormalState"}},
                      {"State":{"$asset":"grunt/Stunned"},"Parameters":{"$asset":"grunt/StunnedState"}},
                      {"State":{"$asset":"grunt/Recover"},"Parameters":{"$asset":"grunt/RecoverState"}}],
            "MaxHealth":200,"DeathMaxComboTime":2,
            "StrikeReceiverParams":{"UnInterruptable":false,"InterruptableAfterSkillEvade":true,
                                    "DamageWhileUnInterruptable":0.25}}})"},
        // The controller first: it must not depend on the others having woken.
        {"templates/Grunt.json", R"({"name":"Grunt","tag":"Enemy","components":[
            {"type":"enemies.EnemyController","fields":{"EnemyParameters":{"$asset":"grunt/Grunt"}}},
            {"type":"combat.CombatHealth"},
            {"type":"combat.CombatAttackComponent"},
            {"type":"combat.CombatController"},
            {"type":"combat.CharacterFacing"},
            {"type":"eng.Animation"},
            {"type":"combat.CombatAnimation"},
            {"type":"enemies.MovementController"},
            {"type":"controller_test.TestBehaviour"}]})"},
    };
    // Root motion of 1 unit per second gives 1/64 unit per frame at the fixture's step, so 64
    // frames of walking cover 1 unit.
    files["assets/grunt/walk.json"] =
        R"({"type":"eng.AnimationClip","fields":{"wrap":"Loop","length":1,"root_velocity":[0,0,1]}})";
    files["assets/grunt/back.json"] =
        R"({"type":"eng.AnimationClip","fields":{"wrap":"Loop","length":1,"root_velocity":[0,0,-1]}})";
    files["assets/grunt/idle.json"] = R"({"type":"eng.AnimationClip","fields":{"wrap":"Loop","length":1}})";
    AddLauncherMachine(files);
    // These are the tags that identify the states. Their parameters are separate assets with a
    // State suffix, such as "grunt/NormalState", and Grunt.json pairs the two.
    for (const char* name : {"Normal", "Stunned", "Recover"})
        files[std::string("assets/grunt/") + name + ".json"] = R"({"type":"enemies.EnemyStateTag"})";
    for (const char* t : {"Jab", "Cross", "Kick"})
        files[std::string("assets/tags/") + t + ".json"] = R"({"type":"combat.AttackTag"})";
    // Runs last so that a caller's file wins over any default, the launcher machine included. A
    // replacement swaps the whole text; nothing is merged, so it must repeat the fields it wants
    // to keep.
    for (auto& [path, text] : extra) files[path] = std::move(text);
    return files;
}

// Types are registered and the journal emptied before the simulation exists, so content can be
// read and nothing recorded during start-up is lost. The first scene has no roots, so there are no
// enemies until Spawn is called.
Arena::Arena(std::map<std::string, std::string> extra) {
    RegisterControllerTestTypes();
    Journal().clear();
    sim = std::make_unique<eng::Sim>(eng::SimOptions{.files = arena_files(std::move(extra))});
    EXPECT_NE(sim->content(), nullptr);
    sim->start();
    player = sim->world().create_object("Player");
    player->set_tag("Player");
    // A yaw of 90 looks along positive x, matching the Right facing set below; the two are kept in
    // step by hand.
    player->set_euler({0, 90, 0});
    player->add<qs::CharacterFacing>()->CurrentFacing = qs::Facing::Right;
    playerCombat = player->add<qs::CombatController>();
    auto* controller = player->add<qs::PlayerController>();
    auto* params = eng::make_asset<qs::PlayerParameters>();
    params->NormalState = eng::make_asset<qs::PlayerState>();
    params->DeadState = eng::make_asset<qs::PlayerState>();
    controller->PlayerParameters = params;
}

// With no coordinator in existence this silently does nothing, and one created later would still
// run its timers. That is why it must come after the enemies have registered.
void Arena::HoldTurns() {
    if (qs::AICoordinator* coordinator = qs::ExistingInstance<qs::AICoordinator>()) coordinator->cancel_invoke();
}

// An unknown template records a test failure and returns null, and the test carries on, so a
// caller that goes on to use the result would dereference null.
qs::EnemyController* Arena::Spawn(const std::string& templ, float x) {
    const eng::Template* t = sim->content()->find_template(templ);
    EXPECT_NE(t, nullptr) << templ;
    if (!t) return nullptr;
    eng::Object* o = eng::instantiate(sim->world(), *t);
    // The pose is set after instantiate returns, so code that runs while the object is being made
    // does not see this position or rotation.
    o->set_position({x, 0, 0});
    // Turns the enemy toward the player at x 0: x = 1 gives 270, looking along negative x, and x =
    // -1 gives 90. An x of exactly 0 also gives 90.
    o->set_euler({0, x > 0 ? 270.0f : 90.0f, 0});
    return o->get<qs::EnemyController>();
}

// Makes one strike per time, in the given order and all with the same reach. An empty list gives
// an attack with no strikes, and the other parameters keep their defaults.
qs::AttackParameters* MakeAttack(std::vector<float> strikeTimes, float reach) {
    auto* p = eng::make_asset<qs::AttackParameters>();
    for (float t : strikeTimes) p->Strikes.push_back({.Time = t, .MaxDistance = reach});
    return p;
}

// Goes through the player's combat controller, so its strikes need frames to be stepped. The reach
// is MakeAttack's default of 1.3, which covers Spawn's default x of 1 but not, say, 1.5. The
// returned pointer is the same attack that was requested, so a test can follow it.
qs::CombatAttackPtr Arena::PlayerAttack(eng::Object* enemy, std::vector<float> strikeTimes, float damage,
                                        const std::string& tag) {
    qs::AttackParameters* p = MakeAttack(std::move(strikeTimes));
    p->Damage = damage;
    // The tag is a bare name: Jab, Cross and Kick exist by default, and others need a file under
    // assets/tags.
    p->TagsNew.push_back(Asset<qs::AttackTag>("tags/" + tag));
    auto attack = std::make_shared<qs::CombatAttack>(p, player->ref(), enemy->ref());
    attack->NoDamageScale = true;
    playerCombat->RequestAttack(attack);
    return attack;
}

// Bypasses the player's controller: the contact is built directly, so no frame has to pass and the
// strike time of 0.1 is only a filler. Damage goes in through the attack's constructor, not the
// parameters. The contact is given a pointer into p->Strikes, so that vector must not grow
// afterwards.
qs::CombatContactPtr Arena::Blow(eng::Object* enemy, float damage) {
    qs::AttackParameters* p = MakeAttack({0.1f});
    auto attack = std::make_shared<qs::CombatAttack>(p, player->ref(), enemy->ref(), damage);
    return attack->Share(attack->AddContact(enemy->ref(), &p->Strikes.front()));
}

// Each value becomes the "Modifier" entry of its id: {"a", "2"} turns into table["a"]["Modifier"]
// = "2". The table is built afresh on every call from the values passed, so list all the wanted
// values together. It is reached through the analytics provider, not through this arena's
// simulation.
void Arena::Tune(std::map<std::string, std::string> modifiers) {
    qs::AbTestContainer::ResourceValues table;
    for (const auto& [uid, value] : modifiers) table[uid]["Modifier"] = value;
    qs::SwrveAnalyticsProvider::AbTestContainer()->GetABTestDifferences(table, {}, "");
}

}  // namespace controller_test
