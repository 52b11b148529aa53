/*
 * Builds the world the tagging mode runs in and gives tests short calls to drive it and read it
 * back. The constructor adds the Barrel files to the arena, creates the scene-wide services,
 * equips the player and runs one frame. A test then spawns enemies, calls Settle so they register,
 * and uses Trigger and Pick, which go straight to the mode and skip the touch input. Results are
 * read from the clock, from the sources on the listener's object and from an EndRecord, which has
 * to be listening before the use ends.
 */
#include "tests/enemies/weapon_mode_fixture.hpp"

#include "combat/combat_health.hpp"
#include "combat/rv_input.hpp"
#include "core/rv_chronomatic.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"

namespace weapon_mode_test {

namespace {

// Replaces only the first match. If the text is missing, the failure names it and the input comes
// back unchanged, so a change in the Grunt data shows up here and not as an odd result in a later
// test.
std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Derives Barrel from the Grunt files, so it differs only in name, parameter file and analytics
// type. The template needs two replacements, because its own name and its reference to the
// parameters are separate strings.
controller_test::Files BarrelFiles() {
    controller_test::Files base = controller_test::arena_files();
    std::string params = ReplacedOnce(base["assets/grunt/Grunt.json"], R"("MaxHealth":200)",
                                      R"("MaxHealth":200,"AnalyticsEnemyType":"Barrel")");
    std::string templ = ReplacedOnce(base["templates/Grunt.json"], R"("name":"Grunt")", R"("name":"Barrel")");
    templ = ReplacedOnce(templ, "grunt/Grunt", "grunt/Barrel");
    return {{"assets/grunt/Barrel.json", params}, {"templates/Barrel.json", templ}};
}

// The name is what a failed sound check prints, so each clip gets a different one.
eng::AudioClip* ModeClip(const char* name) {
    auto* clip = eng::make_asset<eng::AudioClip>();
    clip->name = name;
    clip->length = 0.5f;
    return clip;
}

}  // namespace

ModeArena::ModeArena() : arena(BarrelFiles()) {
    eng::World& w = arena.sim->world();
    w.create_object("Chrono")->add<qs::RVChronomaticComponent>();
    eng::Object* eye = w.create_object("Camera");
    eye->set_tag("MainCamera");
    eye->set_position({0, 1, -10});
    camera = eye->add<eng::Camera>();
    w.create_object("Input")->add<qs::RVInput>();
    ears = w.create_object("Ears");
    ears->add<eng::AudioListener>();
    audio = w.create_object("Audio")->add<qs::AudioManager>();
    level = w.create_object("Level")->add<qs::LevelManager>();
    profile = w.create_object("CustomisationPlayerState")->add<qs::CustomisationPlayer>();

    input = arena.player->add<qs::WeaponModeInput>();
    arena.player->add<qs::SmartBombController>();
    mode = arena.player->add<Mode>();
    startClip = ModeClip("start");
    loopClip = ModeClip("loop");
    stopClip = ModeClip("stop");
    initialClip = ModeClip("initial");
    subsequentClip = ModeClip("subsequent");
    lethalClip = ModeClip("lethal");
    failedClip = ModeClip("failed");
    mode->startWeaponModeOneShotClip = startClip;
    mode->startWeaponModeLoopingClip = loopClip;
    mode->stopWeaponModeOneShotClip = stopClip;
    mode->initialTagClip = initialClip;
    mode->subsequentTagClip = subsequentClip;
    mode->lethalTagClip = lethalClip;
    mode->failedTagClip = failedClip;
    // Runs with every clip already assigned. The volume hook set after it captures this, so a
    // ModeArena must stay at one address for as long as its audio manager can call back.
    Step();
    // Without a music panel the manager has no volume to set: this stands in for the panel's.
    audio->musicVolDel = [this](float v) { music = v; };
}

// Returns null if the arena cannot spawn the template. The skin bounds are centred one unit up and
// measure 0.6 by 2 by 0.6 at size 1, which is the box that taps have to meet.
qs::EnemyController* ModeArena::Enemy(float x, const std::string& templ, float z, float bodySize) {
    qs::EnemyController* enemy = arena.Spawn(templ, x);
    if (!enemy) return nullptr;
    enemy->object().set_position({x, 0, z});
    eng::Object* body = arena.sim->world().create_object("Body", &enemy->object());
    auto* skin = body->add<eng::SkinnedMeshRenderer>();
    skin->set_local_bounds(eng::Bounds({0, 1, 0}, eng::Vec3{0.6f, 2, 0.6f} * bodySize));
    return enemy;
}

eng::Vec2 ModeArena::ScreenPoint(const qs::EnemyController* enemy) const {
    // One unit up is the centre of the bounds that Enemy gives the skin, so a tap here aims at the
    // middle of the box.
    const eng::Vec3 s = camera->world_to_screen(enemy->object().position() + eng::Vec3{0, 1, 0});
    return {s.x, s.y};
}

void ModeArena::Settle() {
    Step();
    arena.HoldTurns();
}

bool ModeArena::StepUntil(const std::function<bool()>& done, double realSeconds) {
    // The limit is in real time, so slow motion does not stretch it. The condition is tested
    // before the clock, so one that already holds returns true without running a frame, even with
    // no time left.
    const double until = arena.sim->clock().real_time_d() + realSeconds;
    while (!done()) {
        if (arena.sim->clock().real_time_d() >= until) return false;
        Step();
    }
    return true;
}

void ModeArena::Trigger(qs::catalogue::WeaponStats stats) { mode->Trigger(nullptr, stats); }

void ModeArena::Pick(std::vector<qs::EnemyController*> enemies) {
    EnemyRefs refs;
    // The order is kept, and it matters: the mode takes the first candidate that is not yet
    // doomed.
    for (qs::EnemyController* e : enemies) refs.emplace_back(e);
    mode->EnemyPicked(refs);
}

// Counts sources by their clip without asking whether they play, so a source counts until it
// leaves the listener's object or changes clip.
int ModeArena::Playing(const eng::AudioClip* clip) const {
    int n = 0;
    for (eng::Component* c : ears->components())
        if (auto* source = dynamic_cast<eng::AudioSource*>(c); source && source->clip.get() == clip) ++n;
    return n;
}

// The handlers hold pointers to this record and to the arena, so both must still exist whenever a
// use ends.
void EndRecord::Listen(ModeArena& m) {
    Mode* mode = m.mode;
    Mode::OnWeaponModeExpire().add([this, mode, &m](int targetCount, int shotCount, int killCount, int invalidCount,
                                                    float timeTaken, End endState) {
        order.push_back("OnWeaponModeExpire");
        targets = targetCount;
        shots = shotCount;
        kills = killCount;
        invalid = invalidCount;
        taken = timeTaken;
        state = endState;
        // The shots are copied inside the event because the mode clears its tags before
        // WeaponModeExpired returns; reading them afterwards would give an empty list.
        handedOver = mode->GetSequenceTaggedEnemies();
        endedAtGame = m.GameTime();
        endedAtReal = m.RealTime();
    });
    Mode::Expired().add([this, mode] {
        order.push_back("Expired");
        activeInExpired = mode->Active();
    });
}

}  // namespace weapon_mode_test
