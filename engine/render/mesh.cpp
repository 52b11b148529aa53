/*
 * Builds meshes, either by copying strided float streams or by taking over typed vectors, and
 * edits them afterwards. Both build overloads finish their checks before they create the Mesh, and
 * report the first failure through `error` with a null result. The later edits keep the rule those
 * checks set up: a per-vertex stream is empty or holds one value per vertex, and every index lies
 * below the vertex count. Vertices therefore have to be set before the other streams and the
 * triangles, and set_submesh_count has to make a slot before set_triangles can fill it. The bounds
 * derive from the vertices and are recomputed whenever those are replaced.
 */
#include "engine/render/mesh.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/log.hpp"

namespace eng {

namespace {

// Whether a stream holds `used` components for every vertex. The counts come from packed data,
// so this runs before anything is sized from them.
bool check_stream(const RawStream& s, int vertex_count, int used, const char* what, std::string& error) {
    // Stride 0 marks an absent stream, which read_stream turns into an empty vector. Whether a
    // stream may be absent is for the caller to decide.
    if (s.stride == 0) return true;
    if (s.stride < 0) {
        error = fmt::format("{} stream has a negative stride {}", what, s.stride);
        return false;
    }
    if (s.stride < used) {
        error = fmt::format("{} stream stride {} is narrower than its {} components", what, s.stride, used);
        return false;
    }
    // Dividing avoids the overflow that vertex_count * stride could meet. The quotient counts
    // whole strides: 10 floats at stride 3 back 3 vertices, so a count of 4 is refused. The last
    // vertex needs its full stride too. The cast of vertex_count relies on build having refused
    // negative counts already.
    if (uint64_t(s.floats.size()) / uint64_t(s.stride) < uint64_t(vertex_count)) {
        error = fmt::format("{} stream is short: {} floats for {} vertices of stride {}", what, s.floats.size(),
                            vertex_count, s.stride);
        return false;
    }
    return true;
}

// The largest of `values`, over eight running maxima: a single one would make every compare wait
// for the one before it.
uint32_t mesh_largest_of(std::span<const uint32_t> values) {
    // Starting at 0 is neutral for unsigned values, so an empty span gives 0.
    uint32_t lanes[8] = {};
    size_t i = 0;
    for (; i + 8 <= values.size(); i += 8) {
#pragma GCC unroll 8
        for (size_t k = 0; k < 8; ++k) lanes[k] = std::max(lanes[k], values[i + k]);
    }
    uint32_t largest = 0;
    // Takes the up to seven values left after the blocks of eight: of 19 values, 16 go through the
    // lanes and 3 through here.
    for (; i < values.size(); ++i) largest = std::max(largest, values[i]);
    for (uint32_t lane : lanes) largest = std::max(largest, lane);
    return largest;
}

// Each pair is a start and a count into the shared index list. Slices may overlap or leave indices
// unused; an index outside every slice is not checked, and build does not copy it either.
bool mesh_check_slices(const std::vector<std::pair<int, int>>& submeshes, std::span<const uint32_t> indices,
                       int vertex_count, std::string& error) {
    for (size_t s = 0; s < submeshes.size(); ++s) {
        auto [start, count] = submeshes[s];
        // The start is tested first so that the subtraction cannot wrap. With 6 indices, start 4
        // and count 3 fail because 3 exceeds the 2 that remain, without ever forming start +
        // count.
        if (start < 0 || count < 0 || size_t(start) > indices.size() ||
            size_t(count) > indices.size() - size_t(start)) {
            error =
                fmt::format("sub-mesh {} slice [{}, +{}) is outside the {} indices", s, start, count, indices.size());
            return false;
        }
        // The offending index is looked for only when there is one.
        const auto slice = indices.subspan(size_t(start), size_t(count));
        // The largest index settles the usual case in one pass. With no vertices even index 0 is
        // refused, so only empty slices get through.
        if (!slice.empty() && mesh_largest_of(slice) >= uint32_t(vertex_count))
            for (uint32_t i : slice)
                if (i >= uint32_t(vertex_count)) {
                    error = fmt::format("sub-mesh {} index {} is beyond the {} vertices", s, i, vertex_count);
                    return false;
                }
    }
    return true;
}

// No weights at all is valid and means an unskinned mesh; otherwise there must be one entry per
// vertex. A negative bone_count sets no upper limit, so only negative bone numbers are refused
// then.
bool mesh_check_bones(std::span<const BoneWeight> weights, int vertex_count, int bone_count, std::string& error) {
    if (weights.empty()) return true;
    if (weights.size() != size_t(vertex_count)) {
        error = fmt::format("{} bone weights for {} vertices", weights.size(), vertex_count);
        return false;
    }
    // As unsigned, a negative bone lies past any limit. With `last` the largest bone allowed, the
    // top bit of b | (last - b) in unsigned arithmetic is set exactly when b is negative or past
    // `last`: or-ing those leaves the loop without a compare, so the four slots run side by side.
    const uint32_t limit = bone_count >= 0 ? uint32_t(bone_count) : uint32_t(INT32_MAX) + 1;
    // A limit of 0 would make `last` wrap, so it skips the fast pass, and the loop below refuses
    // the first bone it meets.
    if (limit > 0) {
        const uint32_t last = limit - 1;
        uint32_t flags[4] = {};
        // With 4 bones `last` is 3. Bone 2 gives 2 | 1 = 3, top bit clear; bone 5 gives 3 - 5,
        // which wraps to 0xFFFFFFFE and sets it; bone -1 has the bit set by itself.
        for (const BoneWeight& w : weights)
            for (int k = 0; k < 4; ++k) flags[k] |= uint32_t(w.bone[k]) | (last - uint32_t(w.bone[k]));
        if (((flags[0] | flags[1] | flags[2] | flags[3]) >> 31) == 0) return true;
    }
    // Reached when the fast pass saw a bad bone or was skipped. It repeats the test one slot at a
    // time to name the first offender.
    for (size_t v = 0; v < weights.size(); ++v)
        for (int k = 0; k < 4; ++k) {
            int b = weights[v].bone[k];
            if (uint32_t(b) >= limit) {
                error = fmt::format("vertex {} names bone {} of {}", v, b, bone_count);
                return false;
            }
        }
    return true;
}

// Copies one T per vertex out of packed floats. `make` gets a pointer to the vertex's first float
// and may read only as many components as check_stream was asked about; extra floats in the stride
// are skipped. At stride 5, vertex 2 starts at float 10.
template <class T, class Make>
std::vector<T> read_stream(const RawStream& s, int vertex_count, Make make) {
    std::vector<T> out;
    if (s.stride == 0) return out;
    // Sized once and filled by index: no capacity check per vertex, so the loop vectorises.
    out.resize(size_t(vertex_count));
    T* dst = out.data();
    const float* src = s.floats.data();
    const size_t stride = size_t(s.stride);
    for (size_t v = 0; v < size_t(vertex_count); ++v) dst[v] = make(src + v * stride);
    return out;
}

}  // namespace

// Copies everything out of `raw`, so the mesh does not depend on the caller's buffers afterwards.
// Surplus floats behind a stream are ignored.
std::unique_ptr<Mesh> Mesh::build(const RawMesh& raw, std::string& error) {
    if (raw.vertex_count < 0) {
        error = fmt::format("negative vertex count {}", raw.vertex_count);
        return nullptr;
    }
    const int n = raw.vertex_count;
    // Stride 0 passes check_stream as an absent stream, so the one stream that vertices cannot do
    // without is tested here.
    if (n > 0 && raw.positions.stride == 0) {
        error = "vertices without a position stream";
        return nullptr;
    }
    // Everything is checked against the data behind it before the first allocation, so a count
    // the data cannot back costs nothing.
    if (!check_stream(raw.positions, n, 3, "position", error) || !check_stream(raw.normals, n, 3, "normal", error) ||
        !check_stream(raw.uvs, n, 2, "texture coordinate", error) ||
        !check_stream(raw.tangents, n, 3, "tangent", error))
        return nullptr;
    if (!mesh_check_slices(raw.submeshes, raw.indices, n, error) ||
        !mesh_check_bones(raw.bone_weights, n, raw.bone_count, error))
        return nullptr;

    auto mesh = std::make_unique<Mesh>();
    mesh->name = raw.name;
    mesh->vertices_ = read_stream<Vec3>(raw.positions, n, [](const float* f) { return Vec3{f[0], f[1], f[2]}; });
    mesh->normals_ = read_stream<Vec3>(raw.normals, n, [](const float* f) { return Vec3{f[0], f[1], f[2]}; });
    mesh->uv_ = read_stream<Vec2>(raw.uvs, n, [](const float* f) { return Vec2{f[0], f[1]}; });
    // The check asks for three tangent components, so the fourth may be read only when the stride
    // reaches it; otherwise w becomes 1.
    const bool has_w = raw.tangents.stride >= 4;
    mesh->tangents_ = read_stream<Vec4>(raw.tangents, n, [has_w](const float* f) {
        return Vec4{f[0], f[1], f[2], has_w ? f[3] : 1.0f};
    });
    mesh->submeshes_.reserve(raw.submeshes.size());
    // The slices were checked above, which makes the casts and subspan valid here. Each sub-mesh
    // gets its own copy of its indices, still counted from the start of the whole vertex list.
    for (auto [start, count] : raw.submeshes) {
        auto slice = raw.indices.subspan(size_t(start), size_t(count));
        mesh->submeshes_.emplace_back(slice.begin(), slice.end());
    }
    mesh->weights_.assign(raw.bone_weights.begin(), raw.bone_weights.end());
    mesh->bind_poses_.assign(raw.bind_poses.begin(), raw.bind_poses.end());
    mesh->recalculate_bounds();
    return mesh;
}

// Takes the vectors over instead of copying them. Nothing is moved until all checks have passed,
// so after a failure the caller's streams are still intact.
std::unique_ptr<Mesh> Mesh::build(MeshStreams&& streams, std::string& error) {
    if (streams.vertex_count < 0) {
        error = fmt::format("negative vertex count {}", streams.vertex_count);
        return nullptr;
    }
    const int n = streams.vertex_count;
    if (n > 0 && streams.vertices.empty()) {
        error = "vertices without a position stream";
        return nullptr;
    }
    // Sizes must match exactly, unlike the strided overload, which tolerates a surplus. An empty
    // vector stands for an absent stream where that is allowed.
    const auto covers = [&](size_t size, bool may_be_absent, const char* what) {
        if (size == size_t(n) || (size == 0 && may_be_absent)) return true;
        error = fmt::format("{} stream holds {} values for {} vertices", what, size, n);
        return false;
    };
    if (!covers(streams.vertices.size(), false, "position") || !covers(streams.normals.size(), true, "normal") ||
        !covers(streams.uv.size(), true, "texture coordinate") || !covers(streams.tangents.size(), true, "tangent") ||
        !mesh_check_slices(streams.submeshes, streams.indices, n, error) ||
        !mesh_check_bones(streams.bone_weights, n, streams.bone_count, error))
        return nullptr;

    auto mesh = std::make_unique<Mesh>();
    mesh->name = std::move(streams.name);
    mesh->vertices_ = std::move(streams.vertices);
    mesh->normals_ = std::move(streams.normals);
    mesh->uv_ = std::move(streams.uv);
    mesh->tangents_ = std::move(streams.tangents);
    // One slice over every index, the usual case, takes the list as it is.
    if (streams.submeshes.size() == 1 && streams.submeshes[0].first == 0 &&
        size_t(streams.submeshes[0].second) == streams.indices.size()) {
        // Saves a copy of the index list. It is valid only because no other slice needs the list
        // afterwards.
        mesh->submeshes_.push_back(std::move(streams.indices));
    } else {
        mesh->submeshes_.reserve(streams.submeshes.size());
        const std::span<const uint32_t> indices = streams.indices;
        for (auto [start, count] : streams.submeshes) {
            auto slice = indices.subspan(size_t(start), size_t(count));
            mesh->submeshes_.emplace_back(slice.begin(), slice.end());
        }
    }
    mesh->weights_ = std::move(streams.bone_weights);
    mesh->bind_poses_ = std::move(streams.bind_poses);
    mesh->recalculate_bounds();
    return mesh;
}

// Replaces this mesh with the entries joined together, one sub-mesh per entry that has a mesh,
// into which all sub-meshes of that source are merged. The result is gathered in local vectors and
// moved in at the end, so this mesh may itself be among the entries.
void Mesh::combine(std::span<const MeshCombineEntry> entries) {
    size_t vertices = 0;
    // An optional stream survives only if every source with vertices has it; one source without
    // normals drops them for all, since a partly filled stream would break the
    // one-value-per-vertex rule. Sources without vertices have no say.
    bool normals = true, uv = true, tangents = true, colors = true;
    for (const MeshCombineEntry& e : entries) {
        if (!e.mesh || e.mesh->vertex_count() == 0) continue;
        vertices += size_t(e.mesh->vertex_count());
        normals = normals && !e.mesh->normals_.empty();
        uv = uv && !e.mesh->uv_.empty();
        tangents = tangents && !e.mesh->tangents_.empty();
        colors = colors && !e.mesh->colors_.empty();
    }
    std::vector<Vec3> out_vertices, out_normals;
    std::vector<Vec2> out_uv;
    std::vector<Vec4> out_tangents;
    std::vector<Color> out_colors;
    std::vector<std::vector<uint32_t>> out_submeshes;
    out_vertices.reserve(vertices);
    if (normals) out_normals.reserve(vertices);
    if (uv) out_uv.reserve(vertices);
    if (tangents) out_tangents.reserve(vertices);
    if (colors) out_colors.reserve(vertices);
    for (const MeshCombineEntry& e : entries) {
        // A null mesh adds no sub-mesh, so the entries after it move down by one.
        if (!e.mesh) continue;
        const Mesh& source = *e.mesh;
        // Taken before this entry's vertices are appended, so it is the position of its first
        // vertex. If 24 vertices are already in, index 2 of this source becomes 26.
        const uint32_t base = uint32_t(out_vertices.size());
        const Vec4 c0 = e.transform.column(0), c1 = e.transform.column(1), c2 = e.transform.column(2);
        // Normalising the axes takes the scale out of the transform and leaving out column 3 takes
        // out the translation, so directions are only turned.
        const Vec3 ax = Vec3{c0.x, c0.y, c0.z}.normalized(), ay = Vec3{c1.x, c1.y, c1.z}.normalized(),
                   az = Vec3{c2.x, c2.y, c2.z}.normalized();
        const auto turn = [&](Vec3 v) { return (ax * v.x + ay * v.y + az * v.z).normalized(); };
        for (Vec3 v : source.vertices_) out_vertices.push_back(e.transform.multiply_point3x4(v));
        if (source.vertices_.empty()) {
            // A source without vertices still takes an empty sub-mesh, so the numbering of later
            // entries does not depend on it.
            out_submeshes.emplace_back();
            continue;
        }
        if (normals)
            for (Vec3 n : source.normals_) out_normals.push_back(turn(n));
        if (uv) out_uv.insert(out_uv.end(), source.uv_.begin(), source.uv_.end());
        if (tangents)
            for (Vec4 t : source.tangents_) {
                const Vec3 d = turn(Vec3{t.x, t.y, t.z});
                // Only the direction is turned; w is carried over as it is.
                out_tangents.push_back(Vec4{d.x, d.y, d.z, t.w});
            }
        if (colors) out_colors.insert(out_colors.end(), source.colors_.begin(), source.colors_.end());
        std::vector<uint32_t>& indices = out_submeshes.emplace_back();
        indices.reserve(source.index_count());
        for (const std::vector<uint32_t>& list : source.submeshes_)
            for (uint32_t i : list) indices.push_back(base + i);
    }
    vertices_ = std::move(out_vertices);
    normals_ = std::move(out_normals);
    uv_ = std::move(out_uv);
    tangents_ = std::move(out_tangents);
    colors_ = std::move(out_colors);
    submeshes_ = std::move(out_submeshes);
    // Skinning data is not merged, and the old weights would no longer match the new vertex count.
    weights_.clear();
    bind_poses_.clear();
    recalculate_bounds();
}

// An index out of range gives a shared empty list, so the returned reference is valid in either
// case. A reference to a real list lasts until the sub-meshes are changed.
const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    static const std::vector<uint32_t> none;
    return submesh >= 0 && submesh < int(submeshes_.size()) ? submeshes_[size_t(submesh)] : none;
}

size_t Mesh::index_count() const {
    size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return n;
}

// Streams of the same size are kept, so moving vertices without changing their number leaves
// normals, coordinates and weights in place.
void Mesh::set_vertices(std::vector<Vec3> v) {
    vertices_ = std::move(v);
    // Streams and indices that no longer fit would be refused by a fresh build: drop them.
    if (normals_.size() != vertices_.size()) normals_.clear();
    if (uv_.size() != vertices_.size()) uv_.clear();
    if (tangents_.size() != vertices_.size()) tangents_.clear();
    if (colors_.size() != vertices_.size()) colors_.clear();
    if (weights_.size() != vertices_.size()) weights_.clear();
    for (auto& s : submeshes_)
        for (uint32_t i : s)
            if (i >= vertices_.size()) {
                // The list is emptied but its slot stays, so other sub-meshes keep their numbers.
                // Going from 4 vertices to 3 empties a list that names index 3 and keeps one using
                // 0 to 2. The loop must stop after this, as clearing invalidates its iterators.
                s.clear();
                break;
            }
    recalculate_bounds();
}

namespace {
// An empty `src` is accepted and removes the stream. A wrong size is logged and leaves `dst` as it
// was.
template <class T>
bool set_checked(const Mesh& m, std::vector<T>& dst, std::vector<T>&& src, const char* what) {
    if (!src.empty() && src.size() != size_t(m.vertex_count())) {
        Log::error(fmt::format("mesh \"{}\": {} {} for {} vertices", m.name, src.size(), what, m.vertex_count()));
        return false;
    }
    dst = std::move(src);
    return true;
}
}  // namespace

bool Mesh::set_normals(std::vector<Vec3> n) { return set_checked(*this, normals_, std::move(n), "normals"); }
bool Mesh::set_uv(std::vector<Vec2> uv) { return set_checked(*this, uv_, std::move(uv), "texture coordinates"); }
bool Mesh::set_tangents(std::vector<Vec4> t) { return set_checked(*this, tangents_, std::move(t), "tangents"); }
bool Mesh::set_colors(std::vector<Color> c) { return set_checked(*this, colors_, std::move(c), "colours"); }
bool Mesh::set_bone_weights(std::vector<BoneWeight> w) {
    return set_checked(*this, weights_, std::move(w), "bone weights");
}

// A negative count acts as 0. Growing adds empty lists and keeps the existing ones; shrinking
// drops lists from the end.
void Mesh::set_submesh_count(int n) { submeshes_.resize(size_t(std::max(0, n))); }

// Replaces one existing sub-mesh and never adds one. All indices are checked against the current
// vertices before the move, so a refusal leaves the old list in place. The bounds need no update,
// since they do not depend on indices.
bool Mesh::set_triangles(std::vector<uint32_t> indices, int submesh) {
    if (submesh < 0 || submesh >= int(submeshes_.size())) {
        Log::error(fmt::format("mesh \"{}\": sub-mesh {} of {}", name, submesh, submeshes_.size()));
        return false;
    }
    for (uint32_t i : indices)
        if (i >= vertices_.size()) {
            Log::error(fmt::format("mesh \"{}\": index {} is beyond the {} vertices", name, i, vertices_.size()));
            return false;
        }
    submeshes_[size_t(submesh)] = std::move(indices);
    return true;
}

void Mesh::recalculate_bounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from the first vertex, not from zero, which would pull the origin into the box:
    // vertices at x 5 and 7 must give 5 to 7, not 0 to 7. Vertices that no sub-mesh uses count as
    // well.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = min(lo, v);
        hi = max(hi, v);
    }
    bounds_ = Bounds::from_min_max(lo, hi);
}

}  // namespace eng
