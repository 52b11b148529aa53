// The raw mesh builder on counts and streams read from any bytes: it builds a mesh whose every
// index is in range and whose streams match its vertex count, or refuses with a reason.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/mesh.hpp"

namespace {

struct Reader {
    const uint8_t* p;
    size_t left;
    int32_t i32() {
        int32_t v = 0;
        size_t n = left < 4 ? left : 4;
        std::memcpy(&v, p, n);
        p += n;
        left -= n;
        return v;
    }
    // Up to `count` floats, fewer when the data runs out (the builder must notice).
    std::vector<float> floats(int64_t count) {
        std::vector<float> out;
        while (count-- > 0 && left >= 4) {
            float f;
            std::memcpy(&f, p, 4);
            p += 4;
            left -= 4;
            out.push_back(f);
        }
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader r{data, size};
    eng::RawMesh raw;
    // Any count, INT_MAX too: the streams that follow are only as long as the data, and the
    // builder must refuse a count they cannot back before it sizes anything from it.
    raw.vertex_count = r.i32();
    int strides[4];
    for (int& s : strides) s = r.i32() % 8;
    int submeshes = r.i32() % 8;
    for (int i = 0; i < submeshes; ++i) {
        int start = r.i32();
        int count = r.i32();
        raw.submeshes.push_back({start, count});
    }
    int index_count = r.i32() % 4096;
    std::vector<uint32_t> indices;
    for (int i = 0; i < index_count && r.left >= 2; ++i) {
        uint16_t v;
        std::memcpy(&v, r.p, 2);
        r.p += 2;
        r.left -= 2;
        indices.push_back(v);
    }
    int64_t n = raw.vertex_count > 0 ? raw.vertex_count : 0;
    std::vector<float> streams[4];
    for (int s = 0; s < 4; ++s) streams[s] = r.floats(n * (strides[s] > 0 ? strides[s] : 0));
    int weight_count = r.i32() % 4096;
    std::vector<eng::BoneWeight> weights;
    for (int i = 0; i < weight_count && r.left >= 32; ++i) {
        eng::BoneWeight w;
        std::memcpy(w.weight, r.p, 16);
        std::memcpy(w.bone, r.p + 16, 16);
        r.p += 32;
        r.left -= 32;
        weights.push_back(w);
    }
    raw.positions = {streams[0], strides[0]};
    raw.normals = {streams[1], strides[1]};
    raw.uvs = {streams[2], strides[2]};
    raw.tangents = {streams[3], strides[3]};
    raw.indices = indices;
    raw.bone_weights = weights;
    raw.bone_count = r.i32() % 256;

    std::string error;
    auto mesh = eng::Mesh::build(raw, error);
    if (!mesh) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    size_t v = size_t(mesh->vertex_count());
    if (v != size_t(raw.vertex_count)) __builtin_trap();
    if (!mesh->normals().empty() && mesh->normals().size() != v) __builtin_trap();
    if (!mesh->uv().empty() && mesh->uv().size() != v) __builtin_trap();
    for (int s = 0; s < mesh->submesh_count(); ++s)
        for (uint32_t i : mesh->triangles(s))
            if (i >= v) __builtin_trap();
    return 0;
}
