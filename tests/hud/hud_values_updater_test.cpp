// The HUD's value updater is the score manager's way to the HUD while it is enabled, and lets go
// when destroyed, unless another has taken its place; it tells its machine the level type and
// each pickup, and where on the HUD the pickup appeared.
#include <gtest/gtest.h>

#include "app/register_types.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/sim.hpp"
#include "goals/score_manager.hpp"
#include "hud/hud_values_updater.hpp"
#include "levels/level_manager.hpp"

namespace {

// Enabling an updater writes it into the score manager's one slot, so a later one simply replaces
// an earlier one. Adding the component to an active object is enough, which is why the slot is
// checked without a step.
TEST(HudValuesUpdater, TheLastEnabledUpdaterIsRegisteredUntilItIsDestroyed) {
    register_game_types();
    eng::Sim sim;
    qs::ScoreManager* scores = sim.world().create_object("Score")->add<qs::ScoreManager>();
    auto* first = sim.world().create_object("HUD A")->add<qs::HUDValuesUpdater>();
    EXPECT_EQ(scores->hudUpdater.get(), first);
    auto* second = sim.world().create_object("HUD B")->add<qs::HUDValuesUpdater>();
    EXPECT_EQ(scores->hudUpdater.get(), second);

    // A destroyed updater may empty the slot only if the slot still names it. The first was
    // replaced by the second, so its end must leave the slot alone.
    sim.world().destroy_now(&first->object());
    EXPECT_EQ(scores->hudUpdater.get(), second) << "a replaced updater cleared its successor";
    sim.world().destroy_now(&second->object());
    EXPECT_EQ(scores->hudUpdater.get(), nullptr);

    // Gone before the updater: destroying it makes no score manager.
    auto* last = sim.world().create_object("HUD C")->add<qs::HUDValuesUpdater>();
    // The order matters: with the score manager gone first, the updater's farewell has nobody to
    // speak to, and a lookup that creates what it misses would leave a new manager behind.
    sim.world().destroy_now(&scores->object());
    sim.world().destroy_now(&last->object());
    EXPECT_EQ(sim.world().find_first<qs::ScoreManager>(true), nullptr);
}

// One state is enough, since the tests read which events arrived and not where the machine ended.
// The HUD and the bag get the same machine, so the same event can be counted on both.
eng::fsm::Fsm* ValuesMachine(eng::Object* o) {
    auto* machine = o->add<eng::fsm::Fsm>();
    machine->add_state("Idle");
    machine->add_global("NotifyLevelTypeSet", "Idle");
    machine->add_global("NotifyPickupRefresh", "Idle");
    return machine;
}

// Compares the whole line, so an event whose name merely begins alike is not counted; each match
// adds 1.
size_t ValuesEvents(const eng::fsm::Fsm& machine, const std::string& event) {
    size_t n = 0;
    for (const std::string& line : machine.history()) n += line == "event:" + event;
    return n;
}

TEST(HudValuesUpdater, TellsItsMachineTheLevelTypeWhenEnabled) {
    register_game_types();
    for (qs::LevelType type : {qs::LevelType::Normal, qs::LevelType::Endless}) {
        SCOPED_TRACE(int(type));
        eng::Sim sim;
        sim.world().create_object("Level")->add<qs::LevelManager>()->SetCurrentLevelType(type);
        sim.world().create_object("Score")->add<qs::ScoreManager>();
        eng::Object* hud = sim.world().create_object("HUD");
        // Held inactive while the machine is added and linked. On an active object the updater
        // would be enabled the moment it is added, before its fsm reference is set, and the level
        // type would be told to nobody.
        hud->set_active(false);
        eng::fsm::Fsm* machine = ValuesMachine(hud);
        auto* updater = hud->add<qs::HUDValuesUpdater>();
        updater->fsm = eng::Ref<eng::fsm::Fsm>(machine);
        hud->set_active(true);
        sim.step();
        // The machine gets only the event's name; the value is read back from the updater, as the
        // enum's number.
        EXPECT_EQ(updater->reference_LevelType(), int(type));
        EXPECT_EQ(ValuesEvents(*machine, "NotifyLevelTypeSet"), 1u);
    }
}

TEST(HudValuesUpdater, APickupIsCountedProjectedOntoTheHudAndToldToTheMachineAndOnceToTheBag) {
    register_game_types();
    eng::SimOptions options;
    options.files = {{"project.json", R"({"first_scene":"Empty","tags":["MainCamera"],"layers":["Default"]})"},
                     {"scenes/Empty.json", R"({"roots":[]})"}};
    eng::Sim sim(std::move(options));
    sim.load_scene_now("Empty");
    eng::World& w = sim.world();
    w.create_object("Score")->add<qs::ScoreManager>();
    // Both cameras see alike, so the HUD point is the world point before the HUD's scaling.
    eng::Object* main = w.create_object("Main Camera");
    main->set_tag("MainCamera");
    main->add<eng::Camera>();
    eng::Object* hudParent = w.create_object("UI Root(Clone)");
    // Different factors for x and y, so that a mix-up of the axes shows. The camera's own scale is
    // 1, which makes the corrections 1/2 = 0.5 and 1/4 = 0.25.
    hudParent->set_local_scale({2, 4, 1});
    eng::Object* hudCamera = w.create_object("Camera_HUD");
    hudCamera->set_parent(hudParent, false);
    hudCamera->set_local_scale({1, 1, 1});
    hudCamera->add<eng::Camera>();
    eng::Object* root = w.create_object("HUD");
    eng::fsm::Fsm* machine = ValuesMachine(root);
    auto* updater = root->add<qs::HUDValuesUpdater>();
    updater->fsm = eng::Ref<eng::fsm::Fsm>(machine);
    sim.step();
    ASSERT_EQ(updater->mainCamera.get(), main->get<eng::Camera>());
    ASSERT_EQ(updater->hudCamera.get(), hudCamera->get<eng::Camera>());
    EXPECT_FLOAT_EQ(updater->cameraIsScaledByX, 0.5f);
    EXPECT_FLOAT_EQ(updater->cameraIsScaledByY, 0.25f);

    eng::Object* bag = w.create_object("Bag");
    // Ten units in front of the cameras and off centre on both axes, since a point at 0 would hide
    // a missing scale.
    bag->set_position({1, 2, 10});
    eng::fsm::Fsm* bagMachine = ValuesMachine(bag);
    sim.step();
    // The expected place is worked out by the route the updater has to take: from the world to the
    // screen through the main camera, then from the screen to the HUD's world through the HUD
    // camera.
    const eng::Vec3 onScreen = main->get<eng::Camera>()->world_to_screen(bag->position());
    const eng::Vec3 onHud = hudCamera->get<eng::Camera>()->screen_to_world(onScreen);
    EXPECT_NEAR(onHud.x, 1, 1e-3f) << "cameras that see alike give the world point back";
    EXPECT_NEAR(onHud.y, 2, 1e-3f);
    // The count shown is one more than the 3 passed in, while the total of 120 and the amount of
    // 40 are taken over as given. The bag at (1, 2) lands at (0.5, 0.5) after the scaling, and z
    // is left unscaled.
    updater->PickupCollected(3, 120, 40, bag);
    EXPECT_EQ(updater->reference_DisplayBonusXPCount(), 4);
    EXPECT_EQ(updater->reference_BonusCashTotal(), 120);
    EXPECT_EQ(updater->reference_LastCashBagAmount(), 40);
    const eng::Vec3 at = updater->reference_LastCashBagPosition();
    EXPECT_NEAR(at.x, onHud.x * 0.5f, 1e-3f);
    EXPECT_NEAR(at.y, onHud.y * 0.25f, 1e-3f);
    EXPECT_NEAR(at.z, onHud.z, 1e-3f);
    EXPECT_EQ(ValuesEvents(*machine, "NotifyPickupRefresh"), 1u);
    EXPECT_EQ(ValuesEvents(*bagMachine, "NotifyPickupRefresh"), 1u);
    // A repeat goes to the updater's own machine only; the bag's machine is told from
    // PickupCollected.
    updater->NotifyPickupRefresh();
    EXPECT_EQ(ValuesEvents(*machine, "NotifyPickupRefresh"), 2u);
    EXPECT_EQ(ValuesEvents(*bagMachine, "NotifyPickupRefresh"), 1u) << "the bag hears of its own pickup once";

    // Without the HUD camera the last place stays.
    updater->hudCamera = {};
    bag->set_position({-5, 0, 10});
    updater->PickupCollected(4, 120, 0, bag);
    EXPECT_EQ(updater->reference_LastCashBagPosition(), at);
}

// The correction on each axis is the camera's local scale over its parent's. A parent scale of 0
// would divide by zero, so that axis alone falls back to 1: with a camera of 3 on a parent of (0,
// 2), x is 1 and y is 3 / 2 = 1.5. With no parent both are 1, though the camera is scaled by 3.
TEST(HudValuesUpdater, AHudCameraWithoutAParentOrOnAParentOfScaleZeroIsNotScaledOnThatAxis) {
    register_game_types();
    struct Row {
        const char* name;
        bool parented;
        eng::Vec3 parentScale;
        float x, y;
    };
    for (const Row& row : {Row{"no parent", false, {1, 1, 1}, 1, 1}, {"x of 0", true, {0, 2, 1}, 1, 1.5f}}) {
        SCOPED_TRACE(row.name);
        eng::Sim sim;
        eng::World& w = sim.world();
        eng::Object* camera = w.create_object("Camera_HUD");
        camera->set_local_scale({3, 3, 1});
        camera->add<eng::Camera>();
        if (row.parented) {
            eng::Object* parent = w.create_object("UI Root(Clone)");
            parent->set_local_scale(row.parentScale);
            // The camera keeps its local scale of 3 when it is hung under the parent, which the
            // expected 1.5 relies on.
            camera->set_parent(parent, false);
        }
        auto* updater = w.create_object("HUD")->add<qs::HUDValuesUpdater>();
        // The factors are read after a frame, once the updater has found the camera.
        sim.step();
        EXPECT_FLOAT_EQ(updater->cameraIsScaledByX, row.x);
        EXPECT_FLOAT_EQ(updater->cameraIsScaledByY, row.y);
    }
}

}  // namespace
