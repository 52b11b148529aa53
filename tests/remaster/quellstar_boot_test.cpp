// The remaster's start-up: the movie fix before the first scene, Boot after it (quality, the fix
// object, the backdrop), and the fix object's diagnostics, dialog fix and camera pass.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "engine/platform/screen_ext.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "profile/player_save_data.hpp"
#include "remaster/quellstar_movie_fix.hpp"
#include "remaster/quellstar_remaster.hpp"
#include "remaster/quellstar_vignette.hpp"
#include "tests/remaster/remaster_sim.hpp"
#include "tests/remaster/remaster_test_types.hpp"

namespace {

using qs::QuellstarRemaster;
using remaster_test::LinesWith;
using remaster_test::RemasterFiles;
using remaster_test::RemasterSim;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compared with whole log lines below, so it has to match the logged text exactly.
constexpr const char* kClearedLine = "[QS-MV] intro movie flag cleared once";

// The stored fix key decides whether the movie flag goes. With the integer 1 stored, the flag
// survives and no line is logged. With no key, or with the text "x" in it, the flag is removed,
// the key becomes 1 and the line appears once.
TEST(RemasterMovieFix, ClearsTheTitleMovieFlagOncePerInstallBeforeTheFirstSceneLoads) {
    struct Case {
        const char* name;
        bool flagBefore;
        enum { None, One, Text } fixBefore;
        bool clears;
    };
    for (const Case& c :
         {Case{"nothing stored", false, Case::None, true}, Case{"an older build's flag", true, Case::None, true},
          Case{"fixed already", true, Case::One, false}, Case{"fix key as text", true, Case::Text, true}}) {
        SCOPED_TRACE(c.name);
        auto sim = RemasterSim();
        eng::MemoryPrefs& prefs = sim->prefs();
        if (c.flagBefore) prefs.set_string(qs::SaveData::IntroMoviePlayedKey, "1|1");
        if (c.fixBefore == Case::One) prefs.set_int(qs::QuellstarMovieFix::FixKey, 1);
        if (c.fixBefore == Case::Text) prefs.set_string(qs::QuellstarMovieFix::FixKey, "x");
        // Taken after the setup writes, so that a higher count later can come only from start-up.
        const int savesBefore = prefs.save_count();
        sim->start();
        // The flag is expected to remain only if it was stored and the case does not clear it. Of
        // the four rows that is "fixed already": true && !false gives true, while the others give
        // false.
        EXPECT_EQ(prefs.has(qs::SaveData::IntroMoviePlayedKey), c.flagBefore && !c.clears);
        EXPECT_EQ(prefs.get_int(qs::QuellstarMovieFix::FixKey), 1);
        EXPECT_EQ(LinesWith(*sim, kClearedLine).size(), c.clears ? 1u : 0u);
        if (c.clears) {
            EXPECT_GT(prefs.save_count(), savesBefore) << "the fix is saved";
            // Before the first scene: its load notice comes after the fix.
            const std::vector<std::string> order = LinesWith(*sim, "\"TitleScreen\" loaded");
            // Exactly one load notice is required first, because the loop below keeps the last
            // match and both indexes start at 0.
            ASSERT_EQ(order.size(), 1u);
            size_t fixAt = 0, loadAt = 0;
            for (size_t i = 0; i < sim->log().size(); ++i) {
                if (sim->log()[i].text == kClearedLine) fixAt = i;
                if (sim->log()[i].text.find("\"TitleScreen\" loaded") != std::string::npos) loadAt = i;
            }
            EXPECT_LT(fixAt, loadAt);
        }
    }
}

// A store whose every save fails.
class FailingPrefs final : public eng::Prefs {
protected:
    // Failing here leaves the values held in memory usable, so the test can still see that the
    // flag was removed although nothing was saved.
    bool write_all(const Map&) override { return false; }
};

TEST(RemasterMovieFix, AStoreThatCannotSaveStillLetsStartUpGoOn) {
    auto sim = RemasterSim();
    FailingPrefs prefs;
    prefs.set_string(qs::SaveData::IntroMoviePlayedKey, "1|1");
    // The store is swapped before start(), since the movie fix reads and writes it during
    // start-up.
    sim->engine().set_prefs(&prefs);
    sim->start();
    EXPECT_EQ(sim->engine().active_scene(), "TitleScreen");
    EXPECT_FALSE(prefs.has(qs::SaveData::IntroMoviePlayedKey));
    EXPECT_NE(sim->world().find("QuellstarRemaster"), nullptr) << "Boot ran after it";
    // prefs is declared after sim and so is destroyed before it. Handing the engine its earlier
    // store back keeps it from holding a pointer to a dead object while sim is torn down.
    sim->engine().set_prefs(&sim->prefs());
}

// Level 0 is raised to 2, or to the last level of a shorter table: two levels give 1 and six give
// 2. A current level of 3 is left alone, and a table with one level stays at 0. The other quality
// settings are expected in every row, whether the level moved or not.
TEST(RemasterBoot, SetsTheQualityOnlyFromLevelZeroOfATableWithMoreThanOne) {
    struct Case {
        const char* levels;
        int current, expected;
    };
    for (const Case& c : {Case{R"(["A","B"])", 0, 1}, Case{R"(["A","B","C","D","E","F"])", 0, 2},
                          Case{R"(["A","B","C","D","E","F"])", 3, 3}, Case{R"(["A"])", 0, 0}}) {
        SCOPED_TRACE(c.levels + std::string(" from ") + std::to_string(c.current));
        auto sim = RemasterSim(RemasterFiles(c.levels), c.current);
        // Full screen is static state that outlives a simulation, so it is switched off first.
        // Otherwise a true left by an earlier row would satisfy the check at the end.
        eng::ScreenExt::set_full_screen(false);
        sim->start();
        const eng::Quality& q = sim->platform().quality;
        EXPECT_EQ(q.level(), c.expected);
        EXPECT_EQ(q.anti_aliasing(), 4);
        EXPECT_EQ(q.anisotropic_filtering(), eng::AnisotropicFiltering::ForceEnable);
        EXPECT_EQ(q.anisotropic_min(), 16);
        EXPECT_EQ(q.anisotropic_max(), 16);
        EXPECT_EQ(q.master_texture_limit(), 0);
        EXPECT_TRUE(eng::ScreenExt::full_screen());
    }
}

// Loads a second scene before looking, so both objects have to survive a scene change and not
// merely exist after start-up.
TEST(RemasterBoot, TheFixObjectAndTheBlackBackdropLiveForTheRun) {
    auto sim = RemasterSim();
    // A world camera of the first scene: the backdrop still comes first.
    sim->start();
    sim->world().create_object("WorldCamera")->add<eng::Camera>();
    ASSERT_TRUE(sim->load_scene_now("Other"));
    sim->steps(4);

    eng::Object* fixes = sim->world().find("QuellstarRemaster");
    ASSERT_NE(fixes, nullptr);
    std::vector<std::string> rows;
    // The prefix keeps the engine's own components out of the list, so the comparison covers the
    // remaster's rows alone.
    for (const eng::Component* c : fixes->components())
        if (c->type().qualified.starts_with("remaster.")) rows.push_back(c->type().name);
    // The table's rows, in its order.
    EXPECT_THAT(
        rows, ElementsAre("QuellstarRemaster", "QuellstarEnemyShadows", "QuellstarUiFixes", "QuellstarMusicFix",
                          "QuellstarFistLabels", "QuellstarSplashText", "QuellstarHealthProbe", "QuellstarLevelUpFix",
                          "QuellstarBundleProbe", "QuellstarFistOrder", "QuellstarIntroMovie", "QuellstarTattooProbe"));

    eng::Object* backdrop = sim->world().find("QuellstarBackdrop");
    ASSERT_NE(backdrop, nullptr);
    const auto* cam = backdrop->get<eng::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clear_flags, eng::CameraClear::SolidColor);
    EXPECT_EQ(cam->background, (eng::Color{0, 0, 0, 1}));
    // An empty mask draws no objects, which leaves the camera with one job: to clear the screen to
    // black. The depth of -100 puts it ahead of the world cameras, so they draw over the black.
    EXPECT_EQ(cam->culling_mask, 0);
    EXPECT_EQ(cam->depth, -100);
    EXPECT_TRUE(cam->orthographic);
    EXPECT_FALSE(cam->allow_msaa);
    EXPECT_FALSE(cam->allow_hdr);
    const std::vector<eng::Camera*> cams = eng::Camera::all_enabled();
    ASSERT_FALSE(cams.empty());
    // all_enabled() is expected to list cameras in drawing order, with the backdrop first.
    EXPECT_EQ(cams.front(), cam);
    EXPECT_EQ(backdrop->get<qs::QuellstarVignette>(), nullptr) << "an orthographic camera gets no look";
    EXPECT_TRUE(sim->unclaimed_errors().empty());
}

// ---- diagnostics

std::vector<std::string> PassLines(const eng::Sim& sim) {
    std::vector<std::string> out;
    // Cuts each line before " api=", so the timing tests compare pass and scene without depending
    // on the device text. A line without that part would be kept whole, since find then returns
    // npos.
    for (const std::string& l : LinesWith(sim, "[QS-DIAG-GFX]")) out.push_back(l.substr(0, l.find(" api=")));
    return out;
}

TEST(RemasterDiagnostics, EachSceneGetsTwoPassesAtFiveAndFourteenSecondsUnlessLeftBefore) {
    auto sim = RemasterSim();
    sim->start();
    // The first frame counts as a change: passes at 5 s and 14 s after it.
    sim->step();
    // Measured after the first step, because that frame is the one that starts the scene's timer.
    const double t0 = sim->clock().unscaled_time_d();
    // The simulation runs 64 frames a second, so this waits at most 384 frames, or 6 s, for the
    // pass due at 5 s. The tolerance of 1/32 s below allows two frames either way.
    ASSERT_TRUE(sim->step_until([&] { return !PassLines(*sim).empty(); }, 64 * 6));
    EXPECT_NEAR(sim->clock().unscaled_time_d() - t0, 5, 1.0 / 32);
    // Up to 10 s more from about 5 s reaches 15 s, which leaves a second of room past the pass due
    // at 14 s.
    ASSERT_TRUE(sim->step_until([&] { return PassLines(*sim).size() == 2; }, 64 * 10));
    EXPECT_NEAR(sim->clock().unscaled_time_d() - t0, 14, 1.0 / 32);
    EXPECT_THAT(PassLines(*sim),
                ElementsAre("[QS-DIAG-GFX] pass=1 scene=TitleScreen", "[QS-DIAG-GFX] pass=2 scene=TitleScreen"));

    // The earlier TitleScreen passes would otherwise be counted with the new ones, since the scene
    // name is the same.
    sim->clear_log();
    ASSERT_TRUE(sim->load_scene_now("Other"));
    sim->steps(3 * 64);
    ASSERT_TRUE(sim->load_scene_now("TitleScreen"));
    // Returning to a scene seen before starts both passes afresh. The 15 s of 960 frames cover the
    // second pass at 14 s, and "Other", left after 192 frames, did not reach its first at 5 s.
    sim->steps(15 * 64);
    EXPECT_THAT(PassLines(*sim),
                ElementsAre("[QS-DIAG-GFX] pass=1 scene=TitleScreen", "[QS-DIAG-GFX] pass=2 scene=TitleScreen"))
        << "the scene left at 3 s gets none";
}

TEST(RemasterDiagnostics, TheGraphicsAndShaderLinesNameTheDeviceAndEachProbedShader) {
    // The extra table entry declares a shader as unsupported, so one line shows all three
    // outcomes: ok for a usable shader, UNSUPPORTED for this one and MISSING for names the project
    // does not declare.
    auto sim = RemasterSim(RemasterFiles(R"(["A","B"])", R"(,{"name":"Transparent/Diffuse","supported":false})"));
    sim->start();
    // 328 frames end just past the first pass at 5 s and well before the second at 14 s, so each
    // tag is expected once.
    sim->steps(5 * 64 + 8);
    EXPECT_THAT(LinesWith(*sim, "[QS-DIAG-GFX]"),
                ElementsAre("[QS-DIAG-GFX] pass=1 scene=TitleScreen api=Headless 1.0 screen=1280x720 "
                            "safe=(0, 0, 1280, 720) AA=4"));
    EXPECT_THAT(LinesWith(*sim, "[QS-DIAG-SHADERS]"),
                ElementsAre("[QS-DIAG-SHADERS] Unlit/RV Transparent Colored=MISSING | "
                            "Unlit/RV Transparent Colored (SoftClip)=MISSING | Unlit/Transparent Colored=MISSING | "
                            "Unlit/Transparent Colored (SoftClip)=MISSING | Mobile/Unlit (Supports Lightmap)=MISSING | "
                            "Transparent/Diffuse=UNSUPPORTED | Hidden/QuellstarVignette=ok | "
                            "Projector/Multiply=MISSING | "));
}

TEST(RemasterDiagnostics, TheShippedProjectDeclaresTheFourShadersOfTheLayer) {
    register_game_types();
    // Reads the project's real content folder instead of the made-up files of the other tests, so
    // removing one of the four shaders from the project shows up here as MISSING.
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    eng::Object* o = sim.world().create_object("Probe");
    auto* fixes = o->add<QuellstarRemaster>();
    // Called directly, the pass writes its lines at once, without a wait for the 5 s timer.
    fixes->Diagnose(1);
    EXPECT_THAT(LinesWith(sim, "[QS-DIAG-SHADERS]"),
                ElementsAre("[QS-DIAG-SHADERS] Unlit/RV Transparent Colored=ok | "
                            "Unlit/RV Transparent Colored (SoftClip)=MISSING | Unlit/Transparent Colored=MISSING | "
                            "Unlit/Transparent Colored (SoftClip)=MISSING | Mobile/Unlit (Supports Lightmap)=ok | "
                            "Transparent/Diffuse=MISSING | Hidden/QuellstarVignette=ok | Projector/Multiply=ok | "));
}

// Loads the scene directly and places its own fix component instead of running start-up, so a test
// can build a hierarchy and ask for a pass when it is complete.
class RemasterSprites : public ::testing::Test {
protected:
    void SetUp() override {
        sim = RemasterSim();
        remaster_test::RegisterRemasterTestTypes();
        sim->load_scene_now("TitleScreen");
        fixes = sim->world().create_object("Fixes")->add<QuellstarRemaster>();
    }
    eng::ui::Sprite* SpriteAt(eng::Object* parent, const std::string& name) {
        return sim->world().create_object(name, parent)->add<eng::ui::Sprite>();
    }
    std::vector<std::string> SpriteLines() {
        // Clearing first limits the result to the pass made here, so the method can be called
        // again in the same test.
        sim->clear_log();
        fixes->Diagnose(1);
        return LinesWith(*sim, "[QS-DIAG-SPRITE]");
    }
    std::unique_ptr<eng::Sim> sim;
    // Belongs to an object of the loaded scene, so a test that loads a scene again must set it
    // anew before calling SpriteLines().
    QuellstarRemaster* fixes = nullptr;
};

TEST_F(RemasterSprites, OnlyTheProbedPathsCountAndAPassStopsAtThirteenLines) {
    eng::Object* story = sim->world().create_object("Panel_1_StoryMode");
    // Twenty sprites lie under a probed panel, which is seven more than the 13 lines a pass may
    // write.
    for (int i = 0; i < 20; ++i) SpriteAt(story, "S" + std::to_string(i));
    EXPECT_EQ(SpriteLines().size(), 13u);

    // The reload drops the twenty sprites along with the Fixes object. The member is replaced
    // right after it because SpriteLines() would otherwise use a component that is gone.
    ASSERT_TRUE(sim->load_scene_now("TitleScreen"));
    fixes = sim->world().create_object("Fixes")->add<QuellstarRemaster>();
    eng::Object* dialog = sim->world().create_object("Dialog");
    // Of the three sprites made here one line is expected. Dialog/Button_OK is a probed path,
    // Panel_3 is not, and the sprite under Panel_2_ArcadeMode is left out because its panel is
    // inactive.
    SpriteAt(sim->world().create_object("Button_OK", dialog), "Face");
    SpriteAt(sim->world().create_object("Panel_3"), "Other");
    eng::Object* hidden = sim->world().create_object("Panel_2_ArcadeMode");
    SpriteAt(hidden, "Off");
    hidden->set_active(false);
    const std::vector<std::string> lines = SpriteLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("[QS-DIAG-SPRITE] Dialog/Button_OK/Face [Sprite] active=True enabled=True "))
        << lines[0];
}

// Three sprites cover the optional parts of a line: one without a material, one whose material has
// no texture, and one whose material has a texture but no shader name.
TEST_F(RemasterSprites, ALineShowsTheSpriteItsMaterialAndEveryPanelFromItsOwnObjectUp) {
    eng::Object* story = sim->world().create_object("Panel_1_StoryMode");
    story->add<eng::ui::Panel>()->alpha = 0.5f;
    eng::Object* button = sim->world().create_object("Button", story);
    // A second panel below the story panel gives the button's sprites two panels to list, the
    // nearest first. Plain hangs directly on the story panel and lists one.
    button->add<eng::ui::Panel>()->depth_pass = true;
    eng::ui::Sprite* plain = SpriteAt(story, "Plain");
    plain->set_sprite_name("btn");
    plain->set_depth(3);
    eng::ui::Sprite* dressed = SpriteAt(button, "Dressed");
    auto* mat = eng::make_asset<eng::Material>();
    mat->name = "ButtonMat";
    mat->shader_name = "Hidden/QuellstarVignette";
    dressed->set_material(mat);
    eng::ui::Sprite* textured = SpriteAt(button, "Textured");
    auto* withTex = eng::make_asset<eng::Material>();
    withTex->name = "Atlas";
    auto* tex = eng::make_asset<eng::RenderTexture>();
    tex->set_size(64, 32);
    tex->name = "atlas_tex";
    withTex->set_main_texture(tex);
    textured->set_material(withTex);

    // The lines are expected in the order in which the sprites were made: Plain, Dressed,
    // Textured.
    const std::vector<std::string> lines = SpriteLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "[QS-DIAG-SPRITE] Panel_1_StoryMode/Plain [Sprite] active=True enabled=True sprite=btn "
              "color=RGBA(1.000, 1.000, 1.000, 1.000) depth=3 pos=(0, 0, 0) scale=(1, 1, 1) "
              "| panel Panel_1_StoryMode alpha=0.5 clip=0 depthPass=False");
    EXPECT_THAT(lines[1], ::testing::HasSubstr(" mat=ButtonMat shader=Hidden/QuellstarVignette queue=2000 tex=none "
                                               "| panel Button alpha=1 clip=0 depthPass=True "
                                               "| panel Panel_1_StoryMode alpha=0.5"));
    // No shader name was set on this material, so nothing follows "shader=". The texture is
    // written as its name and size, 64x32.
    EXPECT_THAT(lines[2], ::testing::HasSubstr(" mat=Atlas shader= queue=2000 tex=atlas_tex 64x32 | panel Button"));
    // Without a material the whole part from mat= to tex= is left out, not printed with empty
    // values.
    EXPECT_EQ(lines[0].find("mat="), std::string::npos);
}

TEST_F(RemasterSprites, AMemberThatCannotBeReadPrintsEmpty) {
    eng::Object* story = sim->world().create_object("Panel_1_StoryMode");
    // A sprite whose members fail to read must still get its line: sprite and color stay empty and
    // depth reads 0, while active and enabled are shown as usual.
    story->add<remaster_test::UnreadableSprite>();
    const std::vector<std::string> lines = SpriteLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], ::testing::HasSubstr("[UnreadableSprite] active=True enabled=True sprite= color= depth=0"));
}

// ---- dialogs

class RemasterDialogs : public ::testing::Test {
protected:
    // Both dialogs are hidden before the fix component is added, and four frames pass with them
    // hidden, so a test that shows one gives it a fresh time.
    void SetUp() override {
        sim = RemasterSim();
        sim->load_scene_now("TitleScreen");
        ok = sim->world().create_object("Panel_IGMTemplate_OK");
        chain = sim->world().create_object("Panel_IGMTemplate_OK_Chain");
        ok->set_active(false);
        chain->set_active(false);
        sim->world().create_object("Fixes")->add<QuellstarRemaster>();
        sim->steps(4);
    }
    std::unique_ptr<eng::Sim> sim;
    eng::Object* ok = nullptr;
    eng::Object* chain = nullptr;
};

// The dialog shown first is hidden, so OK goes when the chain dialog follows after 1 s and stays
// when it was itself the later one. A gap of 0 or 0.3 s counts as a tie, and then the plain dialog
// wins.
TEST_F(RemasterDialogs, TheEarlierOfTwoDialogsIsHiddenAndATieKeepsThePlainOne) {
    struct Case {
        const char* name;
        double chainAfterOk;  // seconds; negative when the chain dialog comes first
        bool okStays;
    };
    for (const Case& c : {Case{"both in one check", 0, true}, Case{"chain 1 s after", 1, false},
                          Case{"chain 0.3 s after", 0.3, true}, Case{"chain 1 s before", -1, true}}) {
        SCOPED_TRACE(c.name);
        eng::Object* first = c.chainAfterOk < 0 ? chain : ok;
        eng::Object* second = c.chainAfterOk < 0 ? ok : chain;
        first->set_active(true);
        // The gap becomes whole frames: 1 s is 64, 0.3 s is 19.2 cut to 19, and 0 shows both
        // dialogs before any frame runs.
        sim->steps(int(std::abs(c.chainAfterOk) * 64));
        second->set_active(true);
        // Half a second gives the fix time to notice the second dialog and hide one of the two.
        sim->steps(32);
        EXPECT_EQ(ok->active_self(), c.okStays);
        EXPECT_EQ(chain->active_self(), !c.okStays);
        // The rows share one simulation, so both dialogs are hidden and left so for half a second.
        // Without that, the next row would start with the times of this one.
        ok->set_active(false);
        chain->set_active(false);
        sim->steps(32);
    }
}

TEST_F(RemasterDialogs, ALoneDialogStaysAndOneShownAgainIsTimedAnew) {
    chain->set_active(true);
    sim->steps(3 * 64);
    EXPECT_TRUE(chain->active_self()) << "alone, untouched";
    ok->set_active(true);
    sim->steps(32);
    EXPECT_FALSE(chain->active_self()) << "the older one goes";
    EXPECT_TRUE(ok->active_self());
    // The chain dialog again, 2 s later: now it is the newer one.
    sim->steps(2 * 64);
    // If the chain dialog kept the time of its first showing, it would count as the older one here
    // and be hidden again. Hiding it has to forget that time.
    chain->set_active(true);
    sim->steps(32);
    EXPECT_FALSE(ok->active_self());
    EXPECT_TRUE(chain->active_self());
}

// ---- cameras

size_t LooksOn(const eng::Object& o) {
    // Counts the looks instead of asking for one, because a lookup by type would not reveal a
    // second look on the same object.
    size_t n = 0;
    for (const eng::Component* c : o.components())
        if (dynamic_cast<const qs::QuellstarVignette*>(c)) ++n;
    return n;
}

// One enabled perspective camera qualifies at once and one qualifies when it is enabled later.
// Each of the other five differs from them in a single property: a render target, orthographic
// projection, an empty culling mask, or clear flags of Depth or Nothing. A camera with any one of
// these must stay without a look.
TEST(RemasterCameras, EveryWorldCameraGetsOneLookWithinHalfASecondAndNoOtherDoes) {
    auto sim = RemasterSim();
    sim->start();
    eng::World& world = sim->world();
    auto* perspective = world.create_object("World")->add<eng::Camera>();
    auto* late = world.create_object("Late")->add<eng::Camera>();
    late->set_enabled(false);
    auto* target = world.create_object("Target")->add<eng::Camera>();
    target->target = eng::make_asset<eng::RenderTexture>();
    auto* ortho = world.create_object("Ortho")->add<eng::Camera>();
    ortho->orthographic = true;
    auto* masked = world.create_object("Masked")->add<eng::Camera>();
    masked->culling_mask = 0;
    auto* depthOnly = world.create_object("DepthOnly")->add<eng::Camera>();
    depthOnly->clear_flags = eng::CameraClear::Depth;
    auto* nothing = world.create_object("Nothing")->add<eng::Camera>();
    nothing->clear_flags = eng::CameraClear::Nothing;

    // 33 frames are one more than half a second, the longest a new or newly enabled camera may
    // wait for its look.
    sim->steps(33);
    EXPECT_EQ(LooksOn(perspective->object()), 1u);
    late->set_enabled(true);
    sim->steps(33);
    EXPECT_EQ(LooksOn(late->object()), 1u);
    // Three more seconds leave room for several further camera passes, which must not add a second
    // look to a camera that has one.
    sim->steps(3 * 64);
    EXPECT_EQ(LooksOn(perspective->object()), 1u) << "exactly one";
    for (eng::Camera* cam : {target, ortho, masked, depthOnly, nothing})
        EXPECT_EQ(cam->object().get<qs::QuellstarVignette>(), nullptr) << cam->object().name();
}

}  // namespace
