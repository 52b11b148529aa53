// A play request's road through the scenes, the floor's set-up and the way back to the menus.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "assets/custom_object_manager.hpp"
#include "catalogue/records.hpp"
#include "combat/combat_health.hpp"
#include "core/debug_manager.hpp"
#include "enemies/enemy_controller.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"
#include "frontend/frontend_menu_bridge.hpp"
#include "hud/hud_service_locator.hpp"
#include "levels/audio_cue.hpp"
#include "levels/cinematic_mode.hpp"
#include "levels/flow_runner.hpp"
#include "levels/level.hpp"
#include "levels/level_manager.hpp"
#include "levels/level_parameters.hpp"
#include "levels/level_policy_endless.hpp"
#include "levels/level_policy_index_based.hpp"
#include "levels/level_progression_data.hpp"
#include "profile/character_names.hpp"
#include "profile/customisation_player.hpp"
#include "profile/player_save_data.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/assets/element_db_fixture.hpp"
#include "tests/levels/level_fixture.hpp"

namespace {

using qs::CurrentLevelData;
using qs::LevelManager;
using qs::LevelType;

// A step that takes what the runner hands it and completes when told.
struct TestStep : qs::LevelFlow {
    // Kept as a running sum, so a test reads it before and after a run of steps and compares the
    // difference, which leaves out time handed over earlier.
    float received = 0;
    int updates = 0;
    void Start() override {}
    void Update(float dt) override {
        received += dt;
        ++updates;
    }
    // Nothing raises `Completed` here or in `Update`, so a flow moves on at the moment the test
    // raises it and at no other.
    void Cancel() override {}
};
// Points at the newest step without owning it; the shared pointer returned by `CreateFlow` keeps
// the step alive. Each new step overwrites it, so a test that needs the earlier one must copy the
// pointer before completing that step.
TestStep* lastStep = nullptr;

// Two kinds, so the flow line names each; `N` only tells them apart.
template <int N>
class TestFlow : public qs::FlowParameters {
public:
    int enemies = 0;
    bool wave = false;
    // The runner's callback is joined to `Completed` before the step is handed back. Raising
    // `Completed` from a test therefore reaches the runner directly, and any following flow's step
    // may already have replaced `lastStep` when the raise returns.
    std::shared_ptr<qs::LevelFlow> CreateFlow(CompletedCallback done) override {
        auto step = std::make_shared<TestStep>();
        step->Completed.add(std::move(done));
        lastStep = step.get();
        return step;
    }
    int GetEnemyTotal() const override { return enemies; }
    bool IsWave() const override { return wave; }
    // The field names here must match the keys in the JSON floors, such as "enemies" and "wave".
    // The `template` keyword is needed because the builder's type depends on `N`.
    static void describe(eng::TypeBuilder<TestFlow>& b) {
        b.template base<qs::FlowParameters>().field("enemies", &TestFlow::enemies).field("wave", &TestFlow::wave);
    }
};
using FlowA = TestFlow<0>;
using FlowB = TestFlow<1>;

// A star-panel container whose outro panel a test shows and closes.
struct Outro : eng::Behaviour, qs::IPanelContainer {
    // One flag answers both queries, so for a caller the panel has fired exactly as long as it is
    // active.
    bool active = false;
    bool HasFiredOutroPanel() const override { return active; }
    bool IsOutroPanelActive() const override { return active; }
};

// A light that counts its enabled and disabled hooks, so a toggle can be seen.
struct WatchedLight : eng::Light {
    // The enable on loading counts too: a light left alone ends at 1 enable and 0 disables, and
    // one switched off and on again at 2 and 1.
    int enables = 0, disables = 0;
    void on_enable() override { ++enables; }
    void on_disable() override { ++disables; }
    static void describe(eng::TypeBuilder<WatchedLight>& b) { b.base<eng::Light>(); }
};

// The host with the element managers beside the level manager.
const char* kHostWithManagers = R"({"name": "SingletonBehaviourManager", "components": [
    {"type": "core.SingletonBehaviourManager"}, {"type": "levels.LevelManager"},
    {"type": "core.RVChronomaticComponent"}, {"type": "assets.CustomCharacterManager"},
    {"type": "assets.CustomWeaponManager"}]})";

// The element databases of the parts the floors below choose.
void AddRoadElements(level_test::LevelSetup& s) {
    // Each row names an owner, a slot and an element: characters in the first table, weapons in
    // the second. Tests must configure the same names, for example "GUN_ingame", "BaseMesh",
    // "gun_red", for a part to be found and loaded.
    element_db_test::ElementDatabase({{"IG_Hero", "Body", "body_1"}, {"FE_Hero", "hat", "hat_01"}},
                                     {{"GUN_ingame", "BaseMesh", "gun_red"}})
        .AddTo(s.files);
}

struct Road : ::testing::Test {
    // Owns the world that `m` points into. Resetting it leaves `m` stale until `Start` fetches the
    // manager again, so tests that loop call the two together.
    std::unique_ptr<eng::Sim> sim;
    LevelManager* m = nullptr;
    // Filled by the listener added in `Start` and not emptied there. A test that compares the list
    // after an earlier journey clears it first.
    std::vector<std::string> loaded;

    // Brings up the world with the test types registered and the manager started. Files put into
    // `s` beforehand win over the defaults, and listeners or settings a test needs on the manager
    // must come after this call.
    void Start(level_test::LevelSetup s = {}) {
        register_game_types();  // the base first
        eng::register_type<FlowA>("test.FlowA");
        eng::register_type<FlowB>("test.FlowB");
        eng::register_type<Outro>("test.Outro");
        eng::register_type<WatchedLight>("test.WatchedLight");
        // `try_emplace` keeps a file the test has already supplied. The default holds a wave of 2
        // enemies, an empty entry and a plain flow of 3, so totals, wave count and the handling of
        // null can all be read from one floor.
        s.files.try_emplace("assets/levels/FloorA2Flows.json", R"({"type": "levels.LevelParameters", "fields": {
            "Flows": [{"$type": "test.FlowA", "fields": {"enemies": 2, "wave": true}}, null,
                      {"$type": "test.FlowB", "fields": {"enemies": 3}}]}})");
        s.files.try_emplace("scenes/FloorA2.json", level_test::floor_scene(R"({"$asset": "levels/FloorA2Flows"})"));
        sim = level_test::start(s);
        m = LevelManager::Instance();
        // Added after the start-up, so the list holds the scenes loaded from here on and not the
        // menu the world began in.
        sim->engine().add_scene_loaded([this](const std::string& name, eng::LoadMode) { loaded.push_back(name); });
        sim->step();  // the manager starts
        // The pointer is global and may still hold a step of an earlier test. Clearing it means a
        // later non-null value proves that a flow of this test has begun.
        lastStep = nullptr;
    }
    // Music as the floors ask for it: one piece per kind of play, on a panel that remembers which
    // piece it started last.
    qs::MusicPanel* HearMusic() {
        qs::AudioManager* audio = qs::AudioManager::Instance();
        audio->musicPieces.clear();
        for (auto kind : {qs::AudioManager::MusicClip::GamePlayNormal, qs::AudioManager::MusicClip::GamePlayEndless}) {
            qs::AudioManager::MusicPiece piece;
            piece.clipType = kind;
            piece.clipNames = {"music/none"};
            audio->musicPieces.push_back(piece);
        }
        eng::Object* host = sim->world().create_object("Music");
        host->add<eng::AudioSource>();
        host->add<eng::AudioSource>();
        auto* panel = host->add<qs::MusicPanel>();
        audio->panel = host->ref();
        panel->RegisterDelegates();
        return panel;
    }
    // The panel keeps a piece for each side, and `currentSource` tells which one was started last.
    // An empty result means that no piece has been started there, which is how a test shows that
    // no floor asked for music.
    static std::optional<qs::AudioManager::MusicClip> LastMusic(const qs::MusicPanel& panel) {
        const auto& piece = panel.currentSource == qs::MusicPanel::Source::Left ? panel.leftPiece : panel.rightPiece;
        if (!piece) return std::nullopt;
        return piece->clipType;
    }
    // The frame limit turns a road that stalls into a false result instead of an endless wait. The
    // check is on the active scene alone, so a scene that is already active must be left before it
    // can show a new arrival.
    bool StepUntilActive(const std::string& scene, int frames = 30) {
        return sim->step_until([&] { return sim->engine().active_scene() == scene; }, frames);
    }
    // Counts log records, not occurrences: a record that holds the text twice adds one. The
    // comparison yields 0 or 1, which is summed.
    int Logged(std::string_view text) const {
        int n = 0;
        for (const eng::LogRecord& r : sim->log()) n += r.text.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(Road, ACampaignFloorWalksLoadingTowerAndFloor) {
    Start();
    qs::MusicPanel* music = HearMusic();
    std::vector<std::string> orderOfThings;
    // The listener notes how many scenes had loaded when the event came. "after 0 loads" thus
    // proves that the change is announced before even the loading scene arrives.
    m->LevelChanged.add([&](int d, int t, int f) {
        orderOfThings.push_back(fmt::format("changed {} {} {} after {} loads", d, t, f, loaded.size()));
    });
    int started = 0;
    m->LevelStarted.add([&] { ++started; });
    m->LoadLevel(0, 0, 1, false);
    ASSERT_TRUE(StepUntilActive("FloorA2"));
    // The floor becoming active is not yet the end of its set-up; these steps give the rest of it
    // time to run before the checks.
    sim->steps(3);
    EXPECT_EQ(orderOfThings, (std::vector<std::string>{"changed 0 0 1 after 0 loads"}));
    EXPECT_EQ(loaded, (std::vector<std::string>{"LoadingMap", "TowerA", "FloorA2"}));
    EXPECT_EQ(m->LatestLevel(), CurrentLevelData(0, 0, 1));
    // Nothing in the test unlocks floor 1, so it is the journey to it that did.
    EXPECT_TRUE(qs::LevelProgressionData::IsUnlock(0, 0, 0, 1));
    EXPECT_EQ(LastMusic(*music), qs::AudioManager::MusicClip::GamePlayNormal);
    EXPECT_EQ(started, 1);
    EXPECT_NE(dynamic_cast<qs::LevelPolicy_IndexBased*>(m->CurrentPolicy()), nullptr);

    // The floor's markers are its sides; the player stands at PlayerStart facing +x.
    std::vector<eng::Vec3> sides;
    ASSERT_TRUE(m->GetLevelSides(sides));
    EXPECT_EQ(sides, (std::vector<eng::Vec3>{{-6, 0, 0}, {6, 0, 0}}));
    eng::Object* player = sim->world().find("Player(Clone)");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->position(), (eng::Vec3{2, 0, 0}));
    // Turning the local forward axis, +z, by the player's rotation gives the facing direction. A
    // quarter turn about the vertical brings it to +x, and the tolerance allows for rounding.
    const eng::Vec3 forward = player->rotation() * eng::Vec3{0, 0, 1};
    EXPECT_NEAR(forward.x, 1, 1e-5);
    EXPECT_NEAR(forward.z, 0, 1e-5);
    EXPECT_NE(sim->world().find("LevelCamera(Clone)"), nullptr);

    // Steps with two enemies (a wave) and three.
    EXPECT_EQ(m->CalculateTotalEnemiesInLevel(), 5);
    EXPECT_EQ(m->CalculateNumberOfWavesInLevel(), 1);
}

TEST_F(Road, TheFlowLineNamesEveryEntryAndTheIntroComesFirst) {
    Start();
    m->LoadLevel(0, 0, 1, false);
    ASSERT_TRUE(StepUntilActive("FloorA2"));
    // The line is written from the list as authored, with the empty entry still in it, so it says
    // flows=3 although two entries are left afterwards.
    EXPECT_EQ(Logged("[QS-DIAG-FLOW] StartLevelFlowSystem params=FloorA2Flows flows=3 | FlowA | NULL | FlowB"), 1);
    qs::LevelParameters* params = m->CurrentContainer()->currentLevelParameters;
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params->Flows.size(), 2u);  // the empty entry dropped from the authored list
    qs::FlowRunner& runner = *m->InternalLevel()->flowRunner;
    // Three authored entries less the empty one leave 2, and the intro put in front makes 3 again.
    // The size alone would not tell this from the authored list, so each name is checked too.
    ASSERT_EQ(runner.LevelFlows->size(), 3u);
    EXPECT_EQ((*runner.LevelFlows)[0]->type().name, "FlowPlayIntroCinematicParameters");
    EXPECT_EQ((*runner.LevelFlows)[1]->type().name, "FlowA");
    EXPECT_EQ((*runner.LevelFlows)[2]->type().name, "FlowB");

    // The intro skips on its first update; FlowA runs on real time, even at time scale 0.
    sim->step();
    // The intro is no `TestStep`, so the pointer stays null until the runner creates the step of
    // `FlowA`.
    ASSERT_NE(lastStep, nullptr);
    EXPECT_EQ(runner.CurrentFlowIndex, 1);
    EXPECT_EQ(runner.WaveNum(), 1);
    // Copied because completing this step starts `FlowB`, whose creation overwrites `lastStep`.
    TestStep* a = lastStep;
    qs::TimeCounter& timer = *m->LevelTime().ActiveTimer();
    timer.Unpause();
    const float before = timer.GetElapsedTime();
    sim->engine().clock().set_time_scale(0);
    const float received = a->received;
    // 64 steps make one second, so each is 1/64 s. At scale 0 the step still receives 1.0 while
    // the level timer gains 0; at scale 0.5 the timer gains 64/64 × 0.5 = 0.5.
    sim->steps(64);
    EXPECT_NEAR(a->received - received, 1.0f, 1e-4);
    EXPECT_EQ(timer.GetElapsedTime(), before);
    sim->engine().clock().set_time_scale(0.5);
    sim->steps(64);
    EXPECT_NEAR(timer.GetElapsedTime() - before, 0.5f, 1e-4);
    // The game clock still runs at half speed, so an enabled timer would reach 1.0 after these
    // steps. It stays at 0.5 because level time is disabled.
    m->LevelTime().SetTimeDisabled(true);
    sim->steps(64);
    EXPECT_NEAR(timer.GetElapsedTime() - before, 0.5f, 1e-4);

    // The last step's end clears the level once.
    int cleared = 0;
    m->LevelCleared.add([&] { ++cleared; });
    // This raise starts `FlowB` within the call and moves `lastStep` to it. The next line relies
    // on that: it completes the second step, not the first one again.
    a->Completed.raise();
    lastStep->Completed.raise();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Logged("[QS-DIAG-LVL] Level.LastFlowComplete called"), 1);
    // The second log record shows that the call went through, while the count of clears stays at
    // 1: the event is guarded, not the method.
    m->InternalLevel()->LastFlowComplete();
    EXPECT_EQ(Logged("[QS-DIAG-LVL] Level.LastFlowComplete called"), 2);
    EXPECT_EQ(cleared, 1);
}

TEST_F(Road, WithoutParametersNoFlowsRun) {
    Start();
    m->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(StepUntilActive("FloorA1"));
    EXPECT_EQ(Logged("[QS-DIAG-FLOW] StartLevelFlowSystem params=NULL"), 1);
    // The flow count is left off the line when there are no parameters, rather than written as
    // zero.
    EXPECT_EQ(Logged("flows="), 0);
    EXPECT_EQ(m->CalculateTotalEnemiesInLevel(), 0);
    EXPECT_EQ(m->CalculateNumberOfWavesInLevel(), 0);
}

TEST_F(Road, FloorIndicesOutsideTheScenes) {
    // The tower's floors have indices 0 to 2, so 3 is one past the end and the road stops in the
    // tower. With -1 it goes on to the first floor's scene.
    for (int floor : {3, -1}) {
        SCOPED_TRACE(floor);
        sim.reset();
        Start();
        // A request by index cannot name floor -1; the container can hold it.
        m->LoadLevel(0, 0, 0, false);
        // Works because the request is already accepted but its floor scene not yet chosen: the
        // index is read from the container later, after the tower.
        m->CurrentContainer()->currentFloorIdx = floor;
        ASSERT_TRUE(StepUntilActive("TowerA"));
        sim->steps(10);
        EXPECT_EQ(sim->engine().active_scene(), floor < 0 ? "FloorA1" : "TowerA");
    }
}

TEST_F(Road, AFirstGroupWithoutScenes) {
    level_test::LevelSetup s;
    // Two groups, the first without scenes and the second with one. Floor 0 counts past the empty
    // group, which takes up no indices, and lands on "FloorA1" in the second.
    s.files["resources/GameParams.json"] =
        R"({"type": "levels.GameParameters", "fields": {"Districts": [{"$type": "levels.DistrictParameters",
            "fields": {"TowerWithinDistrict": [)" +
        level_test::tower(
            "TowerA", 0,
            "[" + level_test::group("Small", "[]") + "," + level_test::group("Small", R"(["FloorA1"])") + "]") +
        "]}}]}}";
    for (int floor : {-1, 0}) {
        SCOPED_TRACE(floor);
        sim.reset();
        Start(s);
        m->LoadLevel(0, 0, 0, false);
        m->CurrentContainer()->currentFloorIdx = floor;
        ASSERT_TRUE(StepUntilActive("TowerA"));
        sim->steps(10);
        // A negative floor asks for the first group's first scene, and there is none.
        EXPECT_EQ(sim->engine().active_scene(), floor < 0 ? "TowerA" : "FloorA1");
    }
}

TEST_F(Road, BothAssetsConfiguredAreWaitedForAndAFailureCounts) {
    level_test::LevelSetup s;
    s.files["resources/SingletonBehaviourManager.json"] = R"({"name": "SingletonBehaviourManager", "components": [
        {"type": "core.SingletonBehaviourManager"},
        {"type": "levels.LevelManager", "fields": {"characterName": {"inGameCharacterName": "IG_Hero"}}},
        {"type": "core.RVChronomaticComponent"}, {"type": "assets.CustomCharacterManager"},
        {"type": "assets.CustomWeaponManager"}]})";
    AddRoadElements(s);
    s.files["scenes/MainMenu.json"] =
        R"({"roots": [{"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]}]})";
    Start(s);
    auto* characters = qs::CustomCharacterManager::Instance();
    auto* weapons = qs::CustomWeaponManager::Instance();
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_TRUE(characters && weapons && profile);
    auto gun = std::make_shared<qs::catalogue::WeaponType>();
    gun->ingameWeaponPrefab = "GUN_ingame";
    profile->equippedWeapon().weaponTag = "GUN";
    profile->equippedWeapon().weaponType = gun;
    // Configuring only records the wanted parts. That they are found loaded after the journey
    // shows that the level load itself asked both managers for them, the weapon by the prefab name
    // from the profile.
    characters->ConfigureElementFor("IG_Hero", "Body", "body_1");
    weapons->ConfigureElementFor("GUN_ingame", "BaseMesh", "gun_red");
    m->LoadLevel(0, 0, 1, false);
    ASSERT_TRUE(StepUntilActive("FloorA2"));
    EXPECT_EQ(characters->LoadedFor("IG_Hero").at("Body"), "body_1");
    EXPECT_EQ(weapons->LoadedFor("GUN_ingame").at("BaseMesh"), "gun_red");
    EXPECT_EQ(m->assetLoaded, 2);

    // Not configured: the managers report failures, which still count.
    characters->ClearAllConfigFor("IG_Hero");
    weapons->ClearAllConfigFor("GUN_ingame");
    m->LoadLevel(0, 0, 0, false);
    EXPECT_TRUE(StepUntilActive("FloorA1"));

    // The floor waits until the count is reached, however long that takes.
    m->assetCountNeeded = 3;
    m->LoadLevel(0, 0, 2, false);
    ASSERT_TRUE(StepUntilActive("TowerA"));
    sim->steps(10);
    EXPECT_EQ(sim->engine().active_scene(), "TowerA");
    m->AssetsLoaded();  // not yet all there: nothing
    sim->steps(3);
    EXPECT_EQ(sim->engine().active_scene(), "TowerA");
    // Stands in for the third report: 2 + 1 = 3 opens the way to the floor.
    m->AllWeaponLoaded("GUN_ingame", false);
    EXPECT_TRUE(StepUntilActive("FloorA3"));
}

TEST_F(Road, EndlessPlaysTheEndlessTowerAtFloorZero) {
    level_test::LevelSetup s;
    s.files["assets/levels/EndlessFlows.json"] =
        R"({"type": "levels.LevelParameters", "fields": {"Flows": [{"$type": "test.FlowA"}]}})";
    s.files["scenes/EndlessFloor.json"] = level_test::floor_scene(R"({"$asset": "levels/EndlessFlows"})");
    Start(s);
    qs::MusicPanel* music = HearMusic();
    m->LoadLevel(0, 0, 1, false);
    ASSERT_TRUE(StepUntilActive("FloorA2"));
    // Drops the scenes of the campaign journey above. That journey was needed first, so that there
    // is a latest level and some progress for the endless run to leave untouched.
    loaded.clear();
    sim->clear_log();
    const std::string progress = qs::LevelProgressionData::GetProgressionDataToSave();
    // The indices name no campaign floor. With the endless flag set they are ignored, and the
    // container ends up at floor 0 rather than 5.
    m->LoadLevel(5, 5, 5, true);
    ASSERT_TRUE(StepUntilActive("EndlessFloor"));
    EXPECT_EQ(loaded, (std::vector<std::string>{"LoadingMap", "EndlessTower", "EndlessFloor"}));
    EXPECT_EQ(m->LatestLevel(), CurrentLevelData(0, 0, 1));
    EXPECT_EQ(qs::LevelProgressionData::GetProgressionDataToSave(), progress) << "the endless run unlocked a floor";
    EXPECT_EQ(m->CurrentLevelType(), LevelType::Endless);
    EXPECT_EQ(LastMusic(*music), qs::AudioManager::MusicClip::GamePlayEndless);
    EXPECT_EQ(m->CurrentContainer()->currentFloorIdx, 0);
    // No intro step: the runner holds the authored list alone.
    qs::FlowRunner& runner = *m->InternalLevel()->flowRunner;
    ASSERT_EQ(runner.LevelFlows->size(), 1u);
    EXPECT_EQ((*runner.LevelFlows)[0]->type().name, "FlowA");
    std::vector<eng::Vec3> sides;
    ASSERT_TRUE(m->GetLevelSides(sides));
    // The scene comes from the same helper as the campaign floors, whose sides are -6 and 6.
    // Endless play therefore does not answer with the markers' plain positions.
    EXPECT_EQ(sides, (std::vector<eng::Vec3>{{-9, 0, 0}, {36, 0, 0}}));
}

TEST_F(Road, UnknownIndicesLoadNothingButAssignThePolicy) {
    Start();
    // Begins with the other policy, so that finding the index-based one afterwards proves the
    // refused request still assigned it.
    m->AssignLevelPolicy(LevelType::Endless);
    m->LoadLevel(7, 0, 0, false);
    sim->steps(10);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(m->CurrentLevelType(), LevelType::Normal);
    EXPECT_NE(dynamic_cast<qs::LevelPolicy_IndexBased*>(m->CurrentPolicy()), nullptr);
}

TEST_F(Road, ByTowerNameAndFloorIndex) {
    Start();
    // Unlocked beforehand so that the refusal on the next line can only come from the missing
    // policy, not from a locked floor.
    qs::LevelProgressionData::Unlock(0, 0, 0, 0);
    EXPECT_FALSE(m->LoadLevelByIndex("TowerA", 0));  // no policy yet
    sim->steps(3);
    EXPECT_TRUE(loaded.empty());
    m->AssignLevelPolicy(LevelType::Normal);
    eng::Object* parent = sim->world().create_object("Keep");
    // The tagged object is a witness: a request with an empty name or a negative floor is turned
    // away before it is removed, whereas a locked floor is refused after that.
    parent->set_tag("PersistentParent");
    EXPECT_FALSE(m->LoadLevelByIndex("", 0));
    EXPECT_FALSE(m->LoadLevelByIndex("TowerA", -1));
    EXPECT_EQ(sim->world().find("Keep"), parent);

    EXPECT_FALSE(m->LoadLevelByIndex("TowerA", 1));  // locked
    EXPECT_EQ(m->CurrentContainer()->currentFloorIdx, -1);
    EXPECT_EQ(sim->world().find("Keep"), nullptr);  // gone at once all the same

    EXPECT_TRUE(m->LoadLevelByIndex("TowerA", 0));
    EXPECT_TRUE(StepUntilActive("FloorA1"));

    m->AssignLevelPolicy(LevelType::Endless);
    EXPECT_TRUE(m->LoadLevelByIndex("EndlessTower", 0));
    EXPECT_EQ(m->CurrentContainer()->currentFloorIdx, 0);
    EXPECT_TRUE(StepUntilActive("EndlessFloor"));
}

TEST_F(Road, ARestartAnnouncesItselfBeforeAnyLoad) {
    Start();
    // Floor index 2 is "FloorA3", the scene this restart must end in.
    m->HistoricalContainer()->SetJustPlayedLevel(0, 0, 2);
    std::vector<std::string> events;
    m->LevelRestarting.add([&] { events.push_back("restarting after " + std::to_string(loaded.size())); });
    m->LevelExit.add([&] { events.push_back("exit after " + std::to_string(loaded.size())); });
    m->timesUp = true;  // the floor before ran out of time
    m->LoadLevelJustPlayed();
    EXPECT_EQ(events, (std::vector<std::string>{"restarting after 0", "exit after 0"}));
    ASSERT_TRUE(StepUntilActive("LoadingMap"));
    EXPECT_FALSE(m->timesUp);  // every scene load clears it
    EXPECT_TRUE(StepUntilActive("FloorA3"));
}

TEST_F(Road, TwoModeWritesSwitchTheProfileOnce) {
    level_test::LevelSetup s;
    s.files["resources/SingletonBehaviourManager.json"] = kHostWithManagers;
    AddRoadElements(s);
    s.files["scenes/MainMenu.json"] =
        R"({"roots": [{"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]}]})";
    Start(s);
    qs_analytics_test::AnalyticsSession session(*sim);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    // The same front-end character in both modes: each unload and each reload shows on it.
    auto* names = eng::make_asset<qs::CharacterNameContainer>();
    for (qs::Mode mode : {qs::Mode::Story, qs::Mode::Arcade}) {
        qs::CharacterConfiguration config;
        config.mode = mode;
        config.Name.deviceSpecificFrondEndCharacterName = {{0, "FE_Hero"}};
        names->playerConfigurations.push_back(config);
    }
    profile->characterNames = names;
    qs::CustomCharacterManager& characters = *qs::CustomCharacterManager::Instance();
    characters.ConfigureElementFor("FE_Hero", "hat", "hat_01");

    // Events sent during start-up are in the list already, so the checks count on from here: two
    // writes must add exactly two.
    const size_t before = session.Named().size();
    // The parts are loaded before each write, because an unload can only be seen on a character
    // that has something loaded.
    characters.LoadElementFor("FE_Hero");
    m->SetCurrentGameMode(qs::Mode::Arcade);
    EXPECT_TRUE(characters.LoadedFor("FE_Hero").empty());
    characters.LoadElementFor("FE_Hero");
    m->SetCurrentGameMode(qs::Mode::Story);
    EXPECT_TRUE(characters.LoadedFor("FE_Hero").empty());  // unloaded by each write
    const std::vector<qs::RecordedAnalyticsEvent> sent = session.Named();
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_EQ(sent[before].name, "Menu.SwitchedGameMode");
    EXPECT_EQ(sent[before].attributes[3], (std::pair<std::string, std::string>{"no_character_loaded", "False"}));
    // The attributes are checked by position, and the Arcade mode is reported under the name
    // "Challenge", not its own.
    EXPECT_EQ(sent[before].attributes[4], (std::pair<std::string, std::string>{"game_mode", "Challenge"}));
    EXPECT_EQ(sent[before + 1].name, "Menu.SwitchedGameMode");
    EXPECT_EQ(sent[before + 1].attributes[4].second, "Story");
    EXPECT_EQ(m->CurrentGameMode(), qs::Mode::Story);

    // The profile learns of the switch at the next scene load, and only then: the switch
    // reloads the front-end character, which no later load of the road does again.
    sim->steps(3);
    EXPECT_FALSE(profile->oneTimeInit);
    EXPECT_TRUE(characters.LoadedFor("FE_Hero").empty());
    m->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(StepUntilActive("LoadingMap"));
    EXPECT_TRUE(profile->oneTimeInit);
    EXPECT_EQ(characters.LoadedFor("FE_Hero").at("hat"), "hat_01");
    // Unloaded by hand after the first load has applied the switch. If a later scene on the road
    // applied it again, the parts would be back at "FloorA1".
    characters.UnloadAllElementFor("FE_Hero");
    ASSERT_TRUE(StepUntilActive("FloorA1"));
    EXPECT_TRUE(characters.LoadedFor("FE_Hero").empty());
}

TEST_F(Road, AMenuLoadOnlyClearsTheTimeUpMarkAndAppliesTheModeSwitch) {
    level_test::LevelSetup s;
    s.files["scenes/MainMenu.json"] =
        R"({"roots": [{"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]}]})";
    s.files["scenes/ArcadeMode.json"] = level_test::floor_scene();  // set-up would show on these objects
    Start(s);
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    int started = 0;
    m->LevelStarted.add([&] { ++started; });
    qs::MusicPanel* music = HearMusic();
    // Kept to compare addresses: a floor's set-up would show as a different level object, a menu
    // load must leave this one in place.
    qs::Level* level = m->InternalLevel();
    m->SetCurrentGameMode(qs::Mode::Arcade);
    m->timesUp = true;
    // A floor resets this to 0, so the 2 surviving the load is a sign that the set-up was skipped.
    m->NumRevivesApplied = 2;
    ASSERT_TRUE(sim->load_scene_now("ArcadeMode"));  // no tower chosen: a menu
    sim->step();
    EXPECT_FALSE(m->timesUp);
    EXPECT_TRUE(profile->oneTimeInit);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(LastMusic(*music), std::nullopt);
    EXPECT_EQ(m->NumRevivesApplied, 2);
    EXPECT_EQ(m->InternalLevel(), level);
    EXPECT_EQ(Logged("StartLevelFlowSystem"), 0);
    std::vector<eng::Vec3> sides;
    EXPECT_TRUE(m->GetLevelSides(sides));
    EXPECT_EQ(sides, (std::vector<eng::Vec3>{{0, 0, 0}, {0, 0, 0}}));  // the markers were not read
}

TEST_F(Road, AnOutroPanelHoldsTheLevelLoadButNotTheMenuLoad) {
    level_test::LevelSetup s;
    s.files["scenes/MainMenu.json"] = R"({"roots": [{"name": "MenuBridge", "components": [
        {"type": "frontend.FrontendMenuBridge"}]}, {"name": "Hud", "components": [{"type": "test.Outro"}]}]})";
    Start(s);
    // The bridge and the panel live in the menu scene, which the first load replaces. Marked
    // persistent, they last through the journey to the floor and back.
    sim->world().mark_persistent(sim->world().find("MenuBridge"));
    eng::Object* hud = sim->world().find("Hud");
    sim->world().mark_persistent(hud);
    Outro* outro = hud->get<Outro>();
    qs::HUDServiceLocator::SetStarPanelContainer(outro);
    outro->active = true;
    m->LoadLevel(0, 0, 0, false);
    sim->steps(10);
    EXPECT_TRUE(loaded.empty());
    outro->active = false;
    // Closing the panel does not load at once: one step passes with nothing loaded, and the
    // loading scene arrives on the second.
    sim->step();
    EXPECT_TRUE(loaded.empty());
    sim->step();
    EXPECT_EQ(loaded, (std::vector<std::string>{"LoadingMap"}));
    ASSERT_TRUE(StepUntilActive("FloorA1"));

    outro->active = true;
    loaded.clear();
    bool called = false;
    m->LoadMainMenu([&] { called = true; });
    ASSERT_TRUE(StepUntilActive("MainMenu"));
    EXPECT_EQ(loaded.front(), "LoadingMap");
    sim->step();  // the routine resumes after the load
    EXPECT_TRUE(called);
    EXPECT_EQ(qs::FrontendMenuBridge::GetPersistentMenuBridge()->whichSignal,
              qs::FrontendMenuBridge::StartingScreen::Character);
    // The locator is reached statically and holds a plain pointer to a component of this world, so
    // it is cleared before the world goes.
    qs::HUDServiceLocator::SetStarPanelContainer(nullptr);
}

TEST_F(Road, TheMainMenuReleasesTheWeaponsPartsBeforeTheCallback) {
    level_test::LevelSetup s;
    s.files["resources/SingletonBehaviourManager.json"] = kHostWithManagers;
    AddRoadElements(s);
    s.files["scenes/MainMenu.json"] = R"({"roots": [{"name": "MenuBridge", "components": [
        {"type": "frontend.FrontendMenuBridge"}]},
        {"name": "CustomisationPlayerState", "components": [{"type": "profile.CustomisationPlayer"}]}]})";
    Start(s);
    sim->world().mark_persistent(sim->world().find("MenuBridge"));
    qs::CustomisationPlayer* profile = qs::CustomisationPlayer::GetPersistentInstance();
    ASSERT_NE(profile, nullptr);
    auto gun = std::make_shared<qs::catalogue::WeaponType>();
    gun->ingameWeaponPrefab = "GUN_ingame";
    profile->equippedWeapon().weaponTag = "GUN";
    profile->equippedWeapon().weaponType = gun;
    // The name comes from the weapon type's prefab, not from the tag "GUN". The parts below must
    // be configured under this name for the menu load to release them.
    ASSERT_EQ(profile->GetEquippedInGameWeaponName(), "GUN_ingame");
    qs::CustomWeaponManager& weapons = *qs::CustomWeaponManager::Instance();
    weapons.ConfigureElementFor("GUN_ingame", "BaseMesh", "gun_red");
    weapons.LoadElementFor("GUN_ingame");

    // The parts stay through both loads and are released before the callback.
    std::vector<std::string> seen;
    // The state is noted inside the events, since after the journey one could see that the parts
    // are gone but not when they went.
    sim->engine().add_scene_loaded([&](const std::string& name, eng::LoadMode) {
        seen.push_back(name + (weapons.LoadedFor("GUN_ingame").empty() ? " released" : " held"));
    });
    bool called = false;
    m->LoadMainMenu([&] {
        called = true;
        seen.push_back(weapons.LoadedFor("GUN_ingame").empty() ? "callback released" : "callback held");
    });
    // Checked before any step: the signal is set within the call, not by the routine that loads
    // the scenes.
    EXPECT_EQ(qs::FrontendMenuBridge::GetPersistentMenuBridge()->whichSignal,
              qs::FrontendMenuBridge::StartingScreen::Character);
    ASSERT_TRUE(sim->step_until([&] { return called; }, 30));
    EXPECT_EQ(seen, (std::vector<std::string>{"LoadingMap held", "MainMenu held", "callback released"}));
    EXPECT_EQ(weapons.ConfiguredFor("GUN_ingame").at("BaseMesh"), "gun_red");  // only unloaded
}

TEST_F(Road, AFailedLoadEndsTheRoutineAfterTheEnginesError) {
    Start();
    // Claims the engine's error in advance, so the empty list of unclaimed errors at the end means
    // that no other error was logged.
    sim->expect_error("scene \"MapScreen\" not found");
    bool called = false;
    m->LoadMapScreen([&] { called = true; });
    sim->steps(20);
    // The loading scene comes first and does exist, so it is loaded before the missing one stops
    // the routine and its callback.
    EXPECT_EQ(loaded, (std::vector<std::string>{"LoadingMap"}));
    EXPECT_FALSE(called);
    EXPECT_TRUE(sim->unclaimed_errors().empty());
}

TEST_F(Road, AnAdditiveLoadStartsNothing) {
    Start();
    int started = 0;
    m->LevelStarted.add([&] { ++started; });
    m->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(StepUntilActive("FloorA1"));
    const qs::Level* level = m->InternalLevel();
    ASSERT_TRUE(sim->engine().load_scene_now("FloorA3", eng::LoadMode::Additive));
    sim->steps(3);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(m->InternalLevel(), level);
    EXPECT_EQ(Logged("StartLevelFlowSystem"), 1);
}

TEST_F(Road, TheMainMenuNeedsTheBridge) {
    // The default menu scene has no bridge. The request then ends before the loading scene, so the
    // player stays where they are.
    Start();
    bool called = false;
    m->LoadMainMenu([&] { called = true; });
    sim->steps(10);
    EXPECT_FALSE(called);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(Road, AFloorReleasesTheManagersCinematicHoldAndCountsDeathsOnce) {
    Start();
    qs::CinematicMode& cinematic = qs::Singleton<qs::CinematicMode>::Instance();
    int other = 0;
    // Holds are kept by requester, told apart by address. The floor gives back the manager's hold
    // alone, so the mode stays on until `other` releases its own.
    cinematic.SetCinematicMode(true, m);
    cinematic.SetCinematicMode(true, &other);
    m->NumRevivesApplied = 2;
    m->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(StepUntilActive("FloorA1"));
    EXPECT_TRUE(cinematic.IsActive());  // the other requester keeps it on
    cinematic.SetCinematicMode(false, &other);
    EXPECT_FALSE(cinematic.IsActive());
    EXPECT_EQ(m->NumRevivesApplied, 0);

    m->LoadLevel(0, 0, 0, false);
    // "FloorA1" is still active from the first journey, so waiting for it directly could succeed
    // at once. Seeing the loading scene first proves that the second journey is under way.
    ASSERT_TRUE(StepUntilActive("LoadingMap"));
    ASSERT_TRUE(StepUntilActive("FloorA1"));
    eng::Object* enemy = sim->world().create_object("Enemy");
    auto* health = enemy->add<qs::CombatHealth>();
    enemy->add<qs::EnemyController>();
    sim->step();
    qs::AnalyticsSubmitter::EnemiesKilled() = 0;
    // Two floors have been set up by now. A death handler added by each without removing the last
    // would count this one death as 2.
    health->Died.raise(health);
    EXPECT_EQ(qs::AnalyticsSubmitter::EnemiesKilled(), 1);
}

TEST_F(Road, AFloorTogglesEachDirectionalLightOnce) {
    level_test::LevelSetup s;
    s.files["scenes/FloorA1.json"] = R"({"roots": [
        {"name": "Sun", "components": [{"type": "test.WatchedLight", "fields": {"type": "Directional"}}]},
        {"name": "Lamp", "components": [{"type": "test.WatchedLight", "fields": {"type": "Point"}}]}]})";
    s.files["scenes/TowerA.json"] = R"({"roots": [
        {"name": "TowerSun", "components": [{"type": "test.WatchedLight", "fields": {"type": "Directional"}}]}]})";
    Start(s);
    m->LoadLevel(0, 0, 0, false);
    ASSERT_TRUE(StepUntilActive("TowerA"));
    WatchedLight* towerSun = sim->world().find("TowerSun")->get<WatchedLight>();
    EXPECT_EQ(towerSun->disables, 0);  // the tower scene is not set up as a floor
    ASSERT_TRUE(StepUntilActive("FloorA1"));
    sim->step();
    struct Row {
        const char* name;
        int enabled, disabled;
    };
    // Sun is enabled on loading, then switched off and on: 2 enables, 1 disable. Lamp is a point
    // light and keeps the single enable from loading.
    for (Row r : {Row{"Sun", 2, 1}, Row{"Lamp", 1, 0}}) {
        SCOPED_TRACE(r.name);
        eng::Object* o = sim->world().find(r.name);
        ASSERT_NE(o, nullptr);
        WatchedLight* light = o->get<WatchedLight>();
        EXPECT_EQ(light->enables, r.enabled);
        EXPECT_EQ(light->disables, r.disabled);
        EXPECT_TRUE(light->enabled());
    }
}

TEST(LevelStart, TheDebugOverlayIsRegisteredOnceAndLeavesWithTheManager) {
    auto sim = level_test::start();
    LevelManager* m = LevelManager::Instance();
    sim->step();  // the manager starts
    qs::DebugManager* debug = qs::DebugManager::Instance();
    ASSERT_NE(debug, nullptr);
    // Delegates bound to the same object and method compare equal, so a fresh one built here can
    // count the manager's own registration.
    const auto overlay = qs::DebugManager::DebugDisplayDelegate::bind(m, &LevelManager::DrawDebug);
    auto registered = [&] { return std::count(debug->DebugDisplays().begin(), debug->DebugDisplays().end(), overlay); };
    EXPECT_EQ(registered(), 1);
    sim->world().destroy_now(m);
    EXPECT_EQ(registered(), 0);
}

TEST(LevelWake, StoredProgressIsReadBeforeAnythingSaves) {
    level_test::LevelSetup s;
    eng::SimOptions o;
    register_game_types();
    o.files = level_test::files(s);
    eng::Sim sim(std::move(o));
    const std::string kept =
        "|World|-1|City|0|District|0|Tower|1|Floor|2|Time|5000|Score|70|BonusClaimed|True|PerfectRun|False|NumStars|1";
    // Stored before `start`, because the manager reads its progress while waking. The world is
    // built by hand here to leave room for this step.
    sim.prefs().set_string("LevelProgressionData", kept);
    sim.start();
    ASSERT_NE(LevelManager::Instance(), nullptr);
    EXPECT_TRUE(qs::LevelProgressionData::IsLoaded());
    // Getting the same text back shows both that it was read and that no save of empty progress
    // replaced it first.
    EXPECT_EQ(qs::LevelProgressionData::GetProgressionDataToSave(), kept);
}

TEST(LevelWake, AStoredLatestLevelBeyondTheCampaignLoadsNothing) {
    level_test::LevelSetup s;
    eng::SimOptions o;
    register_game_types();
    o.files = level_test::files(s);
    eng::Sim sim(std::move(o));
    // Three indices and the endless flag. The text is well formed, so it is read back as 9, 9, 9
    // without complaint; it is the later load that finds no such floor and leaves the menu active.
    sim.prefs().set_string("LastLevelPlayed", "9|9|9|False");
    sim.start();
    qs::SaveData::Instance()->IntroMoviePlayed();  // reads the stored texts
    LevelManager& m = *LevelManager::Instance();
    EXPECT_EQ(m.LatestLevel(), CurrentLevelData(9, 9, 9));
    m.LoadLatestLevel();
    sim.steps(10);
    EXPECT_EQ(sim.engine().active_scene(), "MainMenu");
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
