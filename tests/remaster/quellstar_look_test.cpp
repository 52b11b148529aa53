// The remaster's look: a converted scene's lightmaps and look values as shader values, and the
// per-camera pass through the vignette shader with the engine's shared values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "remaster/quellstar_legacy_lightmaps.hpp"
#include "remaster/quellstar_vignette.hpp"
#include "tests/remaster/remaster_sim.hpp"

namespace {

using qs::QuellstarLegacyLightmaps;
using qs::QuellstarVignette;
using remaster_test::LinesWith;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fixture that gives every test a fresh simulated game in the scene "Other" and three distinct
// textures, so a pointer comparison tells which lightmap landed in which slot. Tests build
// renderers, wake a lightmaps component over them, then read the result back from shader globals,
// renderer property blocks or the log.
class RemasterLook : public ::testing::Test {
protected:
    void SetUp() override {
        sim = remaster_test::RemasterSim();
        ASSERT_TRUE(sim->load_scene_now("Other"));
        for (int i = 0; i < 3; ++i) maps.push_back(eng::make_asset<eng::Texture2D>());
    }
    // Names may repeat between calls; tests hold on to the returned pointer and never look a
    // renderer up by name.
    eng::MeshRenderer* Renderer(const std::string& name) {
        return sim->world().create_object(name)->add<eng::MeshRenderer>();
    }
    // The component on an inactive object, set up, then woken.
    QuellstarLegacyLightmaps* Wake(const std::function<void(QuellstarLegacyLightmaps&)>& set) {
        eng::Object* o = sim->world().create_object("Lightmaps");
        // Inactive before the component is added, so it does not wake until the fields are filled
        // in; waking is when it upgrades its settings and publishes.
        o->set_active(false);
        auto* lm = o->add<QuellstarLegacyLightmaps>();
        // These two versions keep the upgrade on waking from replacing the values a test sets. The
        // callback runs afterwards, so a test can still lower them.
        lm->settingsVersion = 2;
        lm->remasterVersion = 1;
        set(*lm);
        o->set_active(true);
        return lm;
    }
    // Reads the index from the renderer's own property block, not from its material, which other
    // renderers may share.
    static float Idx(const eng::Renderer& r) {
        eng::MaterialPropertyBlock b;
        r.get_property_block(b);
        return b.get_float("_QSLmIdx");
    }
    static eng::Vec4 ST(const eng::Renderer& r) {
        eng::MaterialPropertyBlock b;
        r.get_property_block(b);
        return b.get_vector("_QSLmST");
    }

    std::unique_ptr<eng::Sim> sim;
    std::vector<eng::Texture2D*> maps;
};

TEST_F(RemasterLook, ApplyPublishesTheLightmapsAndEachRenderersIndexAndScaleOffset) {
    // One lightmap fills every slot.
    auto* a = Renderer("A");
    Wake([&](QuellstarLegacyLightmaps& lm) {
        // With a single lightmap, slots 1 to 3 lie past the end of the list and fall back to
        // lightmap 0, so all four globals hold the same texture.
        lm.lightmaps = {maps[0]};
        lm.renderers = {eng::Ref<eng::Renderer>(a)};
        lm.indices = {0};
        lm.gamma = 2.2f;
        lm.rgbm = true;
    });
    for (const char* slot : {"_QSLm0", "_QSLm1", "_QSLm2", "_QSLm3"})
        EXPECT_EQ(eng::Shader::global_texture(slot), maps[0]) << slot;
    EXPECT_EQ(eng::Shader::global_float("_QSLmGamma"), 2.2f);
    EXPECT_EQ(eng::Shader::global_float("_QSLightmapRGBM"), 1);
    EXPECT_EQ(eng::Shader::global_float("_QSLmSoft"), 1);
    // Brightness is not set above, so 0.45 is what the component publishes when left alone.
    EXPECT_EQ(eng::Shader::global_float("_QSBright"), 0.45f) << "the look values too";
    // No scale offsets were given, and the renderer still gets the identity: scale 1, 1 and offset
    // 0, 0.
    EXPECT_EQ(ST(*a), (eng::Vec4{1, 1, 0, 0}));

    struct Case {
        const char* name;
        int lightmaps;
        bool swap, inAtlas;
        std::vector<float> idx;
        eng::Vec4 st;
    };
    // Both renderers start with indices 0 and 1. With two lightmaps the swap turns them into 1 and
    // 0; with three they stay. While the UVs are already in the atlas, the stored 2, 3, 0.25, 0.5
    // is ignored for the identity; the last case clears that flag and the stored vector comes
    // through.
    for (const Case& c : {Case{"swap of two", 2, true, true, {1, 0}, {1, 1, 0, 0}},
                          Case{"swap of three does nothing", 3, true, true, {0, 1}, {1, 1, 0, 0}},
                          Case{"stored scale and offset", 2, false, false, {0, 1}, {2, 3, 0.25f, 0.5f}}}) {
        SCOPED_TRACE(c.name);
        auto* r0 = Renderer("R0");
        auto* r1 = Renderer("R1");
        // Components from earlier cases stay in the world, but no frame is run in this test, so
        // the globals read below are those published by the latest waking.
        Wake([&](QuellstarLegacyLightmaps& lm) {
            lm.lightmaps.assign(maps.begin(), maps.begin() + c.lightmaps);
            lm.renderers = {eng::Ref<eng::Renderer>(r0), eng::Ref<eng::Renderer>(r1)};
            lm.indices = {0, 1};
            lm.scaleOffsets = {{2, 3, 0.25f, 0.5f}, {2, 3, 0.25f, 0.5f}};
            lm.swapLightmaps = c.swap;
            lm.uvsAlreadyInAtlas = c.inAtlas;
        });
        EXPECT_EQ(Idx(*r0), c.idx[0]);
        EXPECT_EQ(Idx(*r1), c.idx[1]);
        EXPECT_EQ(ST(*r0), c.st);
        // The swap changes the renderers' indices and leaves the texture slots alone: slot 1 holds
        // the second lightmap in the swapped case too.
        EXPECT_EQ(eng::Shader::global_texture("_QSLm1"), maps[1]);
        EXPECT_EQ(eng::Shader::global_texture("_QSLm3"), maps[0]) << "a slot past the end takes lightmap 0";
    }
}

TEST_F(RemasterLook, RenderersSharingAMaterialDifferOnlyInTheirOwnBlocks) {
    auto* shared = eng::make_asset<eng::Material>();
    auto* a = Renderer("A");
    auto* b = Renderer("B");
    a->set_shared_material(shared);
    b->set_shared_material(shared);
    Wake([&](QuellstarLegacyLightmaps& lm) {
        lm.lightmaps = {maps[0], maps[1]};
        lm.renderers = {eng::Ref<eng::Renderer>(a), eng::Ref<eng::Renderer>(b)};
        lm.indices = {0, 1};
    });
    EXPECT_EQ(Idx(*a), 0);
    EXPECT_EQ(Idx(*b), 1);
    // An index written to the shared material would reach both renderers, and the later one would
    // win.
    EXPECT_TRUE(shared->floats.empty() && shared->vectors.empty()) << "the material is untouched";
    // Private material copies would also give the right indices, but the renderers would no longer
    // share one material.
    EXPECT_FALSE(a->has_own_materials());
}

TEST_F(RemasterLook, TheLogLineCountsTheRenderersLitAndShortArraysSkipOnlyTheirRenderer) {
    // "empty" is the position of a null renderer, or -1 for none. "firstShort" is text the warning
    // must contain, naming the first position that an array fails to cover.
    struct Case {
        const char* name;
        int renderers, empty, indices, scaleOffsets;
        bool inAtlas;
        const char* line;
        int warnings;
        const char* firstShort;
    };
    // The count is renderers lit over slots listed. One null among six gives 5/6 with no warning.
    // Two indices for three renderers leave out position 2. One scale offset for three leaves out
    // positions 1 and 2, yet gives a single warning that names position 1. The same short array
    // passes with 3/3 when the UVs are already in the atlas, because the offsets are not read.
    for (const Case& c :
         {Case{"an empty slot", 6, 1, 6, 6, true, "[QS-LM] lightmaps=2 renderersApplied=5/6 scene=Other", 0, ""},
          Case{"fewer indices", 3, -1, 2, 3, true, "[QS-LM] lightmaps=2 renderersApplied=2/3 scene=Other", 1,
               "renderer 2 "},
          Case{"fewer scale offsets read", 3, -1, 3, 1, false, "[QS-LM] lightmaps=2 renderersApplied=1/3 scene=Other",
               1, "renderer 1 "},
          Case{"fewer scale offsets unread", 3, -1, 3, 1, true, "[QS-LM] lightmaps=2 renderersApplied=3/3 scene=Other",
               0, ""}}) {
        SCOPED_TRACE(c.name);
        // The checks below expect exact numbers of lines, so lines from the case before must go.
        sim->clear_log();
        std::vector<eng::MeshRenderer*> made;
        QuellstarLegacyLightmaps* lm = Wake([&](QuellstarLegacyLightmaps& l) {
            l.lightmaps = {maps[0], maps[1]};
            for (int i = 0; i < c.renderers; ++i) {
                // The null is kept in "made" as well, so positions there match those in the
                // component's list.
                made.push_back(i == c.empty ? nullptr : Renderer("R" + std::to_string(i)));
                l.renderers.push_back(made.back() ? eng::Ref<eng::Renderer>(made.back()) : eng::Ref<eng::Renderer>());
            }
            l.indices.assign(size_t(c.indices), 1);
            l.scaleOffsets.assign(size_t(c.scaleOffsets), eng::Vec4{1, 1, 0, 0});
            l.uvsAlreadyInAtlas = c.inAtlas;
        });
        EXPECT_THAT(LinesWith(*sim, "renderersApplied"), ElementsAre(c.line));
        std::vector<std::string> warnings;
        for (const eng::LogRecord& r : sim->log())
            if (r.level == eng::LogLevel::Warning) warnings.push_back(r.text);
        EXPECT_EQ(warnings.size(), size_t(c.warnings));
        // The cases with a warning have no empty slot, so the first renderer exists and can be
        // read here.
        if (c.warnings) {
            EXPECT_THAT(warnings[0], ::testing::HasSubstr(c.firstShort)) << "the first short position";
            EXPECT_EQ(Idx(*made[0]), 1) << "the renderers before it are lit";
        }
        // Removed at once, so the next case runs with its own component alone.
        sim->world().destroy_now(&lm->object());
    }
}

// Starting from lower versions, waking raises both numbers and replaces the values set here,
// except the sharpening. The inputs differ from the expected results, so a field that was skipped
// would show.
TEST_F(RemasterLook, OlderSettingsAreUpgradedOnWakingAndSharpenIsKept) {
    auto* lm = Wake([&](QuellstarLegacyLightmaps& l) {
        l.settingsVersion = 1;
        l.remasterVersion = 0;
        l.remasterGlow = 9;
        l.highlightKnee = 9;
        l.remasterSharpen = 0.4f;
        l.vignette = 0.9f;
        l.gamma = 3;
        l.flipV = true;
        l.uvsAlreadyInAtlas = false;
    });
    EXPECT_EQ(lm->remasterVersion, 1);
    EXPECT_EQ(lm->settingsVersion, 2);
    EXPECT_EQ(lm->remasterGlow, 0.1f);
    EXPECT_EQ(lm->highlightKnee, 0.7f);
    EXPECT_EQ(lm->remasterSharpen, 0.4f);
    EXPECT_EQ(lm->vignette, 0);
    EXPECT_EQ(lm->gamma, 1);
    EXPECT_FALSE(lm->flipV);
    EXPECT_TRUE(lm->uvsAlreadyInAtlas);
    EXPECT_THAT(LinesWith(*sim, "[QS-LM]"), IsEmpty()) << "no lightmaps, no line";
}

TEST_F(RemasterLook, WithoutLightmapsNothingIsPublishedButTheFrameStepStillRuns) {
    // Markers the component would not publish by itself: a -5 that is still there means nothing
    // was written to that global.
    eng::Shader::set_global_float("_QSLmGamma", -5);
    eng::Shader::set_global_float("_QSBright", -5);
    Wake([&](QuellstarLegacyLightmaps& l) {
        l.vignette = 0.3f;
        l.brightness = 0.7f;
    });
    EXPECT_EQ(eng::Shader::global_float("_QSLmGamma"), -5);
    EXPECT_EQ(eng::Shader::global_float("_QSBright"), -5);
    // The frame step writes the look values, so brightness arrives now, while the lightmap gamma
    // keeps its marker because there is no lightmap to publish.
    sim->steps(2);
    EXPECT_EQ(eng::Shader::global_float("_QSLmGamma"), -5);
    EXPECT_EQ(eng::Shader::global_float("_QSBright"), 0.7f);
    EXPECT_EQ(QuellstarVignette::Values().Strength, 0.3f);
}

TEST_F(RemasterLook, TheLookFollowsTheSceneEveryFrameReachesTheMainCameraAndOutlivesTheScene) {
    eng::Object* camObject = sim->world().create_object("Main");
    camObject->set_tag("MainCamera");
    auto* cam = camObject->add<eng::Camera>();
    cam->orthographic = true;  // the fix object's pass would skip it; the scene's does not
    auto* lm = Wake([&](QuellstarLegacyLightmaps& l) {
        l.vignette = 0.35f;
        l.vignetteTop = 0.2f;
        l.remasterGlow = 0.5f;
    });
    sim->step();
    // A reference to the shared values, so the checks after later steps see the new numbers
    // without fetching them again.
    const QuellstarVignette::Look& look = QuellstarVignette::Values();
    EXPECT_EQ(look.Strength, 0.35f);
    EXPECT_EQ(look.Top, 0.2f);
    EXPECT_EQ(look.Bloom, 0.5f);
    EXPECT_EQ(look.Saturation, 1.1f);
    // Changed after waking: the frame step must read the component's fields anew and not keep a
    // copy from the first frame.
    lm->tint = eng::Color{0.5f, 0.5f, 0.5f, 1};
    lm->vignette = 0.1f;
    sim->step();
    EXPECT_EQ(eng::Shader::global_color("_QSTint"), (eng::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(look.Strength, 0.1f);
    // At 64 steps a second, 32 steps are half a second. The test never adds the pass to the camera
    // itself; finding it there shows that the tagged camera was picked up.
    sim->steps(32);
    ASSERT_NE(camObject->get<QuellstarVignette>(), nullptr) << "within 0.5 s";

    // The new scene has no such component from this test to write the look, so the last strength,
    // 0.1, has to stay in the shared values.
    ASSERT_TRUE(sim->load_scene_now("TitleScreen"));
    sim->steps(4);
    EXPECT_EQ(QuellstarVignette::Values().Strength, 0.1f) << "kept after the scene";
}

TEST_F(RemasterLook, EachImagePassesThroughOneMaterialWithTheSharedValuesOrUnchangedWithoutTheShader) {
    auto* cam = sim->world().create_object("Cam")->add<eng::Camera>();
    auto* look = cam->object().add<QuellstarVignette>();
    // The material does not have to exist before an image has passed, so a frame is run before it
    // is fetched.
    sim->step();
    ASSERT_FALSE(eng::render::blits().empty());
    const eng::Material* mat = look->material();
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(eng::render::blits().back().material, mat);
    // Written straight into the shared values; the next image must carry them into the material
    // that already exists.
    QuellstarVignette::Values().Strength = 0.6f;
    QuellstarVignette::Values().Sharpen = 0.25f;
    sim->step();
    EXPECT_EQ(look->material(), mat) << "made once";
    EXPECT_EQ(mat->get_float("_Strength"), 0.6f);
    EXPECT_EQ(mat->get_float("_Sharpen"), 0.25f);
    // This test wakes no lightmaps component, so the saturation here is 1.25 and not the 1.1 that
    // one wrote in the test above.
    EXPECT_EQ(mat->get_float("_Sat"), 1.25f);
    EXPECT_EQ(mat->get_float("_BloomThr"), 0.65f);

    // A device that cannot run the shader: plain copies, and a try on every image.
    sim.reset();
    std::map<std::string, std::string> files = remaster_test::RemasterFiles();
    files["project.json"] = R"({"first_scene":"TitleScreen",
        "shaders":[{"name":"Hidden/QuellstarVignette","supported":false}]})";
    // The first camera and its pass went with the old sim, so from here on their pointers must not
    // be used.
    sim = remaster_test::RemasterSim(files);
    ASSERT_TRUE(sim->load_scene_now("Other"));
    auto* plain = sim->world().create_object("Cam")->add<eng::Camera>();
    auto* unsupported = plain->object().add<QuellstarVignette>();
    sim->step();
    ASSERT_FALSE(eng::render::blits().empty());
    // A null material marks a plain copy: the image still reaches the screen, without the look.
    EXPECT_EQ(eng::render::blits().back().material, nullptr);
    EXPECT_EQ(unsupported->material(), nullptr);
    // Declaring the shader as supported while the same component lives on shows that an earlier
    // failure is not remembered.
    eng::Shader::declare("Hidden/QuellstarVignette", {"_Strength"}, true);
    sim->step();
    EXPECT_NE(unsupported->material(), nullptr) << "the next image tries again";
}

}  // namespace
