// Converted packs by name: keys, presence and databases, shader choice, the look-ups that log
// what they miss, and the template objects built from a pack's mesh.
#include <gtest/gtest.h>

#include "assets/qs_conv.hpp"
#include "assets/qs_conv_writer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/world/world.hpp"
#include "tests/assets/qs_conv_fixture.hpp"

namespace {

using qs::PackWriter;
using qs::QSConv;
using qsconv_test::ConvSim;
using qsconv_test::Quad;
using qsconv_test::SkinnedQuad;

// The extension is taken out wherever it occurs, but in one pass: "a..assetbundleassetbundle"
// becomes "a.assetbundle", which is not stripped again and ends as "a_assetbundle". The match is
// case-sensitive, and a multi-byte UTF-8 character counts as one code point, so the two bytes of
// the accented letter give a single underscore.
TEST(QSConvNames, KeyRemovesTheExtensionOnceAndGivesEachOtherCodePointOneUnderscore) {
    const std::pair<const char*, const char*> rows[] = {
        {"Hero_Body.assetbundle", "Hero_Body"},
        {"Enemy 01.bundle", "Enemy_01_bundle"},
        {"", ""},
        {"Hero(Vest_Heavy01.assetbundle", "Hero_Vest_Heavy01"},
        {"a.assetbundle.b.assetbundle", "a_b"},
        {"a..assetbundleassetbundle", "a_assetbundle"},
        {"Caf\xC3\xA9.assetbundle", "Caf_"},
        {"x.ASSETBUNDLE", "x_ASSETBUNDLE"},
        {"\xE2\x82\xAC\xF0\x9F\x98\x80!", "___"},  // three and four bytes, then ASCII
        {"a\xC3z\xFF", "a_z_"},                    // a cut sequence and a stray byte, one each
    };
    for (auto [name, key] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(QSConv::Key(name), key);
    }
}

// The fixture's served map holds the resources that exist and asked counts the requests per path,
// so the counts show whether an answer came from memory or from a new look-up.
TEST(QSConvNames, HasKeepsItsAnswerPerNameAndHasDatabaseLooksEveryTime) {
    ConvSim c;
    c.Serve();
    EXPECT_FALSE(QSConv::Has("late.assetbundle"));
    // The resource appears after the first question. Has must still say no, and the count of 1
    // shows that it did not ask again.
    c.served["QSConv/late"] = PackWriter().Bytes();
    EXPECT_FALSE(QSConv::Has("late.assetbundle")) << "a negative answer stays";
    EXPECT_EQ(c.asked["QSConv/late"], 1);

    c.served["QSConv/a"] = PackWriter().Bytes();
    EXPECT_TRUE(QSConv::Has("a"));
    EXPECT_TRUE(QSConv::Has("a.assetbundle"));
    EXPECT_TRUE(QSConv::Has("a"));
    // Both spellings lead to the key "a", yet the answer is remembered under the name as it was
    // passed. The first two calls therefore each make a request, and the third is answered from
    // memory.
    EXPECT_EQ(c.asked["QSConv/a"], 2) << "two names, two entries, one resource";

    EXPECT_FALSE(QSConv::HasDatabase("db_char"));
    c.served["QSConv/db_char"] = "m\tmb\tsb\n";
    EXPECT_TRUE(QSConv::HasDatabase("db_char"));
    EXPECT_TRUE(QSConv::HasDatabase("db_char"));
    // One miss and two hits make three requests, since HasDatabase remembers neither answer. That
    // is why a database served late is found, unlike a pack.
    EXPECT_EQ(c.asked["QSConv/db_char"], 3);
    EXPECT_FALSE(QSConv::HasDatabase("db_char.assetbundle")) << "a database name is not a key";
}

// The rows cover, in order: trailing carriage returns, blank lines, a line of two fields that is
// dropped, an empty field that still counts and an extra one that is kept, a last line without a
// newline, a leading UTF-8 byte order mark, and empty text.
TEST(QSConvNames, GetDatabaseKeepsLinesOfThreeFieldsOrMore) {
    using Lines = std::vector<std::vector<std::string>>;
    const std::pair<const char*, Lines> rows[] = {
        {"m\tmb\tsb\r\r\n", {{"m", "mb", "sb"}}},
        {"\n\r\n\r\nm\tmb\tsb\n\n", {{"m", "mb", "sb"}}},
        {"a\tb\nm\tmb\tsb\n", {{"m", "mb", "sb"}}},
        {"a\t\tc\tx\n", {{"a", "", "c", "x"}}},
        {"m\tmb\tsb\nn\tnb\ttb", {{"m", "mb", "sb"}, {"n", "nb", "tb"}}},
        {"\xEF\xBB\xBFm\tmb\tsb\n", {{"m", "mb", "sb"}}},
        {"", {}},
    };
    for (const auto& [text, lines] : rows) {
        SCOPED_TRACE(testing::PrintToString(std::string(text)));
        ConvSim c;
        c.Serve();
        c.served["QSConv/db"] = text;
        EXPECT_EQ(QSConv::GetDatabase("db"), lines);
    }
    // Nothing is served here, so a missing database gives the same empty list as an empty one.
    ConvSim c;
    EXPECT_TRUE(QSConv::GetDatabase("db_static").empty()) << "missing";
}

// Covers the order of fallbacks when a shader is looked up, and then that a choice, once made,
// outlives later declarations.
TEST(QSConvShaders, FindShaderFallsBackInOrderAndKeepsItsChoice) {
    // Position 1 is just after the opening bracket of the JSON array, so the extra shader becomes
    // its first element.
    const std::string withCustom = std::string(qsconv_test::kAllShaders).insert(1, R"({"name": "Custom/Tattoo"},)");
    const std::string withoutTattooSkin =
        R"([{"name": "Quellstar/WeaponLit"}, {"name": "Custom/Tattoo"},
            {"name": "Krovan/CharacterAlternate/TattooSkinShader"}])";
    struct Row {
        std::string shaders;
        const char* name;
        const char* chosen;
    };
    // "Custom/Tattoo" is declared in each row that asks for it and is still not chosen: the tattoo
    // skin shader comes first, then the alternate one, then the default. An empty or unknown name
    // goes straight to the default, while "Mobile/Diffuse" is found under its own name.
    const Row rows[] = {
        {withCustom, "", "Quellstar/WeaponLit"},
        {withCustom, "Custom/Tattoo", "Quellstar/TattooSkin"},
        {withoutTattooSkin, "Custom/Tattoo", "Krovan/CharacterAlternate/TattooSkinShader"},
        {R"([{"name": "Quellstar/WeaponLit"}, {"name": "Custom/Tattoo"}])", "Custom/Tattoo", "Quellstar/WeaponLit"},
        {withCustom, "Krovan/Character/Char_Skin", "Krovan/Character/Char_DiffuseNormalRim"},
        {withCustom, "Krovan/Character/Char_WeaponShader", "Quellstar/WeaponLit"},
        {withCustom, "Mobile/Diffuse", "Mobile/Diffuse"},
        {withCustom, "Unknown/Thing", "Quellstar/WeaponLit"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " among " + row.shaders);
        // Each row needs its own simulation with its own shader list, because FindShader would
        // otherwise reuse choices made for an earlier row.
        ConvSim c({}, row.shaders);
        eng::Shader* s = QSConv::FindShader(row.name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name(), row.chosen);
    }

    ConvSim c({}, R"([{"name": "Mobile/Diffuse"}])");
    EXPECT_EQ(QSConv::GetShader()->name(), "Mobile/Diffuse") << "the default falls back";
    EXPECT_EQ(QSConv::FindShader("Late/Shader")->name(), "Mobile/Diffuse");
    // Both shaders are declared only after the look-ups above have settled on the fallback. If
    // choices were not kept, the next two checks would find the newly declared names instead.
    eng::Shader::declare("Late/Shader", {});
    eng::Shader::declare("Quellstar/WeaponLit", {});
    EXPECT_EQ(QSConv::FindShader("Late/Shader")->name(), "Mobile/Diffuse") << "the choice is kept";
    EXPECT_EQ(QSConv::FindShader("")->name(), "Mobile/Diffuse") << "the default, once found, is kept";
}

// The counterpart of the test above: a shader that was found is kept, but finding none is not, so
// a default declared later is still picked up.
TEST(QSConvShaders, WithoutADefaultShaderMaterialsHaveNoneAndTheLookUpRepeats) {
    ConvSim c({{"QSConv/m", PackWriter()
                                .Texture(qsconv_test::Solid("t"))
                                .Material({.name = "m", .shader = "Other", .textures = {{"_MainTex", "t"}}})
                                .Bytes()}},
              "[]");
    EXPECT_EQ(QSConv::GetShader(), nullptr);
    eng::Material* m = QSConv::GetMaterial("m", "m");
    // A missing shader does not stop the material from being made; it exists with a null shader,
    // and callers have to allow for that.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader(), nullptr);
    EXPECT_EQ(m->get_texture("_MainTex"), nullptr) << "no shader has the property";
    eng::Shader::declare("Mobile/Diffuse", {"_MainTex"});
    EXPECT_EQ(QSConv::GetShader()->name(), "Mobile/Diffuse");
}

TEST(QSConvLookUps, MissesLogWhatTheyMissAndGiveNone) {
    ConvSim c({{"QSConv/mats", PackWriter()
                                   .Material({.name = "first", .shader = "Mobile/Diffuse"})
                                   .Material({.name = "second", .shader = "Mobile/Diffuse"})
                                   .Bytes()},
               {"QSConv/bare", PackWriter().Mesh(Quad()).Bytes()},
               {"QSConv/nobones", PackWriter().BoneNames({}).Bytes()}});
    const QSConv::Pack* mats = QSConv::LoadPack("mats.assetbundle");
    ASSERT_NE(mats, nullptr);
    ASSERT_EQ(mats->materials.size(), 2u);
    // The pointers are compared, so GetMaterial must return the pack's own material and not a
    // copy. The pack keeps the ownership.
    EXPECT_EQ(QSConv::GetMaterial("mats.assetbundle", "second"), mats->materials[1].second.get());
    EXPECT_EQ(QSConv::GetMaterial("mats.assetbundle", "unknown"), mats->materials[0].second.get());
    EXPECT_EQ(c.Lines("[QS-CONV]"), 0) << "the first material stands in silently";

    // An absent pack and a pack without materials are told apart by their messages. "bare" holds
    // just a mesh, so there is no first material to stand in and the name is reported as not
    // found.
    EXPECT_EQ(QSConv::GetMaterial("gone.assetbundle", "m"), nullptr);
    EXPECT_EQ(c.Lines("[QS-CONV] no material pack gone.assetbundle"), 1);
    EXPECT_EQ(QSConv::GetMaterial("bare", "m"), nullptr);
    EXPECT_EQ(c.Lines("[QS-CONV] material not found m in bare"), 1);

    EXPECT_TRUE(QSConv::GetBoneNames("bare").empty());
    // A pack written with an empty bone list is treated like one that has no list: the result is
    // empty and the miss is logged.
    EXPECT_TRUE(QSConv::GetBoneNames("nobones").empty());
    EXPECT_TRUE(QSConv::GetBoneNames("gone").empty());
    EXPECT_EQ(c.Lines("[QS-CONV] no bone names for bare"), 1);
    EXPECT_EQ(c.Lines("[QS-CONV] no bone names for nobones"), 1);
    EXPECT_EQ(c.Lines("[QS-CONV] no bone names for gone"), 1);

    EXPECT_EQ(QSConv::GetTexture("bare", "t"), nullptr);
    EXPECT_EQ(QSConv::GetTexture("gone", "t"), nullptr);
    EXPECT_EQ(c.Lines("[QS-CONV] texture not found t in bare"), 1);
    // GetTexture, unlike GetMaterial, uses the same message whether the pack or the texture is
    // absent.
    EXPECT_EQ(c.Lines("[QS-CONV] texture not found t in gone"), 1);
}

TEST(QSConvRendererObject, SkinnedAndStaticPacksGiveTheirRenderersOnAnInactivePersistentObject) {
    // The resources are stored under their keys, so the look-ups below by "hero(vest.assetbundle"
    // arrive at "QSConv/hero_vest".
    ConvSim c({{"QSConv/hero_vest", PackWriter().Mesh(SkinnedQuad("vest_a")).BoneNames({"Hips", "Spine"}).Bytes()},
               {"QSConv/gun_grip", PackWriter().Mesh(Quad("Grip_a")).Bytes()}});
    eng::World& world = c.sim->world();

    eng::Object* skinned = QSConv::GetRendererObject("hero(vest.assetbundle");
    ASSERT_NE(skinned, nullptr);
    const QSConv::Pack* vest = QSConv::LoadPack("hero(vest.assetbundle");
    EXPECT_EQ(skinned->name(), "RendererObject");
    EXPECT_FALSE(skinned->active_self());
    EXPECT_TRUE(skinned->persistent());
    auto* smr = skinned->get<eng::SkinnedMeshRenderer>();
    ASSERT_NE(smr, nullptr);
    EXPECT_EQ(smr->shared_mesh.get(), vest->mesh.get());
    EXPECT_TRUE(smr->update_when_offscreen);
    ASSERT_EQ(smr->shared_materials().size(), 1u);
    // The pack carries no material, so the object gets one with the default shader.
    EXPECT_EQ(smr->shared_material()->shader()->name(), "Quellstar/WeaponLit");
    EXPECT_EQ(skinned->get<eng::MeshFilter>(), nullptr);

    eng::Object* plain = QSConv::GetRendererObject("gun(grip.assetbundle");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->get<eng::MeshFilter>(), nullptr);
    // The pack is loaded here under its bare key and above under the bundle name. The same mesh
    // pointer shows that both names share one loaded pack.
    EXPECT_EQ(plain->get<eng::MeshFilter>()->mesh.get(), QSConv::LoadPack("gun_grip")->mesh.get());
    ASSERT_NE(plain->get<eng::MeshRenderer>(), nullptr);
    EXPECT_NE(plain->get<eng::MeshRenderer>()->shared_material(), smr->shared_material()) << "one new material each";
    EXPECT_EQ(plain->get<eng::SkinnedMeshRenderer>(), nullptr);

    EXPECT_EQ(QSConv::GetRendererObject("hero(vest.assetbundle"), skinned);
    // Loading a scene clears objects that aren't persistent. The template must come through,
    // because the same object is handed out on later calls.
    ASSERT_TRUE(c.sim->load_scene_now("S"));
    c.sim->step();
    EXPECT_EQ(QSConv::GetRendererObject("hero(vest.assetbundle"), skinned) << "it survives a scene load";

    // The reference is taken before the object is destroyed, since the raw pointer can't be used
    // afterwards and a new object might even get the same address. Comparing references tells the
    // two apart.
    const eng::Ref<eng::Object> first(skinned);
    world.destroy_now(skinned);
    eng::Object* rebuilt = QSConv::GetRendererObject("hero(vest.assetbundle");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(first.alive());
    EXPECT_NE(eng::Ref<eng::Object>(rebuilt), first) << "a new object";
    EXPECT_EQ(rebuilt->get<eng::SkinnedMeshRenderer>()->shared_mesh.get(), vest->mesh.get())
        << "the pack is not re-read";
}

}  // namespace
