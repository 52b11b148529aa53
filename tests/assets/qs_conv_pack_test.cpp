// Reading converted packs: chunk order and repeats, meshes and their skins, textures and their
// formats, materials and the textures they borrow, and what damaged packs leave behind.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/qs_conv.hpp"
#include "assets/qs_conv_writer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/texture.hpp"
#include "engine/testkit/alloc_counter.hpp"
#include "tests/assets/qs_conv_fixture.hpp"

namespace {

using qs::PackWriter;
using qs::QSConv;
using qs::QSConvMaterialChunk;
using qs::QSConvMeshChunk;
using qs::QSConvTextureChunk;
using qsconv_test::ConvSim;
using qsconv_test::Quad;
using qsconv_test::SkinnedQuad;
using qsconv_test::Solid;

// ChunkCount overrides the number in the header while the mesh chunk still follows it. The reader
// goes by the header, so the bytes left over are neither read nor reported. A negative count has
// to behave like 0 rather than become a huge unsigned number.
TEST(QSConvPack, ChunkCountsOfNoneOrLessLoadAnEmptyPack) {
    for (int32_t count : {0, -3}) {
        SCOPED_TRACE(count);
        ConvSim c({{"QSConv/empty", PackWriter().Mesh(Quad()).ChunkCount(count).Bytes()}});
        const QSConv::Pack* pack = QSConv::LoadPack("empty.assetbundle");
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->mesh, nullptr);
        EXPECT_TRUE(pack->textures.empty());
        // Bone names are optional: an unset value means that no bone-name chunk was read, which is
        // not the same as an empty list.
        EXPECT_FALSE(pack->boneNames);
        // Asking for the renderer object is what writes the "no mesh" line checked below. Loading
        // a pack without a mesh is not a failure in itself.
        EXPECT_EQ(QSConv::GetRendererObject("empty.assetbundle"), nullptr);
        EXPECT_EQ(c.Lines("[QS-CONV] no mesh in empty.assetbundle"), 1);
        EXPECT_EQ(c.Lines("load failed"), 0);
    }
}

// Each kind of chunk has its own rule for repeats: the first mesh wins, the last bone-name list
// wins, and a texture replaces an earlier one of the same name. Chunk type 9 is stepped over, and
// the chunks after it still have to be read.
TEST(QSConvPack, RepeatsAndUnknownChunksFollowTheirRules) {
    QSConvTextureChunk early = Solid("t", 2), late = Solid("t", 4);
    // The two textures share a name and differ only in size, so the width tells which one was
    // kept.
    ConvSim c({{"QSConv/p", PackWriter()
                                .Mesh(Quad("first"))
                                .BoneNames({"A", "B"})
                                .Texture(early)
                                .Chunk(9, "whatever it holds")
                                .Mesh(Quad("second"))
                                .BoneNames({"C"})
                                .Texture(late)
                                .Bytes()}});
    const QSConv::Pack* pack = QSConv::LoadPack("p");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(c.Lines("load failed"), 0);
    ASSERT_NE(pack->mesh, nullptr);
    EXPECT_EQ(pack->mesh->name, "first");
    // Comparing the optional directly with a vector also fails when it is unset, so no separate
    // check is needed.
    EXPECT_EQ(pack->boneNames, std::vector<std::string>{"C"});
    ASSERT_EQ(pack->textures.size(), 1u);
    // Width 4 comes from the later chunk; 2 would mean that the earlier one had stayed.
    EXPECT_EQ(pack->FindTexture("t")->width(), 4);
    // The suffix is not part of the cache key, so "p" and "p.assetbundle" must return the same
    // pointer, not just equal packs.
    EXPECT_EQ(QSConv::LoadPack("p.assetbundle"), pack) << "one key, one pack";
}

// Materials here stand before the texture they name. That works because textures are read in a
// first pass over the chunks and materials in a second, so the order in the pack does not matter.
TEST(QSConvPack, MaterialsTakeTexturesFromAnyChunkWithTheirScaleAndOffset) {
    {
        // This block and the next both load a pack under the key "m" with different contents. The
        // scope ends this simulation first, and the second half holds only if the pack cached here
        // does not outlive it.
        ConvSim c({{"QSConv/m", PackWriter()
                                    .Material({.name = "rim",
                                               .shader = "Krovan/Character/Char_Skin",
                                               .textures = {{"_MainTex", "diffuse", {2, 3}, {0.25f, 0.5f}},
                                                            {"_Lacking", "diffuse"},
                                                            {"_BumpMap", ""}},
                                               .floats = {{"_RimPower", 2.5f}, {"_Lacking", 9}},
                                               .colors = {{"_RimColor", {0.1f, 0.2f, 0.3f, 0.4f}}, {"_Lacking", {}}}})
                                    .Texture(Solid("diffuse"))
                                    .Material({.name = "rim", .shader = "Mobile/Diffuse"})
                                    .Material({.name = "other", .shader = "Mobile/Diffuse"})
                                    .Bytes()}});
        const QSConv::Pack* pack = QSConv::LoadPack("m");
        ASSERT_NE(pack, nullptr);
        ASSERT_EQ(pack->materials.size(), 2u);
        // The order of materials is that of first appearance. The second "rim" takes over slot 0
        // with its own shader, and "other" stays at 1 instead of moving up.
        EXPECT_EQ(pack->materials[0].first, "rim") << "a repeat replaces in place";
        EXPECT_EQ(pack->materials[0].second->shader()->name(), "Mobile/Diffuse");
        EXPECT_EQ(pack->materials[1].first, "other");
    }

    // The same "rim" without a repeat, so that its own properties survive to be checked.
    // "_Lacking" is a property the shader does not declare, given once as a texture, once as a
    // float and once as a colour.
    ConvSim first({{"QSConv/m", PackWriter()
                                    .Material({.name = "rim",
                                               .shader = "Krovan/Character/Char_Skin",
                                               .textures = {{"_MainTex", "diffuse", {2, 3}, {0.25f, 0.5f}},
                                                            {"_Lacking", "diffuse"}},
                                               .floats = {{"_RimPower", 2.5f}, {"_Lacking", 9}},
                                               .colors = {{"_RimColor", {0.1f, 0.2f, 0.3f, 0.4f}}, {"_Lacking", {}}}})
                                    .Texture(Solid("diffuse"))
                                    .Bytes()}});
    eng::Material* m = QSConv::GetMaterial("m", "rim");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, "rim");
    // The project has no shader called "Krovan/Character/Char_Skin"; the reader maps that name to
    // this one, which is why "_RimPower" and "_RimColor" can be set.
    EXPECT_EQ(m->shader()->name(), "Krovan/Character/Char_DiffuseNormalRim");
    // Pointer equality shows two things: the material uses the pack's own texture, not a copy, and
    // GetMaterial and LoadPack share one cached pack.
    EXPECT_EQ(m->get_texture("_MainTex"), QSConv::LoadPack("m")->FindTexture("diffuse"));
    EXPECT_EQ(m->get_texture_scale("_MainTex"), (eng::Vec2{2, 3}));
    EXPECT_EQ(m->get_texture_offset("_MainTex"), (eng::Vec2{0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(m->get_float("_RimPower"), 2.5f);
    EXPECT_EQ(m->get_color("_RimColor"), (eng::Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(m->textures.size(), 1u) << "properties the shader lacks are skipped";
    EXPECT_EQ(m->floats.size(), 1u);
    EXPECT_EQ(m->colors.size(), 1u);
    // Neither the replaced shader name nor the skipped properties write a line.
    EXPECT_EQ(first.Lines("[QS-CONV]"), 0);
}

// A texture name that the pack does not hold is looked up as a pack of its own, "QSConv/" plus the
// name. Both outcomes are remembered: a texture found is shared, and a failed look-up is not tried
// again for the next material.
TEST(QSConvPack, TexturesMissingFromAPackComeFromTheirSingleTexturePackOnce) {
    const auto material = [](std::string name, std::string texture) {
        return QSConvMaterialChunk{
            .name = std::move(name), .shader = "Mobile/Diffuse", .textures = {{"_MainTex", std::move(texture)}}};
    };
    ConvSim c;
    // The source looks into `served` at the time of each call, so entries added after this line
    // are still found.
    c.Serve();
    c.served["QSConv/ink"] = PackWriter::SingleTexture(Solid("ink", 4));
    std::string broken = PackWriter::SingleTexture(Solid("bad", 4));
    // Dropping the last byte leaves a pack that exists but cannot be read to its end, unlike
    // "gone", which the source does not have at all.
    broken.resize(broken.size() - 1);
    c.served["QSConv/bad"] = broken;
    c.served["QSConv/pack"] = PackWriter()
                                  .Material(material("a", "ink"))
                                  .Material(material("b", "ink"))
                                  .Material(material("c", "bad"))
                                  .Material(material("d", "bad"))
                                  .Material(material("e", "gone"))
                                  .Material(material("f", "gone"))
                                  .Material(material("g", "../x"))
                                  .Material(material("h", "a/../../b"))
                                  .Bytes();
    const QSConv::Pack* pack = QSConv::LoadPack("pack");
    ASSERT_NE(pack, nullptr);
    // A texture that cannot be found does not cost the material: all eight are kept, six of them
    // without a main texture.
    ASSERT_EQ(pack->materials.size(), 8u);
    eng::Texture* ink = pack->materials[0].second->main_texture();
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->name, "ink");
    EXPECT_EQ(pack->materials[1].second->main_texture(), ink);
    EXPECT_EQ(QSConv::GetStoreTexture("ink"), ink);
    // Three users, materials a and b and the direct GetStoreTexture call above, share one look-up.
    EXPECT_EQ(c.asked["QSConv/ink"], 1);
    for (size_t i = 2; i < 8; ++i) EXPECT_EQ(pack->materials[i].second->main_texture(), nullptr) << i;
    EXPECT_EQ(c.Lines("[QS-CONV] texture load failed bad: "), 1);
    EXPECT_EQ(c.asked["QSConv/bad"], 1);
    EXPECT_EQ(c.asked["QSConv/gone"], 1);
    // Names that climb out with ".." have to be turned down before the source is asked. A null
    // texture alone would not prove that, so the look-ups themselves are checked.
    for (const auto& [id, n] : c.asked) EXPECT_EQ(id.find(".."), std::string::npos) << id << " was looked up";
    EXPECT_EQ(c.Lines("load failed pack"), 0);
}

// A stream states how many floats it stores per vertex. Extra components are skipped and a tangent
// without w gets a default, but too few components for the mesh to use fail the read. Only an
// absent stream, such as no normals, is left empty.
TEST(QSConvMesh, StreamStridesUseTheirComponentsOrFail) {
    struct Row {
        const char* what;
        void (*change)(QSConvMeshChunk&);
        const char* failure;  // none: reads
    };
    const Row rows[] = {
        {"uv stride 3",
         [](QSConvMeshChunk& m) {
             m.uvs = {3, {0, 0, 9, 1, 0, 9, 1, 1, 9, 0, 1, 9}};
         },
         nullptr},
        {"tangent stride 3",
         [](QSConvMeshChunk& m) {
             m.tangents = {3, {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0}};
         },
         nullptr},
        {"no normals", [](QSConvMeshChunk& m) { m.normals = {}; }, nullptr},
        {"uv stride 1",
         [](QSConvMeshChunk& m) {
             m.uvs = {1, {0, 1, 2, 3}};
         },
         "texture coordinate stream stride 1"},
        {"position stride 2",
         [](QSConvMeshChunk& m) {
             m.positions = {2, {0, 0, 1, 0, 1, 2, 0, 2}};
         },
         "position stream stride 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every row starts from a fresh quad, so one change cannot leak into the next row.
        QSConvMeshChunk mesh = Quad();
        row.change(mesh);
        ConvSim c({{"QSConv/m", PackWriter().Mesh(mesh).Bytes()}});
        const QSConv::Pack* pack = QSConv::LoadPack("m.assetbundle");
        ASSERT_NE(pack, nullptr);
        if (row.failure) {
            // One bad stream drops the whole mesh, yet LoadPack still returns a pack.
            EXPECT_EQ(pack->mesh, nullptr);
            EXPECT_EQ(c.Lines(std::string("[QS-CONV] load failed m.assetbundle: ") + row.failure), 1);
            continue;
        }
        EXPECT_EQ(c.Lines("load failed"), 0);
        ASSERT_NE(pack->mesh, nullptr);
        const eng::Mesh& m = *pack->mesh;
        EXPECT_EQ(m.vertex_count(), 4);
        // This catches a reader that ignores the stride: with stride 3 the floats begin 0, 0, 9,
        // 1, 0, 9, so vertex 1 starts at float 3 and gives (1, 0). Stepping by 2 would give (9,
        // 1).
        EXPECT_EQ(m.uv()[1], (eng::Vec2{1, 0}));
        // The quad stores w as -1, so 1 can only be the default used when the stream has three
        // components.
        EXPECT_EQ(m.tangents()[0].w, std::string(row.what) == "tangent stride 3" ? 1.0f : -1.0f);
        EXPECT_EQ(m.normals().empty(), std::string(row.what) == "no normals");
        EXPECT_EQ(m.triangles(0), (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    }
}

// The skin flag stays set in both halves, so it does not decide alone: weights and bind poses must
// both be there. With one of them absent the mesh still loads, but unskinned, and the half that
// was stored is dropped too.
TEST(QSConvMesh, ASkinNeedsWeightsAndBindPosesAndIsKeptAsStored) {
    QSConvMeshChunk noWeights = SkinnedQuad(), noPoses = SkinnedQuad();
    noWeights.weights.clear();
    noPoses.bindPoses.clear();
    for (const QSConvMeshChunk* half : {&noWeights, &noPoses}) {
        ConvSim c({{"QSConv/m", PackWriter().Mesh(*half).Bytes()}});
        const QSConv::Pack* pack = QSConv::LoadPack("m");
        ASSERT_NE(pack->mesh, nullptr);
        EXPECT_FALSE(pack->skinned);
        EXPECT_TRUE(pack->mesh->bone_weights().empty());
        EXPECT_TRUE(pack->mesh->bind_poses().empty());
    }
    QSConvMeshChunk whole = SkinnedQuad();
    ConvSim c({{"QSConv/m", PackWriter().Mesh(whole).Bytes()}});
    const QSConv::Pack* pack = QSConv::LoadPack("m");
    ASSERT_NE(pack->mesh, nullptr);
    EXPECT_TRUE(pack->skinned);
    const eng::Mesh& m = *pack->mesh;
    ASSERT_EQ(m.bone_weights().size(), 4u);
    // SkinnedQuad gives vertex v the bones v % 2 and 1 - v % 2, so vertex 1 has bone 1 first, with
    // weight 0.75, and bone 0 second, with 0.25.
    EXPECT_EQ(m.bone_weights()[1].bone[0], 1);
    EXPECT_EQ(m.bone_weights()[1].weight[1], 0.25f);
    ASSERT_EQ(m.bind_poses().size(), 2u);
    // Pose values are bone * 100 + index, so each one names its own place. For bone 1, row 0
    // column 1 is index 1, giving 101, and row 1 column 0 is index 4, giving 104. A transposed
    // read would swap the two.
    EXPECT_EQ(m.bind_poses()[1].at(0, 1), 101.0f) << "stored by line";
    EXPECT_EQ(m.bind_poses()[1].at(1, 0), 104.0f);
    EXPECT_EQ(m.bind_poses()[1].at(3, 3), 115.0f);
    // The corners run from (0, 0, 0) to (1, 2, 0). Extents are half the size, which makes them
    // equal to the centre here.
    EXPECT_EQ(m.bounds().center, (eng::Vec3{0.5f, 1, 0}));
    EXPECT_EQ(m.bounds().extents, (eng::Vec3{0.5f, 1, 0}));
}

// Unlike an absent half of the skin, a value that points outside the mesh fails the read and
// leaves no mesh at all, not even an unskinned one.
TEST(QSConvMesh, IndicesSlicesBonesAndWeightsOutsideTheMeshFailTheRead) {
    struct Row {
        const char* what;
        void (*change)(QSConvMeshChunk&);
    };
    // The rows sit just past each limit. Four vertices allow indices 0 to 3, so 4 fails; a slice
    // from 2 with 5 indices ends at 7 of 6. The bad bone 2 goes into a slot that SkinnedQuad does
    // not fill, so bones are checked in every slot, not only in the two it weights.
    const Row rows[] = {
        {"an index at the vertex count", [](QSConvMeshChunk& m) { m.indices[2] = 4; }},
        {"a slice past the indices",
         [](QSConvMeshChunk& m) {
             m.submeshes = {{2, 5}};
         }},
        {"a bone at the bone count", [](QSConvMeshChunk& m) { m.weights[3].bone[2] = 2; }},
        {"a negative bone", [](QSConvMeshChunk& m) { m.weights[0].bone[1] = -1; }},
        {"a vertex without weights", [](QSConvMeshChunk& m) { m.weights.pop_back(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QSConvMeshChunk mesh = SkinnedQuad();
        row.change(mesh);
        // Two names match the two bind poses, so bone 2 is out of range by either count.
        ConvSim c({{"QSConv/m", PackWriter().Mesh(mesh).BoneNames({"A", "B"}).Bytes()}});
        const QSConv::Pack* pack = QSConv::LoadPack("m");
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->mesh, nullptr);
        EXPECT_FALSE(pack->skinned);
        EXPECT_EQ(c.Lines("[QS-CONV] load failed m: "), 1);
        // The failure is the only line written; it brings no second complaint about the skin or
        // the bones.
        EXPECT_EQ(c.Lines("[QS-CONV]"), 1);
    }
}

// A full chain from 8 goes 8, 4, 2, 1, hence four levels. After the upload the pixels can no
// longer be read back, so code that needs them must not count on a pack's texture.
TEST(QSConvTexture, SupportedFormatsUploadTheirBytesAndLoseTheCpuCopy) {
    ConvSim c({{"QSConv/t", PackWriter().Texture(Solid("chain", 8, true)).Bytes()}});
    const QSConv::Pack* pack = QSConv::LoadPack("t");
    ASSERT_EQ(pack->textures.size(), 1u);
    const eng::Texture2D& t = *pack->textures.at("chain");
    EXPECT_EQ(t.name, "chain");
    EXPECT_EQ(t.width(), 8);
    EXPECT_EQ(t.height(), 8);
    EXPECT_EQ(t.format(), eng::TextureFormat::RGBA32);
    EXPECT_EQ(t.mip_count(), 4);
    EXPECT_FALSE(t.readable());
    EXPECT_EQ(t.wrap, eng::TextureWrap::Repeat);
    EXPECT_EQ(t.filter, eng::FilterMode::Bilinear);
}

// An unknown format is not a failed read. The texture is replaced by a small grey one under the
// same name, so materials can still find it, and the reader moves on by the chunk's length.
TEST(QSConvTexture, UnsupportedFormatsGiveAGreyStandInAndTheNextChunkStillReads) {
    for (int32_t code : {45, 999}) {
        SCOPED_TRACE(code);
        // 37 bytes do not make up an 8 by 8 image in four-byte pixels. The size check must
        // therefore not run for formats the reader does not know.
        QSConvTextureChunk odd{.name = "t", .width = 8, .height = 8, .format = code, .data = std::string(37, 'x')};
        ConvSim c({{"QSConv/t", PackWriter().Texture(odd).Texture(Solid("after")).Bytes()}});
        const QSConv::Pack* pack = QSConv::LoadPack("t");
        ASSERT_EQ(pack->textures.size(), 2u);
        const eng::Texture2D& grey = *pack->textures.at("t");
        EXPECT_EQ(c.Lines("[QS-CONV] texture format " + std::to_string(code) + " unsupported for t"), 1);
        EXPECT_EQ(grey.width(), 4);
        EXPECT_EQ(grey.format(), eng::TextureFormat::RGBA32);
        EXPECT_EQ(grey.mip_count(), 1);
        ASSERT_TRUE(grey.readable());
        const eng::Color p = grey.get_pixel(3, 2);
        // One step of an 8-bit channel is about 0.0039, so the tolerance allows for rounding to
        // the nearest step and little more.
        EXPECT_NEAR(p.r, 0.6f, 0.003f);
        EXPECT_NEAR(p.b, 0.6f, 0.003f);
        EXPECT_EQ(p.a, 1.0f);
        EXPECT_EQ(grey.name, "t");
        EXPECT_EQ(pack->textures.at("after")->width(), 2);
        EXPECT_EQ(c.Lines("load failed"), 0);
    }
}

TEST(QSConvTexture, DataThatDoesNotMatchItsSizeFailsTheRead) {
    struct Row {
        const char* what;
        void (*change)(QSConvTextureChunk&);
    };
    // The base is 4 by 4 with four bytes a pixel, 64 bytes. The data must match exactly, so 63 and
    // 65 both fail, and a second level would need 16 more bytes, 80 in all.
    const Row rows[] = {
        {"one byte short", [](QSConvTextureChunk& t) { t.data.pop_back(); }},
        {"one byte long", [](QSConvTextureChunk& t) { t.data.push_back('x'); }},
        {"width 0", [](QSConvTextureChunk& t) { t.width = 0; }},
        {"width past 16384", [](QSConvTextureChunk& t) { t.width = 16385; }},
        {"a chain where one level is stored", [](QSConvTextureChunk& t) { t.mipCount = 2; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QSConvTextureChunk t = Solid("t", 4);
        row.change(t);
        ConvSim c({{"QSConv/t", PackWriter().Mesh(Quad()).Texture(t).Bytes()}});
        const QSConv::Pack* pack = QSConv::LoadPack("t");
        EXPECT_TRUE(pack->textures.empty());
        EXPECT_NE(pack->mesh, nullptr) << "what the first pass read stays";
        EXPECT_EQ(c.Lines("[QS-CONV] load failed t: texture t"), 1);
    }
}

// A valid pack whose parts come in `order`; every cut of it starves some read.
std::string FullPack(const std::string& order) {
    PackWriter w;
    // The last letter matters most to the callers, as it decides which pass runs out of bytes when
    // the end is cut. Material x borrows texture "two" from this same pack, so an order with 'x'
    // should also have '2'.
    for (char part : order) {
        if (part == 'm') w.Mesh(SkinnedQuad());
        if (part == 'b') w.BoneNames({"Hips", "Spine"});
        if (part == '1') w.Texture(Solid("one", 4, true));
        if (part == '2') w.Texture(Solid("two", 2));
        if (part == 'x') w.Material({.name = "x", .shader = "Mobile/Diffuse", .textures = {{"_MainTex", "two"}}});
        if (part == 'y')
            w.Material({.name = "y", .shader = "Quellstar/WeaponLit", .colors = {{"_Color", {1, 0, 0, 1}}}});
    }
    return w.Bytes();
}

// ReadPack is called directly, so there is no cache between cuts and the failure comes back in
// `error`. The chunk headers are walked before any payload is read, which is why a cut before the
// last payload leaves nothing, while a cut inside it keeps earlier results.
TEST(QSConvFailures, EveryCutOfAValidPackFailsOnceAndKeepsWhatItsPassRead) {
    // Last a texture: a cut in it fails the first pass. Last a material: the second.
    for (const std::string order : {"mb1xy2", "m12bxy"}) {
        SCOPED_TRACE(order);
        const std::string full = FullPack(order);
        // The offset where the last chunk's payload starts: the full size less that payload. A cut
        // exactly here still has every chunk header, with no bytes behind the last one.
        const size_t lastChunk =
            full.size() - (order.back() == '2' ? PackWriter::TexturePayload(Solid("two", 2)).size()
                                               : PackWriter::MaterialPayload({.name = "y",
                                                                              .shader = "Quellstar/WeaponLit",
                                                                              .colors = {{"_Color", {1, 0, 0, 1}}}})
                                                     .size());
        ConvSim c;
        // The uncut pack must read without error first, or the failures below would prove nothing
        // about the cuts.
        QSConv::PackRead whole = QSConv::ReadPack(full);
        ASSERT_EQ(whole.error, "");
        ASSERT_EQ(whole.pack->materials.size(), 2u);
        for (size_t cut = 0; cut < full.size(); ++cut) {
            SCOPED_TRACE(cut);
            QSConv::PackRead read = QSConv::ReadPack(std::string_view(full).substr(0, cut));
            // Even an empty input, cut 0, gives a pack object, so callers can look at what was
            // kept without a null check.
            ASSERT_NE(read.pack, nullptr);
            EXPECT_NE(read.error, "") << "every byte of the pack is needed";
            const QSConv::Pack& p = *read.pack;
            if (cut < lastChunk) {
                EXPECT_EQ(p.mesh, nullptr) << "the chunk list itself is cut";
                continue;
            }
            EXPECT_NE(p.mesh, nullptr);
            EXPECT_TRUE(p.boneNames);
            if (order.back() == '2') {
                // Texture "one" stands whole before the cut, yet it is not kept: textures appear
                // in the pack only when the first pass gets through. The mesh and bone names, read
                // in that same pass, do stay.
                EXPECT_TRUE(p.textures.empty());
                EXPECT_TRUE(p.materials.empty());
            } else {
                EXPECT_EQ(p.textures.size(), 2u);
                // The second pass keeps materials one at a time, so x survives the failure of y,
                // and it already has the texture read in the first pass.
                ASSERT_EQ(p.materials.size(), 1u);
                EXPECT_EQ(p.materials[0].first, "x");
                EXPECT_NE(p.materials[0].second->main_texture(), nullptr);
            }
        }
    }
    // Through LoadPack, one line per pack, and a second ask gives the same pack silently.
    const std::string full = FullPack("m12bxy");
    // The cuts fall inside the four-byte magic, just after the first chunk's type byte (4 for the
    // magic, 4 for the count, 1 for the type), halfway, and three bytes before the end.
    for (size_t cut : {size_t(2), size_t(9), full.size() / 2, full.size() - 3}) {
        SCOPED_TRACE(cut);
        ConvSim c({{"QSConv/cut", full.substr(0, cut)}});
        const QSConv::Pack* first = QSConv::LoadPack("cut.assetbundle");
        EXPECT_EQ(c.Lines("[QS-CONV] load failed cut.assetbundle: "), 1);
        EXPECT_EQ(QSConv::LoadPack("cut.assetbundle"), first);
        // A failed pack is cached like any other. Without that the second call would read it again
        // and write a second line.
        EXPECT_EQ(c.Lines("[QS-CONV]"), 1);
    }
}

// A count must be checked against the bytes left before memory is reserved for it. Otherwise a
// tiny pack could ask for gigabytes and fail in the allocator rather than with a reason.
TEST(QSConvFailures, CountsTheBytesCannotBackFailBeforeAnythingIsSizedFromThem) {
    std::string hugeVertices;
    {
        QSConvMeshChunk m = Quad();
        // Only the stated count changes; the streams still hold four vertices. At three floats
        // each, 2^30 positions would take 12 GiB.
        m.vertexCount = 1 << 30;
        hugeVertices = PackWriter().Mesh(m).Bytes();
        hugeVertices.resize(1024, '\0');
    }
    std::string hugeIndices;
    {
        QSConvMeshChunk m = Quad();
        m.indexCount = 0x7fffffff;
        hugeIndices = PackWriter().Mesh(m).Bytes();
    }
    std::string hugeWeights;
    {
        QSConvMeshChunk m = SkinnedQuad();
        m.weightCount = 1 << 28;
        hugeWeights = PackWriter().Mesh(m).Bytes();
    }
    qs::ByteWriter longLength;
    // Text lengths carry seven bits per byte, with the high bit meaning that more follow. A 32-bit
    // length fits in five bytes, and here all of the first five ask for another.
    longLength.Raw("QSCV").Int32(1).UInt8(4).Int32(16).Int32(1).Raw("\x81\x80\x80\x80\x80\x00");
    qs::ByteWriter badText;
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 is not a continuation byte, so the text is
    // invalid although its length is right.
    badText.Raw("QSCV").Int32(1).UInt8(4).Int32(8).Int32(1).String("\xC3\x28");
    struct Row {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Row rows[] = {
        {"2^30 vertices in 1 KB", hugeVertices, "position stream"},
        {"2^31 indices", hugeIndices, "index count"},
        {"2^28 weights", hugeWeights, "weight count"},
        {"a chunk length of -1", PackWriter().Chunk(1, Quad().name, -1).Bytes(), "negative chunk length -1"},
        {"2^31 chunks", PackWriter().ChunkCount(0x7fffffff).Bytes(), "chunk count"},
        {"a 6-byte length", longLength.Take(), "runs over 5 bytes"},
        {"invalid UTF-8", badText.Take(), "not UTF-8"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ConvSim c;
        // Created after the simulation, so that only the read and not the setup counts towards the
        // limit.
        eng::AllocationCounter allocations;
        QSConv::PackRead read = QSConv::ReadPack(row.bytes);
        EXPECT_LT(allocations.bytes(), 64 * 1024u);
        // The reason is checked as well, since a row that failed for some other cause would also
        // stay under the limit.
        EXPECT_NE(read.error.find(row.reason), std::string::npos) << read.error;
    }
}

// The limit is shared by all kinds of line, not kept per pack or per message. Past it the calls go
// on working but write nothing.
TEST(QSConvFailures, ThirtyLinesAreWrittenAndNoMore) {
    ConvSim c;
    c.Serve();
    // The magic alone, with no chunk count after it, so the read fails at once.
    c.served["QSConv/bad"] = "QSCV";
    // New names each round keep the lines coming: without the limit, twelve rounds would write 4 +
    // 11 * 3 = 37. The packs that do not exist are reported by the call that wanted something from
    // them, not as failed loads.
    for (int i = 0; i < 12; ++i) {
        QSConv::GetTexture("gone" + std::to_string(i), "t");
        QSConv::LoadPack(i % 2 ? "bad" : "bad.assetbundle");  // one key: one failed read
        QSConv::GetBoneNames("gone" + std::to_string(i));
        QSConv::GetMaterial("missing" + std::to_string(i), "m");
    }
    EXPECT_EQ(c.Lines("[QS-CONV] load failed"), 1);
    EXPECT_EQ(c.Lines("[QS-CONV]"), 30);
    // Four lines, then three a round: the 30th is the tenth round's bone-name line.
    EXPECT_EQ(c.Lines("[QS-CONV] no bone names for gone9"), 1);
    // Nine rounds make 4 + 8 * 3 = 28 lines. In the tenth the texture takes the 29th and the bone
    // names the 30th, so the material comes one too late.
    EXPECT_EQ(c.Lines("[QS-CONV] no material pack missing9"), 0) << "the 31st line";
    EXPECT_EQ(c.Lines("[QS-CONV] texture not found t in gone11"), 0);
}

}  // namespace
