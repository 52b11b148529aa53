// Converted packs are read inside a scene change on the main thread. Reading a pack of about
// 5 MB (a skinned mesh of 40,000 vertices with four streams, eight 256x256 RGBA32 textures and
// eight materials) costs a small multiple of copying its streams, indices, weights and texture
// bytes into fresh vectors; a pack already loaded costs about its key.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/register_types.hpp"
#include "assets/qs_conv.hpp"
#include "assets/qs_conv_writer.hpp"
#include "bench/ratio.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/types/types.hpp"
#include "engine/world/engine.hpp"

namespace {

// The grid is 200 vertices wide and 200 rows high, so the highest index is 39,999, which still
// fits the uint16_t cast used for the indices.
constexpr int kConvVertices = 40000;
constexpr int kConvTextures = 8;
constexpr const char* kConvBundle = "sk_HeavyHero_ingame(vest_bench.assetbundle";

// Keeps the mesh and textures beside the bytes written from them, so the copying baseline handles
// the same data that ReadPack has to parse.
struct ConvBenchPack {
    qs::QSConvMeshChunk mesh;
    std::vector<qs::QSConvTextureChunk> textures;
    std::string bytes;

    ConvBenchPack() {
        mesh.name = "vest_bench";
        mesh.vertexCount = kConvVertices;
        mesh.positions.stride = 3;
        mesh.normals.stride = 3;
        mesh.uvs.stride = 2;
        mesh.tangents.stride = 4;
        for (int v = 0; v < kConvVertices; ++v) {
            // Vertex v sits at column v % 200 of row v / 200, an integer division: v = 401 gives x
            // = 1, y = 2.
            const float x = float(v % 200), y = float(v / 200);
            mesh.positions.floats.insert(mesh.positions.floats.end(), {x, y, 0});
            mesh.normals.floats.insert(mesh.normals.floats.end(), {0, 0, 1});
            mesh.uvs.floats.insert(mesh.uvs.floats.end(), {x / 200, y / 200});
            mesh.tangents.floats.insert(mesh.tangents.floats.end(), {1, 0, 0, 1});
            qs::QSConvMeshChunk::Weight w;
            w.weight[0] = 0.5f;
            w.weight[1] = 0.5f;
            // Bone numbers run from 0 to 10 to match the 11 bind poses added below; v = 10 wraps
            // to bones 10 and 0. The two weights sum to 1.
            w.bone[0] = v % 11;
            w.bone[1] = (v + 1) % 11;
            mesh.weights.push_back(w);
        }
        // Two triangles for every second cell. The last q is 39,798, whose far corner q + 201 is
        // vertex 39,999, giving 19,900 cells and 119,400 indices. As q is even and a row holds 200
        // vertices, q + 1 never crosses into the next row.
        for (int q = 0; q + 201 < kConvVertices; q += 2)
            for (int i : {q, q + 1, q + 200, q + 1, q + 201, q + 200}) mesh.indices.push_back(uint16_t(i));
        // One submesh spans the whole index list, so this has to follow the loop that fills it.
        mesh.submeshes = {{0, int32_t(mesh.indices.size())}};
        mesh.skin = true;
        for (int b = 0; b < 11; ++b) mesh.bindPoses.push_back(std::vector<float>(16, float(b)));
        qs::PackWriter w;
        w.Mesh(mesh);
        for (int t = 0; t < kConvTextures; ++t) {
            textures.push_back(qs::PackWriter::SolidTexture("tex" + std::to_string(t), 256, 256,
                                                            {float(t) / kConvTextures, 0.5f, 0.25f, 1}));
            // The texture stays in textures for the copying baseline, while the material written
            // next refers to it by name, tex0 with mat0 and so on.
            w.Texture(textures.back());
            w.Material({.name = "mat" + std::to_string(t),
                        .shader = "Krovan/Character/Char_Skin",
                        .textures = {{"_MainTex", "tex" + std::to_string(t)}},
                        .floats = {{"_RimPower", 2}},
                        .colors = {{"_RimColor", {1, 1, 1, 1}}}});
        }
        bytes = w.Bytes();
    }
};

struct ConvBenchWorld {
    eng::LogCapture quiet;
    eng::Engine engine;
    ConvBenchPack pack;

    ConvBenchWorld() {
        eng::register_engine_types();
        register_game_types();
        eng::Shader::declare("Quellstar/WeaponLit", {"_MainTex", "_Color"});
        eng::Shader::declare("Krovan/Character/Char_DiffuseNormalRim",
                             {"_MainTex", "_BumpMap", "_RimColor", "_RimPower"});
        // Hands out a pointer to the pack's own bytes, not a copy, and only for the key of
        // kConvBundle; any other id gets null.
        qs::QSConv::SetSource([this](std::string_view id) -> const std::string* {
            return id == "QSConv/" + qs::QSConv::Key(kConvBundle) ? &pack.bytes : nullptr;
        });
    }
};

void BM_QSConvReadPack(benchmark::State& state) {
    ConvBenchWorld w;
    for (auto _ : state) {
        // Parses the bytes directly instead of asking LoadPack, so every iteration does the full
        // work. The result dies inside the loop, as the baseline's vectors do, so both timings
        // include the release.
        qs::QSConv::PackRead read = qs::QSConv::ReadPack(w.pack.bytes);
        benchmark::DoNotOptimize(read.pack.get());
        // The error is tested first, so the pack is dereferenced only when none was reported.
        if (!read.error.empty() || !read.pack->skinned || read.pack->materials.size() != kConvTextures) {
            state.SkipWithError("the pack did not read whole");
            break;
        }
    }
    state.counters["MB"] = double(w.pack.bytes.size()) / 1e6;
}

// What reading cannot avoid: each stream, the indices, the weights and every texture's bytes
// copied once into a vector of its own.
void BM_QSConvCopyStreams(benchmark::State& state) {
    ConvBenchWorld w;
    const qs::QSConvMeshChunk& m = w.pack.mesh;
    for (auto _ : state) {
        std::vector<float> positions(m.positions.floats), normals(m.normals.floats), uvs(m.uvs.floats),
            tangents(m.tangents.floats);
        // The indices land in 32-bit elements, 477,600 bytes for this mesh.
        std::vector<uint32_t> indices(m.indices.begin(), m.indices.end());
        std::vector<qs::QSConvMeshChunk::Weight> weights(m.weights);
        std::vector<std::vector<uint8_t>> textures;
        // Reserving keeps regrowth of the outer vector out of the baseline.
        textures.reserve(w.pack.textures.size());
        for (const auto& t : w.pack.textures) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(t.data.data());
            textures.emplace_back(bytes, bytes + t.data.size());
        }
        // Letting the pointers escape stops the optimiser from dropping copies that nothing reads.
        benchmark::DoNotOptimize(positions.data());
        benchmark::DoNotOptimize(normals.data());
        benchmark::DoNotOptimize(uvs.data());
        benchmark::DoNotOptimize(tangents.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::DoNotOptimize(weights.data());
        benchmark::DoNotOptimize(textures.data());
    }
}

void BM_QSConvLoadPackCached(benchmark::State& state) {
    ConvBenchWorld w;
    // This first load happens before timing starts, so the loop sees only a pack already loaded.
    // After SkipWithError the loop body does not run.
    if (!qs::QSConv::LoadPack(kConvBundle)) state.SkipWithError("no pack");
    for (auto _ : state) benchmark::DoNotOptimize(qs::QSConv::LoadPack(kConvBundle));
}

void BM_QSConvKey(benchmark::State& state) {
    ConvBenchWorld w;
    for (auto _ : state) benchmark::DoNotOptimize(qs::QSConv::Key(kConvBundle));
}

}  // namespace

BENCHMARK(BM_QSConvReadPack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSConvCopyStreams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QSConvLoadPackCached);
BENCHMARK(BM_QSConvKey);
// If copying takes 2 ms, reading may take up to 8 ms.
QS_BENCH_RATIO(BM_QSConvReadPack, BM_QSConvCopyStreams, 4.0);
QS_BENCH_RATIO(BM_QSConvLoadPackCached, BM_QSConvKey, 3.0);
