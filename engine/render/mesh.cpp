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
    if (s.stride == 0) return true;
    if (s.stride < 0) {
        error = fmt::format("{} stream has a negative stride {}", what, s.stride);
        return false;
    }
    if (s.stride < used) {
        error = fmt::format("{} stream stride {} is narrower than its {} components", what, s.stride, used);
        return false;
    }
    if (uint64_t(s.floats.size()) / uint64_t(s.stride) < uint64_t(vertex_count)) {
        error = fmt::format("{} stream is short: {} floats for {} vertices of stride {}", what, s.floats.size(),
                            vertex_count, s.stride);
        return false;
    }
    return true;
}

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

std::unique_ptr<Mesh> Mesh::build(const RawMesh& raw, std::string& error) {
    if (raw.vertex_count < 0) {
        error = fmt::format("negative vertex count {}", raw.vertex_count);
        return nullptr;
    }
    const int n = raw.vertex_count;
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
    for (size_t s = 0; s < raw.submeshes.size(); ++s) {
        auto [start, count] = raw.submeshes[s];
        if (start < 0 || count < 0 || size_t(start) > raw.indices.size() ||
            size_t(count) > raw.indices.size() - size_t(start)) {
            error = fmt::format("sub-mesh {} slice [{}, +{}) is outside the {} indices", s, start, count,
                                raw.indices.size());
            return nullptr;
        }
        // The largest index first, in a loop without an exit the compiler can vectorise; the
        // offending one is looked for only when there is one.
        const auto slice = raw.indices.subspan(size_t(start), size_t(count));
        uint32_t largest = 0;
        for (uint32_t i : slice) largest = std::max(largest, i);
        if (!slice.empty() && largest >= uint32_t(n))
            for (uint32_t i : slice)
                if (i >= uint32_t(n)) {
                    error = fmt::format("sub-mesh {} index {} is beyond the {} vertices", s, i, n);
                    return nullptr;
                }
    }
    if (!raw.bone_weights.empty()) {
        if (raw.bone_weights.size() != size_t(n)) {
            error = fmt::format("{} bone weights for {} vertices", raw.bone_weights.size(), n);
            return nullptr;
        }
        // As unsigned, a negative bone lies past any limit, so one compare checks both ends.
        const uint32_t limit = raw.bone_count >= 0 ? uint32_t(raw.bone_count) : uint32_t(INT32_MAX) + 1;
        bool bad = false;
        for (const BoneWeight& w : raw.bone_weights)
            for (int k = 0; k < 4; ++k) bad |= uint32_t(w.bone[k]) >= limit;
        for (size_t v = 0; bad && v < raw.bone_weights.size(); ++v)
            for (int k = 0; k < 4; ++k) {
                int b = raw.bone_weights[v].bone[k];
                if (uint32_t(b) >= limit) {
                    error = fmt::format("vertex {} names bone {} of {}", v, b, raw.bone_count);
                    return nullptr;
                }
            }
    }

    auto mesh = std::make_unique<Mesh>();
    mesh->name = raw.name;
    mesh->vertices_ = read_stream<Vec3>(raw.positions, n, [](const float* f) { return Vec3{f[0], f[1], f[2]}; });
    mesh->normals_ = read_stream<Vec3>(raw.normals, n, [](const float* f) { return Vec3{f[0], f[1], f[2]}; });
    mesh->uv_ = read_stream<Vec2>(raw.uvs, n, [](const float* f) { return Vec2{f[0], f[1]}; });
    const bool has_w = raw.tangents.stride >= 4;
    mesh->tangents_ = read_stream<Vec4>(raw.tangents, n, [has_w](const float* f) {
        return Vec4{f[0], f[1], f[2], has_w ? f[3] : 1.0f};
    });
    mesh->submeshes_.reserve(raw.submeshes.size());
    for (auto [start, count] : raw.submeshes) {
        auto slice = raw.indices.subspan(size_t(start), size_t(count));
        mesh->submeshes_.emplace_back(slice.begin(), slice.end());
    }
    mesh->weights_.assign(raw.bone_weights.begin(), raw.bone_weights.end());
    mesh->bind_poses_.assign(raw.bind_poses.begin(), raw.bind_poses.end());
    mesh->recalculate_bounds();
    return mesh;
}

const std::vector<uint32_t>& Mesh::triangles(int submesh) const {
    static const std::vector<uint32_t> none;
    return submesh >= 0 && submesh < int(submeshes_.size()) ? submeshes_[size_t(submesh)] : none;
}

size_t Mesh::index_count() const {
    size_t n = 0;
    for (const auto& s : submeshes_) n += s.size();
    return n;
}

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
                s.clear();
                break;
            }
    recalculate_bounds();
}

namespace {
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

void Mesh::set_submesh_count(int n) { submeshes_.resize(size_t(std::max(0, n))); }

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
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = min(lo, v);
        hi = max(hi, v);
    }
    bounds_ = Bounds::from_min_max(lo, hi);
}

}  // namespace eng
