/*
 * Checks three repairs of one component: red boxes behind the title's mode buttons, title font
 * materials that draw after those boxes, and HUD bar strips lengthened to the screen's edges. The
 * helpers load a scene, build the objects the component looks for by name, and then step the Sim
 * until its periodic pass has run. Results are read from the world, from the log and from the
 * component's `boxed` and `extended` records. Those records keep repeated passes from doing the
 * same work twice, so several tests run more passes than one.
 */
#include "remaster/quellstar_ui_fixes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/content/make_asset.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/widgets.hpp"
#include "fmt/format.h"
#include "tests/remaster/remaster_fix_fixture.hpp"

namespace {

using qs::QuellstarUiFixes;
using remaster_fix_test::AddFix;
using remaster_fix_test::Child;
using remaster_fix_test::CountLines;
using remaster_fix_test::FixOptions;

// One frame more than 0.4 s, about 0.416 s, so a single step of this length is enough for the next
// pass to come due.
constexpr double kPass = 0.4 + 1.0 / 64;

// The title's two mode panels, each with its plain button sprite, as the title screen holds them.
struct TitlePanels {
    eng::ui::Sprite* story = nullptr;
    eng::ui::Sprite* arcade = nullptr;
};

// The sprite's size is what the box takes as its scale, 240 by 80. The layer is set on the button
// as well as on the panel because the box is expected on the button's layer.
eng::ui::Sprite* TitleButtonSprite(eng::Sim& sim, const char* panelName, eng::Vec3 pos) {
    eng::Object* panel = Child(sim, panelName, nullptr, pos);
    panel->set_layer(remaster_fix_test::kUiLayer);
    panel->add<eng::ui::Panel>();
    eng::Object* button = Child(sim, "SPRITE_BUTTON", panel);
    button->set_layer(remaster_fix_test::kUiLayer);
    auto* sprite = button->add<eng::ui::Sprite>();
    sprite->set_width(240);
    sprite->set_height(80);
    return sprite;
}

// Loads the scene first, since loading drops the objects of the scene before. A braced list is
// evaluated from left to right, so the story panel is created before the arcade one.
TitlePanels BuildTitle(eng::Sim& sim) {
    EXPECT_TRUE(sim.load_scene_now("TitleScreen"));
    return {TitleButtonSprite(sim, "Panel_1_StoryMode", {-160, -240, 0}),
            TitleButtonSprite(sim, "Panel_2_ArcadeMode", {160, -240, 0})};
}

// Searches the whole world and not just the mode panels, so a box made in a wrong place is counted
// too.
std::vector<eng::Object*> Boxes(eng::Sim& sim) {
    std::vector<eng::Object*> out;
    for (eng::MeshRenderer* r : sim.world().find_all<eng::MeshRenderer>())
        if (r->object().name() == "QuellstarRedBox") out.push_back(&r->object());
    return out;
}

TEST(QuellstarUiFixesTest, TheBoxTextureIsTheRoundedGlowingRedBox) {
    eng::Sim sim(FixOptions());
    eng::Texture2D* tex = QuellstarUiFixes::BuildBoxTexture();
    ASSERT_NE(tex, nullptr);
    // The same pointer has to come back: the texture is built on the first call and shared by the
    // boxes.
    EXPECT_EQ(QuellstarUiFixes::BuildBoxTexture(), tex) << "once per engine";
    EXPECT_EQ(tex->width(), 512);
    EXPECT_EQ(tex->height(), 128);
    EXPECT_EQ(tex->format(), eng::TextureFormat::RGBA32);
    EXPECT_EQ(tex->wrap, eng::TextureWrap::Clamp);
    EXPECT_EQ(tex->filter, eng::FilterMode::Bilinear);
    EXPECT_EQ(tex->mip_count(), 1);
    EXPECT_TRUE(tex->readable());

    struct Pixel {
        int x, y;
        uint8_t r, g, b, a;
        const char* why;
    };
    // Rows count upwards, with the bottom band at y 20 and the top band at y 102. In column 256
    // the border's last row is 115; from 116 the red stays at 255 and the alpha falls, from 176 to
    // 75 four rows on. The values are compared exactly, so a change in the rounding shows up as
    // well.
    const std::vector<Pixel> pixels = {
        {256, 64, 130, 0, 0, 255, "fill, a darker stripe row"},
        {256, 66, 161, 0, 0, 255, "fill, a plain row"},
        {256, 102, 198, 3, 3, 255, "the top band"},
        {256, 20, 58, 0, 0, 255, "the bottom band"},
        {256, 115, 255, 41, 41, 255, "border"},
        {256, 116, 255, 0, 0, 176, "glow near the border"},
        {256, 120, 255, 0, 0, 75, "glow further out"},
        {3, 64, 255, 0, 0, 16, "glow at the side"},
        {0, 0, 0, 0, 0, 0, "outside"},
        {511, 127, 0, 0, 0, 0, "outside"},
    };
    const std::vector<uint8_t>& bytes = tex->raw_data();
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(p.why);
        // Four bytes a pixel, row after row: pixel (256, 64) starts at (64 * 512 + 256) * 4 =
        // 132096.
        const size_t at = (size_t(p.y) * 512 + size_t(p.x)) * 4;
        // Cast to int so that a failure prints numbers; a uint8_t would be printed as a character.
        EXPECT_EQ(int(bytes[at]), int(p.r)) << p.x << "," << p.y;
        EXPECT_EQ(int(bytes[at + 1]), int(p.g)) << p.x << "," << p.y;
        EXPECT_EQ(int(bytes[at + 2]), int(p.b)) << p.x << "," << p.y;
        EXPECT_EQ(int(bytes[at + 3]), int(p.a)) << p.x << "," << p.y;
    }
}

TEST(QuellstarUiFixesTest, TheQuadIsOneSharedUnitSquare) {
    eng::Sim sim(FixOptions());
    eng::Mesh* quad = QuellstarUiFixes::QuadMesh();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(QuellstarUiFixes::QuadMesh(), quad);
    // With sides of 1 around the origin, the object's scale is the box's size and its position is
    // the box's centre.
    const std::vector<eng::Vec3> vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const std::vector<eng::Vec2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    EXPECT_EQ(quad->vertices(), vertices);
    EXPECT_EQ(quad->uv(), uv);
    ASSERT_EQ(quad->colors().size(), 4u);
    for (const eng::Color& c : quad->colors()) EXPECT_EQ(c, eng::Color::white());
    // Both triangles run the same way round, clockwise with x to the right and y up. Swapping two
    // indices in one of them would turn its face to the other side.
    EXPECT_EQ(quad->triangles(0), (std::vector<uint32_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(quad->bounds().center, (eng::Vec3{0, 0, 0}));
    // The vertices all lie at z 0, so the depth of 0.01 has to be set by hand; bounds worked out
    // from the vertices would be flat.
    EXPECT_EQ(quad->bounds().size(), (eng::Vec3{1, 1, 0.01f}));
}

TEST(QuellstarUiFixesTest, TheTitleGetsOneBoxPerModeButtonHoweverManyPassesRun) {
    eng::Sim sim(FixOptions());
    AddFix<QuellstarUiFixes>(sim);
    const TitlePanels title = BuildTitle(sim);
    // Not boxed: a button sprite outside the mode panels, and a sliced one inside.
    eng::Object* other = Child(sim, "Panel_Other", nullptr);
    Child(sim, "SPRITE_BUTTON", other)->add<eng::ui::Sprite>();
    eng::Object* sliced = Child(sim, "SPRITE_BUTTON", title.story->object().parent());
    sliced->add<eng::ui::Sprite>()->set_kind(eng::ui::SpriteKind::Sliced);
    // Three seconds hold several passes of 0.4 s, and the counts below must still be two.
    sim.steps(64 * 3);

    const std::vector<eng::Object*> boxes = Boxes(sim);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(CountLines(sim, "[QS-UI] red box added at "), 2);
    EXPECT_TRUE(sim.logged("[QS-UI] red box added at (-160, -240, -0.009) scale (240, 80, 1)"));
    for (eng::ui::Sprite* sprite : {title.story, title.arcade}) {
        eng::Object* box = sprite->object().find_child("QuellstarRedBox");
        ASSERT_NE(box, nullptr);
        // The box keeps the sprite's x and y and is moved by -0.009 in z, so the two do not lie in
        // the same plane.
        EXPECT_EQ(box->position(), (sprite->object().position() + eng::Vec3{0, 0, -0.009f}));
        EXPECT_EQ(box->layer(), remaster_fix_test::kUiLayer);
        EXPECT_EQ(box->get<eng::MeshFilter>()->mesh.get(), QuellstarUiFixes::QuadMesh());
        auto* renderer = box->get<eng::MeshRenderer>();
        ASSERT_NE(renderer->shared_material(), nullptr);
        // The title's font materials are lifted to 3050 in a later test, which depends on the
        // boxes staying at 3000.
        EXPECT_EQ(renderer->shared_material()->render_queue(), 3000);
        EXPECT_EQ(renderer->shared_material()->main_texture(), QuellstarUiFixes::BuildBoxTexture());
        EXPECT_EQ(renderer->shared_material()->shader(), eng::Shader::find("Unlit/RV Transparent Colored"));
        EXPECT_FALSE(renderer->cast_shadows);
        EXPECT_FALSE(renderer->receive_shadows);
    }
}

TEST(QuellstarUiFixesTest, AReloadedTitleGetsNewBoxesOnTheSameTextureAndOtherScenesNone) {
    eng::Sim sim(FixOptions());
    AddFix<QuellstarUiFixes>(sim);
    BuildTitle(sim);
    sim.steps(64);
    ASSERT_EQ(Boxes(sim).size(), 2u);
    eng::Texture2D* tex = QuellstarUiFixes::BuildBoxTexture();

    BuildTitle(sim);
    sim.steps(64);
    EXPECT_EQ(Boxes(sim).size(), 2u) << "the old boxes went with the old scene";
    // The log runs on across scene loads, so it holds two lines from each title, while the world
    // holds two boxes.
    EXPECT_EQ(CountLines(sim, "[QS-UI] red box added at "), 4);
    EXPECT_EQ(QuellstarUiFixes::BuildBoxTexture(), tex);

    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    // The panel has the same name and button as on the title, which leaves the scene as the reason
    // why no box appears.
    TitleButtonSprite(sim, "Panel_1_StoryMode", {});
    sim.steps(64);
    EXPECT_TRUE(Boxes(sim).empty()) << "only the title screen is boxed";
}

TEST(QuellstarUiFixesTest, WithoutTheShaderNoBoxIsMadeAndTheSpritesAreNotTriedAgain) {
    // The last argument leaves the shader undeclared; the test declares it itself further down.
    eng::Sim sim(FixOptions(1280, 720, false));
    auto* fixes = AddFix<QuellstarUiFixes>(sim);
    BuildTitle(sim);
    sim.steps(64);
    EXPECT_TRUE(Boxes(sim).empty());
    EXPECT_EQ(fixes->boxed.size(), 2u) << "recorded before the box was tried";
    eng::Shader::declare("Unlit/RV Transparent Colored", {"_MainTex"});
    // The shader exists from here on, but both sprites are already in `boxed`, so later passes
    // skip them. Recording a sprite only after success would bring the boxes up now.
    sim.steps(64);
    EXPECT_TRUE(Boxes(sim).empty());
    EXPECT_EQ(CountLines(sim, "[QS-UI] red box added"), 0);
}

TEST(QuellstarUiFixesTest, TitleFontMaterialsDrawAfterTheBoxes) {
    eng::Sim sim(FixOptions());
    AddFix<QuellstarUiFixes>(sim);
    BuildTitle(sim);
    auto texture = [](const char* name) {
        auto* t = eng::make_asset<eng::Texture2D>();
        t->name = name;
        return t;
    };
    auto material = [](eng::Texture2D* main, int queue) {
        auto* m = eng::make_asset<eng::Material>();
        m->set_main_texture(main);
        m->set_render_queue(queue);
        return m;
    };
    // The queue is raised, never lowered: 2000 becomes 3050, and 3100 stays. The material with the
    // other texture keeps its 2000, so the choice goes by the texture's name and not by the queue.
    eng::Material* low = material(texture("Krovan_Fonts_Title"), 2000);
    eng::Material* high = material(texture("Krovan_Fonts_Title"), 3100);
    eng::Material* other = material(texture("Other"), 2000);
    eng::Material* labelFont = material(texture("Krovan_Fonts_Small"), 3000);
    for (eng::Material* m : {low, high, other})
        Child(sim, "Text", nullptr)->add<eng::MeshRenderer>()->set_shared_material(m);
    auto* font = eng::make_asset<eng::ui::Font>();
    font->material = labelFont;
    // No MeshRenderer here uses this material, so it can be reached only through the label's font.
    Child(sim, "Title", nullptr)->add<eng::ui::Label>()->set_font(font);
    sim.steps(32);
    EXPECT_EQ(low->render_queue(), 3050);
    EXPECT_EQ(high->render_queue(), 3100);
    EXPECT_EQ(other->render_queue(), 2000);
    EXPECT_EQ(labelFont->render_queue(), 3050) << "a label draws through its font's material";
}

// The HUD's bar strips: pieces of width 1 at x -0.5 and 0.5 in a top and a bottom strip, seen by
// an orthographic HUD camera of size 1.
struct Hud {
    eng::Object* bars = nullptr;
    eng::Camera* camera = nullptr;
};

// `width` in world units: a sprite 100 wide, scaled down.
eng::ui::Sprite* BarPiece(eng::Sim& sim, eng::Object* parent, const char* name, const char* spriteName, eng::Vec3 pos,
                          float width = 1) {
    eng::Object* o = Child(sim, name, parent, pos);
    o->set_layer(remaster_fix_test::kUiLayer);
    o->set_local_scale({width / 100, 0.01f, 1});
    auto* sprite = o->add<eng::ui::Sprite>();
    sprite->set_sprite_name(spriteName);
    sprite->set_width(100);
    sprite->set_height(100);
    return sprite;
}

Hud BuildHud(eng::Sim& sim, bool withCamera = true) {
    EXPECT_TRUE(sim.load_scene_now("Floor"));
    eng::Object* root = Child(sim, "UI Root(Clone)", nullptr);
    Hud hud;
    if (withCamera) {
        eng::Object* camera = Child(sim, "Camera_HUD", root);
        hud.camera = camera->add<eng::Camera>();
        hud.camera->orthographic = true;
        // An orthographic size is half the visible height. On a 1200 x 600 screen the half width
        // is therefore 1 * 2 = 2, and the edges lie at x -2 and 2.
        hud.camera->orthographic_size = 1;
        hud.camera->culling_mask = 1 << remaster_fix_test::kUiLayer;
    }
    hud.bars = Child(sim, "Panel_Bars", root);
    hud.bars->set_layer(remaster_fix_test::kUiLayer);
    hud.bars->add<eng::ui::Panel>();
    return hud;
}

// With the defaults the two pieces of a strip meet at 0 and cover -1 to 1, which leaves a gap of 1
// on either side. Each object is named after its sprite, so the names of the copies can be
// foretold.
void FourPieces(eng::Sim& sim, eng::Object* bars, float spread = 0.5f, float width = 1) {
    BarPiece(sim, bars, "gui_InGameTopBarLoz_L", "gui_InGameTopBarLoz_L", {-spread, 0.9f, 0}, width);
    BarPiece(sim, bars, "gui_InGameTopBarLoz_R", "gui_InGameTopBarLoz_R", {spread, 0.9f, 0}, width);
    BarPiece(sim, bars, "gui_InGameLowBarLoz_L", "gui_InGameLowBarLoz_L", {-spread, -0.9f, 0}, width);
    BarPiece(sim, bars, "gui_InGameLowBarLoz_R", "gui_InGameLowBarLoz_R", {spread, -0.9f, 0}, width);
}

// Looks at direct children only, which also holds the copies to being siblings of the pieces they
// repeat.
std::vector<eng::Object*> Copies(eng::Object* bars) {
    std::vector<eng::Object*> out;
    for (eng::Object* c : bars->children())
        if (c->name().ends_with("(QSExt)")) out.push_back(c);
    return out;
}

// The sign of y tells the strips apart. Sorting makes the result independent of the order in which
// the copies were made.
std::vector<float> CopyCentres(eng::Object* bars, bool top) {
    std::vector<float> xs;
    for (eng::Object* c : Copies(bars))
        if ((c->position().y > 0) == top) xs.push_back(c->position().x);
    std::sort(xs.begin(), xs.end());
    return xs;
}

TEST(QuellstarUiFixesTest, TheBarsReachTheScreensEdgesOnce) {
    eng::Sim sim(FixOptions(1200, 600));
    AddFix<QuellstarUiFixes>(sim);
    Hud hud = BuildHud(sim);
    FourPieces(sim, hud.bars);
    sim.steps(64 * 2);

    ASSERT_EQ(Copies(hud.bars).size(), 8u);
    // The copy at -1.5 ends exactly at the edge, -2, and that is not enough: one more follows at
    // -2.5. Two a side in two strips make the 8 copies. Halves are exact in a float, so the lists
    // can be compared without a tolerance.
    const std::vector<float> expected = {-2.5f, -1.5f, 1.5f, 2.5f};
    EXPECT_EQ(CopyCentres(hud.bars, true), expected);
    EXPECT_EQ(CopyCentres(hud.bars, false), expected);
    for (eng::Object* c : Copies(hud.bars)) {
        EXPECT_EQ(c->parent(), hud.bars);
        EXPECT_EQ(std::fabs(c->position().y), 0.9f);
        EXPECT_NE(c->get<eng::ui::Sprite>(), nullptr);
    }
    EXPECT_NE(hud.bars->find_child("gui_InGameTopBarLoz_L(QSExt)"), nullptr);
    EXPECT_EQ(CountLines(sim, "[QS-UI] hud bars extended: 8 pieces, half width 2, bars found 4"), 1);
    EXPECT_EQ(CountLines(sim, "[QS-UI] hud bars extended"), 1) << "a second pass adds nothing";

    // A reloaded HUD is new to the fix.
    hud = BuildHud(sim);
    FourPieces(sim, hud.bars);
    sim.steps(64);
    EXPECT_EQ(Copies(hud.bars).size(), 8u);
}

TEST(QuellstarUiFixesTest, BarCasesOfWidthEdgesAndLimits) {
    struct Case {
        const char* what;
        std::function<void(eng::Sim&, eng::Object*)> build;
        std::vector<float> top;  // copy centres in the top strip
        int lineCopies;
        int lineFound;
    };
    const std::vector<Case> cases = {
        {"pieces already reaching past the edges",
         [](eng::Sim& s, eng::Object* b) { FourPieces(s, b, 1.6f, 1); },
         {},
         0,
         4},
        {"a piece too narrow to count, alone in its strip",
         [](eng::Sim& s, eng::Object* b) {
             // The piece is counted as found but never repeated, as the line shows with 0 pieces
             // and 1 found.
             BarPiece(s, b, "Thin", "gui_InGameTopBarLoz_M", {0, 0.9f, 0}, 0.005f);
         },
         {},
         0,
         1},
        {"of two left edges 0.0005 apart the wider piece is the leftmost",
         [](eng::Sim& s, eng::Object* b) {
             // The narrow piece covers -1.0 to -0.5, the wide one -1.0005 to -0.0005. Edges this
             // close count as equal and the width decides; with the narrow piece as the pattern,
             // the copies would be 0.5 apart.
             BarPiece(s, b, "Narrow", "gui_InGameTopBarLoz_L", {-1.0f + 0.25f, 0.9f, 0}, 0.5f);
             BarPiece(s, b, "Wide", "gui_InGameTopBarLoz_L", {-1.0005f + 0.5f, 0.9f, 0});
         },
         // From the wide piece's left edge (-1.0005): -1.5005 and -2.5005; on the right, from the
         // wide piece's right edge (-0.0005): eight width-1 steps.
         {-2.5005f, -1.5005f, 0.4995f, 1.4995f, 2.4995f},
         5,
         2},
        {"pieces so narrow the fill stops at eight a side",
         [](eng::Sim& s, eng::Object* b) {
             // From 0.05 to the edge at 2 it would take 20 pieces of 0.1. The limit of eight ends
             // the strip at 0.85, short of the edge.
             BarPiece(s, b, "Mid", "gui_InGameTopBarLoz_M", {0, 0.9f, 0}, 0.1f);
         },
         {-0.8f, -0.7f, -0.6f, -0.5f, -0.4f, -0.3f, -0.2f, -0.1f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f},
         16,
         1},
        {"only the bar sprites count",
         [](eng::Sim& s, eng::Object* b) {
             BarPiece(s, b, "Icon", "gui_Icon", {0, 0.9f, 0});
             BarPiece(s, b, "Sliced", "gui_InGameTopBarLoz_M", {0, 0.9f, 0})->set_kind(eng::ui::SpriteKind::Sliced);
             BarPiece(s, b, "Old(QSExt)", "gui_InGameTopBarLoz_M", {0, 0.9f, 0});
             // It covers -1 to 1, so one copy of width 2 a side reaches 3. The test's own list has
             // three entries because Copies() also picks up the old one by its suffix, while the
             // log counts the two new ones.
             BarPiece(s, b, "Real", "gui_InGameTopBarLoz_M", {0, 0.9f, 0}, 2);
         },
         // The earlier copy stays where it was, at 0.
         {-2, 0, 2},
         2,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Sim sim(FixOptions(1200, 600));
        auto* fixes = AddFix<QuellstarUiFixes>(sim);
        Hud hud = BuildHud(sim);
        c.build(sim, hud.bars);
        sim.steps(64);
        std::vector<float> top = CopyCentres(hud.bars, true);
        ASSERT_EQ(top.size(), c.top.size());
        // Compared with a tolerance, since steps such as 0.1 are not exact in a float.
        for (size_t i = 0; i < top.size(); ++i) EXPECT_NEAR(top[i], c.top[i], 1e-4f) << i;
        EXPECT_TRUE(sim.logged(fmt::format("[QS-UI] hud bars extended: {} pieces, half width 2, bars found {}",
                                           c.lineCopies, c.lineFound)));
        // This holds for the cases without copies too: a bar panel that needs nothing is still
        // marked as done.
        EXPECT_EQ(fixes->extended.size(), 1u) << "marked as widened";
    }
}

TEST(QuellstarUiFixesTest, WithoutACameraOnTheBarsLayerThePassWaitsAndTriesAgain) {
    eng::Sim sim(FixOptions(1200, 600));
    auto* fixes = AddFix<QuellstarUiFixes>(sim);
    Hud hud = BuildHud(sim, false);
    FourPieces(sim, hud.bars);
    eng::Object* cameraObject = Child(sim, "Camera_World", nullptr);
    auto* camera = cameraObject->add<eng::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 1;
    // The camera is there and has the right size, but its mask leaves out the bars' layer, so it
    // gives no width to fill.
    camera->culling_mask = 1;  // Default only
    sim.steps(64);
    EXPECT_TRUE(Copies(hud.bars).empty());
    // The panel must not be marked while no camera fits, or the later pass would skip it.
    EXPECT_TRUE(fixes->extended.empty());
    // This camera lies outside the HUD root and has another name, so the mask is what makes it
    // fit.
    camera->culling_mask = 1 << remaster_fix_test::kUiLayer;
    sim.step(kPass);
    sim.step(kPass);
    EXPECT_EQ(Copies(hud.bars).size(), 8u) << "the next pass finds it";
}

TEST(QuellstarUiFixesTest, ExtendHudOffRunsNoBarPass) {
    eng::Sim sim(FixOptions(1200, 600));
    // ExtendHud() returns a reference to the switch, which is turned off before the fix is added
    // so that no pass runs with it on.
    QuellstarUiFixes::ExtendHud() = false;
    AddFix<QuellstarUiFixes>(sim);
    Hud hud = BuildHud(sim);
    FourPieces(sim, hud.bars);
    sim.steps(64);
    EXPECT_TRUE(Copies(hud.bars).empty());
    // The prefix stops at "hud" so that any line about the bars would be caught, not just the one
    // about added pieces.
    EXPECT_EQ(CountLines(sim, "[QS-UI] hud"), 0);
}

}  // namespace
