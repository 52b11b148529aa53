/*
 * Runs a simulated engine for some seconds of game time and checks what the music fix does to
 * sources, when it asks for level music and what it reports. A test loads a scene, builds the
 * music panel and manager it needs, adds the persistent host that carries the fix, then steps time
 * forward. Results are read from the log, from the sources and from a list that the manager's
 * delegate fills. The fix counts from the start of each scene: a report at 3 s, the silence check
 * at 4 s and a second report at 10 s.
 */
#include "remaster/quellstar_music_fix.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/register_types.hpp"
#include "engine/audio/audio.hpp"
#include "engine/content/content.hpp"
#include "engine/platform/platform.hpp"
#include "engine/testkit/sim.hpp"
#include "levels/audio_manager.hpp"
#include "tests/remaster/remaster_sim.hpp"

namespace {

using qs::AudioManager;
using qs::QuellstarMusicFix;

// The level word may follow a prefix, as in Lighthouse_Floor1, or end the name, as in
// EndlessStreet. Case matters: "floor1" is no level, and neither is "Lighthouse" without its
// floor.
TEST(QuellstarMusicFix, IsLevelTellsFloorsTowersStreetsAndEndlessScenes) {
    const struct {
        const char* scene;
        bool level;
    } cases[] = {{"Lighthouse_Floor1", true}, {"Tower_7", true},   {"Street_2", true},    {"EndlessStreet", true},
                 {"Endless_Floor", true},     {"MainMenu", false}, {"Lighthouse", false}, {"floor1", false}};
    for (const auto& c : cases) EXPECT_EQ(QuellstarMusicFix::IsLevel(c.scene), c.level) << c.scene;
}

// Fixture with three empty scenes and one audio clip, so the objects in play are those a test
// makes itself. SetUp can be called again within a test to start over with a new engine, after
// which pointers from the old one are dead.
class MusicFixTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_game_types();
        eng::SimOptions options;
        options.files["project.json"] = R"({"first_scene":"MainMenu","layers":["Default"]})";
        for (const char* scene : {"Lighthouse_Floor1", "Tower_7", "MainMenu"})
            options.files[std::string("scenes/") + scene + ".json"] = R"({"roots":[]})";
        // Only level_a gets a file. The manager's piece also names level_b, which therefore cannot
        // be found; the report test relies on that.
        options.files["resources/level_a.json"] =
            R"({"type":"eng.AudioClip","fields":{"name":"level_a","length":11.6}})";
        sim.reset();  // one engine per thread: the old one goes first
        sim = std::make_unique<eng::Sim>(options);
        Ears();
    }

    // The listener is not persistent: a scene load takes it away, so tests call this again after
    // loading.
    void Ears() { sim->world().create_object("Ears")->add<eng::AudioListener>(); }

    // The music player's object with two sources at that blend.
    qs::MusicPanel* Panel(float blend) {
        eng::Object* o = sim->world().create_object("MusicPanel(Clone)");
        for (int i = 0; i < 2; ++i) {
            auto* s = o->add<eng::AudioSource>();
            s->spatial_blend = blend;
            // Keeps the sources silent until a test plays one, which is what the silence check
            // needs.
            s->play_on_awake = false;
        }
        return o->add<qs::MusicPanel>();
    }

    // The delegate records the request and plays nothing, so the level stays silent after being
    // served. A fix that kept asking would therefore show up as a second entry.
    AudioManager* Manager() {
        auto* m = sim->world().create_object("AudioManager")->add<AudioManager>();
        AudioManager::MusicPiece piece;
        piece.clipType = AudioManager::MusicClip::GamePlayNormal;
        piece.clipNames = {"level_a", "level_b"};
        m->musicPieces.push_back(piece);
        // Stands for a connected music player: what the manager hands it is what was asked for.
        m->playDel = [this](const AudioManager::MusicPiece& p) { asked.push_back(p.clipType); };
        return m;
    }

    // Persistent, as the boot makes it.
    void Host() {
        eng::Object* host = sim->world().create_object("QuellstarRemaster");
        // One host lives through all the scene loads of a test, so the once-per-scene rule is
        // tested on a single component.
        sim->world().mark_persistent(host);
        host->add<QuellstarMusicFix>();
    }
    // The engine runs 64 steps a second and the fraction is cut off: 3.9 s is 249.6, so 249 steps.
    void Seconds(double s) { sim->steps(int(s * 64)); }

    std::unique_ptr<eng::Sim> sim;
    std::vector<AudioManager::MusicClip> asked;
};

TEST_F(MusicFixTest, MusicSourcesAreMadeFlatOnceAndDopplerGoesSilently) {
    qs::MusicPanel* panel = Panel(0.5f);
    Host();
    sim->steps(3);
    // Two sources make two lines although three frames have run, so a source already made flat is
    // not reported again.
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-AUDIO] music source was 3D (blend 0.5), made 2D"), 2u)
        << "one line per source";
    for (eng::Component* c : panel->object().components())
        if (auto* s = dynamic_cast<eng::AudioSource*>(c)) {
            EXPECT_EQ(s->spatial_blend, 0);
            EXPECT_EQ(s->doppler_level, 0);
        }

    // Starts over with a new engine for a source that is flat from the beginning.
    SetUp();
    auto* source = sim->world().create_object("MusicPanel")->add<eng::AudioSource>();
    // Without this precondition, the zero checked below could be the starting value and would
    // prove nothing.
    ASSERT_EQ(source->doppler_level, 1) << "the engine's default";
    source->object().add<qs::MusicPanel>();
    Host();
    sim->steps(2);
    EXPECT_EQ(source->doppler_level, 0);
    EXPECT_EQ(remaster_test::CountLines(*sim, "made 2D"), 0u) << "flat already: no line";
}

TEST_F(MusicFixTest, ASilentLevelGetsItsMusicOnceAt4Seconds) {
    sim->load_scene_now("Lighthouse_Floor1");
    Panel(0);
    AudioManager* manager = Manager();
    Host();
    // 249 steps are just short of 4 s, which is step 256. The next 0.2 s add 12 steps and reach
    // 261, just past it.
    Seconds(3.9);
    EXPECT_TRUE(asked.empty());
    Seconds(0.2);
    EXPECT_TRUE(sim->logged("[QS-AUDIO] level music was NOT playing, starting it"));
    EXPECT_EQ(asked, std::vector{AudioManager::MusicClip::GamePlayNormal});
    // The piece has two clip names, so one request moves the index from 0 to 1; a second would
    // move it again.
    EXPECT_EQ(manager->musicPieces[0].currentClipIndex, 1) << "its index moved once";
    Seconds(10);
    EXPECT_EQ(asked.size(), 1u) << "and not again in this scene";
    EXPECT_EQ(remaster_test::CountLines(*sim, "NOT playing"), 1u);
}

TEST_F(MusicFixTest, EnsureAsksOnlyInSilentLevelsAndOncePerScene) {
    // Playing music, no manager, a front-end scene, a level left early, then a new level.
    sim->load_scene_now("Tower_7");
    qs::MusicPanel* panel = Panel(0);
    AudioManager* manager = Manager();
    auto* clip = eng::Resources::load<eng::AudioClip>("level_a");
    ASSERT_NE(clip, nullptr);
    // One of the two sources is started and the other left silent: a single playing source is
    // enough for the level to count as having music.
    for (eng::Component* c : panel->object().components())
        if (auto* s = dynamic_cast<eng::AudioSource*>(c)) {
            s->clip = eng::AssetRef<eng::AudioClip>(clip);
            s->loop = true;
            s->play();
            break;
        }
    Host();
    Seconds(4.2);
    EXPECT_TRUE(sim->logged("[QS-AUDIO] level music already playing"));
    EXPECT_TRUE(asked.empty());

    // The panel and the manager are persistent: take them away by hand.
    sim->world().destroy(&panel->object());
    sim->world().destroy(&manager->object());
    sim->load_scene_now("MainMenu");
    Ears();
    Seconds(4.2);
    // With the manager gone, a check in this scene would have logged that line, so its absence
    // shows that no check was made.
    EXPECT_FALSE(sim->logged("no AudioManager")) << "a front-end scene asks for nothing";

    sim->load_scene_now("Tower_7");
    Ears();
    // Leaves the tower before its 4 s are up. A count that ran on through the load would end
    // during the next scene and log a second line.
    Seconds(2);
    sim->load_scene_now("Lighthouse_Floor1");
    Ears();
    Seconds(4.2);
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-AUDIO] no AudioManager in this level"), 1u)
        << "the tower left at 2 s asked nothing";

    // The same tower for the third time: the rule goes by scene load and not by scene name, so a
    // new request is due.
    sim->load_scene_now("Tower_7");
    Ears();
    Manager();
    Seconds(4.2);
    EXPECT_EQ(asked.size(), 1u) << "each new scene asks once again";
}

TEST_F(MusicFixTest, ReportsAt3And10SecondsDescribeTheAudioState) {
    sim->load_scene_now("Lighthouse_Floor1");
    Panel(0);
    AudioManager* manager = Manager();
    Ears();
    Host();
    Seconds(3.1);
    // The quality numbers are read from the platform, so the expected line holds whatever they
    // are.
    EXPECT_TRUE(
        sim->logged("[QS-AUDIO] t3 scene=Lighthouse_Floor1 quality=" + std::to_string(eng::platform().quality.level()) +
                    "/" + std::to_string(eng::platform().quality.count()) +
                    " listenerVol=1 paused=False listeners=1 Music=True SFX=True playDel=True"));
    // The length is rounded to whole seconds, 11.6 to 12, and each clip entry ends in two spaces,
    // the last one too.
    EXPECT_TRUE(sim->logged("[QS-AUDIO] piece GamePlayNormal: level_a=ok(12s)  level_b=NOT FOUND  "));
    EXPECT_EQ(remaster_test::CountLines(
                  *sim, "[QS-AUDIO] source enabled=True playing=False clip=none vol=1 mute=False loop=False"),
              2u);
    EXPECT_FALSE(sim->logged("t10"));
    // 198 steps and then 448 make 646, about 10.1 s, just past the second report.
    Seconds(7);
    EXPECT_TRUE(sim->logged("[QS-AUDIO] t10 scene=Lighthouse_Floor1"));
    EXPECT_EQ(remaster_test::CountLines(*sim, "[QS-AUDIO] t3 "), 1u);

    sim->world().destroy(&manager->object());
    sim->load_scene_now("MainMenu");
    Ears();
    // The count below covers all the fix's lines, so those from the level before must go.
    sim->clear_log();
    Seconds(3.1);
    ASSERT_EQ(remaster_test::CountLines(*sim, "[QS-AUDIO]"), 1u) << "no manager: one line and nothing more";
    EXPECT_TRUE(sim->log().back().text.ends_with("listeners=1 AudioManager=NONE"));

    // The panel outlives a scene load, so it has to be destroyed for the report to find none.
    for (eng::Object* r : sim->world().roots())
        if (r->get<qs::MusicPanel>()) sim->world().destroy(r);
    sim->load_scene_now("Tower_7");
    Ears();
    Manager();
    sim->clear_log();
    Seconds(3.1);
    EXPECT_TRUE(sim->logged("[QS-AUDIO] MusicPanel=NONE"));
}

}  // namespace
