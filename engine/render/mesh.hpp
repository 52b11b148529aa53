#pragma once
// Meshes as checked data: vertex streams, sub-mesh index lists, skin weights and bind poses.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/types/types.hpp"

namespace eng {

struct BoneWeight {
    float weight[4] = {0, 0, 0, 0};
    int bone[4] = {0, 0, 0, 0};
    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

// A float stream as packed data holds it: `stride` floats per vertex, of which the first few
// are used. stride 0 means the stream is absent.
struct RawStream {
    std::span<const float> floats;
    int stride = 0;
};

// What a mesh is built from. Every count is checked against the data behind it.
struct RawMesh {
    std::string name;
    int vertex_count = 0;
    RawStream positions;  // 3 components
    RawStream normals;    // 3
    RawStream uvs;        // 2
    RawStream tangents;   // 3, or 4 with w (w = 1 when the stride is 3)
    std::span<const uint32_t> indices;
    // Slices of `indices`, one per sub-mesh: {start, count}.
    std::vector<std::pair<int, int>> submeshes;
    std::span<const BoneWeight> bone_weights;  // none, or one per vertex
    std::span<const Mat4> bind_poses;
    int bone_count = -1;  // when known, bone indices must be below it
};

// A mesh's streams already in the mesh's own form, for a reader that unpacks them itself: the
// builder checks them as it checks a RawMesh and takes them over rather than copy them.
struct MeshStreams {
    std::string name;
    int vertex_count = 0;
    std::vector<Vec3> vertices;  // one per vertex
    std::vector<Vec3> normals;   // this and the streams below: none, or one per vertex
    std::vector<Vec2> uv;
    std::vector<Vec4> tangents;
    std::vector<uint32_t> indices;
    std::vector<std::pair<int, int>> submeshes;  // slices of `indices`: {start, count}
    std::vector<BoneWeight> bone_weights;
    std::vector<Mat4> bind_poses;
    int bone_count = -1;
};

class Mesh;

// One source of a combined mesh: its geometry, placed by `transform`.
struct MeshCombineEntry {
    const Mesh* mesh = nullptr;
    Mat4 transform;
};

class Mesh : public Asset {
public:
    std::string name;

    // The checked builder: null and a reason for a short stream, a stride too narrow for its
    // components, an index at or beyond the vertex count, a slice outside the index list, a
    // negative count or bone weights that do not cover every vertex.
    static std::unique_ptr<Mesh> build(const RawMesh& raw, std::string& error);
    // The same checks on streams the mesh then owns (a stream of another length than the
    // vertex count is refused too); a refused `streams` is left as it was.
    static std::unique_ptr<Mesh> build(MeshStreams&& streams, std::string& error);

    int vertex_count() const { return int(vertices_.size()); }
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    const std::vector<Vec4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<BoneWeight>& bone_weights() const { return weights_; }
    const std::vector<Mat4>& bind_poses() const { return bind_poses_; }
    int submesh_count() const { return int(submeshes_.size()); }
    // Empty for a sub-mesh that does not exist.
    const std::vector<uint32_t>& triangles(int submesh) const;
    size_t index_count() const;
    bool skinned() const { return !weights_.empty() && !bind_poses_.empty(); }

    // Checked setters (false and an error line on a size mismatch or a bad index): vertices
    // first, then the other streams with the same count, then index lists.
    void set_vertices(std::vector<Vec3> v);
    bool set_normals(std::vector<Vec3> n);
    bool set_uv(std::vector<Vec2> uv);
    bool set_tangents(std::vector<Vec4> t);
    bool set_colors(std::vector<Color> c);
    bool set_bone_weights(std::vector<BoneWeight> w);
    void set_bind_poses(std::vector<Mat4> m) { bind_poses_ = std::move(m); }
    void set_submesh_count(int n);
    bool set_triangles(std::vector<uint32_t> indices, int submesh);

    const Bounds& bounds() const { return bounds_; }
    // Bounds as given, for a mesh whose extent should not follow its vertices (a flat quad that
    // still needs depth, say); the next recalculate_bounds or setter that recalculates replaces them.
    void set_bounds(const Bounds& b) { bounds_ = b; }
    void recalculate_bounds();

    // Replaces this mesh's geometry by the entries' (those without a mesh add nothing): positions
    // through each entry's matrix, normals and tangents through its rotation alone (the matrix's
    // axes normalised, so a scaled source keeps unit normals). Each entry's index lists become
    // one sub-mesh of its own, in entry order; a stream is kept only when every entry has it. A
    // combined mesh has no skin, as its sources' bones would no longer match.
    void combine(std::span<const MeshCombineEntry> entries);

    static void describe(TypeBuilder<Mesh>& b) { b.field("name", &Mesh::name); }

private:
    std::vector<Vec3> vertices_, normals_;
    std::vector<Vec2> uv_;
    std::vector<Vec4> tangents_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> weights_;
    std::vector<Mat4> bind_poses_;
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_;
};

}  // namespace eng
