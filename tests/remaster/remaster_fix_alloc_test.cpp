// The fixes' steady frames allocate nothing: a widened HUD on a floor, and the reward screen once
// its fists have parted, with every fix of this folder polling on its timers.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/ui/widgets.hpp"
#include "remaster/quellstar_fist_labels.hpp"
#include "remaster/quellstar_fist_order.hpp"
#include "remaster/quellstar_level_up_fix.hpp"
#include "remaster/quellstar_splash_text.hpp"
#include "remaster/quellstar_ui_fixes.hpp"
#include "tests/remaster/remaster_fix_fixture.hpp"

namespace {

using remaster_fix_test::Child;
using remaster_fix_test::CountLines;

// One persistent host carries the five fixes, so the same components keep polling through both
// scene loads of the test. AddFix from the fixture would make a new host of the same name for each
// fix.
void AddAllFixes(eng::Sim& sim) {
    eng::Object* host = sim.world().create_object("QuellstarRemaster");
    sim.world().mark_persistent(host);
    host->add<qs::QuellstarUiFixes>();
    host->add<qs::QuellstarFistLabels>();
    host->add<qs::QuellstarSplashText>();
    host->add<qs::QuellstarLevelUpFix>();
    host->add<qs::QuellstarFistOrder>();
}

// The total covers the whole run, so 0 means that none of the frames allocated. The count is read
// while the counter is still alive.
size_t AllocationsOver(eng::Sim& sim, int frames) {
    eng::AllocationCounter counter;
    sim.steps(frames);
    return counter.count();
}

// The object and its sprite share one name. The layer has to be the UI layer, since the test's HUD
// camera draws no other.
eng::ui::Sprite* Piece(eng::Sim& sim, eng::Object* bars, const char* name, eng::Vec3 pos) {
    eng::Object* o = Child(sim, name, bars, pos);
    o->set_layer(remaster_fix_test::kUiLayer);
    auto* sprite = o->add<eng::ui::Sprite>();
    sprite->set_sprite_name(name);
    sprite->set_width(1);
    return sprite;
}

// Both halves first prove by the log that the fixes did their one-time work, then count 300
// frames. Without those checks a fix that found nothing to do would pass as well.
TEST(RemasterFixAllocations, AWidenedHudAndASettledRewardScreenAllocateNothing) {
    eng::Sim sim(remaster_fix_test::FixOptions(1280, 720));
    AddAllFixes(sim);
    ASSERT_TRUE(sim.load_scene_now("Floor"));
    eng::Object* root = Child(sim, "UI Root(Clone)", nullptr);
    auto* camera = Child(sim, "Camera_HUD", root)->add<eng::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 1;
    // A single bit, 1 << 5 = 32, which matches the layer Piece sets.
    camera->culling_mask = 1 << remaster_fix_test::kUiLayer;
    eng::Object* bars = Child(sim, "Panel_Bars", root);
    bars->add<eng::ui::Panel>();
    Piece(sim, bars, "gui_InGameTopBarLoz_M", {0, 0.9f, 0});
    Piece(sim, bars, "gui_InGameLowBarLoz_M", {0, -0.9f, 0});
    sim.steps(64 * 8);  // past the splash's seven seconds
    // Exactly one line: the bars were extended, and later polls did not extend them again.
    ASSERT_EQ(CountLines(sim, "[QS-UI] hud bars extended"), 1);
    EXPECT_EQ(AllocationsOver(sim, 300), 0u) << "floor";

    // The load replaces the floor, while the persistent host and its fixes stay for the reward
    // screen.
    ASSERT_TRUE(sim.load_scene_now("MainMenu"));
    eng::Object* screen = Child(sim, "Panel_FloorComplete", nullptr);
    eng::Object* fists = Child(sim, "Panel_Fists", screen);
    fists->add<eng::ui::Panel>();
    // The fists are placed at -400 and 400 from the start, so they already stand apart when the
    // fixes first see them.
    Child(sim, "Panel_LEFT_Dragon", fists, {-400, 0, 0})->add<eng::ui::Panel>();
    Child(sim, "Panel_RIGHT_Dragon", fists, {400, 0, 0})->add<eng::ui::Panel>();
    eng::Object* go = Child(sim, "Panel_GOButton", screen);
    go->add<eng::ui::Panel>();
    eng::Object* buttons = Child(sim, "Panel_RewardButtons", go);
    Child(sim, "Label", Child(sim, "Button_Replay", buttons))->add<eng::ui::Label>()->set_text("REPLAY");
    Child(sim, "Label", Child(sim, "Button_RewardContinue", buttons))->add<eng::ui::Label>()->set_text("NEXT");
    eng::Object* reward = Child(sim, "Panel_Reward", screen);
    Child(sim, "Value", Child(sim, "CASH_TOTAL", reward))->add<eng::ui::Label>()->set_text("1200");
    // The level-up panel exists but sits 2000 to the side, so its fix has a panel to poll that is
    // not in view.
    Child(sim, "Panel_LevelUp", Child(sim, "MENUSCREEN_4.0_Achievements", nullptr), {2000, 0, 0});
    sim.steps(64 * 3);
    // Both lines must be written before counting, because writing a line allocates.
    ASSERT_TRUE(sim.logged("[QS-MS] fists open, REPLAY/NEXT shown"));
    ASSERT_TRUE(sim.logged("[QS-FO] raised"));
    EXPECT_EQ(AllocationsOver(sim, 300), 0u) << "reward screen";
}

}  // namespace
