// The shipped converted packs: each is what qsconv_pack makes of its description, reads whole,
// and finds every texture its materials name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/register_types.hpp"
#include "assets/qs_conv.hpp"
#include "assets/qs_conv_writer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/testkit/sim.hpp"

namespace {

namespace fs = std::filesystem;
using qs::QSConv;

// Both tests build their paths from this root, so neither depends on the directory the test binary
// is started in.
const fs::path kShippedRoot = fs::path(QS_SOURCE_DIR);

// Opens in binary mode so that the bytes arrive without newline translation, which matters for
// comparing packs. A file that can't be opened gives an empty string rather than an error, so the
// caller checks that the pack exists before reading it.
std::string ShippedFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Checks both directions: the loop rebuilds a pack from each description and compares it with the
// shipped one, and the count at the end catches a shipped pack that has no description.
TEST(QSConvShipped, TheCheckedInPacksAreTheToolsOutputOfTheirDescriptions) {
    int packs = 0;
    for (const auto& entry : fs::directory_iterator(kShippedRoot / "scripts/packs")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::string error;
        auto made = qs::PackFromDescription(ShippedFile(entry.path()), error);
        ASSERT_TRUE(made) << error;
        const fs::path shipped = kShippedRoot / "content/resources/QSConv" / (entry.path().stem().string() + ".bytes");
        ASSERT_TRUE(fs::exists(shipped)) << "run make packs";
        // The comparison is made inside EXPECT_TRUE because EXPECT_EQ would print both binary
        // strings on a mismatch.
        EXPECT_TRUE(*made == ShippedFile(shipped)) << "run make packs";
        ++packs;
    }
    // The element databases beside the packs are text, not packs.
    int shippedPacks = 0;
    // The comparison yields a bool, so a .bytes file adds 1 and anything else adds 0.
    for (const auto& entry : fs::directory_iterator(kShippedRoot / "content/resources/QSConv"))
        shippedPacks += entry.path().extension() == ".bytes";
    EXPECT_EQ(packs, shippedPacks);
}

TEST(QSConvShipped, EveryShippedPackLoadsWholeWithAMeshOrItsMaterialsTextures) {
    register_game_types();
    eng::Sim sim({.content = (kShippedRoot / "content").string()});
    const char* parts[] = {"vest_01-00", "vest_cloth", "vest_kevlar", "vest_plate",
                           "cap_street", "tat_dragon", "tat_tiger"};
    for (const char* object : {"sk_HeavyHero_ingame", "sk_HeavyHero_frontend"})
        for (const char* part : parts) {
            // The name has an opening bracket and no closing one. QSConv::Key turns it into an
            // underscore and drops the extension, so "sk_HeavyHero_ingame(vest_cloth.assetbundle"
            // is stored as "sk_HeavyHero_ingame_vest_cloth".
            const std::string bundle = std::string(object) + "(" + part + ".assetbundle";
            SCOPED_TRACE(bundle);
            ASSERT_TRUE(QSConv::Has(bundle));
            const QSConv::Pack* pack = QSConv::LoadPack(bundle);
            ASSERT_NE(pack->mesh, nullptr);
            EXPECT_TRUE(pack->skinned);
            EXPECT_EQ(pack->mesh->name, part);
            const std::vector<std::string> bones = QSConv::GetBoneNames(bundle);
            EXPECT_EQ(bones.size(), 11u);
            for (const std::string& b : bones) EXPECT_EQ(b.find('_'), std::string::npos) << b;
            EXPECT_NE(QSConv::GetRendererObject(bundle), nullptr);
        }
    for (const char* bundle :
         {"IG_Pistol(Pistol_Sight.assetbundle", "IG_Smg(BaseMesh_Smg.assetbundle", "IG_Smg(Smg_Grip.assetbundle"}) {
        SCOPED_TRACE(bundle);
        const QSConv::Pack* pack = QSConv::LoadPack(bundle);
        ASSERT_NE(pack, nullptr);
        ASSERT_NE(pack->mesh, nullptr);
        EXPECT_FALSE(pack->skinned);
        const std::string name(bundle);
        // The mesh name is what stands between the bracket and the extension; 13 is the bracket
        // plus the 12 characters of ".assetbundle". For "IG_Smg(Smg_Grip.assetbundle" the length
        // is 27 and the bracket is at 6, so 27 - 6 - 13 = 8 characters, "Smg_Grip".
        EXPECT_EQ(pack->mesh->name, name.substr(name.find('(') + 1, name.size() - name.find('(') - 13));
    }
    struct Materials {
        const char* bundle;
        std::vector<std::string> names;
    };
    const Materials sets[] = {
        {"HeavyHero_materials.assetbundle",
         {"heavyHero_vest_01-00", "heavyHero_vest_cloth", "heavyHero_vest_kevlar", "heavyHero_vest_plate",
          "heavyHero_cap_street", "heavyHero_tat_dragon", "heavyHero_tat_tiger"}},
        {"WeaponSkins.assetbundle", {"smg_desert_fe", "smg_tiger_fe", "smg_gold_fe"}},
    };
    for (const Materials& set : sets)
        for (const std::string& name : set.names) {
            SCOPED_TRACE(name);
            eng::Material* m = QSConv::GetMaterial(set.bundle, name);
            ASSERT_NE(m, nullptr);
            // The name has to be compared as well, because GetMaterial hands back the pack's first
            // material for an unknown name without logging anything.
            EXPECT_EQ(m->name, name);
            const bool tattoo = name.find("tat_") != std::string::npos;
            const bool weapon = name.starts_with("smg_");
            // The shader follows from the kind of material in the name, and so does the texture
            // slot checked next: tattoos keep their picture in _TattooTex, the others in _MainTex.
            EXPECT_EQ(m->shader()->name(), tattoo   ? "Quellstar/TattooSkin"
                                           : weapon ? "Quellstar/WeaponLit"
                                                    : "Krovan/Character/Char_DiffuseNormalRim");
            EXPECT_NE(m->get_texture(tattoo ? "_TattooTex" : "_MainTex"), nullptr);
        }
    // The look-ups report what they miss in the log under this tag, so a clean log also covers
    // misses that the checks above don't look at.
    for (const eng::LogRecord& r : sim.log()) EXPECT_EQ(r.text.find("[QS-CONV]"), std::string::npos) << r.text;
    EXPECT_TRUE(sim.unclaimed_errors().empty());
}

}  // namespace
