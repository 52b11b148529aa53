// Cinematics: their length, what they hold while they play and give back at their end, copies
// made from templates, the rig's camera taking the screen over and blending back, the action
// that starts one by tag, and the screen wipe.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>

#include "combat/character_tag.hpp"
#include "combat/input_facade.hpp"
#include "core/action_controller.hpp"
#include "core/rv_extensions.hpp"
#include "enemies/ai_coordinator.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/anim/animation.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/testkit/sim.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/action_trigger_cinematic.hpp"
#include "levels/cinematic_camera.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/level_manager.hpp"
#include "levels/play_cinematic_shot.hpp"
#include "levels/screen_wipe_effect.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

// A frame is a power of two, so its multiples are exact in binary: frame 32 gives t == 0.5 and
// frame 64 gives t == 1.0 with no rounding. The tests compare such times with ==, and they count
// on one step of the sim being just as long.
constexpr double kCinematicFrame = 1.0 / 64;
// Rounds to the nearest frame, so that a product falling just short of a whole number does not
// lose one. For example 0.25 s is 16 frames and 0.75 s is 48.
int CinematicFrames(double seconds) { return int(std::lround(seconds / kCinematicFrame)); }

// A floor's intro: the player taunts at 0.5 s (2 s on its own layer) and waves at 1 s (1 s on the
// combat layer); the rig hands the screen back at 2 s over 1 s; a flag goes up at 1 s.
const char* kIntroTemplate = R"({"name": "IntroCinematic", "components": [
    {"type": "levels.PlayCinematicShot", "enabled": false, "fields": {
        "cinematicTracks": [
            {"affectedObjectTag": "Player", "cinematicShots": [
                {"startTime": 0.5, "anim": {"$asset": "anims/taunt"}},
                {"startTime": 1, "anim": {"$asset": "anims/wave"}, "animLayer": "Combat"}]},
            {"affectedObjectTag": "Rig", "cameraDatas": [{"GameCamera": {"switchToGameCamera": true,
                "switchToGameCameraStartTime": 2, "switchToGameCameraBlendTime": 1}}]}],
        "Actions": [{"Time": 1, "Action": {"$asset": "actions/raise_flag"}}],
        "CinematicTag": {"$asset": "tags/cinematic"}}}],
    "children": [{"name": "Flag", "active": false}]})";

// One second of the player waving; authored to stay, which a copy made from it does not.
const char* kArrivalTemplate = R"({"name": "Arrival", "components": [
    {"type": "levels.PlayCinematicShot", "fields": {"destroyAfterSequenceFinish": false, "cinematicTracks": [
        {"affectedObjectTag": "Player", "cinematicShots": [{"anim": {"$asset": "anims/wave"}}]}]}}]})";

std::unique_ptr<eng::Sim> StartCinematicFloor() {
    level_test::LevelSetup setup;
    // The tags here are the ones the tests put on their objects and the tracks look up. "Nobody",
    // used further down, is left out on purpose, as no object carries it.
    setup.files["project.json"] = R"({"first_scene": "MainMenu", "layers": ["Default"],
        "tags": ["MainCamera", "Player", "PersistentParent", "IntroCinematic", "Rig"]})";
    setup.files["assets/anims/taunt.json"] = R"({"type": "eng.AnimationClip", "fields": {"length": 2}})";
    setup.files["assets/anims/wave.json"] = R"({"type": "eng.AnimationClip", "fields": {"length": 1}})";
    setup.files["assets/tags/cinematic.json"] = R"({"type": "combat.CharacterTag"})";
    // ChildName matches the inactive "Flag" child in the intro template, so the action has
    // something to raise and the flag's state shows when it ran.
    setup.files["assets/actions/raise_flag.json"] =
        R"({"type": "core.ActivateChildGameObject", "fields": {"ChildName": "Flag"}})";
    setup.files["templates/cinematics/Intro.json"] = kIntroTemplate;
    setup.files["templates/cinematics/Arrival.json"] = kArrivalTemplate;
    // This template has no components, which makes it the one that InstantiateCinematic must
    // refuse.
    setup.files["templates/cinematics/Signpost.json"] = R"({"name": "Signpost"})";
    return level_test::start(setup);
}

// The id is the path below templates/ without its extension: "cinematics/Intro" finds
// templates/cinematics/Intro.json.
eng::TemplateRef CinematicTemplate(eng::Sim& sim, const char* id) {
    return eng::TemplateRef(sim.content()->find_template(id));
}

// Counts log records that contain the text, one per record however often the text occurs in it.
// The tests use it to show that a cinematic logged its start once and not again after being
// re-enabled.
size_t LoggedLines(const eng::Sim& sim, std::string_view text) {
    size_t n = 0;
    for (const eng::LogRecord& r : sim.log()) n += r.text.find(text) != std::string::npos;
    return n;
}

// The enemies are registered with the coordinator by hand, since it is through the coordinator
// that a cinematic hides them and brings them back. The sim has to be running first, because the
// coordinator's instance is used here.
std::vector<qs::EnemyController*> RegisterTwoEnemies(eng::Sim& sim) {
    std::vector<qs::EnemyController*> enemies;
    for (const char* name : {"Brute", "Thug"}) {
        enemies.push_back(sim.world().create_object(name)->add<qs::EnemyController>());
        qs::AICoordinator::Instance()->RegisterEnemy(enemies.back());
    }
    return enemies;
}

// True only if every enemy is active, so a false result shows that at least one is hidden, not
// that both are.
bool EnemiesActive(const std::vector<qs::EnemyController*>& enemies) {
    for (qs::EnemyController* e : enemies)
        if (!e->object().active_self()) return false;
    return true;
}

// The mode is shared by all who ask for it and stays on while one of them still holds it, so a
// false result means every holder has let go.
bool ModeOn() { return qs::Singleton<qs::CinematicMode>::Instance().IsActive(); }

// A cinematic woken with these tracks (so its life time counts them), to start next frame.
qs::PlayCinematicShot* MakeCinematic(eng::World& world, std::vector<qs::CinematicTrack> tracks,
                                     bool destroyAfter = true) {
    eng::Object* object = world.create_object("Cinematic");
    // The object is switched off before the component is added, because the life time is worked
    // out on waking. Waking it at once would count an empty track list, and the tracks set
    // afterwards would come too late.
    object->set_active(false);
    auto* shot = object->add<qs::PlayCinematicShot>();
    shot->cinematicTracks = std::move(tracks);
    shot->destroyAfterSequenceFinish = destroyAfter;
    object->set_active(true);
    return shot;
}

eng::AnimationClip* ShotClip(float length) {
    auto* clip = eng::make_asset<eng::AnimationClip>();
    // The name comes from the length, so two clips of the same length share a name; tests that ask
    // for a clip by name use the authored assets instead.
    clip->name = "clip" + std::to_string(length);
    clip->length = length;
    return clip;
}

// Builds a track from pairs of start time and clip. A null clip is passed on as it is, and without
// an object the track is left to find its target by tag, if the caller sets one.
qs::CinematicTrack ShotTrack(std::vector<std::pair<float, eng::AnimationClip*>> shots, eng::Object* object = nullptr) {
    qs::CinematicTrack track;
    if (object) track.affectedObject = object->ref();
    for (auto [start, clip] : shots) {
        qs::CinematicShot shot;
        shot.startTime = start;
        shot.anim = clip;
        track.cinematicShots.push_back(shot);
    }
    return track;
}

// A negative time leaves that side of the switch off, while zero counts as on. Switches(-1, 2, 1)
// has no takeover and hands the screen back from 2 s to 3 s.
qs::CameraData Switches(float takeoverAt, float handBackAt, float blend) {
    qs::CameraData data;
    data.CinematicCamera.switchToCinematicCamera = takeoverAt >= 0;
    data.CinematicCamera.switchToCinematicCameraStartTime = takeoverAt;
    data.GameCamera.switchToGameCamera = handBackAt >= 0;
    data.GameCamera.switchToGameCameraStartTime = handBackAt;
    data.GameCamera.switchToGameCameraBlendTime = blend;
    return data;
}

TEST(Cinematic, LifeTimeIsTheLatestShotEndOrCameraHandBack) {
    auto sim = StartCinematicFloor();
    struct Case {
        const char* name;
        std::vector<qs::CinematicTrack> tracks;
        float lifeTime;
    };
    qs::CinematicTrack withCamera = ShotTrack({{0, ShotClip(1)}, {0.5f, ShotClip(2)}});  // ends at 2.5
    // The hand-back ends at 2 + 1 = 3 s, later than the last shot at 2.5 s, so the camera decides
    // the life time.
    withCamera.cameraDatas.push_back(Switches(-1, 2, 1));
    qs::CinematicTrack lateTakeover = ShotTrack({{0, ShotClip(1)}});
    lateTakeover.cameraDatas.push_back(Switches(4, -1, 1));  // a takeover adds no length
    qs::CinematicTrack offHandBack = ShotTrack({{0, ShotClip(1)}});
    offHandBack.cameraDatas.push_back(Switches(-1, -1, 1));
    // Were the switch ignored, this would give 5 + 1 = 6 s instead of the shot's 1 s.
    offHandBack.cameraDatas.back().GameCamera.switchToGameCameraStartTime = 5;  // switched off: not counted
    // The later shot ends at 1.5 + 1 = 2.5 s, past the other track's 1 s. It counts although no
    // object has the tag, so the length does not depend on who is present. The shot without a clip
    // must do no harm.
    qs::CinematicTrack missing = ShotTrack({{1.5f, ShotClip(1)}, {0.25f, nullptr}});
    missing.affectedObjectTag = "Nobody";
    const std::vector<Case> cases = {
        {"game camera at 2 s blending 1 s past a shot ending at 2.5 s", {withCamera}, 3},
        {"a takeover's own time", {lateTakeover}, 1},
        {"a hand-back switched off", {offHandBack}, 1},
        {"a track whose object is missing", {ShotTrack({{0, ShotClip(1)}}), missing}, 2.5f},
        {"no tracks", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qs::PlayCinematicShot* shot = MakeCinematic(sim->world(), c.tracks);
        EXPECT_FLOAT_EQ(shot->LifeTime(), c.lifeTime);
        EXPECT_FLOAT_EQ(float(shot->get_property("LifeTime").as_float()), c.lifeTime);
        ASSERT_NE(shot->actionController, nullptr);
        // MakeCinematic adds only the cinematic itself, so the action controller found on the
        // object was put there by the cinematic.
        EXPECT_EQ(shot->object().get<qs::ActionController>(), shot->actionController);
        // All the cases share one world, so each cinematic is switched off before the next is
        // made.
        shot->set_enabled(false);
    }
    // The track's end counts shots only: the same track gives 2.5 s here and 3 s as a life time,
    // where the hand-back is added.
    EXPECT_FLOAT_EQ(qs::PlayCinematicShot::GetTrackEndTime(withCamera), 2.5f);
    EXPECT_FLOAT_EQ(qs::PlayCinematicShot::GetTrackEndTime(qs::CinematicTrack{}), 0);
}

TEST(Cinematic, PlaysOnceEnabledHoldsTheFloorForItsLifeTimeAndGivesItBack) {
    auto sim = StartCinematicFloor();
    eng::World& world = sim->world();
    qs::LevelManager* level = qs::LevelManager::Instance();
    qs::InputFacade* input = qs::InputFacade::Instance();
    ASSERT_TRUE(level && input);
    sim->step();
    // The level timer has to be running here, or its standing still during the cinematic would
    // prove nothing.
    level->LevelTime().SetPauseTimeinLevel(false);  // a floor in play
    std::vector<qs::EnemyController*> enemies = RegisterTwoEnemies(*sim);
    eng::Object* hero = world.create_object("Hero");
    hero->set_tag("Player");
    auto* anim = hero->add<eng::Animation>();
    world.create_object("Rig")->set_tag("Rig");

    const eng::Vec3 place{4, 0, -2};
    const eng::Quat facing = eng::Quat::from_euler(0, 90, 0);
    qs::PlayCinematicShot* shot = qs::PlayCinematicShot::InstantiateCinematic(
        world, CinematicTemplate(*sim, "cinematics/Intro"), place, facing, nullptr);
    ASSERT_NE(shot, nullptr);
    // The latest of three ends: the taunt at 0.5 + 2 = 2.5 s, the wave at 1 + 1 = 2 s and the
    // hand-back at 2 + 1 = 3 s. It is known already, although the component is still disabled.
    EXPECT_FLOAT_EQ(shot->LifeTime(), 3);
    // The reference turns false once the object is destroyed, so it can be asked after the end,
    // when the raw pointers to the cinematic and its flag must no longer be used.
    eng::Ref<eng::Object> cinematic = shot->object().ref();
    eng::Object* flag = shot->object().find_child("Flag");
    int finished = 0;
    shot->Finished.add([&] { ++finished; });
    sim->steps(5);
    EXPECT_EQ(LoggedLines(*sim, "[QS-DIAG-CIN]"), 0u);  // authored disabled: it waits
    EXPECT_TRUE(EnemiesActive(enemies));

    shot->set_enabled(true);
    sim->step();
    // The clock is read after the step, so it holds the time of the frame in which the cinematic
    // started, which is the time in the log line. That frame is t = 0 for all that follows.
    const float t0 = sim->clock().time();
    EXPECT_EQ(
        LoggedLines(*sim, fmt::format("[QS-DIAG-CIN] PlayCinematicShot.Start on IntroCinematic(Clone) at t={}", t0)),
        1u);
    const auto* tag = sim->content()->asset<qs::CharacterTag>("tags/cinematic");
    // The hero was made without a tags component, so the cinematic had to add one in order to give
    // the tag.
    auto* tags = hero->get<qs::CharacterTagsComponent>();
    ASSERT_NE(tags, nullptr);
    // Starting moves the affected object to the cinematic's own place and facing.
    EXPECT_EQ(hero->position(), place);
    EXPECT_EQ(hero->rotation(), facing);
    EXPECT_TRUE(tags->HasTag(tag));

    // Frame by frame until the life time: what is held, and when the shots and the action begin.
    const float levelTimeAtStart = level->LevelTime().ActiveTimer()->GetElapsedTime();
    // Runs frames 1 to 191, that is up to 2.984 s, and leaves frame 192, where the life time of 3
    // s is reached, to the single step after the loop. ASSERT is used inside so that a failure
    // stops at its first frame and does not repeat in each one after it.
    for (int frame = 1; frame < CinematicFrames(3); ++frame) {
        sim->step();
        const double t = frame * kCinematicFrame;
        SCOPED_TRACE(t);
        ASSERT_TRUE(cinematic);
        ASSERT_FALSE(EnemiesActive(enemies));
        ASSERT_TRUE(ModeOn());
        ASSERT_TRUE(input->InputDisabled());
        if (t < 0.5) {
            ASSERT_FALSE(anim->is_playing());
        } else if (t == 0.5) {
            ASSERT_TRUE(anim->is_playing("taunt"));
        } else if (t == 1.0) {
            // Both clips play at once because they are on different layers; on one layer the wave
            // would compete with the taunt, which runs until 2.5 s.
            ASSERT_TRUE(anim->is_playing("taunt") && anim->is_playing("wave"));
        }
        ASSERT_EQ(flag->active_self(), t >= 1);
        // The tag is given back when the player's own track ends, at 0.5 + 2 = 2.5 s, half a
        // second before the cinematic as a whole.
        ASSERT_EQ(tags->HasTag(tag), t < 2.5);
        ASSERT_EQ(finished, 0);
    }
    EXPECT_EQ(level->LevelTime().ActiveTimer()->GetElapsedTime(), levelTimeAtStart);  // the timer stood still
    // The taunt names no layer in the template and so gets the cinematic movement layer, while the
    // wave names "Combat" and gets that.
    EXPECT_EQ(anim->state("taunt")->layer, int(qs::AnimationLayer::CinematicMovement));
    EXPECT_EQ(anim->state("wave")->layer, int(qs::AnimationLayer::Combat));

    // Frame 192 is t = 3: the finish is announced, everything held is given back and the copy is
    // destroyed, all within this one step.
    sim->step();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(EnemiesActive(enemies));
    EXPECT_FALSE(qs::AICoordinator::Instance()->GlobalAIDisabled());
    EXPECT_FALSE(ModeOn());
    EXPECT_FALSE(input->InputDisabled());
    EXPECT_FALSE(cinematic);
    // Two more seconds show that neither the finish nor the start comes a second time.
    sim->steps(CinematicFrames(2));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(LoggedLines(*sim, "[QS-DIAG-CIN]"), 1u);
}

TEST(Cinematic, TwoAtOnceHoldTheModeUntilTheSecondEnds) {
    auto sim = StartCinematicFloor();
    sim->world().create_object("Hero")->set_tag("Player");
    int levelManager = 0;
    // The address of a local stands in as a holder's identity. The mode is kept per holder, so the
    // level's release further down must not end it for the cinematics.
    qs::Singleton<qs::CinematicMode>::Instance().SetCinematicMode(true, &levelManager);
    std::vector<int> finished;
    auto arrive = [&](int which) {
        // The callback takes the number by value, because it runs about a second after this call
        // has returned and its parameter is gone.
        qs::PlayCinematicShot::InstantiateCinematic(sim->world(), CinematicTemplate(*sim, "cinematics/Arrival"), {}, {},
                                                    [&finished, which] { finished.push_back(which); });
    };
    arrive(1);
    // The first copy starts on step 1 and ends 64 steps later, on step 65. The second starts on
    // step 33 and ends on step 97. The waits below land on exactly those two steps.
    sim->steps(CinematicFrames(0.5));
    arrive(2);
    sim->step();
    // The level lets go while both copies are playing, so only they keep the mode on from here.
    qs::Singleton<qs::CinematicMode>::Instance().SetCinematicMode(false, &levelManager);
    EXPECT_TRUE(ModeOn());
    sim->steps(CinematicFrames(0.5));
    EXPECT_EQ(finished, std::vector<int>{1});
    EXPECT_TRUE(ModeOn());
    sim->steps(CinematicFrames(0.5));
    EXPECT_EQ(finished, (std::vector<int>{1, 2}));
    EXPECT_FALSE(ModeOn());
}

TEST(Cinematic, DisabledMidwayGivesEverythingBackAtOnceAndStillFinishesOnTime) {
    auto sim = StartCinematicFloor();
    eng::World& world = sim->world();
    std::vector<qs::EnemyController*> enemies = RegisterTwoEnemies(*sim);
    eng::Object* hero = world.create_object("Hero");
    hero->set_tag("Player");
    // No object is tagged "Rig" here, yet that track still gives the life time its 3 s, which the
    // frame counts below rely on.
    qs::PlayCinematicShot* shot = qs::PlayCinematicShot::InstantiateCinematic(
        world, CinematicTemplate(*sim, "cinematics/Intro"), {}, {}, nullptr);
    int finished = 0;
    shot->Finished.add([&] { ++finished; });
    shot->set_enabled(true);
    sim->step();
    const auto* tag = sim->content()->asset<qs::CharacterTag>("tags/cinematic");
    auto* tags = hero->get<qs::CharacterTagsComponent>();
    ASSERT_TRUE(tags->HasTag(tag));

    sim->steps(CinematicFrames(1));
    // Everything is checked straight after disabling, with no step between, so the giving back has
    // to happen inside this call.
    shot->set_enabled(false);
    EXPECT_TRUE(EnemiesActive(enemies));
    EXPECT_FALSE(ModeOn());
    EXPECT_FALSE(tags->HasTag(tag));

    // Enabled again: it does not play a second time, nor take anything again.
    sim->steps(CinematicFrames(0.5));
    shot->set_enabled(true);
    // The time goes on being counted while the cinematic is disabled: 1 s played, 0.5 s off and
    // 1.5 s less a frame bring it to the frame before 3 s. A count that paused would finish half a
    // second later.
    sim->steps(CinematicFrames(1.5) - 1);
    EXPECT_EQ(LoggedLines(*sim, "[QS-DIAG-CIN]"), 1u);
    EXPECT_TRUE(EnemiesActive(enemies));
    EXPECT_FALSE(ModeOn());
    EXPECT_FALSE(tags->HasTag(tag));
    EXPECT_EQ(finished, 0);
    sim->step();
    EXPECT_EQ(finished, 1);
}

TEST(Cinematic, OneThatNeverPlayedWakesNoEnemyAnotherHid) {
    auto sim = StartCinematicFloor();
    std::vector<qs::EnemyController*> enemies = RegisterTwoEnemies(*sim);
    sim->world().create_object("Hero")->set_tag("Player");
    // This copy is the one that really hides the enemies, in its first frame; it lasts 1 s.
    qs::PlayCinematicShot::InstantiateCinematic(sim->world(), CinematicTemplate(*sim, "cinematics/Arrival"), {}, {},
                                                nullptr);
    qs::PlayCinematicShot* unplayed = qs::PlayCinematicShot::InstantiateCinematic(
        sim->world(), CinematicTemplate(*sim, "cinematics/Intro"), {}, {}, nullptr);
    // A cinematic takes hold of things when it starts, in its first frame, not when it is enabled.
    // This one never gets there, so its disabling and destruction have nothing to give back; if
    // they woke the enemies anyway, the check after the step would find them active.
    unplayed->set_enabled(true);  // enabled and gone before its first frame
    unplayed->set_enabled(false);
    sim->world().destroy(&unplayed->object());
    sim->step();
    EXPECT_FALSE(EnemiesActive(enemies));
    // The step above was the other cinematic's start, so 64 more bring it to its end at 1 s, when
    // it wakes the enemies it hid.
    sim->steps(CinematicFrames(1));
    EXPECT_TRUE(EnemiesActive(enemies));
}

TEST(Cinematic, InstantiateCinematicPlacesACopyThatGoesOnceItHasPlayed) {
    auto sim = StartCinematicFloor();
    sim->world().create_object("Hero")->set_tag("Player");
    int called = 0;
    const eng::Vec3 place{-3, 1, 0};
    const eng::Quat facing = eng::Quat::look_rotation(eng::Vec3::right());
    qs::PlayCinematicShot* shot = qs::PlayCinematicShot::InstantiateCinematic(
        sim->world(), CinematicTemplate(*sim, "cinematics/Arrival"), place, facing, [&] { ++called; });
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->object().name(), "Arrival(Clone)");
    EXPECT_EQ(shot->object().position(), place);
    EXPECT_EQ(shot->object().rotation(), facing);
    // The template says false, so this shows that InstantiateCinematic overrides it on the copy.
    EXPECT_TRUE(shot->destroyAfterSequenceFinish);
    eng::Ref<eng::Object> copy = shot->object().ref();
    // The first of these 64 steps is the start at t = 0, which leaves the copy at 63/64 s, one
    // frame short of its end.
    sim->steps(CinematicFrames(1));
    EXPECT_EQ(called, 0);
    sim->step();
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(copy);

    // A template without a cinematic: the error, and nothing made.
    const size_t objects = sim->world().object_count();
    // The second reference is empty. It must give the same error with "null" in place of the
    // template's name, and not be followed.
    for (const eng::TemplateRef& bad : {CinematicTemplate(*sim, "cinematics/Signpost"), eng::TemplateRef()}) {
        try {
            qs::PlayCinematicShot::InstantiateCinematic(sim->world(), bad, {}, {}, [&] { ++called; });
            // Reached only if the call did not throw.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Cinematic prefab ") + (bad ? "Signpost" : "null") +
                                                 " doesn't have a PlayCinematicShot");
        }
    }
    // The count is compared as well as the name, so a copy that was made and left behind under
    // another name would show too.
    EXPECT_EQ(sim->world().object_count(), objects);
    EXPECT_EQ(sim->world().find("Signpost(Clone)", true), nullptr);
}

TEST(Cinematic, AnEmptyTrackListFinishesAtItsFirstTimerPhase) {
    auto sim = StartCinematicFloor();
    qs::PlayCinematicShot* shot = MakeCinematic(sim->world(), {});
    eng::Ref<eng::Object> object = shot->object().ref();
    int finished = 0;
    // The handler has to be added before the first step, because with a life time of 0 the start,
    // the finish and the destruction all fall in that step.
    shot->Finished.add([&] { ++finished; });
    sim->step();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ModeOn());
    EXPECT_FALSE(object);
}

// ---------------------------------------------------------------------------------------------
// The rig's camera.

class ShowingOutroPanel final : public qs::IPanelContainer {
public:
    // The test turns this off to close the panel. While it is true the cinematic puts off its
    // hand-back, even after the hand-back time has come.
    bool showing = true;
    // Stays true when the panel closes, so the two answers together mean "has been shown and is
    // now closed" and not "has yet to appear".
    bool HasFiredOutroPanel() const override { return true; }
    bool IsOutroPanelActive() const override { return showing; }
};

struct CameraStage {
    // Owns the world that the pointers below lead into. Moving the stage leaves them valid, but
    // they must not outlive the sim, nor be used once a test destroys the object they point to.
    std::unique_ptr<eng::Sim> sim;
    // Stays null on a stage made without a gameplay camera, so check the case before using it.
    eng::Camera* gameplay = nullptr;
    eng::Object* rig = nullptr;
    qs::CinematicCamera* lens = nullptr;
};

// A gameplay camera with unusual settings (or none) and a rig whose child carries the cinematic
// camera and, unless asked otherwise, a flare layer of its own.
CameraStage MakeCameraStage(bool withGameplayCamera, bool authoredFlare = true) {
    CameraStage stage;
    stage.sim = StartCinematicFloor();
    eng::World& world = stage.sim->world();
    if (withGameplayCamera) {
        eng::Object* main = world.create_object("LevelCamera");
        main->set_tag("MainCamera");
        main->set_position({0, 2, -10});
        main->set_rotation(eng::Quat::from_euler(10, 0, 0));
        eng::Camera* cam = stage.gameplay = main->add<eng::Camera>();
        // The values are unusual so that a setting missed in copying shows up as the default
        // instead of matching by luck.
        cam->depth = 2;
        cam->field_of_view = 40;
        cam->near_clip = 0.5f;
        cam->far_clip = 300;
        cam->orthographic = true;
        cam->orthographic_size = 3;
        cam->culling_mask = 5;
        cam->clear_flags = eng::CameraClear::SolidColor;
        cam->background = eng::Color{1, 0, 0, 1};
        cam->viewport = eng::Rect{0, 0, 0.5f, 1};
        cam->allow_msaa = false;
        cam->allow_hdr = true;
        cam->target = eng::make_asset<eng::RenderTexture>();
    }
    stage.rig = world.create_object("Rig");
    // The cinematic camera sits on a child, so a track that names the rig has to look below it to
    // find the lens.
    eng::Object* lens = world.create_object("Lens", stage.rig);
    // Without an authored flare layer, one seen during the takeover must have been added by the
    // takeover.
    if (authoredFlare) lens->add<eng::FlareLayer>();
    stage.lens = lens->add<qs::CinematicCamera>();
    return stage;
}

void ExpectCopiedSettings(const eng::Camera& from, const eng::Camera& to) {
    // The depth is the one setting that differs: 2 on the gameplay camera gives 3 on the rig's,
    // one above it.
    EXPECT_EQ(to.depth, from.depth + 1);
    EXPECT_EQ(to.field_of_view, from.field_of_view);
    EXPECT_EQ(to.near_clip, from.near_clip);
    EXPECT_EQ(to.far_clip, from.far_clip);
    EXPECT_EQ(to.orthographic, from.orthographic);
    EXPECT_EQ(to.orthographic_size, from.orthographic_size);
    EXPECT_EQ(to.culling_mask, from.culling_mask);
    EXPECT_EQ(to.clear_flags, from.clear_flags);
    EXPECT_EQ(to.background, from.background);
    EXPECT_EQ(to.viewport, from.viewport);
    EXPECT_EQ(to.allow_msaa, from.allow_msaa);
    EXPECT_EQ(to.allow_hdr, from.allow_hdr);
    EXPECT_EQ(to.target, from.target);
}

TEST(CinematicCamera, TakesTheScreenOverAndHandsItBack) {
    struct Case {
        const char* name;
        bool gameplayCamera;
        bool flareExcluded;
        bool authoredFlare;
        float blend;
        int panelFrames;  // the results panel shows this long past the hand-back time
    };
    const Case cases[] = {
        {"takeover and blend", true, false, true, 0.5f, 0},
        {"flare excluded on this quality", true, true, true, 0.5f, 0},
        {"blend 0 ends in its first frame", true, false, false, 0, 0},
        {"the results panel keeps the rig", true, false, false, 0.25f, 20},
        {"no gameplay camera", false, false, true, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraStage stage = MakeCameraStage(c.gameplayCamera, c.authoredFlare);
        eng::World& world = stage.sim->world();
        const int quality = qs::RVExtensions::CurrentQualityLevel();
        // Listing the next quality level instead of the current one leaves the list filled but not
        // matching, so the flare layer is kept.
        stage.lens->qualitiesToExcludeFlareLayer = {c.flareExcluded ? quality : quality + 1};
        ShowingOutroPanel panel;
        if (c.panelFrames > 0) qs::HUDServiceLocator::SetStarPanelContainer(&panel);
        qs::CinematicTrack track;
        track.affectedObject = stage.rig->ref();
        track.cameraDatas.push_back(Switches(0.25f, 1, c.blend));
        const eng::Vec3 place{5, 0, 0};
        // With the panel showing, the cinematic has to outlast its life time: that ends at 1 +
        // 0.25 = 1.25 s, but the panel holds for 20 frames past 1 s, to about 1.31 s. If it were
        // destroyed at its end, the hand-back still waiting would go with it.
        qs::PlayCinematicShot* shot = MakeCinematic(world, {track}, c.panelFrames == 0);
        shot->object().set_position(place);
        eng::Object& lens = stage.lens->object();

        stage.sim->steps(CinematicFrames(0.25));  // started, then waiting
        EXPECT_EQ(lens.get<eng::Camera>(), nullptr);
        // The start was the first of the 16 steps before this one, so this is t = 0.25 s, the
        // frame of the takeover.
        stage.sim->step();
        EXPECT_EQ(lens.position(), place);
        eng::Camera* own = lens.get<eng::Camera>();
        if (!c.gameplayCamera) {
            EXPECT_EQ(own, nullptr);
            EXPECT_FALSE(stage.lens->ShowingCinematicCamera());
            EXPECT_NE(lens.get<eng::FlareLayer>(), nullptr);  // left as authored
            // Goes on to 1.75 s, past the time the hand-back would have ended, to show that it too
            // does nothing without a gameplay camera.
            stage.sim->steps(CinematicFrames(1.5));
            EXPECT_EQ(lens.get<eng::Camera>(), nullptr);
            EXPECT_EQ(lens.position(), place);
            continue;
        }
        ASSERT_NE(own, nullptr);
        ExpectCopiedSettings(*stage.gameplay, *own);
        EXPECT_FALSE(stage.gameplay->enabled());
        // The gameplay camera is disabled and the lens does not carry the main camera's tag, so
        // for now there is no main camera.
        EXPECT_EQ(eng::Camera::main(), nullptr);
        EXPECT_EQ(lens.get<eng::FlareLayer>() != nullptr, !c.flareExcluded);
        // The field has to agree with the component: the same layer when it is kept and null when
        // this quality excludes it.
        EXPECT_EQ(stage.lens->flareLayer.get(), lens.get<eng::FlareLayer>());

        // The hand-back begins at 1 s (or once the panel closes) and ends after the blend.
        stage.sim->steps(CinematicFrames(0.75) - 1);
        EXPECT_FALSE(stage.lens->blendingToGameCamera);
        if (c.panelFrames > 0) {
            stage.sim->steps(c.panelFrames);
            EXPECT_TRUE(stage.lens->ShowingCinematicCamera());
            EXPECT_FALSE(stage.lens->blendingToGameCamera);
            EXPECT_EQ(lens.position(), place);
            // Closing the panel gets one step of its own before the frames of the blend are
            // counted.
            panel.showing = false;
            stage.sim->step();
        }
        // The frame the hand-back begins counts towards the blend.
        if (c.blend > 0) {
            // For a blend of 0.5 s this is 31 of its 32 frames, so the rig still shows but has not
            // yet arrived; the step after it ends the blend. A blend of 0 skips this and ends in
            // that one step.
            stage.sim->steps(CinematicFrames(c.blend) - 1);
            EXPECT_TRUE(stage.lens->ShowingCinematicCamera());
            EXPECT_NE(lens.position(), stage.gameplay->object().position());
        }
        stage.sim->step();
        EXPECT_FALSE(stage.lens->ShowingCinematicCamera());
        EXPECT_FALSE(stage.lens->blendingToGameCamera);
        EXPECT_TRUE(stage.gameplay->enabled());
        EXPECT_EQ(eng::Camera::main(), stage.gameplay);
        EXPECT_EQ(lens.get<eng::Camera>(), nullptr);
        // The flare layer goes at the end of the hand-back even when it was authored, unlike in
        // the case without a gameplay camera, where it stays.
        EXPECT_EQ(lens.get<eng::FlareLayer>(), nullptr);
        EXPECT_FALSE(stage.lens->flareLayer);
        EXPECT_EQ(lens.position(), stage.gameplay->object().position());
        EXPECT_EQ(lens.rotation(), stage.gameplay->object().rotation());
        // The locator holds a pointer to a panel that lives only for this turn of the loop, so it
        // is cleared before the panel goes.
        qs::HUDServiceLocator::SetStarPanelContainer(nullptr);
    }
}

TEST(CinematicCamera, TheBlendSlerpsOntoTheMovingGameplayCamera) {
    CameraStage stage = MakeCameraStage(true);
    eng::Object& main = stage.gameplay->object();
    main.set_position({0, 10, 0});
    main.set_rotation(eng::Quat::identity());
    eng::Object& lens = stage.lens->object();
    // The rig starts at right angles to both places the gameplay camera will have, each 10 from
    // the origin, which makes the halfway angles easy to check.
    stage.rig->set_position({10, 0, 0});
    stage.lens->SwitchToCinematicCamera();
    stage.lens->BlendAndSwitchToGame(1);
    ASSERT_TRUE(stage.lens->blendingToGameCamera);
    // The gameplay camera moves on meanwhile; the blend heads for where it is now.
    main.set_position({0, 0, 10});
    main.set_rotation(eng::Quat::from_euler(0, 90, 0));
    // Halfway, the arc from (10, 0, 0) to (0, 0, 10) is at about (7.07, 0, 7.07).
    stage.sim->steps(CinematicFrames(0.5));
    ASSERT_FLOAT_EQ(stage.lens->currentTime, 0.5f);
    const eng::Vec3 p = lens.position();
    EXPECT_NEAR(p.length(), 10, 1e-4f);  // a straight lerp would cut the corner at 7.07
    EXPECT_NEAR(eng::angle(p, {10, 0, 0}), 45, 1e-3f);
    // This angle would be 90 if the blend still headed for (0, 10, 0), where the gameplay camera
    // was when it began.
    EXPECT_NEAR(eng::angle(p, {0, 0, 10}), 45, 1e-3f);
    EXPECT_NEAR(eng::angle(lens.rotation(), main.rotation()), 45, 1e-3f);

    // The target moves again in the second half, so the end has to be taken from the camera's
    // place in the last frame.
    main.set_position({0, 0, 12});
    stage.sim->steps(CinematicFrames(0.5));
    EXPECT_FALSE(stage.lens->ShowingCinematicCamera());
    // On a child of the rig, up to the rounding of its parent's transform.
    EXPECT_LT(eng::distance(lens.position(), {0, 0, 12}), 1e-5f);
    EXPECT_LT(eng::angle(lens.rotation(), main.rotation()), 1e-3f);
    EXPECT_TRUE(stage.gameplay->enabled());
}

TEST(CinematicCamera, EndsSafelyWhenEitherCameraGoesOrNothingWasTakenOver) {
    {
        SCOPED_TRACE("a blend without a takeover");
        CameraStage stage = MakeCameraStage(true);
        // Nothing was taken over, so one step has to clear the blend and leave the gameplay camera
        // and the authored flare layer as they were.
        stage.lens->BlendAndSwitchToGame(1);
        stage.sim->step();
        EXPECT_FALSE(stage.lens->blendingToGameCamera);
        EXPECT_TRUE(stage.gameplay->enabled());
        EXPECT_NE(stage.lens->object().get<eng::FlareLayer>(), nullptr);
    }
    {
        SCOPED_TRACE("the gameplay camera gone mid-blend");
        CameraStage stage = MakeCameraStage(true);
        stage.lens->SwitchToCinematicCamera();
        stage.lens->BlendAndSwitchToGame(1);
        // Four frames into a blend of 64, so the camera disappears while the blend is reading from
        // it.
        stage.sim->steps(4);
        stage.sim->world().destroy(&stage.gameplay->object());
        stage.sim->steps(2);
        EXPECT_FALSE(stage.lens->blendingToGameCamera);
        EXPECT_FALSE(stage.lens->ShowingCinematicCamera());
        EXPECT_EQ(stage.lens->object().get<eng::Camera>(), nullptr);
        EXPECT_EQ(stage.lens->object().get<eng::FlareLayer>(), nullptr);
    }
    {
        SCOPED_TRACE("the gameplay camera gone before the hand-back");
        CameraStage stage = MakeCameraStage(true);
        stage.lens->SwitchToCinematicCamera();
        stage.sim->world().destroy(&stage.gameplay->object());
        stage.sim->step();
        // A blend of 1 s is asked for, but with no camera to head for it ends in the next step and
        // the rig still removes its own camera.
        stage.lens->BlendAndSwitchToGame(1);
        stage.sim->step();
        EXPECT_FALSE(stage.lens->ShowingCinematicCamera());
        EXPECT_EQ(stage.lens->object().get<eng::Camera>(), nullptr);
    }
    {
        SCOPED_TRACE("a cinematic's own hand-back routine");
        CameraStage stage = MakeCameraStage(true);
        stage.lens->SwitchToCinematicCamera();
        qs::PlayCinematicShot* shot = MakeCinematic(stage.sim->world(), {});
        // With no tracks the life time is 0, so the cinematic would be destroyed in its first
        // frame, before the routine's 0.25 s are over. It has to be cleared before any step is
        // run.
        shot->destroyAfterSequenceFinish = false;
        shot->start_routine(shot->SwitchToGameCamera(stage.rig->ref(), 0.25f, 0));
        // The routine was started before the first step, so that step already counts: 15 frames
        // still show the rig and the 16th hands back, at once because the blend is 0.
        stage.sim->steps(CinematicFrames(0.25) - 1);
        EXPECT_TRUE(stage.lens->ShowingCinematicCamera());
        stage.sim->step();
        EXPECT_FALSE(stage.lens->ShowingCinematicCamera());
        EXPECT_TRUE(stage.gameplay->enabled());
    }
    {
        SCOPED_TRACE("the rig gone while it shows");
        CameraStage stage = MakeCameraStage(true);
        stage.lens->SwitchToCinematicCamera();
        ASSERT_FALSE(stage.gameplay->enabled());
        // Destroying the rig takes the lens below it along. Unless the lens gives the screen back
        // as it goes, the gameplay camera would stay disabled.
        stage.sim->world().destroy(stage.rig);
        stage.sim->step();
        EXPECT_TRUE(stage.gameplay->enabled());
        EXPECT_EQ(eng::Camera::main(), stage.gameplay);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(ActionTriggerCinematic, LogsTheTagAndPlaysTheCinematicItFinds) {
    auto sim = StartCinematicFloor();
    eng::World& world = sim->world();
    eng::Object* intro = world.create_object("FloorIntro");
    intro->set_tag("IntroCinematic");
    auto* cinematic = intro->add<qs::PlayCinematicShot>();
    // Only the component is disabled; the object stays active and can be found by its tag. The
    // component's enabled state then shows whether the action played it.
    cinematic->set_enabled(false);
    world.create_object("Signpost")->set_tag("Rig");  // tagged, but no cinematic
    auto* runner = world.create_object("Runner")->add<qs::ActionController>();
    struct Case {
        const char* tag;
        bool plays;
    };
    for (const Case& c : {Case{"IntroCinematic", true}, Case{"", false}, Case{"Untagged", false}, Case{"Rig", false}}) {
        SCOPED_TRACE(c.tag);
        // The log is emptied for each case, so its first line is the one this action writes.
        sim->clear_log();
        auto* action = eng::make_asset<qs::ActionTriggerCinematic>();
        action->CinematicObjectTag = c.tag;
        // With a delay of 0 the action runs within this call, which is why the results are checked
        // without a step.
        runner->ScheduleAction<qs::GameObjectContext>(0, action, runner->object().ref());
        EXPECT_EQ(sim->log().front().text, std::string("[QS-DIAG-TRG] ActionTriggerCinematic tag=") + c.tag);
        EXPECT_EQ(cinematic->enabled(), c.plays);
        cinematic->set_enabled(false);
    }
}

// ---------------------------------------------------------------------------------------------

TEST(ScreenWipe, DrawsThroughItsMaterialWithTheWipeValues) {
    auto sim = StartCinematicFloor();
    eng::World& world = sim->world();
    eng::Camera* cam = world.create_object("WipeCamera")->add<eng::Camera>();
    auto* material = eng::make_asset<eng::Material>();
    auto* target = eng::make_asset<eng::RenderTexture>();

    // Has no material, so it has to pass the image on unchanged. Both effects sit on one camera
    // and draw in the order they were added, which gives the order of the blits below.
    auto* plain = cam->object().add<qs::ScreenWipeEffect_Base>();
    auto* base = cam->object().add<qs::ScreenWipeEffect_Base>();
    base->screenWipeMaterial = material;
    base->targetCameraRT = target;
    base->transition = 0.4f;
    eng::render::render_pass(world);
    const std::vector<eng::BlitRecord>& blits = eng::render::blits();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].material, nullptr);  // a plain copy
    // Without a material the effect does not record the sizes either.
    EXPECT_EQ(plain->sourceWidth, 0);
    EXPECT_EQ(blits[1].material, material);
    EXPECT_FLOAT_EQ(material->get_float("transitionValue"), 0.4f);
    EXPECT_EQ(material->get_texture("_TargetCameraTex"), target);
    EXPECT_EQ((std::array{base->sourceWidth, base->sourceHeight, base->destWidth, base->destHeight}),
              (std::array{1280, 720, 1280, 720}));
    // The base effect leaves the intensity alone; only the vertical one below sets it.
    EXPECT_EQ(material->get_vector("intensity"), (eng::Vec4{}));

    // Both are switched off so that the next pass has a single blit, the vertical effect's own.
    plain->set_enabled(false);
    base->set_enabled(false);
    auto* vertical = cam->object().add<qs::ScreenWipeEffect_Vertical>();
    vertical->screenWipeMaterial = material;
    vertical->transition = 0.75f;
    eng::render::render_pass(world);
    ASSERT_EQ(eng::render::blits().size(), 1u);
    EXPECT_FLOAT_EQ(material->get_float("transitionValue"), 0.75f);
    // The vertical effect has no target texture, and it has to clear the one the base effect left
    // on the material they share.
    EXPECT_EQ(material->get_texture("_TargetCameraTex"), nullptr);
    const eng::Vec4 intensity = material->get_vector("intensity");
    // The image is 1280 by 720: x and z equal 200 / 720 = 0.277778 and y and w equal 200 / 1280 =
    // 0.15625.
    EXPECT_NEAR(intensity.x, 0.277778f, 1e-6f);
    EXPECT_FLOAT_EQ(intensity.y, 0.15625f);
    EXPECT_NEAR(intensity.z, 0.277778f, 1e-6f);
    EXPECT_FLOAT_EQ(intensity.w, 0.15625f);
    EXPECT_EQ(vertical->intensityValue, intensity);

    // An image of no height gives the material no division by zero.
    cam->viewport = eng::Rect{0, 0, 1, 0};
    eng::render::render_pass(world);
    // Only x and z depend on the height and become 0; y and w come from the width and keep their
    // value.
    EXPECT_EQ(material->get_vector("intensity"), (eng::Vec4{0, 0.15625f, 0, 0.15625f}));
}

}  // namespace
