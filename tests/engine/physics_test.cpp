// Ray queries against boxes and spheres, layer masks, and trigger contacts at fixed steps.
#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/platform/register_devices.hpp"
#include "engine/render/camera.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using namespace eng;

// Counts trigger messages (to described methods) and hook calls, and remembers who they named.
class TriggerProbe : public Behaviour {
public:
    // The two counts in this line are raised by the described methods, the hook_ pair below by the
    // virtual overrides. Keeping them apart lets a test tell which of the two routes delivered.
    int enters = 0, exits = 0;
    Ref<Component> last_other;
    int hook_enters = 0, hook_exits = 0;
    Ref<Component> hook_other;

    void on_trigger_enter(Collider& other) override {
        ++hook_enters;
        hook_other = other.ref();
    }
    void on_trigger_exit(Collider& other) override {
        ++hook_exits;
        hook_other = other.ref();
    }

    // The enter method stores a reference only when the Value really holds a Ref<Component>. With
    // another payload last_other becomes empty, so a later comparison with a collider fails
    // instead of passing on a stale one. The exit method ignores its argument and leaves
    // last_other as the last enter set it.
    static void describe(TypeBuilder<TriggerProbe>& b) {
        b.method("OnTriggerEnter", [](TriggerProbe& p, const Value& v) {
             ++p.enters;
             p.last_other = v.is<Ref<Component>>() ? *v.get_if<Ref<Component>>() : Ref<Component>();
         }).method("OnTriggerExit", [](TriggerProbe& p, const Value&) { ++p.exits; });
    }
};

// Moves its object once per fixed step; the engine runs the trigger step after the fixed hooks.
class FixedDriver : public Behaviour {
public:
    Vec3 velocity{};
    void on_fixed_update() override {
        // Scaling by the fixed delta ties the distance to the number of fixed steps: at velocity
        // 1, 64 steps of 1/64 s move the object 1 unit.
        object().set_position(object().position() + velocity * Engine::current().clock().fixed_delta());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // googletest runs this before each test, so in one process the same type names are registered
    // repeatedly.
    void SetUp() override {
        register_device_types();
        register_type<TriggerProbe>("test.TriggerProbe");
        register_type<FixedDriver>("test.FixedDriver");
    }

    // The position is the centre of the box, so a unit box at z = 10 spans 9.5 to 10.5. The
    // collider is returned because the tests compare hits with it; its object is reached through
    // object().
    static BoxCollider* box(World& w, const char* name, Vec3 pos, Vec3 size = {1, 1, 1}) {
        Object* o = w.create_object(name);
        o->set_position(pos);
        auto* c = o->add<BoxCollider>();
        c->size = size;
        return c;
    }
};

TEST_F(PhysicsTest, CentreRayOfTheMainCameraHitsTheNearerBox) {
    Sim sim;
    Object* cam_obj = sim.world().create_object("Cam");
    cam_obj->set_tag("MainCamera");
    cam_obj->add<Camera>();
    // The farther box is created first, so a query that answered in creation order would fail the
    // checks below.
    BoxCollider* far = box(sim.world(), "Far", {0, 0, 20});
    BoxCollider* near = box(sim.world(), "Near", {0, 0, 10});

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Ray ray = cam->viewport_point_to_ray({0.5f, 0.5f, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(hit.collider, near);
    // The front face of a unit box centred at 10 lies at 10 - 0.5 = 9.5.
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-5f);
    // The ray starts on the near plane, not at the camera, so the distance is shorter by
    // near_clip.
    EXPECT_NEAR(hit.distance, 9.5f - cam->near_clip, 1e-4f);

    auto all = Physics::raycast_all(ray);
    // The list is sorted from near to far, the reverse of the order in which the boxes were made.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);

    // A collider that does not take part is passed through.
    near->set_enabled(false);
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(hit.collider, far);
    // Here the whole object is switched off, where the step above disabled just the component.
    // Both take the collider out of the query.
    far->object().set_active(false);
    EXPECT_FALSE(Physics::raycast(ray, hit));
}

TEST_F(PhysicsTest, DistanceLimitAndLayerMask) {
    Sim sim;
    // A layer's number is its place in this list: Default is 0, UI is 5 and Enemy is 8. The empty
    // names keep the slots between them.
    sim.world().set_layer_names({"Default", "", "", "", "", "UI", "", "", "Enemy"});
    BoxCollider* b = box(sim.world(), "Far", {0, 0, 150});
    Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    // The front face is at 150 - 0.5 = 149.5, beyond a limit of 100 and within 200.
    EXPECT_FALSE(b->raycast(ray, hit, 100));
    EXPECT_TRUE(b->raycast(ray, hit, 200));
    EXPECT_FALSE(Physics::raycast(ray, hit, 100));

    BoxCollider* enemy = box(sim.world(), "Enemy", {0, 0, 5});
    enemy->object().set_layer(sim.world().layer_of("Enemy"));
    BoxCollider* ui = box(sim.world(), "Ui", {0, 0, 3});
    ui->object().set_layer(sim.world().layer_of("UI"));

    // The UI box at z = 3 stands in front of the enemy at z = 5, so this hit shows that the mask
    // skips a nearer collider.
    ASSERT_TRUE(Physics::raycast(ray, hit, 1000, sim.world().layer_mask({"Enemy"})));
    EXPECT_EQ(hit.collider, enemy);
    ASSERT_TRUE(Physics::raycast(ray, hit, 1000, sim.world().layer_mask({"Default"})));
    EXPECT_EQ(hit.collider, b);
    // Without a mask the UI layer takes part too, and its box is the nearest of the three.
    ASSERT_TRUE(Physics::raycast(ray, hit));
    EXPECT_EQ(hit.collider, ui);
    // A mask of 0 selects no layer, so even three boxes in the ray's path give no hit.
    EXPECT_FALSE(Physics::raycast(ray, hit, 1000, 0));
}

TEST_F(PhysicsTest, OrientedScaledBoxesAndSpheres) {
    Sim sim;
    // A box stretched along its own x and turned 90 degrees about y lies along world z.
    BoxCollider* b = box(sim.world(), "Plank", {0, 0, 0}, {1, 1, 1});
    b->object().set_local_scale({10, 1, 1});
    b->object().set_euler({0, 90, 0});
    Bounds bb = b->bounds();
    // Extents are half sizes: the length of 10 now lies along z and gives 5, the width of 1 gives
    // 0.5 along x.
    EXPECT_NEAR(bb.extents.z, 5, 1e-4f);
    EXPECT_NEAR(bb.extents.x, 0.5f, 1e-4f);

    RaycastHit hit;
    EXPECT_TRUE(b->raycast(Ray({0, 0, -20}, {0, 0, 1}), hit, 100));
    // The near end of the plank is at z = -5, which is 15 from the start at -20.
    EXPECT_NEAR(hit.distance, 15, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_FALSE(b->raycast(Ray({3, 0, -20}, {0, 0, 1}), hit, 100));  // beside it now
    // At z = 4 this ray meets the long side, which it could reach only if the plank extends to 5
    // along z.
    EXPECT_TRUE(b->raycast(Ray({20, 0, 4}, {-1, 0, 0}), hit, 100));
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, 1, 1e-4f);

    Object* ball = sim.world().create_object("Ball");
    ball->set_position({0, 10, 0});
    ball->set_local_scale({1, 3, 1});
    auto* s = ball->add<SphereCollider>();
    s->radius = 1;  // the largest scale axis makes it 3
    ASSERT_TRUE(s->raycast(Ray({0, 0, 0}, {0, 1, 0}), hit, 100));
    // The centre is at y = 10 and the effective radius is 3, so the underside is at 7. The ray at
    // x = 3.5 below passes outside that radius.
    EXPECT_NEAR(hit.distance, 7, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1, 1e-4f);
    EXPECT_FALSE(s->raycast(Ray({3.5f, 0, 0}, {0, 1, 0}), hit, 100));

    // Rays that start inside see no outside face.
    EXPECT_FALSE(s->raycast(Ray({0, 10, 0}, {1, 0, 0}), hit, 100));
    EXPECT_FALSE(b->raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100));
}

TEST_F(PhysicsTest, PlayerWalkingThroughATriggerEntersOnceAndExitsOnce) {
    Sim sim;
    // The zone covers z from 4 to 6. The player starts at 1 with a half depth of 0.5, so its front
    // reaches 4 after 2.5 s and its back leaves 6 after 5.5 s.
    BoxCollider* zone = box(sim.world(), "Zone", {0, 0, 5}, {2, 2, 2});
    zone->is_trigger = true;
    auto* zone_probe = zone->object().add<TriggerProbe>();

    Object* player = sim.world().create_object("Player");
    player->set_tag("Player");
    player->set_position({0, 0, 1});
    player->add<BoxCollider>();
    auto* player_probe = player->add<TriggerProbe>();
    player->add<FixedDriver>()->velocity = {0, 0, 1};  // 1 unit a second along z

    // 3.5 s: overlapping since about 2.5 s, over many fixed steps.
    sim.steps(64 * 7 / 2);
    // The 224 steps have carried the player to z = 4.5, inside the zone. A count of 1 shows that a
    // lasting overlap is not reported again on later steps.
    EXPECT_EQ(zone_probe->enters, 1);
    EXPECT_EQ(player_probe->enters, 1);
    EXPECT_EQ(zone_probe->exits, 0);
    EXPECT_EQ(zone_probe->last_other.get(), player->get<BoxCollider>());
    EXPECT_EQ(player_probe->last_other.get(), zone);
    // Both sides were told, yet the pair counts as one contact.
    EXPECT_EQ(physics::contact_count(), 1u);
    // The behaviour hook reaches both sides once too, disabled behaviours included.
    EXPECT_EQ(zone_probe->hook_enters, 1);
    EXPECT_EQ(player_probe->hook_enters, 1);
    EXPECT_EQ(zone_probe->hook_other.get(), player->get<BoxCollider>());
    EXPECT_EQ(player_probe->hook_other.get(), zone);
    // Disabled before the exit, so the exit counts below show that both routes still reach a
    // disabled behaviour.
    player_probe->set_enabled(false);

    // Out the far side after about 5.5 s.
    sim.steps(64 * 4);
    // After 256 more steps the player is at z = 8.5, with its back at 8, well past the zone's end
    // at 6.
    EXPECT_EQ(zone_probe->enters, 1);
    EXPECT_EQ(zone_probe->exits, 1);
    EXPECT_EQ(player_probe->exits, 1);
    EXPECT_EQ(zone_probe->hook_exits, 1);
    EXPECT_EQ(player_probe->hook_exits, 1);
    EXPECT_EQ(zone_probe->hook_enters, 1);
    EXPECT_EQ(physics::contact_count(), 0u);
}

TEST_F(PhysicsTest, NothingFiresAtTimeScaleZeroAndDisabledCollidersLeaveSilently) {
    Sim sim;
    BoxCollider* zone = box(sim.world(), "Zone", {0, 0, 0}, {2, 2, 2});
    zone->is_trigger = true;
    auto* probe = zone->object().add<TriggerProbe>();
    Object* player = sim.world().create_object("Player");
    // The player overlaps the zone from the start, so time, not movement, decides when the enter
    // comes.
    player->set_position({0, 0, 0.5f});
    auto* pc = player->add<BoxCollider>();

    sim.clock().set_time_scale(0);
    sim.steps(64);
    EXPECT_EQ(probe->enters, 0);

    sim.clock().set_time_scale(1);
    sim.steps(4);
    EXPECT_EQ(probe->enters, 1);

    pc->set_enabled(false);
    sim.steps(4);
    // Disabling a collider drops its contact without an exit message, so code that pairs enters
    // with exits cannot rely on one here.
    EXPECT_EQ(probe->exits, 0);
    EXPECT_EQ(physics::contact_count(), 0u);

    // Back on: a fresh contact.
    pc->set_enabled(true);
    sim.steps(4);
    // The dropped contact was forgotten, so the same overlap counts as a second enter.
    EXPECT_EQ(probe->enters, 2);

    sim.world().destroy(player);
    sim.steps(4);
    // Destroying the object also ends the contact without an exit.
    EXPECT_EQ(probe->exits, 0);
    EXPECT_EQ(physics::contact_count(), 0u);
}

TEST_F(PhysicsTest, TwoTriggersMeetOnce) {
    Sim sim;
    BoxCollider* a = box(sim.world(), "A", {0, 0, 0});
    // Half a unit apart, the two unit boxes overlap. Since both are triggers, a pair handled once
    // from each side would show up as two enters or two contacts.
    BoxCollider* b = box(sim.world(), "B", {0.5f, 0, 0});
    a->is_trigger = b->is_trigger = true;
    auto* pa = a->object().add<TriggerProbe>();
    auto* pb = b->object().add<TriggerProbe>();
    sim.steps(8);
    EXPECT_EQ(pa->enters, 1);
    EXPECT_EQ(pb->enters, 1);
    EXPECT_EQ(physics::contact_count(), 1u);
}

}  // namespace
