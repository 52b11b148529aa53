// The endless run's vending machines: which waves end at one, the step after every wave, the
// machines' lighting, taps that open them and their darkening at the next section. Run in the
// enemy controller's arena (the player at x 0) with a main camera at (0, 1, -10) looking along
// +z, a HUD camera under "UI Root" that sees the "UI" layer, and a profile.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "analytics/attributes/attribute_text.hpp"
#include "analytics/collectors/endless_purchase_analytics_container.hpp"
#include "analytics/core/analytics_submitter.hpp"
#include "app/register_types.hpp"
#include "combat/character_body.hpp"
#include "combat/combat_effects.hpp"
#include "combat/player_controller.hpp"
#include "combat/player_state.hpp"
#include "combat/player_strike_receiver.hpp"
#include "combat/rv_input.hpp"
#include "engine/content/content.hpp"
#include "engine/content/make_asset.hpp"
#include "engine/fsm/fsm.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "hud/hud_number.hpp"
#include "levels/level_flow_endless.hpp"
#include "levels/level_flow_factory.hpp"
#include "levels/level_flow_vending_machines.hpp"
#include "levels/vending_machine.hpp"
#include "levels/vending_machine_manager.hpp"
#include "profile/customisation_player.hpp"
#include "profile/upgrades.hpp"
#include "shops/frontend_discount_container.hpp"
#include "tests/analytics/analytics_session.hpp"
#include "tests/enemies/controller_fixture.hpp"

namespace {

using qs::EndlessWaveType;
using CP = qs::CustomisationPlayer;

// Index of "UI" in the "layers" list of project.json below, where "Default" is 0. The HUD camera's
// mask is built from it, so the number and that list have to change together.
constexpr int kVendingUiLayer = 1;
// The same two colours as pulseColorTypeA and pulseColorTypeB in Params.json below. A change on
// one side alone fails the pulse check of the lighting test.
const eng::Color kVendingPulseA{1, 0, 0, 1};
const eng::Color kVendingPulseB{0, 0, 1, 1};

// Builds the JSON of a machine that starts dark with its "Offer" child inactive; the TurnOn event
// moves the state machine to Lit, which activates the child. The two flags each leave one part
// out, so a test can show what the machine does without a collider or without a light material.
std::string VendingMachineTemplate(const std::string& name, bool collider, bool lightMaterial) {
    std::string materials = R"({"$type":"eng.Material","fields":{"name":"Body"}})";
    // "Light" has to come second: the fixture's Light() reads the material at index 1. Without it
    // the machine has "Body" alone and Light() must not be called on it.
    if (lightMaterial) materials += R"(,{"$type":"eng.Material","fields":{"name":"Light"}})";
    return R"({"name":")" + name + R"(","components":[)" +
           (collider ? R"({"type":"eng.BoxCollider","fields":{"center":[0,1,0],"size":[1.2,2,0.8]}},)" : "") +
           R"({"type":"eng.MeshRenderer","fields":{"materials":[)" + materials + R"(]}},
              {"type":"combat.CombatEffects"},
              {"type":"fsm.Fsm","fields":{"name":"Machine","start":"Dark","states":[
                {"name":"Dark","transitions":{"TurnOn":"Lit"}},
                {"name":"Lit","actions":[{"$type":"fsm.SetActive","fields":{"target":{"path":"Offer"}}}]}]}},
              {"type":"levels.VendingMachine","fields":{"parameters":{"$asset":"vend/Params"}}}],
            "children":[{"name":"Offer","active":false}]})";
}

// The content the arena runs on. The tangents of 2 and -2 equal the slope of the curves, 1 over
// 0.5 s, so both run straight and half the time gives half the value. The quarter-second check in
// the lighting test depends on that.
controller_test::Files VendingFiles() {
    return {
        {"project.json", R"({"first_scene":"Empty","tags":["Enemy","Player","MainCamera"],"layers":["Default","UI"]})"},
        // The light rises from 0.2 to 1 over 0.5 s and falls back as fast.
        {"assets/vend/Params.json", R"({"type":"levels.VendingMachineParameters","fields":{
            "turnOnCurve":{"keys":[{"time":0,"value":0,"in":2,"out":2},{"time":0.5,"value":1,"in":2,"out":2}]},
            "turnOffCurve":{"keys":[{"time":0,"value":1,"in":-2,"out":-2},{"time":0.5,"value":0,"in":-2,"out":-2}]},
            "lowLightValue":0.2,"highLightValue":1,
            "activateEffect":{"$template":"vend/Glow"},"tapHighlightEffect":{"$template":"vend/Pulse"},
            "pulseColorTypeA":[1,0,0,1],"pulseColorTypeB":[0,0,1,1]}})"},
        {"templates/vend/Glow.json", R"({"name":"Glow"})"},
        {"templates/vend/Pulse.json", R"({"name":"Pulse","components":[{"type":"eng.ParticleSystem"}]})"},
        {"templates/vend/Machine.json", VendingMachineTemplate("Machine", true, true)},
        {"templates/vend/NoCollider.json", VendingMachineTemplate("NoCollider", false, true)},
        {"templates/vend/OneMaterial.json", VendingMachineTemplate("OneMaterial", true, false)},
    };
}

// Sets up the world these tests share: profile, cameras, manager, wave counter and run parameters.
// Passing false leaves the HUD camera out, and the manager is then given null for it. The raw
// pointers to components are owned by the arena's world, not by this struct.
struct VendingArena {
    explicit VendingArena(bool withHud = true) : arena(VendingFiles()) {
        eng::World& w = world();
        profile = w.create_object("CustomisationPlayerState")->add<CP>();
        eng::Object* camera = w.create_object("MainCamera");
        camera->set_tag("MainCamera");
        camera->set_position({0, 1, -10});
        mainCamera = camera->add<eng::Camera>();
        if (withHud) {
            uiRoot = w.create_object("UI Root");
            uiRoot->set_position({100, 0, 0});
            eng::Object* hudObject = w.create_object("Camera_HUD", uiRoot);
            hud = hudObject->add<eng::Camera>();
            hud->orthographic = true;
            // A mask with one bit set: 1 << 1 is 2, so colliders on layer 0 are outside what this
            // camera sees. The covered-tap test uses both cases.
            hud->culling_mask = 1 << kVendingUiLayer;
        }
        // The result is dropped; the call is made for its effect, so that the input object is
        // there before the first step.
        qs::RVInput::Instance();
        manager = qs::VendingMachineManager::Instance();
        identifiers = eng::make_asset<qs::VendingMachineWaveIdentifierParameters>();
        // The identifiers are hooked into the run's parameters before the manager receives them.
        // The tests change the periods through this same object later, and the manager is expected
        // to see the new values.
        runner->waveIdentifiers = identifiers;
        wave = eng::make_asset<qs::HUDNumber>();
        manager->SetDependencies(runner.get(), wave, hud);
        arena.Step();
    }

    eng::World& world() const { return arena.sim->world(); }
    eng::Sim& sim() const { return *arena.sim; }

    // A machine of the template at x, started.
    qs::VendingMachine* Machine(float x, const std::string& templ = "vend/Machine") {
        // The machine is placed before the step that starts it. Machines register in the order of
        // the calls to this method, which decides between two at the same distance, so tests must
        // create them in a deliberate order.
        const eng::Template* t = sim().content()->find_template(templ);
        // GoogleTest's ASSERT macros return without a value, so a function with a result has to
        // use EXPECT.
        EXPECT_NE(t, nullptr) << templ;
        eng::Object* o = eng::instantiate(world(), *t);
        o->set_position({x, 0, 0});
        arena.Step();
        return o->get<qs::VendingMachine>();
    }
    // Aims one unit above the machine's origin, which is the centre of the template's box collider
    // at (0, 1, 0). The point lies on the machine's vertical axis, so turning the machine about y
    // does not move it.
    eng::Vec2 ScreenOf(const qs::VendingMachine* machine) const {
        const eng::Vec3 s = mainCamera->world_to_screen(machine->object().position() + eng::Vec3{0, 1, 0});
        return {s.x, s.y};
    }
    // Presses in one step and lifts or cancels in the next, so the manager meets the two halves of
    // the tap in separate frames. The finger id 3 differs from -1, the value downID has when no
    // press is held.
    void Tap(eng::Vec2 at, bool cancel = false) {
        sim().touch_down(3, at.x, at.y);
        arena.Step();
        if (cancel)
            sim().input().inject_touch_cancel(3);
        else
            sim().touch_up(3);
        arena.Step();
    }
    // Past the 0.5 s light curve.
    void RunLight() { arena.Step(48); }
    // Reads the child's own active flag, which the state machine's Lit state sets. It therefore
    // tells whether TurnOn reached the state machine, apart from what the machine says of itself.
    // A machine without the child counts as not shown.
    bool OfferShown(const qs::VendingMachine* machine) const {
        const eng::Object* offer = machine->object().find_child("Offer");
        return offer && offer->active_self();
    }
    // Needs a machine with two materials. Most checks look at the red channel alone, because the
    // light is a grey: the curve test below holds red, green and blue equal.
    eng::Color Light(qs::VendingMachine* machine) const {
        return machine->object().get<eng::Renderer>()->materials()[1]->get_color("_Color");
    }
    // Names of the records still waiting in the container, oldest first. Nothing is removed by
    // reading, so a test that looks twice sees the earlier records again.
    std::vector<std::string> Queued() const {
        std::vector<std::string> names;
        for (const auto& e : qs::EndlessPurchaseAnalyticsContainer::Instance()->Events()) names.push_back(e->Name());
        return names;
    }
    // Puts the perk straight into the loadout and not into temporaryUpgrades. The tests that call
    // this never run the flow step that builds the loadout anew. A discount of 0 still adds a
    // perk, with a multiplier of 0.
    void GiveVendingDiscount(float discount) {
        auto perk = std::make_shared<CP::MultiplierUpgrade>();
        perk->toWhat = qs::profile::MultiplierToWhat::VendingPrices;
        perk->multiplier = discount;
        auto held = std::make_shared<CP::TemporaryUpgrade>();
        held->upgrade = perk;
        profile->temporaryUpgradeLoadout.push_back(held);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    controller_test::Arena arena;
    CP* profile = nullptr;
    eng::Camera* mainCamera = nullptr;
    eng::Object* uiRoot = nullptr;
    eng::Camera* hud = nullptr;
    qs::VendingMachineManager* manager = nullptr;
    // Owned here, while the manager gets the bare pointer from runner.get(). The default
    // initialiser runs before the constructor body, so the pointer is valid when it is handed
    // over.
    std::unique_ptr<qs::FlowEndlessRunnerParameters> runner = std::make_unique<qs::FlowEndlessRunnerParameters>();
    // Only the wave-type test sets the periods. The others use the defaults, under which they
    // expect wave 3 to be normal, wave 5 type A and wave 10 type B; changing the defaults breaks
    // them.
    qs::VendingMachineWaveIdentifierParameters* identifiers = nullptr;
    // One counter shared by the manager and, in the flow tests, by the step's waveCounter. Setting
    // it is how a test chooses the wave.
    qs::HUDNumber* wave = nullptr;
};

// A wave matches a type when its number is a multiple of that type's period. With A 5 and B 10,
// wave 10 matches both and the longer period gives B, while 15 is a multiple of 5 alone and gives
// A. Equal periods go to B, and a period of 0 matches nothing.
TEST(VendingMachines, WaveTypesFollowThePeriodsAndTheLongerOneWins) {
    VendingArena v;
    struct Row {
        const char* name;
        int a, b, hud;
        // Asks about the wave after the one the HUD shows. With A 5 and B 10, HUD 4 is then judged
        // as wave 5 and gives type A, and HUD 5 is judged as 6 and is normal.
        bool afterCompletion;
        EndlessWaveType expected;
    };
    const Row rows[] = {
        {"A 5, B 10: wave 10", 5, 10, 10, false, EndlessWaveType::VendingMachineTypeB},
        {"A 5, B 10: wave 15", 5, 10, 15, false, EndlessWaveType::VendingMachineTypeA},
        {"A 5, B 10: wave 20", 5, 10, 20, false, EndlessWaveType::VendingMachineTypeB},
        {"A 5, B 10: wave 7", 5, 10, 7, false, EndlessWaveType::Normal},
        {"A 10, B 5: wave 10", 10, 5, 10, false, EndlessWaveType::VendingMachineTypeA},
        {"A 10, B 5: wave 5", 10, 5, 5, false, EndlessWaveType::VendingMachineTypeB},
        {"equal periods: B", 4, 4, 8, false, EndlessWaveType::VendingMachineTypeB},
        {"A 0 never matches", 0, 7, 5, false, EndlessWaveType::Normal},
        {"B 0 never matches", 3, 0, 6, false, EndlessWaveType::VendingMachineTypeA},
        {"after completion at HUD 4", 5, 10, 4, true, EndlessWaveType::VendingMachineTypeA},
        {"after completion at HUD 5", 5, 10, 5, true, EndlessWaveType::Normal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        v.identifiers->vendingMachineTypeAOnWaves = row.a;
        v.identifiers->vendingMachineTypeBOnWaves = row.b;
        v.wave->SetIntValue(row.hud);
        EXPECT_EQ(v.manager->GetVendingMachineWaveType(row.afterCompletion), row.expected);
        // The yes-or-no question has to agree with the type for the same argument, since callers
        // may use either.
        EXPECT_EQ(v.manager->IsVendingMachineWave(row.afterCompletion), row.expected != EndlessWaveType::Normal);
    }

    // Before the bootstrapper hands over the run's parameters every wave is normal.
    qs::VendingMachineManager* fresh = v.world().create_object("Other")->add<qs::VendingMachineManager>();
    // The last row left the periods at 5 and 10, so the arena's own manager would call wave 10
    // type B. Normal here comes from the second manager having been given no parameters.
    v.wave->SetIntValue(10);
    EXPECT_EQ(fresh->GetVendingMachineWaveType(false), EndlessWaveType::Normal);
    // Adding a second manager must not take the place of the first as the shared instance.
    EXPECT_EQ(qs::VendingMachineManager::Instance(), v.manager);
}

// With the player at x 0 the distances are 6, 3 and 3. The far machine is created first so that
// registration order alone would pick it, and the machine at 3 is created before the one at -3 so
// that it wins the tie.
TEST(VendingMachines, TheStepEndsAtOnceAfterANormalWaveAndLightsTheNearestMachineAfterAVendingWave) {
    VendingArena v;
    qs::VendingMachine* far = v.Machine(6);
    qs::VendingMachine* near = v.Machine(3);
    qs::VendingMachine* tied = v.Machine(-3);
    auto* parameters = eng::make_asset<qs::FlowVendingMachinesParameters>();
    parameters->waveCounter = v.wave;
    qs::LevelFlowFactory factory({}, {});
    int announced = 0;
    // Counts the factory's announcements; two passes of the loop, each constructing one step, must
    // give 2 at the end.
    factory.FlowConstructed.add([&](qs::LevelFlow*) { ++announced; });

    // Wave 3 has to run first: its pass expects no nearest machine, and the pass for wave 5 leaves
    // one lit. The step judges the number as shown, because one more than 5 would be a normal
    // wave.
    for (int hud : {3, 5}) {
        SCOPED_TRACE("HUD wave " + std::to_string(hud));
        v.wave->SetIntValue(hud);
        // A perk the loadout leaves out until it is built again.
        auto perk = std::make_shared<CP::TemporaryUpgrade>();
        perk->upgrade = std::make_shared<CP::MultiplierUpgrade>();
        perk->numOfLimit = 1;
        // The perk is held but the loadout is emptied, so finding it in the loadout afterwards
        // proves that the step rebuilt the list.
        v.profile->temporaryUpgrades = {perk};
        v.profile->temporaryUpgradeLoadout.clear();
        int completed = 0;
        std::shared_ptr<qs::LevelFlow> step = factory.ConstructLevelFlow(parameters, [&] { ++completed; });
        ASSERT_NE(step, nullptr);
        step->Start();
        if (hud == 3) {
            // A single short update is enough to end the step after a normal wave, and no machine
            // is chosen.
            step->Update(0.01f);
            EXPECT_EQ(completed, 1);
            EXPECT_EQ(v.manager->nearestMachine.get(), nullptr);
        } else {
            // Three updates of 1.25 s make 3.75 s, still inside the wait; the 0.25 s below brings
            // it to 4 s and ends it. These values are exact in a float, so the sum does not fall
            // short of 4. Until then neither the loadout nor the nearest machine may change.
            for (int i = 0; i < 3; ++i) step->Update(1.25f);
            EXPECT_EQ(completed, 0);
            EXPECT_TRUE(v.profile->temporaryUpgradeLoadout.empty());
            EXPECT_EQ(v.manager->nearestMachine.get(), nullptr);
            step->Update(0.25f);
            EXPECT_EQ(completed, 1);
            // The nearer machine wins over the one registered earlier; of two equally near the
            // first registered.
            EXPECT_EQ(v.manager->nearestMachine.get(), near);
            // A machine holds its activation effect from the moment it is told to light, so the
            // pointer shows at once which of the three was chosen, before the light curve has run.
            EXPECT_NE(near->activateEffect.get(), nullptr);
            EXPECT_EQ(far->activateEffect.get(), nullptr);
            EXPECT_EQ(tied->activateEffect.get(), nullptr);
        }
        // Checked after both kinds of wave: the loadout is rebuilt whether or not a machine was
        // lit.
        ASSERT_EQ(v.profile->temporaryUpgradeLoadout.size(), 1u);
        EXPECT_EQ(v.profile->temporaryUpgradeLoadout[0], perk);
        // Longer than the whole 4 s wait, so a step that started its wait over would report
        // completion a second time.
        step->Update(5);
        EXPECT_EQ(completed, 1);
    }
    EXPECT_EQ(announced, 2);
}

// A perk limited by waves starts at 3 and drops to 2 when the start modifier, less one, is below
// the wave counter. At wave 3, a modifier of 5 reads as 4 and one of 4 reads as 3, and neither is
// below 3, so nothing is taken. A modifier of 3 reads as 2 and costs a wave.
TEST(VendingMachines, WaveLimitedPerksLoseAWaveOnlyWhileTheStartModifierIsBelowTheWaveCounter) {
    struct Row {
        const char* name;
        int startModifier;  // the perk's modifier, 0 for no perk; the profile reads it less one
        int hud;
        int wavesLeft;
    };
    for (Row row : {Row{"no start perk", 0, 3, 2}, Row{"start 4 at wave 3", 5, 3, 3}, Row{"start 3 at wave 3", 4, 3, 3},
                    Row{"start 2 at wave 3", 3, 3, 2}}) {
        SCOPED_TRACE(row.name);
        // A fresh arena for each row, so no perk or count carries over from the row before.
        VendingArena v;
        v.wave->SetIntValue(row.hud);
        auto limited = std::make_shared<CP::TemporaryUpgrade>();
        limited->upgrade = std::make_shared<CP::MultiplierUpgrade>();
        limited->howLimited = CP::TemporaryUpgrade::LimitedBy::Waves;
        limited->numOfLimit = 3;
        v.profile->temporaryUpgrades = {limited};
        if (row.startModifier) {
            auto start = std::make_shared<CP::ModifierUpgrade>();
            start->toWhat = qs::profile::ModifierToWhat::EndlessStart;
            start->modifier = row.startModifier;
            auto held = std::make_shared<CP::TemporaryUpgrade>();
            held->upgrade = start;
            v.profile->temporaryUpgrades.push_back(held);
        }
        // The loadout receives the same shared pointers, not copies of the perks, so the count the
        // step lowers is the one read through limited below.
        v.profile->temporaryUpgradeLoadout = {v.profile->temporaryUpgrades.begin(), v.profile->temporaryUpgrades.end()};
        auto* parameters = eng::make_asset<qs::FlowVendingMachinesParameters>();
        parameters->waveCounter = v.wave;
        int completed = 0;
        // Created from the parameters directly, without the factory, as the announcement is of no
        // interest here.
        std::shared_ptr<qs::LevelFlow> step = parameters->CreateFlow([&] { ++completed; });
        step->Start();
        // Wave 3 is normal, so this first update already ends the step and takes the wave from the
        // perk.
        step->Update(0.1f);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(limited->numOfLimit, row.wavesLeft);
        // A step left current after its end takes nothing more.
        step->Update(0.1f);
        step->Update(0.1f);
        EXPECT_EQ(limited->numOfLimit, row.wavesLeft);
    }
}

// Follows a machine from dark to lit: the effects appear at once, the light climbs, and only at
// the end of the curve does the state machine show the offer and a tap open the machine. The pulse
// colour depends on the wave type and is white on a normal wave.
TEST(VendingMachines, AMachineLightsOverItsCurveThenTellsItsStateMachineAndTakesTaps) {
    struct Row {
        const char* name;
        int hud;
        bool allMachines;
        eng::Color pulse;
    };
    for (Row row : {Row{"type-A wave", 5, false, kVendingPulseA}, Row{"type-B wave", 10, false, kVendingPulseB},
                    Row{"every machine on a normal wave", 3, true, eng::Color::white()}}) {
        SCOPED_TRACE(row.name);
        VendingArena v;
        qs::VendingMachine* machine = v.Machine(3);
        // Turned before it is lit, so that effects which kept their world rotation on being
        // attached would show a local rotation other than identity.
        machine->object().set_euler({0, 90, 0});
        v.wave->SetIntValue(row.hud);
        if (row.allMachines)
            v.manager->TurnOnMachines();
        else
            v.manager->TurnOnNearestMachine();
        // This flag marks the lighting of all machines; lighting just the nearest one leaves it
        // false.
        EXPECT_EQ(v.manager->vendingMachinesActivated, row.allMachines);

        eng::Object* glow = machine->activateEffect.get();
        eng::Object* pulse = machine->tapHighlight.get();
        ASSERT_NE(glow, nullptr);
        ASSERT_NE(pulse, nullptr);
        for (eng::Object* effect : {glow, pulse}) {
            EXPECT_EQ(effect->parent(), &machine->object());
            EXPECT_EQ(effect->local_rotation(), eng::Quat::identity());
        }
        EXPECT_EQ(glow->local_position(), eng::Vec3{});
        // The pulse sits 0.8 along the machine's own z axis, while the glow is at its origin.
        EXPECT_EQ(pulse->local_position(), (eng::Vec3{0, 0, 0.8f}));
        const auto* particles = pulse->get<eng::ParticleSystem>();
        EXPECT_EQ(particles->start_color, row.pulse);
        EXPECT_FLOAT_EQ(particles->start_size, 2.72f);

        v.arena.Step(16);  // a quarter of a second: half way up the curve
        EXPECT_FALSE(machine->IsTurnedOn());
        EXPECT_FALSE(v.OfferShown(machine));
        // Half way up, the level is 0.2 + 0.5 * (1 - 0.2) = 0.6. With 16 steps to a quarter
        // second, one step moves the light by about 0.025, so the tolerance of 0.03 allows for
        // being one step off.
        EXPECT_NEAR(v.Light(machine).r, 0.6f, 0.03f);
        const eng::Vec2 at = v.ScreenOf(machine);
        // A tap before the curve has ended must do nothing, neither now nor later: after the
        // second tap the queue holds one open record, not two.
        v.Tap(at);
        EXPECT_TRUE(v.Queued().empty());

        v.RunLight();
        EXPECT_TRUE(machine->IsTurnedOn());
        EXPECT_TRUE(v.OfferShown(machine));
        EXPECT_NEAR(v.Light(machine).r, 1, 1e-5f);
        v.Tap(at);
        EXPECT_EQ(v.Queued(), std::vector<std::string>{"vending.machine_open_new"});
    }
}

// The level is low + clamp(curve) * (high - low), here 0.2 + value * 0.8. A value of 0.5 gives
// 0.6, 2 is held to 1 and gives 1, and -1 is held to 0 and gives 0.2.
TEST(VendingMachines, TheLightLevelIsTheClampedCurveValueBetweenTheLowAndHighLight) {
    VendingArena v;
    qs::VendingMachine* machine = v.Machine(3);
    struct Row {
        const char* name;
        eng::AnimationCurve curve;
        float time, level;
    };
    const Row rows[] = {
        {"curve 0.5", eng::AnimationCurve::linear(0, 0, 0.5f, 1), 0.25f, 0.6f},
        {"above 1", eng::AnimationCurve::constant(0, 1, 2), 0.5f, 1},
        {"below 0", eng::AnimationCurve::constant(0, 1, -1), 0.5f, 0.2f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Called directly, so the result depends on the curve and time passed in and not on the
        // machine being lit.
        machine->AssignColor(row.curve, row.time);
        const eng::Color c = v.Light(machine);
        EXPECT_NEAR(c.r, row.level, 1e-5f);
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.r, c.b);
        EXPECT_EQ(c.a, 1);
    }
}

TEST(VendingMachines, MachinesWithoutALightOrHudCameraStillLight) {
    {
        SCOPED_TRACE("one material");
        VendingArena v;
        qs::VendingMachine* machine = v.Machine(3, "vend/OneMaterial");
        EXPECT_TRUE(v.sim().logged("no second material"));
        // No wave is set in this test: lighting the nearest machine does not depend on the wave
        // being a vending wave.
        v.manager->TurnOnNearestMachine();
        v.RunLight();
        EXPECT_TRUE(machine->IsTurnedOn());
    }
    struct Row {
        const char* name;
        bool parent;
        eng::Vec3 parentScale;
        float x, y;
    };
    // The factors are the inverse of the HUD camera's parent scale: 1/2 and 1/4 for (2, 4, 1). A
    // scale of 0 gives 1 in place of a division by zero, while the other axis is still inverted,
    // here 1/2. Without a parent both are 1.
    for (Row row : {Row{"parent (2, 4, 1)", true, {2, 4, 1}, 0.5f, 0.25f},
                    Row{"a zero parent scale", true, {0, 2, 1}, 1, 0.5f}, Row{"no parent", false, {}, 1, 1}}) {
        SCOPED_TRACE(row.name);
        VendingArena v;
        // The parent is changed before the machine exists, because the factors are already worked
        // out by the time Machine() returns.
        if (row.parent)
            v.uiRoot->set_local_scale(row.parentScale);
        else
            v.hud->object().set_parent(nullptr);
        qs::VendingMachine* machine = v.Machine(3);
        EXPECT_FLOAT_EQ(machine->cameraIsScaledByX, row.x);
        EXPECT_FLOAT_EQ(machine->cameraIsScaledByY, row.y);
    }
    {
        SCOPED_TRACE("no HUD camera");
        VendingArena v(false);
        qs::VendingMachine* machine = v.Machine(3);
        // A value that is not zero beforehand, so the zero read below shows that HUDPosition()
        // does not hand back a stale position when there is no HUD camera.
        machine->HudPosition = {1, 2, 3};
        v.manager->TurnOnNearestMachine();
        EXPECT_EQ(machine->HUDPosition(), eng::Vec3{});
        v.RunLight();
        EXPECT_TRUE(machine->IsTurnedOn());
    }
}

// A cancelled touch opens the machine just as a lifted one does. A collider in front of the HUD
// camera blocks the tap only on a layer the camera sees, and a machine without a collider lights
// but cannot be hit.
TEST(VendingMachines, ATapBegunOnALitMachineOpensItUnlessTheHudCoversIt) {
    struct Row {
        const char* name;
        const char* machine;
        float discount;
        bool cancel;
        int hudLayer;  // a collider in front of the HUD camera on this layer; -1 for none
        bool opens;
    };
    const Row rows[] = {
        {"lifted", "vend/Machine", 0.2f, false, -1, true},
        {"cancelled", "vend/Machine", 0.2f, true, -1, true},
        {"a HUD collider under the point", "vend/Machine", 0.2f, false, kVendingUiLayer, false},
        {"a collider the HUD camera does not see", "vend/Machine", 0.2f, false, 0, true},
        {"no vending discount", "vend/Machine", 0, false, -1, true},
        {"a machine without a collider", "vend/NoCollider", 0.2f, false, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VendingArena v;
        v.wave->SetIntValue(5);
        v.GiveVendingDiscount(row.discount);
        qs::VendingMachine* machine = v.Machine(3, row.machine);
        v.manager->TurnOnNearestMachine();
        v.RunLight();
        ASSERT_TRUE(machine->IsTurnedOn());
        const eng::Vec2 at = v.ScreenOf(machine);
        if (row.hudLayer >= 0) {
            eng::Object* cover = v.world().create_object("Cover");
            cover->set_layer(row.hudLayer);
            // The same screen point means different rays for the two cameras. The cover is set 5
            // units along the HUD camera's ray, so it covers the point on the HUD and not in the
            // main camera's view.
            cover->set_position(v.hud->screen_point_to_ray(at).point(5));
            cover->add<eng::BoxCollider>();
            // Makes sure the cover really lies on the ray, whatever its layer. Without this, the
            // row on layer 0 could pass because the cover was misplaced and not because the mask
            // left it out.
            ASSERT_TRUE(eng::Physics::raycast(v.hud->screen_point_to_ray(at)));
        }
        v.Tap(at, row.cancel);

        EXPECT_EQ(v.manager->vendingMachinesUsed, row.opens);
        EXPECT_EQ(v.profile->GetHasUsedVendingMachines(), row.opens);
        EXPECT_EQ(v.Queued().size(), row.opens ? 1u : 0u);
        const auto& discounts = v.profile->GetPerkDiscountContainer()->discounts;
        // Opening with a discount of 0 still counts as a use and queues a record, but must not
        // leave a discount entry.
        if (row.opens && row.discount != 0) {
            ASSERT_EQ(discounts.size(), 1u);
            EXPECT_EQ(discounts[0].perkID, "");
            EXPECT_FLOAT_EQ(discounts[0].discount, row.discount);
        } else {
            EXPECT_TRUE(discounts.empty());
        }
        // The press is forgotten once the touch ends, also in the rows where nothing opened, so
        // the next touch starts afresh.
        EXPECT_FALSE(v.manager->down);
        EXPECT_EQ(v.manager->downID, -1);
    }
}

// Turning the machine off ends the visit at once: the discount goes, the machine is unregistered,
// the used flag is cleared and a close record is queued. The light and the effects follow over the
// next steps.
TEST(VendingMachines, AtTheNextSectionTheMachineGoesDarkUntilItIsEnabledAgain) {
    VendingArena v;
    v.wave->SetIntValue(5);
    v.GiveVendingDiscount(0.2f);
    qs::VendingMachine* machine = v.Machine(3);
    v.manager->TurnOnNearestMachine();
    v.RunLight();
    v.Tap(v.ScreenOf(machine));
    qs::EndlessPurchaseAnalyticsContainer& analytics = *qs::EndlessPurchaseAnalyticsContainer::Instance();
    analytics.OnPurchaseEvent();
    analytics.OnPurchaseEvent();
    ASSERT_EQ(v.profile->GetPerkDiscountContainer()->discounts.size(), 1u);

    v.manager->TurnOffNearestMachine();
    EXPECT_FALSE(machine->IsTurnedOn());
    EXPECT_TRUE(v.profile->GetPerkDiscountContainer()->discounts.empty());
    EXPECT_TRUE(v.manager->activeVendingMachines.empty());
    EXPECT_EQ(v.manager->nearestMachine.get(), nullptr);
    EXPECT_FALSE(v.manager->vendingMachinesUsed);
    ASSERT_EQ(v.Queued(), (std::vector<std::string>{"vending.machine_open_new", "vending.machine_close"}));
    const qs::AnalyticsDictionary close = analytics.Events().back()->ToDictionary();
    // Guards the index 1 read below.
    ASSERT_GE(close.size(), 2u);
    EXPECT_EQ(close[1].first, "vending_machine_purchase_amount");
    EXPECT_EQ(close[1].second, "2");
    // The count for the visit starts again with the close record, while the session's total keeps
    // both purchases.
    EXPECT_EQ(analytics.PurchaseCounter(), 0);
    EXPECT_EQ(analytics.NumberOfPurchasesThisSession(), 2);
    // The effects leave the world with the next step, so they are looked up by name after it.
    v.arena.Step();
    EXPECT_EQ(v.world().find("Glow(Clone)"), nullptr);
    EXPECT_EQ(v.world().find("Pulse(Clone)"), nullptr);
    v.RunLight();
    EXPECT_NEAR(v.Light(machine).r, 0.2f, 1e-5f);

    // Moving on again without a use records no close; unregistered, the machine stays dark.
    v.manager->TurnOffNearestMachine();
    v.manager->TurnOnNearestMachine();
    EXPECT_EQ(v.Queued().size(), 2u);
    EXPECT_EQ(machine->activateEffect.get(), nullptr);
    // Disabling and enabling registers the machine again. The manager's list was emptied above, so
    // without this the last call would find nothing to light.
    machine->object().set_active(false);
    machine->object().set_active(true);
    v.manager->TurnOnNearestMachine();
    v.RunLight();
    EXPECT_TRUE(machine->IsTurnedOn());
}

TEST(VendingMachines, AMachineTurnedOffWhileLightingStaysDark) {
    VendingArena v;
    v.wave->SetIntValue(5);
    qs::VendingMachine* machine = v.Machine(3);
    v.manager->TurnOnNearestMachine();
    // About an eighth of a second, a quarter of the way up the curve, so the light stands near 0.2
    // + 0.25 * 0.8 = 0.4 when the machine is turned off.
    v.arena.Step(8);
    v.manager->TurnOffNearestMachine();
    // Long enough for the interrupted rise to have finished too. If it were still running, it
    // would send TurnOn, show the offer and leave the light at 1.
    v.RunLight();
    EXPECT_FALSE(machine->IsTurnedOn());
    EXPECT_FALSE(v.OfferShown(machine));
    EXPECT_EQ(machine->activateEffect.get(), nullptr);
    EXPECT_NEAR(v.Light(machine).r, 0.2f, 1e-5f);
}

// Checks the game's own content against what the tests above assume of their small template: the
// collider, two materials, the 0.5 s rise from 0.2 to 1 and the hidden offer.
TEST(VendingMachines, TheShippedMachineHasAColliderTwoMaterialsAndAnOfferItsMachineShows) {
    // This test builds its own simulation in place of the arena, so it registers the game's
    // component types itself before any content is read.
    register_game_types();
    eng::Sim sim({.content = std::string(QS_SOURCE_DIR) + "/content"});
    ASSERT_NE(sim.content(), nullptr);
    const eng::Template* t = sim.content()->find_template("VendingMachine");
    ASSERT_NE(t, nullptr);
    eng::Object* machine = eng::instantiate(sim.world(), *t);
    EXPECT_NE(machine->get<eng::Collider>(), nullptr);
    ASSERT_NE(machine->get<eng::Renderer>(), nullptr);
    EXPECT_EQ(machine->get<eng::Renderer>()->shared_materials().size(), 2u);
    EXPECT_NE(machine->get<qs::CombatEffects>(), nullptr);
    const qs::VendingMachine* vending = machine->get<qs::VendingMachine>();
    ASSERT_NE(vending, nullptr);
    const qs::VendingMachineParameters* p = vending->parameters.get();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->turnOnCurve.evaluate(0), 0);
    EXPECT_FLOAT_EQ(p->turnOnCurve.evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(p->lowLightValue, 0.2f);
    EXPECT_FLOAT_EQ(p->highLightValue, 1);
    EXPECT_TRUE(p->activateEffect && p->tapHighlightEffect && p->turnOnCue && p->onClickCue);
    eng::Object* offer = machine->find_child("Offer");
    ASSERT_NE(offer, nullptr);
    // One step lets the state machine enter its start state, in which the offer must be hidden.
    sim.step();
    EXPECT_FALSE(offer->active_self());
    // The event is handled inside the call; the offer is checked without another step.
    machine->get<eng::fsm::Fsm>()->send_event("TurnOn");
    EXPECT_TRUE(offer->active_self());
}

// ---- The vending machines' analytics ----------------------------------------------------

using VendingTexts = std::vector<std::pair<std::string, std::string>>;

VendingTexts TextsOf(const qs::AnalyticsEvent& event) {
    VendingTexts out;
    for (const auto& [id, text] : event.ToDictionary()) out.emplace_back(id, text.value_or("<none>"));
    return out;
}

// Fetches the instance on each call, so it also works after a scene change has removed the earlier
// container.
qs::EndlessPurchaseAnalyticsContainer& VendingAnalytics() { return *qs::EndlessPurchaseAnalyticsContainer::Instance(); }

// One visit yields an open record and, because a purchase follows the close button, two close
// records. Each close carries the purchases since the one before, 2 and then 1, along with the
// state of the run at that moment.
TEST(VendingMachineAnalytics, EachVisitQueuesAnOpenAndACloseRecordWithTheRunsSnapshot) {
    VendingArena v;
    qs::AnalyticsSubmitter::SessionID() = 7;
    v.wave->SetIntValue(5);
    v.profile->currentCoins = 250;
    auto* receiver = v.arena.player->get<qs::PlayerStrikeReceiver>();
    auto* health = v.arena.player->get<qs::CombatHealth>();
    // Set before Init(), which takes the vest's value as the base for the charges used: 3 gives 0
    // at first, and after the change to 5 the last record reads 5 - 3 = 2.
    receiver->VestHealth = 3;
    VendingAnalytics().Init();  // the manager's start, with the vest now worn
    qs::VendingMachine* machine = v.Machine(3);
    v.manager->TurnOnNearestMachine();
    v.RunLight();
    // The record drops the fraction: 12.9 is expected as "12", not rounded to 13.
    health->SetCurrentHealth(12.9f);
    v.Tap(v.ScreenOf(machine));
    // Two perks bought, a third after the close button; the vest refilled before the last record.
    VendingAnalytics().OnPurchaseEvent();
    VendingAnalytics().OnPurchaseEvent();
    eng::Object* closeButton = v.world().create_object("Button_PerksConfirm");
    closeButton->add<qs::OnVendingMachineCloseAnalyticsEvent>();
    // The click queues the first close record, with the two purchases made so far, and sets the
    // visit's count back to 0.
    v.world().send_message(closeButton, "OnClick");
    VendingAnalytics().OnPurchaseEvent();
    receiver->VestHealth = 5;
    // The machine was used, so moving on queues the second close record, with the one purchase
    // made after the button.
    v.manager->TurnOffNearestMachine();
    v.manager->TurnOffNearestMachine();  // moving on without a use: no record

    const auto& events = VendingAnalytics().Events();
    ASSERT_EQ(v.Queued(),
              (std::vector<std::string>{"vending.machine_open_new", "vending.machine_close", "vending.machine_close"}));
    // No step has run since the tap, so one text is expected for the wave time in all three
    // records.
    const std::string waveTime = qs::AttributeText::TenthsOfSeconds(
        qs::TimeSpanBetween(v.world().engine().wall().utc_now(), v.manager->StartPlayTime()));
    const std::string level = std::to_string(v.profile->GetCurrentLevel());
    // Builds the part that open and close records share, in the order in which it must appear. The
    // vest value stands in two places, as the shield and as the charges remaining. The pairs in
    // read are taken from the record itself and put back in their place before the level.
    auto snapshot = [&](const char* used, const char* vest, const VendingTexts& read) {
        VendingTexts out = {{"endless_wave_time", waveTime},
                            {"endless_wave_reached", "5"},
                            {"endless_current_health", "12"},
                            {"endless_current_shield", vest},
                            {"smart_bombs_remaining", std::to_string(v.profile->GetEquippedWeaponAmmo())},
                            {"vest_charges_remaining", vest},
                            {"vest_charges_used", used},
                            {"total_current_currency", "250"}};
        out.insert(out.end(), read.begin(), read.end());
        out.emplace_back("player_level", level);
        return out;
    };
    const VendingTexts open = TextsOf(*events[0]);
    // One session id, eight snapshot values, two cumulative totals and the level make 12, which
    // puts the totals at 9 and 10. A close record has the purchase amount after the session id, so
    // it has 13 and its totals are at 10 and 11.
    ASSERT_EQ(open.size(), 12u);
    // The cumulative totals run on the real clock; their place and their ids are the contract.
    const VendingTexts totals = {open[9], open[10]};
    EXPECT_EQ(totals[0].first, "cumulative_game_time");
    EXPECT_EQ(totals[1].first, "cumulative_endlessmode_time");
    VendingTexts expectOpen = {{"session_id", "7"}};
    for (const auto& a : snapshot("0", "3", totals)) expectOpen.push_back(a);
    EXPECT_EQ(open, expectOpen);

    const struct {
        const char* purchases;
        const char* used;
        const char* vest;
    } closes[] = {{"2", "0", "3"}, {"1", "2", "5"}};
    // events[0] is the open record, so the closes start one further on.
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const VendingTexts close = TextsOf(*events[i + 1]);
        ASSERT_EQ(close.size(), 13u);
        VendingTexts expect = {{"session_id", "7"}, {"vending_machine_purchase_amount", closes[i].purchases}};
        for (const auto& a : snapshot(closes[i].used, closes[i].vest, {close[10], close[11]})) expect.push_back(a);
        EXPECT_EQ(close, expect);
    }
    // The session's total, 2 + 1, is not reset by the close records.
    EXPECT_EQ(VendingAnalytics().NumberOfPurchasesThisSession(), 3);
}

TEST(VendingMachineAnalytics, TheQueueReachesTheHubOnlyWhenSubmittedAndThenInOrder) {
    VendingArena v;
    qs_analytics_test::AnalyticsSession session(v.sim());
    // Drops whatever was recorded while the session was set up, so the counts below cover this
    // test's records alone.
    session.record.clear();
    VendingAnalytics().AddOpenEvent();
    VendingAnalytics().OnCloseEvent();
    VendingAnalytics().AddOpenEvent();
    // Steps alone must not send the queue; it waits for Submit().
    v.arena.Step(4);
    EXPECT_TRUE(session.Named().empty());
    VendingAnalytics().Submit();
    std::vector<std::string> sent;
    for (const qs::RecordedAnalyticsEvent& e : session.Named()) sent.push_back(e.name);
    EXPECT_EQ(sent, (std::vector<std::string>{"vending.machine_open_new", "vending.machine_close",
                                              "vending.machine_open_new"}));
    EXPECT_TRUE(VendingAnalytics().Events().empty());
    // The first Submit() emptied the queue, so a second one sends nothing and the count stays at
    // 3.
    VendingAnalytics().Submit();
    EXPECT_EQ(session.Named().size(), 3u);
}

TEST(VendingMachineAnalytics, TheContainerLeavesWithItsSceneAndTheNextRunStartsEmpty) {
    VendingArena v;
    qs_analytics_test::AnalyticsSession session(v.sim());
    qs::EndlessPurchaseAnalyticsContainer* first = qs::EndlessPurchaseAnalyticsContainer::Instance();
    EXPECT_EQ(first->object().name(), "EndlessPurchaseAnalyticsContainer");
    EXPECT_EQ(qs::EndlessPurchaseAnalyticsContainer::Instance(), first);
    // Leaves a record and a purchase behind, so that a container or count surviving the scene
    // change would show up below.
    first->AddOpenEvent();
    first->OnPurchaseEvent();
    session.record.clear();
    // Removes the container with its scene, so the pointer first must not be used after this.
    v.sim().engine().load_scene("Empty");
    v.arena.Step(2);
    // InstanceIfExists() looks without creating. Instance() would make a new container here and
    // hide whether the old one had gone.
    EXPECT_EQ(qs::EndlessPurchaseAnalyticsContainer::InstanceIfExists(), nullptr);
    EXPECT_EQ(v.world().find("EndlessPurchaseAnalyticsContainer"), nullptr);
    EXPECT_TRUE(session.Named().empty()) << "a run left without its results screen loses its records";
    qs::EndlessPurchaseAnalyticsContainer& next = VendingAnalytics();
    EXPECT_TRUE(next.Events().empty());
    EXPECT_EQ(next.NumberOfPurchasesThisSession(), 0);
    EXPECT_EQ(next.PurchaseCounter(), 0);
}

TEST(VendingMachineAnalytics, ASnapshotFindsAPlayerThatCameAfterTheStart) {
    controller_test::Arena arena;
    // The destroyed player is gone after the next step, and the check below makes sure that no
    // local player is left when Init() runs.
    arena.sim->world().destroy(arena.player);
    arena.Step();
    ASSERT_EQ(qs::PlayerController::LocalPlayer(), nullptr);
    qs::EndlessPurchaseAnalyticsContainer& analytics = VendingAnalytics();
    analytics.Init();
    analytics.AddOpenEvent();  // nothing to read: zeros

    eng::Object* player = arena.sim->world().create_object("Player");
    player->set_tag("Player");
    // The strike receiver and the health used below are not added here by name; they come with the
    // controllers.
    player->add<qs::CharacterFacing>()->CurrentFacing = qs::Facing::Right;
    player->add<qs::CombatController>();
    auto* controller = player->add<qs::PlayerController>();
    auto* params = eng::make_asset<qs::PlayerParameters>();
    params->NormalState = eng::make_asset<qs::PlayerState>();
    params->DeadState = eng::make_asset<qs::PlayerState>();
    controller->PlayerParameters = params;
    arena.Step();
    player->get<qs::PlayerStrikeReceiver>()->VestHealth = 2;
    auto* health = player->get<qs::CombatHealth>();
    // Raised far enough that the 1e20 row lies within the maximum.
    health->MaxHealth = 1e20f;
    // Converting NaN or a float beyond the range of int is undefined in C++, so the record needs
    // fixed answers: NaN reads as 0, 1e20 as the largest 32-bit int, and 40.75 loses its fraction.
    const struct {
        float health;
        const char* text;
    } rows[] = {
        {std::numeric_limits<float>::quiet_NaN(), "0"},
        {1e20f, "2147483647"},
        {40.75f, "40"},
    };
    for (const auto& row : rows) {
        health->SetCurrentHealth(row.health);
        analytics.AddOpenEvent();
    }
    const auto& events = analytics.Events();
    ASSERT_EQ(events.size(), 4u);
    auto read = [](const qs::AnalyticsEvent& e, const std::string& id) {
        for (const auto& [key, text] : e.ToDictionary())
            if (key == id) return text.value_or("<none>");
        return std::string("<missing>");
    };
    EXPECT_EQ(read(*events[0], "endless_current_health"), "0");
    EXPECT_EQ(read(*events[0], "vest_charges_remaining"), "0");
    EXPECT_EQ(read(*events[1], "vest_charges_remaining"), "2");
    // Init() ran with no player and so with a base of 0; the vest of 2 put on later counts as 2 -
    // 0 = 2.
    EXPECT_EQ(read(*events[1], "vest_charges_used"), "2");
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].text);
        // Shifted by one because events[0] was recorded before the player existed.
        EXPECT_EQ(read(*events[i + 1], "endless_current_health"), rows[i].text);
    }
}

}  // namespace
