#pragma once
// Converted packs in a simulation: in-memory resources under "QSConv/", the project's shaders,
// and a resource source that counts look-ups and takes new resources mid-run.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/register_types.hpp"
#include "assets/qs_conv.hpp"
#include "assets/qs_conv_writer.hpp"
#include "engine/testkit/sim.hpp"

namespace qsconv_test {

inline constexpr const char* kAllShaders = R"([
    {"name": "Quellstar/WeaponLit", "properties": ["_MainTex", "_Color"]},
    {"name": "Mobile/Diffuse", "properties": ["_MainTex"]},
    {"name": "Quellstar/TattooSkin", "properties": ["_MainTex", "_TattooTex", "_Color"]},
    {"name": "Krovan/Character/Char_DiffuseNormalRim", "properties": ["_MainTex", "_BumpMap", "_RimColor", "_RimPower"]}])";

class ConvSim {
public:
    // `resources` maps an identity under resources/ ("QSConv/x") to the bytes of its .bytes file.
    explicit ConvSim(std::map<std::string, std::string> resources = {}, std::string shaders = kAllShaders) {
        register_game_types();
        std::map<std::string, std::string> files = {
            {"project.json", R"({"first_scene": "S", "shaders": )" + shaders + "}"},
            {"scenes/S.json", R"({"roots": []})"},
        };
        for (auto& [id, bytes] : resources) files["resources/" + id + ".bytes"] = bytes;
        sim = std::make_unique<eng::Sim>(eng::SimOptions{.files = std::move(files)});
    }

    // From now on QSConv reads `served` instead of the content, counting every look-up.
    void Serve() {
        qs::QSConv::SetSource([this](std::string_view id) -> const std::string* {
            ++asked[std::string(id)];
            auto it = served.find(id);
            return it == served.end() ? nullptr : &it->second;
        });
    }

    // Lines written that contain `text`.
    int Lines(std::string_view text) const {
        int n = 0;
        for (const eng::LogRecord& r : sim->log())
            if (r.text.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<eng::Sim> sim;
    std::map<std::string, std::string, std::less<>> served;
    std::map<std::string, int> asked;
};

// Four vertices, two triangles, every stream present (tangents with w).
inline qs::QSConvMeshChunk Quad(std::string name = "quad") {
    qs::QSConvMeshChunk m;
    m.name = std::move(name);
    m.vertexCount = 4;
    m.positions = {3, {0, 0, 0, 1, 0, 0, 1, 2, 0, 0, 2, 0}};
    m.normals = {3, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1}};
    m.uvs = {2, {0, 0, 1, 0, 1, 1, 0, 1}};
    m.tangents = {4, {1, 0, 0, -1, 1, 0, 0, -1, 1, 0, 0, -1, 1, 0, 0, -1}};
    m.indices = {0, 1, 2, 0, 2, 3};
    m.submeshes = {{0, 6}};
    return m;
}

// The quad weighted to two bones, with their bind poses.
inline qs::QSConvMeshChunk SkinnedQuad(std::string name = "quad") {
    qs::QSConvMeshChunk m = Quad(std::move(name));
    m.skin = true;
    for (int v = 0; v < 4; ++v) {
        qs::QSConvMeshChunk::Weight w;
        w.weight[0] = 0.75f;
        w.weight[1] = 0.25f;
        w.bone[0] = v % 2;
        w.bone[1] = 1 - v % 2;
        m.weights.push_back(w);
    }
    for (int b = 0; b < 2; ++b) {
        std::vector<float> pose(16);
        for (int i = 0; i < 16; ++i) pose[size_t(i)] = float(b * 100 + i);
        m.bindPoses.push_back(pose);
    }
    return m;
}

inline qs::QSConvTextureChunk Solid(std::string name, int size = 2, bool mips = false) {
    return qs::PackWriter::SolidTexture(std::move(name), size, size, {1, 0.5f, 0, 1}, mips);
}

}  // namespace qsconv_test
