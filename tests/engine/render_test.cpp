// Cameras and their projections, shaders and materials, meshes, textures, particle timing and
// the post-process pass.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <filesystem>

#include "engine/files/png.hpp"
#include "engine/platform/register_devices.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "engine/testkit/sim.hpp"

namespace {

using namespace eng;

// The log is one function-local static that outlives each test, so SetUp empties it. Without that
// a test would also see the passes of tests run earlier in the same process.
std::vector<std::string>& effect_log() {
    static std::vector<std::string> log;
    return log;
}

class TagEffect : public PostEffect {
public:
    // Set by the test after the component is added, so it starts empty and is read when a pass
    // runs.
    std::string label;
    // Logs one line per call, such as "late 640x480". The " same" ending appears when source and
    // target are one object, so an exact match against lines without it also proves the effect got
    // two separate textures.
    void on_post_process(RenderTexture& src, RenderTexture& dst) override {
        effect_log().push_back(label + " " + std::to_string(src.width()) + "x" + std::to_string(src.height()) +
                               (&src == &dst ? " same" : ""));
    }
};

// Draws its input through its material (a plain copy without one).
class BlitEffect : public PostEffect {
public:
    // Borrowed from the test, which keeps the Material itself. The pointer is passed to blit() as
    // it is, null included.
    Material* material = nullptr;
    void on_post_process(RenderTexture& src, RenderTexture& dst) override { blit(src, dst, material); }
};

// Shared setup for the tests below. SetUp runs before each of them, so the registrations are
// repeated within one process and have to tolerate that.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_device_types();
        // Test components are registered by name just like the engine's own. This happens before a
        // test builds its world and adds them to objects.
        register_type<TagEffect>("test.TagEffect");
        register_type<BlitEffect>("test.BlitEffect");
        effect_log().clear();
    }

    // Position and tag are set before the Camera is added, so the component finds its object
    // complete. The default tag keeps a camera from being a candidate for Camera::main().
    static Camera* camera(World& w, const char* name, Vec3 pos, const char* tag = "Untagged") {
        Object* o = w.create_object(name);
        o->set_position(pos);
        o->set_tag(tag);
        return o->add<Camera>();
    }
};

TEST_F(RenderTest, ViewportCoordinatesOfTheMainCamera) {
    Sim sim({.screen = {1280, 720}});
    Camera* cam = camera(sim.world(), "Main", {0, 0, 0}, "MainCamera");
    ASSERT_EQ(Camera::main(), cam);

    // Viewport x and y run from 0 to 1, so a point straight ahead lands at 0.5, 0.5. The z is the
    // distance along the view axis in world units, here 10, and not a normalised depth.
    Vec3 ahead = cam->world_to_viewport({0, 0, 10});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-6f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-6f);
    EXPECT_NEAR(ahead.z, 10, 1e-5f);
    // A point behind the camera still gets a result. Its negative z is what tells it apart from
    // one in front.
    EXPECT_LT(cam->world_to_viewport({0, 0, -5}).z, 0);

    // A point on the right edge of the view at distance 10.
    float half_w = std::tan(30 * kDeg2Rad) * 10 * (1280.0f / 720.0f);
    // Half the view height at distance 10 is tan(30 degrees) * 10 = 5.77, as the camera's default
    // vertical angle is 60 degrees. Times the aspect of 1.78 this gives 10.26, the right edge:
    // viewport x 1, screen x 1280.
    EXPECT_NEAR(cam->world_to_viewport({half_w, 0, 10}).x, 1, 1e-5f);
    EXPECT_NEAR(cam->world_to_screen({half_w, 0, 10}).x, 1280, 1e-2f);

    // Back and forth, from a turned camera.
    cam->object().set_euler({10, 30, 0});
    // With a position off the origin as well as a rotation, applying the two in the wrong order
    // would show in the checks below.
    cam->object().set_position({1, 2, 3});
    Vec3 p{4, -1, 20};
    Vec3 vp = cam->world_to_viewport(p);
    // The z of the viewport point has to be the one world_to_viewport() returned. It says how far
    // along the view the point lies, and without it the way back is not unique.
    Vec3 back = cam->viewport_to_world(vp);
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_NEAR(back.z, p.z, 1e-3f);
    Vec3 sp = cam->world_to_screen(p);
    Vec3 back2 = cam->screen_to_world(sp);
    EXPECT_NEAR(distance(back2, p), 0, 1e-3f);
    // The ray gets no depth, only the pixel. Walking along it by the distance from its origin to p
    // must end at p, which holds only if the ray passes through p and its direction has unit
    // length.
    Ray r = cam->screen_point_to_ray(Vec2{sp.x, sp.y});
    EXPECT_NEAR(distance(r.point(distance(r.origin, p)), p), 0, 1e-2f);

    // The projection matrix agrees with the viewport mapping.
    Vec4 clip = cam->projection() * (cam->world_to_camera() * Vec4{p.x, p.y, p.z, 1});
    // Dividing by w gives -1 to 1 across the view, and (n + 1) / 2 moves that to 0 to 1: -1
    // becomes 0, 0 becomes 0.5 and 1 becomes 1.
    EXPECT_NEAR((clip.x / clip.w + 1) / 2, vp.x, 1e-4f);
    EXPECT_NEAR((clip.y / clip.w + 1) / 2, vp.y, 1e-4f);
}

TEST_F(RenderTest, OrthographicCameraAndSubViewport) {
    Sim sim({.screen = {1000, 500}});
    Camera* cam = camera(sim.world(), "Ui", {0, 0, -10});
    cam->orthographic = true;
    cam->orthographic_size = 5;
    cam->viewport = Rect{0.5f, 0, 0.5f, 1};  // the right half: 500 x 500, aspect 1
    EXPECT_FLOAT_EQ(cam->aspect(), 1);
    // The orthographic size is half the view height, so the view spans -5 to 5 in y and, at aspect
    // 1, in x too. The point 5, -5 is therefore the lower right corner, and its z is 10 because
    // the camera stands at -10.
    Vec3 v = cam->world_to_viewport({5, -5, 0});
    EXPECT_NEAR(v.x, 1, 1e-6f);
    EXPECT_NEAR(v.y, 0, 1e-6f);
    EXPECT_NEAR(v.z, 10, 1e-5f);
    // Screen coordinates count from the whole screen's edge and not from the camera's viewport:
    // the middle of the right half is 500 + 0.5 * 500 = 750.
    EXPECT_NEAR(cam->world_to_screen({0, 0, 0}).x, 750, 1e-3f);
    // Pixel 1000 is the right edge of this viewport, (1000 - 500) / 500 = 1, so the ray starts at
    // x = 5. Orthographic rays are parallel: the pixel moves the origin while the direction stays
    // the camera's forward.
    Ray r = cam->screen_point_to_ray(Vec2{1000, 250});
    EXPECT_NEAR(r.origin.x, 5, 1e-4f);
    EXPECT_NEAR(r.direction.z, 1, 1e-6f);
}

TEST_F(RenderTest, MainSkipsDisabledCamerasAndAllEnabledSortsByDepth) {
    Sim sim;
    // Has the right tag and is created before the camera that should win, so a search that ignored
    // the enabled flag would return this one.
    Camera* off = camera(sim.world(), "Off", {}, "MainCamera");
    off->set_enabled(false);
    Camera* other = camera(sim.world(), "Other", {});
    other->depth = 5;
    Camera* main = camera(sim.world(), "Main", {}, "MainCamera");
    main->depth = -1;
    Camera* back = camera(sim.world(), "Back", {});
    back->depth = -100;
    Camera* tie = camera(sim.world(), "Tie", {});
    tie->depth = 5;  // equal depths keep their creation order
    EXPECT_EQ(Camera::main(), main);
    std::vector<Camera*> all = Camera::all_enabled();
    // Five cameras exist and the disabled one is left out. The order expected is by depth: -100,
    // -1, 5, 5.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], back);
    EXPECT_EQ(all[1], main);
    EXPECT_EQ(all[2], other);
    EXPECT_EQ(all[3], tie);
    // The camera component stays enabled, but its object is now inactive and that is enough to
    // rule it out. The other camera with the tag is disabled, so nothing remains.
    main->object().set_active(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, PostEffectsRunPerCameraByDepthInComponentOrder) {
    Sim sim({.screen = {640, 480}});
    // Created first but given the higher depth, so the log shows whether the pass goes by depth or
    // by creation.
    Camera* late = camera(sim.world(), "Late", {});
    late->depth = 2;
    late->object().add<TagEffect>()->label = "late";
    Camera* early = camera(sim.world(), "Early", {});
    // Half of 640x480 each way, so the effects of this camera must be handed 320x240 textures.
    early->viewport = Rect{0, 0, 0.5f, 0.5f};
    early->object().add<TagEffect>()->label = "early1";
    auto* off = early->object().add<TagEffect>();
    off->label = "off";
    // Sits between two enabled effects: it has to be skipped without stopping the one after it.
    off->set_enabled(false);
    early->object().add<TagEffect>()->label = "early2";

    // Runs one pass directly, with no simulation step around it, so the log holds exactly what
    // this call did.
    render::render_pass(sim.world());
    EXPECT_EQ(effect_log(), (std::vector<std::string>{"early1 320x240", "early2 320x240", "late 640x480"}));
    // The count goes up per pass and not per effect: two effects ran on this camera, yet it is 1.
    EXPECT_EQ(early->rendered_frames(), 1u);
}

TEST_F(RenderTest, BlitsAreRecordedPerPassInEffectOrderWithoutAllocating) {
    Sim sim({.screen = {640, 480}});
    Camera* cam = camera(sim.world(), "Cam", {});
    // A material without a shader will do, as the test just compares its address in the records.
    Material wipe;
    auto* through = cam->object().add<BlitEffect>();
    through->material = &wipe;
    cam->object().add<BlitEffect>();  // a plain copy
    Camera* half = camera(sim.world(), "Half", {});
    // Puts this camera after the first one, which keeps the default depth, so its blit is the
    // third record.
    half->depth = 1;
    half->viewport = Rect{0, 0, 0.5f, 1};
    half->object().add<BlitEffect>();

    // The first pass may allocate while targets and the record list are set up. The second has the
    // same cameras and sizes and must manage with what is already there.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        AllocationCounter counter;
        render::render_pass(sim.world());
        // Read straight after the pass, before the checks below can allocate anything themselves.
        if (pass == 1) {
            EXPECT_EQ(counter.count(), 0u);
        }
        const std::vector<BlitRecord>& blits = render::blits();
        ASSERT_EQ(blits.size(), 3u);  // the earlier pass's are gone
        EXPECT_EQ(blits[0].material, &wipe);
        EXPECT_EQ(blits[1].material, nullptr);
        EXPECT_EQ(blits[1].src, blits[0].dst);  // each effect reads the previous one's output
        EXPECT_NE(blits[0].src, blits[0].dst);
        // Comparing arrays checks the four sizes at once and prints them together on failure. This
        // camera covers the full screen, so source and target are both 640x480.
        EXPECT_EQ((std::array{blits[0].src_width, blits[0].src_height, blits[0].dst_width, blits[0].dst_height}),
                  (std::array{640, 480, 640, 480}));
        // The viewport is half as wide and full height: 640 * 0.5 = 320 by 480.
        EXPECT_EQ((std::array{blits[2].src_width, blits[2].src_height}), (std::array{320, 480}));
    }

    // Outside a pass a blit is still recorded, until the next pass begins.
    RenderTexture small(8, 4), big(16, 8);
    // Adds to the list the second pass left behind, so the three records there become four.
    blit(small, big);
    ASSERT_EQ(render::blits().size(), 4u);
    EXPECT_EQ(render::blits().back().src, &small);
    EXPECT_EQ(render::blits().back().dst_width, 16);
}

TEST_F(RenderTest, AFlareLayerIsAComponentOfItsOwn) {
    Sim sim;
    Camera* cam = camera(sim.world(), "Cam", {});
    // Added by its registered name, which yields a plain Component pointer. Lookup by type on the
    // object and in the world must then lead to the same component.
    Component* flare = cam->object().add_component("eng.FlareLayer");
    ASSERT_NE(flare, nullptr);
    EXPECT_EQ(cam->object().get<FlareLayer>(), flare);
    EXPECT_EQ(sim.world().find_first<FlareLayer>(), flare);
}

TEST_F(RenderTest, ShadersAndMaterials) {
    Sim sim;
    // A bad entry is reported and skipped while the rest of the list is still loaded. The third
    // entry has a number for a name, so the one problem carries the path "/shaders/2", counted
    // from 0. The first_scene key causes no complaint.
    auto problems = Shader::load_list(R"({"first_scene":"Boot","shaders":[
        {"name":"Unlit/Texture","properties":["_MainTex","_Color"]},
        {"name":"Mobile/Fancy","properties":["_Color"],"supported":false,"queue":3000},
        {"name":7}]})");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("/shaders/2"), std::string::npos);
    EXPECT_EQ(Shader::find("Nope/Missing"), nullptr);
    Shader* unlit = Shader::find("Unlit/Texture");
    ASSERT_NE(unlit, nullptr);
    EXPECT_TRUE(unlit->is_supported());
    EXPECT_FALSE(Shader::find("Mobile/Fancy")->is_supported());

    Material mat(unlit);
    EXPECT_TRUE(mat.has_property("_MainTex"));
    EXPECT_FALSE(mat.has_property("_Cutoff"));
    // The list entry for this shader names no queue, so the default of 2000 applies.
    EXPECT_EQ(mat.render_queue(), 2000);
    // Property names and queue are looked up through the current shader: after the switch _MainTex
    // is gone and the queue is that shader's 3000.
    mat.set_shader(Shader::find("Mobile/Fancy"));
    EXPECT_FALSE(mat.has_property("_MainTex"));
    EXPECT_EQ(mat.render_queue(), 3000);
    // A queue set on the material itself wins over the shader's.
    mat.set_render_queue(2450);
    EXPECT_EQ(mat.render_queue(), 2450);

    // Own values first, then globals.
    Shader::set_global_float("_Fog", 0.25f);
    EXPECT_FLOAT_EQ(mat.get_float("_Fog"), 0.25f);
    mat.set_float("_Fog", 1);
    EXPECT_FLOAT_EQ(mat.get_float("_Fog"), 1);
    // The current shader does not declare _MainTex, yet the scale is kept and read back. Setting a
    // value does not depend on has_property(). The offset was never set and reads as zero.
    mat.set_texture_scale("_MainTex", {2, 3});
    EXPECT_EQ(mat.get_texture_scale("_MainTex"), (Vec2{2, 3}));
    EXPECT_EQ(mat.get_texture_offset("_MainTex"), (Vec2{0, 0}));

    // A material naming its shader (as content does) finds it on first use.
    Material named;
    named.shader_name = "Unlit/Texture";
    EXPECT_EQ(named.shader(), unlit);
}

TEST_F(RenderTest, RendererCopiesSharedMaterialsOnceOnFirstRead) {
    Sim sim;
    Shader* s = Shader::declare("Unlit/Color", {"_Color"});
    Material shared(s);
    shared.name = "Skin";
    shared.set_color(Color::red());
    Object* a = sim.world().create_object("A");
    Object* b = sim.world().create_object("B");
    auto* ra = a->add<MeshRenderer>();
    auto* rb = b->add<MeshRenderer>();
    ra->set_shared_material(&shared);
    rb->set_shared_material(&shared);

    // The first read of material() makes a copy that belongs to this renderer and puts it in the
    // shared slot too, so from then on both getters return the copy. Its name gets " (Instance)"
    // appended.
    Material* own = ra->material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &shared);
    EXPECT_EQ(ra->material(), own);  // copied once
    EXPECT_EQ(ra->shared_material(), own);
    EXPECT_EQ(own->color(), Color::red());
    EXPECT_EQ(own->name, "Skin (Instance)");
    // Writes to the copy must not reach the original. The second renderer never asked for
    // material(), so it still holds the shared one.
    own->set_color(Color::blue());
    EXPECT_EQ(shared.color(), Color::red());
    EXPECT_EQ(rb->shared_material(), &shared);

    MaterialPropertyBlock block;
    block.set_float("_Flash", 0.5f);
    rb->set_property_block(block);
    // Starts empty and is filled by get_property_block(), so the value read from it came through
    // the renderer.
    MaterialPropertyBlock back;
    rb->get_property_block(back);
    EXPECT_FLOAT_EQ(back.get_float("_Flash"), 0.5f);
}

TEST_F(RenderTest, MeshBuilderChecksCountsAndIndices) {
    std::vector<float> pos = {0, 0, 0, 9, 1, 0, 0, 9, 0, 1, 0, 9};  // stride 4: every 4th float unused
    std::vector<uint32_t> idx = {0, 1, 2, 2, 1, 0};
    RawMesh raw;
    raw.name = "tri";
    raw.vertex_count = 3;
    raw.positions = {pos, 4};
    raw.indices = idx;
    // Each slice is a start and a count into the index list: {3, 3} takes entries 3 to 5, which
    // are 2, 1, 0.
    raw.submeshes = {{0, 3}, {3, 3}};
    std::string err;
    auto mesh = Mesh::build(raw, err);
    ASSERT_TRUE(mesh) << err;
    EXPECT_EQ(mesh->submesh_count(), 2);
    EXPECT_EQ(mesh->vertices()[2], (Vec3{0, 1, 0}));
    // The unused fourth floats are 9, so a reader that ignored the stride would push the bounds
    // past 1.
    EXPECT_EQ(mesh->bounds().max(), (Vec3{1, 1, 0}));
    EXPECT_EQ(mesh->triangles(1), (std::vector<uint32_t>{2, 1, 0}));

    // One way to break a valid mesh: spoil changes a copy of it, and reason is a piece of the
    // error text that must come back.
    struct Case {
        const char* what;
        std::function<void(RawMesh&)> spoil;
        const char* reason;
    };
    // Three vertices allow indices 0 to 2, so 3 is the smallest one that must be refused.
    std::vector<uint32_t> bad_idx = {0, 1, 3};
    // Three vertices with two values each need six floats, and this holds four.
    std::vector<float> short_uv = {0, 0, 1, 0};
    std::vector<BoneWeight> two_weights(2);
    std::vector<BoneWeight> last_past_count(3), first_negative(3);
    // The last slot of the last vertex, so a check that stops early in either direction misses it.
    // With two bones the valid numbers are 0 and 1.
    last_past_count[2].bone[3] = 2;
    first_negative[0].bone[1] = -1;
    std::vector<Case> cases = {
        {"index beyond the vertices",
         [&](RawMesh& r) {
             r.indices = bad_idx;
             // The spoilt list has three indices, so the second slice of the original would fall
             // outside it and hide the error meant here.
             r.submeshes = {{0, 3}};
         },
         "beyond"},
        {"slice past the end",
         [](RawMesh& r) {
             // Starts inside the six indices but ends at 4 + 3 = 7.
             r.submeshes = {{4, 3}};
         },
         "outside"},
        {"negative slice",
         [](RawMesh& r) {
             r.submeshes = {{-1, 2}};
         },
         "outside"},
        {"short stream",
         [&](RawMesh& r) {
             r.uvs = {short_uv, 2};
         },
         "short"},
        {"narrow stream",
         [&](RawMesh& r) {
             // A stride of 2 cannot hold the three values of a normal, however many floats there
             // are.
             r.normals = {pos, 2};
         },
         "narrower"},
        {"weights for some vertices", [&](RawMesh& r) { r.bone_weights = two_weights; }, "bone weights"},
        {"a bone at the bone count",
         [&](RawMesh& r) {
             r.bone_weights = last_past_count;
             r.bone_count = 2;
         },
         "vertex 2 names bone 2 of 2"},
        {"a negative bone, the bone count unknown", [&](RawMesh& r) { r.bone_weights = first_negative; },
         "vertex 0 names bone -1"},
        {"negative vertex count", [](RawMesh& r) { r.vertex_count = -1; }, "negative"},
        {"more vertices than positions",
         [](RawMesh& r) {
             r.vertex_count = 4;
             // Without slices the mesh has nothing else to object to, so the short positions must
             // be what is reported.
             r.submeshes.clear();
         },
         "short"},
    };
    for (const Case& c : cases) {
        // Each case starts from the valid mesh, so a failure can be put down to its one change.
        RawMesh r = raw;
        c.spoil(r);
        std::string e;
        EXPECT_FALSE(Mesh::build(r, e)) << c.what;
        EXPECT_NE(e.find(c.reason), std::string::npos) << c.what << ": " << e;
    }

    // The setters hold the same line.
    Sim sim;
    // The error line is announced before the call that logs it.
    sim.expect_error("beyond the 3 vertices");
    // The index 5 is refused as a whole list, and sub-mesh 0 keeps its old triangles.
    EXPECT_FALSE(mesh->set_triangles({0, 5, 1}, 0));
    EXPECT_EQ(mesh->triangles(0), (std::vector<uint32_t>{0, 1, 2}));
}

// A reader that unpacks the streams itself hands them over: the mesh keeps those very buffers,
// after the same checks a RawMesh gets.
TEST_F(RenderTest, MeshBuiltFromItsOwnStreamsTakesThemOver) {
    // Kept as the valid pattern. Building moves the streams away, so every build below gets a
    // copy.
    MeshStreams whole;
    whole.name = "quad";
    whole.vertex_count = 4;
    whole.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}};
    whole.normals.assign(4, Vec3{0, 0, 1});
    whole.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    whole.tangents.assign(4, Vec4{1, 0, 0, -1});
    whole.indices = {0, 1, 2, 0, 2, 3};
    whole.submeshes = {{0, 6}};
    whole.bone_weights.resize(4);
    // Bone 1 is the highest number allowed with a bone count of 2.
    whole.bone_weights[3].bone[1] = 1;
    whole.bind_poses.resize(2);
    whole.bone_count = 2;

    MeshStreams streams = whole;
    // Buffer addresses are noted before the move. If the mesh reports the same ones afterwards,
    // the data was taken over and not copied.
    const Vec3* vertices = streams.vertices.data();
    const Vec4* tangents = streams.tangents.data();
    const uint32_t* indices = streams.indices.data();
    const BoneWeight* weights = streams.bone_weights.data();
    std::string err;
    auto mesh = Mesh::build(std::move(streams), err);
    ASSERT_TRUE(mesh) << err;
    EXPECT_EQ(mesh->name, "quad");
    EXPECT_EQ(mesh->vertices().data(), vertices);
    EXPECT_EQ(mesh->tangents().data(), tangents);
    EXPECT_EQ(mesh->triangles(0).data(), indices) << "one slice over every index keeps the list";
    EXPECT_EQ(mesh->bone_weights().data(), weights);
    EXPECT_TRUE(mesh->skinned());
    EXPECT_EQ(mesh->bounds().max(), (Vec3{1, 2, 0}));

    // Slices that do not cover the list exactly get lists of their own.
    MeshStreams halves = whole;
    // The halves are given in reverse order, so sub-mesh 0 must hold the second triangle: slices
    // are followed as written.
    halves.submeshes = {{3, 3}, {0, 3}};
    mesh = Mesh::build(std::move(halves), err);
    ASSERT_TRUE(mesh) << err;
    EXPECT_EQ(mesh->triangles(0), (std::vector<uint32_t>{0, 2, 3}));
    EXPECT_EQ(mesh->triangles(1), (std::vector<uint32_t>{0, 1, 2}));
    // No vertices, no streams and no slices is a valid, empty mesh and not an error.
    MeshStreams bare;
    ASSERT_TRUE(Mesh::build(std::move(bare), err)) << err;
    // The bone count unknown, any bone that is not negative will do.
    MeshStreams uncounted = whole;
    uncounted.bone_count = -1;
    // With a count of -1 there is no upper limit to test against, so even the largest int passes.
    uncounted.bone_weights[1].bone[2] = INT_MAX;
    ASSERT_TRUE(Mesh::build(std::move(uncounted), err)) << err;

    struct Case {
        const char* what;
        std::function<void(MeshStreams&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"negative vertex count", [](MeshStreams& m) { m.vertex_count = -1; }, "negative vertex count -1"},
        {"vertices without positions", [](MeshStreams& m) { m.vertices.clear(); },
         "vertices without a position stream"},
        {"fewer positions than vertices", [](MeshStreams& m) { m.vertices.pop_back(); },
         "position stream holds 3 values for 4 vertices"},
        {"more vertices than positions", [](MeshStreams& m) { m.vertex_count = 5; },
         "position stream holds 4 values for 5 vertices"},
        {"short normals", [](MeshStreams& m) { m.normals.pop_back(); }, "normal stream holds 3"},
        {"long texture coordinates", [](MeshStreams& m) { m.uv.emplace_back(); }, "texture coordinate stream holds 5"},
        {"short tangents", [](MeshStreams& m) { m.tangents.resize(1); }, "tangent stream holds 1"},
        {"index at the vertex count", [](MeshStreams& m) { m.indices[4] = 4; },
         "sub-mesh 0 index 4 is beyond the 4 vertices"},
        {"slice past the indices",
         [](MeshStreams& m) {
             // Ends at 2 + 5 = 7, one past the six indices.
             m.submeshes = {{2, 5}};
         },
         "sub-mesh 0 slice [2, +5) is outside the 6 indices"},
        {"weights for some vertices", [](MeshStreams& m) { m.bone_weights.pop_back(); },
         "3 bone weights for 4 vertices"},
        {"a bone at the bone count", [](MeshStreams& m) { m.bone_weights[2].bone[3] = 2; },
         "vertex 2 names bone 2 of 2"},
        {"a negative bone", [](MeshStreams& m) { m.bone_weights[0].bone[0] = -1; }, "vertex 0 names bone -1 of 2"},
        {"no bones to name", [](MeshStreams& m) { m.bone_count = 0; }, "vertex 0 names bone 0 of 0"},
        {"the least bone, the count unknown",
         [](MeshStreams& m) {
             m.bone_count = -1;
             // The lowest int checks both that the sign is tested without a known count and that
             // the message prints the number in full.
             m.bone_weights[3].bone[0] = INT_MIN;
         },
         "vertex 3 names bone -2147483648 of -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshStreams spoilt = whole;
        c.spoil(spoilt);
        // Copied after spoiling and before the build, since this is the state a refusal must
        // leave.
        const MeshStreams before = spoilt;
        std::string e;
        EXPECT_FALSE(Mesh::build(std::move(spoilt), e));
        EXPECT_NE(e.find(c.reason), std::string::npos) << e;
        // std::move is just a cast, so the streams are emptied only if build() takes them. It has
        // to finish its checks before it takes any, and that is why reading spoilt here is
        // meaningful.
        EXPECT_EQ(spoilt.vertices, before.vertices) << "a refused mesh leaves its streams";
        EXPECT_EQ(spoilt.indices, before.indices);
        EXPECT_EQ(spoilt.bone_weights, before.bone_weights);
    }
}

// Entries merge into one mesh, each a sub-mesh of its own: positions placed by the entry's matrix,
// normals and tangents turned by its rotation only, streams an entry lacks dropped, no skin.
TEST_F(RenderTest, CombinedMeshPlacesEachEntryAndKeepsItsIndexListsApart) {
    MeshStreams a;
    a.vertex_count = 4;
    a.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    a.normals.assign(4, Vec3{0, 0, 1});
    a.uv.assign(4, Vec2{0.5f, 0.5f});
    a.tangents.assign(4, Vec4{1, 0, 0, -1});
    a.indices = {0, 1, 2, 0, 2, 3};
    a.submeshes = {{0, 3}, {3, 3}};
    // Gives the first mesh a skin, so the checks below show that combining drops it.
    a.bone_weights.resize(4);
    a.bind_poses.resize(1);
    // Has no texture coordinates, unlike the first mesh, which is what makes the combined mesh
    // lose that stream.
    MeshStreams b;
    b.vertex_count = 3;
    b.vertices = {{0, 0, 0}, {0, 2, 0}, {0, 0, 2}};
    b.normals.assign(3, Vec3{1, 0, 0});
    b.tangents.assign(3, Vec4{0, 1, 0, 1});
    b.indices = {0, 2, 1};
    b.submeshes = {{0, 3}};
    std::string err;
    auto first = Mesh::build(std::move(a), err);
    auto second = Mesh::build(std::move(b), err);
    ASSERT_TRUE(first && second) << err;

    const Quat turn = Quat::angle_axis(90, Vec3::up());
    const Mat4 placed = Mat4::trs({1, 0, 0}, turn, {2, 2, 2});
    const Mat4 moved = Mat4::translate({0, 5, 0});
    // The entry without a mesh sits in the middle, where it would shift the vertices or sub-meshes
    // after it if it counted for anything.
    const MeshCombineEntry entries[] = {{first.get(), placed}, {nullptr, moved}, {second.get(), moved}};
    Mesh combined;
    combined.combine(entries);

    ASSERT_EQ(combined.vertex_count(), 7);
    ASSERT_EQ(combined.submesh_count(), 2) << "an entry without a mesh adds nothing";
    // The two sub-meshes of the first entry are joined into one list, in order.
    EXPECT_EQ(combined.triangles(0), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    // Indices move up by the vertices placed before them: 0, 2, 1 plus 4 gives 4, 6, 5.
    EXPECT_EQ(combined.triangles(1), (std::vector<uint32_t>{4, 6, 5}));
    for (int v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        // Worked out by hand from scale, turn and shift instead of through the matrix. Vertex 3,
        // for example, goes from 0, 1, 0 to 0, 2, 0, stays there under a turn about the up axis,
        // and ends at 1, 2, 0.
        const Vec3 want = Vec3{1, 0, 0} + turn * (first->vertices()[size_t(v)] * 2);
        EXPECT_NEAR((combined.vertices()[size_t(v)] - want).length(), 0, 1e-5f);
        EXPECT_NEAR((combined.normals()[size_t(v)] - turn * Vec3{0, 0, 1}).length(), 0, 1e-5f)
            << "the scale of 2 leaves the normal unit length";
        const Vec4 t = combined.tangents()[size_t(v)];
        EXPECT_NEAR((Vec3{t.x, t.y, t.z} - turn * Vec3{1, 0, 0}).length(), 0, 1e-5f);
        // The w of a tangent is a sign and not a direction, so it passes through unchanged.
        EXPECT_EQ(t.w, -1);
    }
    // The second mesh's last vertex, at 4 + 2 = 6: 0, 0, 2 raised by 5.
    EXPECT_EQ(combined.vertices()[6], (Vec3{0, 5, 2}));
    EXPECT_EQ(combined.normals()[6], (Vec3{1, 0, 0}));
    EXPECT_TRUE(combined.uv().empty()) << "the second entry has no texture coordinates";
    EXPECT_EQ(combined.tangents().size(), 7u);
    EXPECT_FALSE(combined.skinned());
    EXPECT_TRUE(combined.bone_weights().empty());
    // The highest point is the second mesh's vertex at y = 2, raised by 5. The first mesh reaches
    // just 2.
    EXPECT_EQ(combined.bounds().max().y, 7);

    // Combining again replaces what was there.
    const MeshCombineEntry only[] = {{second.get(), Mat4::identity()}};
    combined.combine(only);
    EXPECT_EQ(combined.vertex_count(), 3);
    EXPECT_EQ(combined.submesh_count(), 1);
    EXPECT_EQ(combined.tangents().size(), 3u);
}

// A count comes with the packed data, and nothing is sized from it before the data is seen to
// back it: a refused mesh costs its error line and nothing more.
TEST_F(RenderTest, MeshCountsTheDataCannotBackAllocateNothing) {
    // Enough for three positions of three floats, so any vertex count above 3 is more than the
    // data can back.
    std::vector<float> nine(9, 1.0f);
    std::vector<float> six(6, 1.0f);
    std::vector<BoneWeight> three_weights(3);
    struct Case {
        const char* what;
        int vertex_count;
        std::function<void(RawMesh&)> streams;
        const char* reason;
    };
    const Case cases[] = {
        {"every position", INT_MAX,
         [&](RawMesh& r) {
             // The count times 3 is about 6.4 billion and does not fit a 32-bit int, so the size
             // check has to be done in something wider.
             r.positions = {nine, 3};
         },
         "position stream is short"},
        {"400 million positions", 400'000'000,
         [&](RawMesh& r) {
             r.positions = {nine, 3};
         },
         "short"},
        {"a wide stride", INT_MAX,
         [&](RawMesh& r) {
             // Count and stride together ask for about 4.6e18 floats, a product that must still
             // come out as too large and not wrap to something small.
             r.positions = {nine, INT_MAX};
         },
         "short"},
        {"one past the positions", 4,
         [&](RawMesh& r) {
             // Four vertices need 12 floats and there are nine.
             r.positions = {nine, 3};
         },
         "short"},
        {"short tangents after full streams", 3,
         [&](RawMesh& r) {
             // Positions, normals and texture coordinates are exactly long enough and the tangents
             // are not. Nothing may be allocated for the good streams before the last one has been
             // checked.
             r.positions = {nine, 3};
             r.normals = {nine, 3};
             r.uvs = {six, 2};
             r.tangents = {six, 3};
         },
         "tangent stream is short"},
        {"weights for more vertices than there are", 2,
         [&](RawMesh& r) {
             // More positions than vertices is accepted here, so the weights, whose number must
             // match exactly, are what fails.
             r.positions = {nine, 3};
             r.bone_weights = three_weights;
         },
         "3 bone weights for 2 vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawMesh raw;
        raw.vertex_count = c.vertex_count;
        c.streams(raw);
        std::string e;
        size_t asked = 0;
        {
            // The inner block limits the counting to the build, and the byte total is taken before
            // the block ends.
            AllocationCounter counter;
            EXPECT_FALSE(Mesh::build(raw, e));
            asked = counter.bytes();
        }
        EXPECT_NE(e.find(c.reason), std::string::npos) << e;
        // The error text is the one thing allowed to allocate: its capacity plus the terminator. A
        // text short enough to need no heap buffer stays within the bound as well.
        EXPECT_LE(asked, e.capacity() + 1) << e;
    }
}

TEST_F(RenderTest, TextureFormatsAndRawData) {
    EXPECT_TRUE(format_supported(TextureFormat::RGBA32));
    EXPECT_TRUE(format_supported(TextureFormat::DXT5));
    EXPECT_FALSE(format_supported(TextureFormat::PVRTC_RGBA4));
    EXPECT_FALSE(format_supported(TextureFormat::ETC_RGB4));
    EXPECT_FALSE(format_supported(TextureFormat::ASTC_4x4));
    // A number that is no named format must be answered with false, since formats can arrive as
    // plain numbers.
    EXPECT_FALSE(format_supported(static_cast<TextureFormat>(999)));

    Sim sim;
    Texture2D t(8, 8, TextureFormat::RGBA32, true);
    // Sides of 8, 4, 2 and 1 make four levels, 64 + 16 + 4 + 1 = 85 pixels, and at 4 bytes each
    // 340 bytes.
    EXPECT_EQ(t.mip_count(), 4);
    EXPECT_EQ(t.data_size(), size_t(4 * (64 + 16 + 4 + 1)));
    Texture2D dxt(6, 6, TextureFormat::DXT1);
    EXPECT_EQ(dxt.data_size(), 4u * 8u);  // 2 x 2 blocks of 8 bytes

    // Past the largest decodable side a mip chain's byte total would wrap; the side is clamped.
    sim.expect_error("texture of 2147483647x1 is larger than 16384 a side");
    Texture2D wide(INT_MAX, 1, TextureFormat::Alpha8, true);
    EXPECT_EQ(wide.width(), kMaxImageSide);
    // 16384 is 2 to the 14th, so halving it down to 1 takes 14 steps and gives 15 levels.
    EXPECT_EQ(wide.mip_count(), 15);
    EXPECT_EQ(wide.raw_data().size(), wide.data_size());
    // The last pixel of the clamped row: writing and reading it shows that the storage matches the
    // width reported.
    wide.set_pixel(kMaxImageSide - 1, 0, Color{0, 0, 0, 1});
    EXPECT_EQ(wide.get_pixel(kMaxImageSide - 1, 0).a, 1.0f);

    sim.expect_error("needs 340");
    // One byte less than the 340 needed. The next byte added makes the size exact, and the same
    // call succeeds.
    std::vector<uint8_t> bytes(339, 7);
    EXPECT_FALSE(t.load_raw_data(bytes));
    bytes.push_back(7);
    EXPECT_TRUE(t.load_raw_data(bytes));
    t.set_pixel(1, 2, Color{1, 0, 0, 1});
    EXPECT_EQ(t.get_pixel(1, 2), (Color{1, 0, 0, 1}));
    // The second argument gives up the readable copy, after which the raw data is empty.
    t.apply(false, true);
    EXPECT_FALSE(t.readable());
    EXPECT_TRUE(t.raw_data().empty());
}

// Bytes the caller already holds become the texture's own, with no blank written first.
TEST_F(RenderTest, TextureFromRawDataTakesItsBytes) {
    std::vector<uint8_t> chain(4 * (64 + 16 + 4 + 1), 0);
    // Row 2 times 8 pixels plus column 1 is pixel 17, and at 4 bytes each its red byte is number
    // 68 and its alpha number 71.
    chain[(2 * 8 + 1) * 4] = 255;  // red at (1, 2)
    chain[(2 * 8 + 1) * 4 + 3] = 255;
    const uint8_t* bytes = chain.data();
    std::string err;
    auto t = Texture2D::from_raw_data(8, 8, TextureFormat::RGBA32, true, std::move(chain), err);
    ASSERT_TRUE(t) << err;
    // The same address as before the move, so the vector was taken over.
    EXPECT_EQ(t->raw_data().data(), bytes);
    EXPECT_EQ(t->width(), 8);
    EXPECT_EQ(t->format(), TextureFormat::RGBA32);
    EXPECT_EQ(t->mip_count(), 4);
    EXPECT_TRUE(t->readable());
    EXPECT_EQ(t->get_pixel(1, 2), (Color{1, 0, 0, 1}));
    // Six pixels round up to two blocks a side, so four blocks of 8 bytes make the 32 expected.
    auto dxt = Texture2D::from_raw_data(6, 6, TextureFormat::DXT1, false, std::vector<uint8_t>(32), err);
    ASSERT_TRUE(dxt) << err;
    EXPECT_EQ(dxt->mip_count(), 1);

    struct Case {
        const char* what;
        int w, h;
        // Held as an int so that a case can carry 999, and cast at the call.
        int format;
        bool mips;
        size_t size;
        const char* reason;
    };
    const Case cases[] = {
        {"a byte short", 8, 8, 4, true, 339, "raw data of 339 bytes, 8x8 format 4 with 4 mips needs 340"},
        {"a byte long", 8, 8, 4, false, 257, "needs 256"},
        {"level 0 only where a chain is asked", 8, 8, 4, true, 256, "needs 340"},
        {"no width", 0, 8, 4, false, 0, "texture of 0x8 is outside 1..16384 a side"},
        {"negative height", 4, -4, 4, false, 64, "outside"},
        {"past the largest side", INT_MAX, 1, 1, false, 0, "texture of 2147483647x1 is outside"},
        {"an unknown format", 4, 4, 999, false, 64, "texture format 999 is unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string e;
        EXPECT_FALSE(
            Texture2D::from_raw_data(c.w, c.h, TextureFormat(c.format), c.mips, std::vector<uint8_t>(c.size), e));
        EXPECT_NE(e.find(c.reason), std::string::npos) << e;
    }
}

TEST_F(RenderTest, RenderToImageWritesABlankPng) {
    Sim sim;
    Camera* cam = camera(sim.world(), "Cam", {});
    // With the default clear flags just the size and format are checked, through a PNG written and
    // read back.
    Image img = render_to_image(*cam, 720, 1280);
    EXPECT_EQ(img.format, Image::Format::RGB24);
    std::filesystem::path file = sim.data_dir() / "shot.png";
    std::string err;
    ASSERT_TRUE(write_png(file, img, &err)) << err;
    auto back = read_png(file, &err);
    ASSERT_TRUE(back) << err;
    EXPECT_EQ(back->width, 720);
    EXPECT_EQ(back->height, 1280);
    EXPECT_EQ(back->format, Image::Format::RGB24);

    cam->clear_flags = CameraClear::SolidColor;
    cam->background = Color{1, 0, 0, 1};
    Image red = render_to_image(*cam, 2, 2);
    // Four pixels of three bytes each, pure red. The image is RGB24, so the background's alpha has
    // no place in it.
    EXPECT_EQ(red.bytes, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0}));
}

TEST_F(RenderTest, ParticleSystemTimekeeping) {
    Sim sim;
    Object* o = sim.world().create_object("Fx");
    auto* ps = o->add<ParticleSystem>();  // plays on awake
    ps->looping = false;
    ps->duration = 1;
    ps->start_lifetime = 0.5f;
    Object* child = sim.world().create_object("Sparks", o);
    auto* sparks = child->add<ParticleSystem>();
    sparks->play_on_awake = false;
    // Both systems are brought to rest first, so that the child can be playing below only because
    // its parent's play() reached it.
    sparks->stop();
    ps->stop();
    ps->play();  // with children
    EXPECT_TRUE(sparks->is_playing());

    // A frame is 1/64 s, so the one-second run lasts 64 frames: still playing after 63, ended by
    // the next.
    sim.steps(63);
    EXPECT_TRUE(ps->is_playing());
    sim.steps(1);
    EXPECT_FALSE(ps->is_playing());
    EXPECT_TRUE(ps->is_alive());
    // Playing and alive are separate: particles born at the very end live another 0.5 s, or 32
    // frames, so the system is alive after 31 and gone after one more.
    sim.steps(31);
    EXPECT_TRUE(ps->is_alive());
    sim.steps(1);
    EXPECT_FALSE(ps->is_alive());

    // Paused time does not count, nor does scaled time at scale 0.
    ps->play(false);
    // The run had ended, so play() started again from zero, and 32 frames bring it to 0.5 s.
    sim.steps(32);
    ps->pause(false);
    EXPECT_TRUE(ps->is_paused());
    sim.steps(100);
    // After a pause play() carries on from where it stood: the 100 paused frames add nothing and
    // the time is still 0.5.
    ps->play(false);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-6f);
    sim.clock().set_time_scale(0);
    sim.steps(100);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-6f);
    sim.clock().set_time_scale(1);

    // A stopped system lets its particles die out; clear() removes them at once.
    ps->stop(false);
    EXPECT_FALSE(ps->is_playing());
    EXPECT_TRUE(ps->is_alive());
    ps->clear(false);
    EXPECT_FALSE(ps->is_alive());
}

TEST_F(RenderTest, ParticleSystemPlaybackSpeedRunsItsOwnTimeFaster) {
    Sim sim;
    auto* ps = sim.world().create_object("Fx")->add<ParticleSystem>();
    ps->looping = false;
    ps->duration = 1;
    ps->start_lifetime = 0.5f;
    ps->playback_speed = 10;
    // The fields were changed after the component was added, so the system is stopped and started
    // again to run from zero with them.
    ps->stop();
    ps->play();

    // Ten times 1/64 s a frame: the one-second run ends between the sixth and the seventh frame.
    sim.steps(6);
    // Six frames give 6 * 10 / 64 = 0.9375 s of the system's own time. The seventh would bring
    // 1.09, past the duration of 1.
    EXPECT_NEAR(ps->time(), 60.0f / 64, 1e-5f);
    EXPECT_TRUE(ps->is_playing());
    sim.steps(1);
    EXPECT_FALSE(ps->is_playing());

    // Stopped then, its last particles live a tenth of their lifetime in game time: 0.05 s.
    ps->stop(false);
    EXPECT_TRUE(ps->is_alive());
    // 0.05 s is 3.2 frames, so the checks stand on either side of it: alive after two frames, gone
    // after four.
    sim.steps(2);
    EXPECT_TRUE(ps->is_alive());
    sim.steps(2);
    EXPECT_FALSE(ps->is_alive());
}

}  // namespace
