/*
 * Serves meshes, textures, materials, bone names and tab-separated databases from converted packs,
 * so that element records can be filled without a bundle. A bundle name becomes a key, Find gets
 * the bytes, ReadPack parses them in two passes, and the pack is kept in the engine's State under
 * that key. Missing packs and store textures are remembered as null and not tried again. Pointers
 * handed out are borrowed: packs, store textures and shaders' choices live in the State, renderer
 * objects in the world. A source should be set before the first lookup, since answers already kept
 * are not asked for again.
 */
#include "assets/qs_conv.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "engine/content/asset.hpp"
#include "engine/content/content.hpp"
#include "engine/core/log.hpp"
#include "engine/locale/utf8.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/world/engine.hpp"
#include "engine/world/world.hpp"

namespace qs {

namespace {

constexpr int kQSConvLogCap = 30;
constexpr std::string_view kQSConvFolder = "QSConv/";

// The packs come from a converter outside the game: every count is weighed against the bytes
// left before anything is sized from it, and a read that runs out stops the whole read.
struct QSConvReadFailure {
    std::string message;
};

// A cursor over bytes it does not own, so the view must outlive the reader. Strings are returned
// as copies, but Bytes returns a pointer into the view. Reads call Need before they touch memory
// or move on, and `what` is the text that names the failing part in the error.
class QSConvReader {
public:
    explicit QSConvReader(std::string_view bytes)
        : data_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()) {}

    size_t position() const { return pos_; }
    // Seek can leave the position at size_ + 1, where the plain subtraction would wrap round to a
    // huge unsigned number, so the test gives 0 there.
    size_t left() const { return pos_ < size_ ? size_ - pos_ : 0; }
    // A position past the end is allowed; the next read there fails.
    void Seek(uint64_t pos) { pos_ = pos > size_ ? size_ + 1 : size_t(pos); }

    void Skip(uint64_t n, const char* what) {
        Need(n, what);
        pos_ += size_t(n);
    }
    int32_t Int32(const char* what) {
        Need(4, what);
        int32_t v;
        // Copied byte by byte because the position need not be a multiple of 4, for example after
        // a string of odd length.
        std::memcpy(&v, data_ + pos_, 4);
        pos_ += 4;
        return v;
    }
    uint8_t UInt8(const char* what) {
        Need(1, what);
        return data_[pos_++];
    }
    float Float32(const char* what) {
        Need(4, what);
        float v;
        std::memcpy(&v, data_ + pos_, 4);
        pos_ += 4;
        return v;
    }
    // A count of items of at least `least` bytes each that must all fit in what is left.
    int32_t Count(const char* what, uint64_t least) {
        int32_t n = Int32(what);
        if (n < 0) throw QSConvReadFailure{fmt::format("negative {} {}", what, n)};
        // Ten items of at least 8 bytes need 80, so with 79 left the count is refused before any
        // memory is reserved for it. The product is taken in 64 bits because a 32-bit one could
        // wrap and pass.
        if (uint64_t(n) * least > left())
            throw QSConvReadFailure{fmt::format("{} {} needs more than the {} bytes left", what, n, left())};
        return n;
    }
    // The length comes in groups of 7 bits, lowest first, and a set high bit means that another
    // byte follows. The bytes 0xAC 0x02 give 44 + (2 << 7) = 300. That many bytes of UTF-8 text
    // come next; a length of 0 gives an empty string.
    std::string String(const char* what) {
        uint64_t length = 0;
        for (int i = 0;; ++i) {
            // Five groups can hold 35 bits, which is why the length is kept in 64 bits and left
            // for Need to judge.
            if (i == 5) throw QSConvReadFailure{fmt::format("{} length runs over 5 bytes", what)};
            uint8_t b = UInt8(what);
            length |= uint64_t(b & 0x7f) << (7 * i);
            if (!(b & 0x80)) break;
        }
        Need(length, what);
        std::string_view text(reinterpret_cast<const char*>(data_ + pos_), size_t(length));
        if (!eng::utf8::valid(text)) throw QSConvReadFailure{fmt::format("{} is not UTF-8", what)};
        pos_ += size_t(length);
        return std::string(text);
    }
    void Floats(std::vector<float>& out, uint64_t count, const char* what) {
        Need(count * 4, what);
        out.resize(size_t(count));
        if (count) std::memcpy(out.data(), data_ + pos_, size_t(count) * 4);
        pos_ += size_t(count) * 4;
    }
    const uint8_t* Bytes(uint64_t n, const char* what) {
        Need(n, what);
        const uint8_t* p = data_ + pos_;
        pos_ += size_t(n);
        return p;
    }

private:
    void Need(uint64_t n, const char* what) const {
        // Compares with what is left instead of adding n to the position, since such a sum could
        // overflow for a large n.
        if (n > left()) throw QSConvReadFailure{fmt::format("data ends in the {}", what)};
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

template <class T>
T* QSConvStamp(T* asset) {
    // Unregistered (a bare fuzz run), an asset stays unstamped; nothing there asks its type.
    if (const eng::TypeInfo* type = eng::type_of<T>()) eng::AssetAccess::stamp(*asset, type, std::string());
    return asset;
}

// Packed records `step` bytes apart, read as T by `Make`: a vector made from a pair of these is
// sized once and filled in one pass straight from the pack, with nothing written before.
template <class T, class Make>
class QSConvPackedIt {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;

    QSConvPackedIt(const uint8_t* base, size_t index, size_t step) : base_(base), index_(index), step_(step) {}

    // With a step of 12, index 2 reads the record that starts at byte 24. The value is built on
    // each access, so there is no stored T to refer to and `reference` is T itself.
    T operator*() const { return Make{}(base_ + index_ * step_); }
    T operator[](difference_type n) const { return *(*this + n); }
    QSConvPackedIt& operator++() { return *this += 1; }
    QSConvPackedIt operator++(int) {
        QSConvPackedIt old = *this;
        ++*this;
        return old;
    }
    QSConvPackedIt& operator--() { return *this -= 1; }
    QSConvPackedIt operator--(int) {
        QSConvPackedIt old = *this;
        --*this;
        return old;
    }
    QSConvPackedIt& operator+=(difference_type n) {
        // A negative n works through unsigned wrap-around: index 5 with n = -2 ends at 3.
        index_ += size_t(n);
        return *this;
    }
    QSConvPackedIt& operator-=(difference_type n) {
        index_ -= size_t(n);
        return *this;
    }
    friend QSConvPackedIt operator+(QSConvPackedIt it, difference_type n) { return it += n; }
    friend QSConvPackedIt operator+(difference_type n, QSConvPackedIt it) { return it += n; }
    friend QSConvPackedIt operator-(QSConvPackedIt it, difference_type n) { return it -= n; }
    friend difference_type operator-(const QSConvPackedIt& a, const QSConvPackedIt& b) {
        // Only indices are compared here and below, so two iterators must come from the same base
        // and step to be compared or subtracted.
        return difference_type(a.index_) - difference_type(b.index_);
    }
    friend bool operator==(const QSConvPackedIt& a, const QSConvPackedIt& b) { return a.index_ == b.index_; }
    friend auto operator<=>(const QSConvPackedIt& a, const QSConvPackedIt& b) { return a.index_ <=> b.index_; }

private:
    const uint8_t* base_;
    size_t index_;
    size_t step_;
};

// `count` records of `step` bytes, which the reader has already seen are there.
template <class T, class Make>
std::vector<T> QSConvUnpack(const uint8_t* bytes, size_t count, size_t step) {
    // The second iterator marks the end by index alone and is not read. The distance between the
    // two is `count`, which is what lets the vector allocate once.
    return std::vector<T>(QSConvPackedIt<T, Make>(bytes, 0, step), QSConvPackedIt<T, Make>(bytes, count, step));
}

// The first floats of a packed vertex as one of the mesh's vectors (stored in the machine's
// order, as every float of a pack is).
template <class V, int Floats>
struct QSConvFloats {
    // V may hold more floats than are read: a Vec4 read with 3 takes 12 bytes and keeps the fourth
    // member as V{} left it. The assertion stops a copy larger than V.
    static_assert(std::is_trivially_copyable_v<V> && sizeof(V) >= Floats * sizeof(float));
    V operator()(const uint8_t* p) const {
        V v{};
        std::memcpy(static_cast<void*>(&v), p, Floats * sizeof(float));
        return v;
    }
};

// A tangent stored without w has w = 1.
struct QSConvTangent3 {
    eng::Vec4 operator()(const uint8_t* p) const {
        eng::Vec4 v = QSConvFloats<eng::Vec4, 3>{}(p);
        v.w = 1;
        return v;
    }
};

struct QSConvIndex16 {
    // Low byte first whatever the machine: the bytes 0x34 0x12 give 0x1234, or 4660. Indices are
    // stored in 16 bits but the mesh takes 32.
    uint32_t operator()(const uint8_t* p) const { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
};

// A stored weight record is four floats then four int32, which is the engine's layout too.
static_assert(sizeof(eng::BoneWeight) == 32 && offsetof(eng::BoneWeight, bone) == 16);
using QSConvWeight = QSConvFloats<eng::BoneWeight, 8>;

// A stream's stride: 0 for an absent stream, else at least the `used` floats of a vertex.
int32_t QSConvReadStride(QSConvReader& r, int used, const char* what) {
    const int32_t stride = r.Int32(what);
    if (stride < 0) throw QSConvReadFailure{fmt::format("negative {} stride {}", what, stride)};
    // Strides are counted in floats. A normal stream of stride 4 has 16 bytes a vertex, of which
    // the last float is stepped over. A stride of 2 for 3 components would make a vertex read into
    // the next one and, at the last vertex, past the stream.
    if (stride != 0 && stride < used)
        throw QSConvReadFailure{fmt::format("{} stride {} is narrower than its {} components", what, stride, used)};
    return stride;
}

// The stream's floats, each vertex read by `Make`.
template <class V, class Make>
std::vector<V> QSConvReadStream(QSConvReader& r, int64_t vertices, int32_t stride, const char* what) {
    if (stride == 0) return {};
    // Both factors are below 2^31, so the product with 4 stays just under 2^64 and cannot wrap
    // before Bytes checks it. The count must be known to be non-negative by now.
    const uint8_t* packed = r.Bytes(uint64_t(vertices) * uint64_t(stride) * 4, what);
    return QSConvUnpack<V, Make>(packed, size_t(vertices), size_t(stride) * 4);
}

// Reads in stored order: name, vertex count, sub-mesh ranges, four streams each led by its stride,
// indices, and then weights and bind poses if the chunk has not ended. What eng::Mesh::build
// refuses becomes a read failure. `skinned` is set only once the mesh has been built, and is
// otherwise left as it was.
std::unique_ptr<eng::Mesh> QSConvReadMesh(QSConvReader& r, uint64_t end, bool& skinned) {
    eng::MeshStreams m;
    m.name = r.String("mesh name");
    m.vertex_count = r.Int32("vertex count");
    if (m.vertex_count < 0) throw QSConvReadFailure{fmt::format("negative vertex count {}", m.vertex_count)};
    int32_t s = r.Count("sub-mesh count", 8);
    m.submeshes.reserve(size_t(s));
    for (int32_t i = 0; i < s; ++i) {
        int start = r.Int32("sub-mesh range");
        int count = r.Int32("sub-mesh range");
        m.submeshes.emplace_back(start, count);
    }
    const int64_t n = m.vertex_count;
    using Vec3Of3 = QSConvFloats<eng::Vec3, 3>;
    int32_t stride = QSConvReadStride(r, 3, "position stream");
    m.vertices = QSConvReadStream<eng::Vec3, Vec3Of3>(r, n, stride, "position stream");
    stride = QSConvReadStride(r, 3, "normal stream");
    m.normals = QSConvReadStream<eng::Vec3, Vec3Of3>(r, n, stride, "normal stream");
    stride = QSConvReadStride(r, 2, "texture coordinate stream");
    m.uv = QSConvReadStream<eng::Vec2, QSConvFloats<eng::Vec2, 2>>(r, n, stride, "texture coordinate stream");
    stride = QSConvReadStride(r, 3, "tangent stream");
    // A stride of 3 gets w = 1. An absent stream, stride 0, takes the second branch too and comes
    // back empty.
    m.tangents = stride >= 4 ? QSConvReadStream<eng::Vec4, QSConvFloats<eng::Vec4, 4>>(r, n, stride, "tangent stream")
                             : QSConvReadStream<eng::Vec4, QSConvTangent3>(r, n, stride, "tangent stream");
    int32_t indexCount = r.Count("index count", 2);
    const uint8_t* packed = r.Bytes(uint64_t(indexCount) * 2, "indices");
    m.indices = QSConvUnpack<uint32_t, QSConvIndex16>(packed, size_t(indexCount), 2);

    std::vector<eng::BoneWeight> weights;
    std::vector<eng::Mat4> poses;
    // The skinning part is optional, and `end` is the only sign of it: a chunk that stops after
    // its indices is a static mesh.
    if (r.position() < end) {
        int32_t w = r.Count("weight count", 32);
        const uint8_t* records = r.Bytes(uint64_t(w) * 32, "bone weights");
        weights = QSConvUnpack<eng::BoneWeight, QSConvWeight>(records, size_t(w), 32);
        // A pose is 16 floats, hence 64 bytes. Float i goes to at(i / 4, i % 4), so float 6 lands
        // at (1, 2).
        int32_t b = r.Count("bind-pose count", 64);
        poses.resize(size_t(b));
        for (eng::Mat4& pose : poses)
            for (int i = 0; i < 16; ++i) pose.at(i / 4, i % 4) = r.Float32("bind poses");
    }
    // Weights without poses, or poses without weights, are dropped and the mesh is built as a
    // static one.
    const bool skin = !weights.empty() && !poses.empty();
    if (skin) {
        m.bone_count = int(poses.size());
        m.bone_weights = std::move(weights);
        m.bind_poses = std::move(poses);
    }
    std::string error;
    std::unique_ptr<eng::Mesh> mesh = eng::Mesh::build(std::move(m), error);
    // The message may be empty here; the catch in ReadPack puts a text in its place, because an
    // empty error means success to callers.
    if (!mesh) throw QSConvReadFailure{std::move(error)};
    QSConvStamp(mesh.get());
    if (skin) skinned = true;
    return mesh;
}

std::unique_ptr<eng::Texture2D> QSConvReadTexture(QSConvReader& r, std::string& name) {
    name = r.String("texture name");
    int32_t width = r.Int32("texture width");
    int32_t height = r.Int32("texture height");
    int32_t code = r.Int32("texture format");
    int32_t mips = r.Int32("texture mip count");
    int32_t size = r.Count("texture data size", 1);
    const auto format = eng::TextureFormat(code);
    std::unique_ptr<eng::Texture2D> texture;
    if (eng::format_known(code) && eng::format_supported(format)) {
        // Checked before the size sum, so that the level sizes are worked out only for sides from
        // 1 to 16384.
        if (width < 1 || width > 16384 || height < 1 || height > 16384)
            throw QSConvReadFailure{fmt::format("texture {} is {}x{}", name, width, height)};
        uint64_t want = 0;
        int w = width, h = height;
        // With more than one mip the data must hold the whole chain down to 1x1, whatever the
        // stored mip count is. For 8x2 that is 8x2, 4x1, 2x1 and 1x1: sides halve, rounding down,
        // but not below 1.
        for (;;) {
            want += eng::mip_level_size(format, w, h);
            if (mips <= 1 || (w == 1 && h == 1)) break;
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
        if (uint64_t(size) != want)
            throw QSConvReadFailure{fmt::format("texture {} holds {} bytes where {}x{} format {}{} needs {}", name,
                                                size, width, height, code, mips > 1 ? " with mips" : "", want)};
        const uint8_t* bytes = r.Bytes(uint64_t(size), "texture data");
        std::string error;
        texture = eng::Texture2D::from_raw_data(width, height, format, mips > 1,
                                                std::vector<uint8_t>(bytes, bytes + size), error);
        if (!texture) throw QSConvReadFailure{std::move(error)};
        texture->apply(false, true);
    } else {
        // An unsupported format does not fail the pack. The grey texture is filed under the same
        // name, so materials that refer to it still find something to wear.
        r.Skip(uint64_t(size), "texture data");
        QSConv::Log(fmt::format("texture format {} unsupported for {}", code, name));
        texture = std::make_unique<eng::Texture2D>(4, 4, eng::TextureFormat::RGBA32, false);
        texture->fill(eng::Color{0.6f, 0.6f, 0.6f, 1});
        texture->apply(false, false);
    }
    texture->name = name;
    texture->wrap = eng::TextureWrap::Repeat;
    texture->filter = eng::FilterMode::Bilinear;
    return std::unique_ptr<eng::Texture2D>(QSConvStamp(texture.release()));
}

// The pack's textures must be in place before this runs, as the material takes plain pointers to
// them. Reads the material's name, its shader name and then three property lists: textures, floats
// and colours.
std::unique_ptr<eng::Material> QSConvReadMaterial(QSConvReader& r, const QSConv::Pack& pack, std::string& name) {
    name = r.String("material name");
    std::string shaderName = r.String("shader name");
    eng::Shader* shader = QSConv::FindShader(shaderName);
    auto material = shader ? std::make_unique<eng::Material>(shader) : std::make_unique<eng::Material>();
    QSConvStamp(material.get());
    material->name = name;
    // The least sizes follow from the layout: two strings of at least one length byte and four
    // floats make 18; a string and a float make 5, and a string and four floats make 17.
    int32_t t = r.Count("texture property count", 18);
    for (int32_t i = 0; i < t; ++i) {
        std::string property = r.String("texture property");
        std::string textureName = r.String("texture property");
        eng::Vec2 scale, offset;
        scale.x = r.Float32("texture property");
        scale.y = r.Float32("texture property");
        offset.x = r.Float32("texture property");
        offset.y = r.Float32("texture property");
        eng::Texture* texture = nullptr;
        // The pack's own texture wins over a store texture of the same name. If neither exists,
        // the property keeps its default along with its scale and offset.
        if (!textureName.empty()) {
            texture = pack.FindTexture(textureName);
            if (!texture) texture = QSConv::GetStoreTexture(textureName);
        }
        // The values are read before the shader is asked about the property. Skipping the reads
        // for an unknown property would put the cursor out of step with the rest of the list.
        if (texture && material->has_property(property)) {
            material->set_texture(property, texture);
            material->set_texture_scale(property, scale);
            material->set_texture_offset(property, offset);
        }
    }
    int32_t f = r.Count("float property count", 5);
    for (int32_t i = 0; i < f; ++i) {
        std::string property = r.String("float property");
        float value = r.Float32("float property");
        if (material->has_property(property)) material->set_float(property, value);
    }
    int32_t k = r.Count("colour property count", 17);
    for (int32_t i = 0; i < k; ++i) {
        std::string property = r.String("colour property");
        eng::Color c;
        c.r = r.Float32("colour property");
        c.g = r.Float32("colour property");
        c.b = r.Float32("colour property");
        c.a = r.Float32("colour property");
        if (material->has_property(property)) material->set_color(property, c);
    }
    return material;
}

// A resource identity under the folder, or none for a name that would step out of it.
std::optional<std::string> QSConvIdentity(std::string_view name) {
    // "../x", "a/../b" and "a/.." give no identity, while "..x" is an ordinary name and is
    // accepted.
    if (name.empty() || name.front() == '/' || name == ".." || name.starts_with("../") || name.ends_with("/..") ||
        name.find("/../") != std::string_view::npos)
        return std::nullopt;
    return std::string(kQSConvFolder) + std::string(name);
}

}  // namespace

// Defined here, where the engine's mesh, texture and material types are complete, because
// destroying the owning pointers needs the full types.
QSConv::Pack::Pack() = default;
QSConv::Pack::~Pack() = default;
QSConv::Pack::Pack(Pack&&) noexcept = default;
QSConv::Pack& QSConv::Pack::operator=(Pack&&) noexcept = default;

eng::Texture* QSConv::Pack::FindTexture(std::string_view name) const {
    auto it = textures.find(name);
    return it == textures.end() ? nullptr : it->second.get();
}

eng::Material* QSConv::Pack::FindMaterial(std::string_view name) const {
    // A plain search, because the materials are kept in stored order: GetMaterial falls back to
    // the first of them, which a sorted map would change.
    for (const auto& [n, m] : materials)
        if (n == name) return m.get();
    return nullptr;
}

QSConv::State::State() = default;
QSConv::State::~State() = default;

// The state belongs to the current engine, so caches and the log count are not shared between
// engines.
QSConv::State& QSConv::state() { return eng::engine_local<State>(); }

void QSConv::SetSource(Source source) { state().source = std::move(source); }

// Null means that there is no such resource. The string must stay in place while a pack is read
// from it, even though a material in that pack may call Find again for a store texture.
const std::string* QSConv::Find(std::string_view identity) {
    State& s = state();
    return s.source ? s.source(identity) : eng::Resources::load_text(identity);
}

void QSConv::Log(std::string_view s) {
    State& st = state();
    // One count serves all messages of the State: the 31st and later ones are dropped, so a
    // texture asked for again and again cannot fill the log.
    if (st.logCount >= kQSConvLogCap) return;
    ++st.logCount;
    eng::Log::info(fmt::format("[QS-CONV] {}", s));
}

// Removes the extension wherever it occurs and then turns each character other than an ASCII
// letter or digit into one underscore. "Sword(Shared.assetbundle" becomes "Sword_Shared". Names
// that differ only in such characters, like "a-b" and "a_b", get the same key and so the same
// pack.
std::string QSConv::Key(std::string_view bundleName) {
    static constexpr std::string_view kExtension = ".assetbundle";
    std::string stripped;
    stripped.reserve(bundleName.size());
    for (size_t i = 0; i < bundleName.size();) {
        if (bundleName.substr(i, kExtension.size()) == kExtension) {
            i += kExtension.size();
        } else {
            stripped += bundleName[i++];
        }
    }
    std::string key;
    key.reserve(stripped.size());
    for (size_t i = 0; i < stripped.size();) {
        const unsigned char c = static_cast<unsigned char>(stripped[i]);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            key += char(c);
            ++i;
            continue;
        }
        key += '_';
        // A well-formed multi-byte character is one code point; any other byte stands alone.
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > 1 &&
            (i + length > stripped.size() || !eng::utf8::valid(std::string_view(stripped).substr(i, length))))
            length = 1;
        i += length;
    }
    return key;
}

// Tells only whether the resource exists, without parsing it, so a pack that later fails to read
// still counts as present. Both answers are remembered under the bundle name as given.
bool QSConv::Has(std::string_view bundleName) {
    State& s = state();
    auto it = s.hasCache.find(bundleName);
    if (it != s.hasCache.end()) return it->second;
    const bool found = Find(std::string(kQSConvFolder) + Key(bundleName)) != nullptr;
    s.hasCache.emplace(std::string(bundleName), found);
    return found;
}

bool QSConv::HasDatabase(std::string_view name) {
    // A database is looked up by its own name, not through Key, so slashes and dots in it are kept
    // and the check for ".." is needed.
    auto identity = QSConvIdentity(name);
    return identity && Find(*identity) != nullptr;
}

// Returns one list of fields per line, and an empty result when there is no such database. Empty
// lines are skipped and carriage returns at line ends are cut off.
std::vector<std::vector<std::string>> QSConv::GetDatabase(std::string_view name) {
    std::vector<std::vector<std::string>> lines;
    auto identity = QSConvIdentity(name);
    const std::string* text = identity ? Find(*identity) : nullptr;
    if (!text) return lines;
    std::string_view rest = *text;
    // A byte order mark at the start would otherwise become part of the first field.
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);
    while (!rest.empty()) {
        size_t lf = rest.find('\n');
        std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        std::vector<std::string> fields;
        // The loop adds the piece after the last tab as well, so "a\t\tb" gives three fields with
        // an empty one in the middle, and a line without tabs gives one.
        for (size_t start = 0;;) {
            size_t tab = line.find('\t', start);
            fields.emplace_back(
                line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        // Shorter lines are dropped here, so callers can read the first three fields without a
        // test.
        if (fields.size() >= 3) lines.push_back(std::move(fields));
    }
    return lines;
}

eng::Shader* QSConv::GetShader() {
    State& s = state();
    // Only a shader that was found is kept; while neither name resolves, each call searches again.
    if (!s.shader) {
        s.shader = eng::Shader::find("Quellstar/WeaponLit");
        if (!s.shader) s.shader = eng::Shader::find("Mobile/Diffuse");
    }
    return s.shader;
}

// Tries the exact name first, or for names containing "Tattoo" a fixed replacement and then a
// second one. Names in the character folder, other than the weapon shader, next fall back to a
// common character shader. What is still unresolved gets GetShader's choice, and the result is
// kept under the name asked for.
eng::Shader* QSConv::FindShader(std::string_view shaderName) {
    if (shaderName.empty()) return GetShader();
    State& s = state();
    auto it = s.shaderCache.find(shaderName);
    if (it != s.shaderCache.end()) return it->second;
    const bool tattoo = shaderName.find("Tattoo") != std::string_view::npos;
    eng::Shader* chosen = eng::Shader::find(tattoo ? std::string_view("Quellstar/TattooSkin") : shaderName);
    if (!chosen && tattoo) chosen = eng::Shader::find("Krovan/CharacterAlternate/TattooSkinShader");
    if (!chosen && shaderName.starts_with("Krovan/Character/") && shaderName != "Krovan/Character/Char_WeaponShader")
        chosen = eng::Shader::find("Krovan/Character/Char_DiffuseNormalRim");
    if (!chosen) chosen = GetShader();
    s.shaderCache.emplace(std::string(shaderName), chosen);
    return chosen;
}

// First indexes the chunk headers, then reads meshes, textures and bone names, and last the
// materials. On a failure the pack is still returned with what was stored up to then, beside the
// error text.
QSConv::PackRead QSConv::ReadPack(std::string_view bytes) {
    PackRead out;
    out.pack = std::make_unique<Pack>();
    Pack& pack = *out.pack;
    QSConvReader r(bytes);
    struct Chunk {
        uint8_t type;
        size_t start;
        int32_t length;
    };
    std::vector<Chunk> chunks;
    try {
        r.Skip(4, "tag");
        int32_t n = r.Int32("chunk count");
        // A count of zero or less leaves the index empty and gives an empty pack without an error.
        // A header takes 5 bytes, one for the type and four for the length, so the count is
        // weighed against that.
        if (n > 0) {
            if (uint64_t(n) * 5 > r.left())
                throw QSConvReadFailure{fmt::format("chunk count {} needs more than the {} bytes left", n, r.left())};
            chunks.reserve(size_t(n));
        }
        for (int32_t i = 0; i < n; ++i) {
            uint8_t type = r.UInt8("chunk header");
            int32_t length = r.Int32("chunk header");
            if (length < 0) throw QSConvReadFailure{fmt::format("negative chunk length {}", length)};
            chunks.push_back({type, r.position(), length});
            // A length that reaches past the end is not refused here. It makes the next header
            // read fail, or goes unnoticed if this was the last chunk.
            r.Seek(uint64_t(r.position()) + uint64_t(length));
        }
        // Collected apart from the pack and moved in only when the whole pass succeeds, so after a
        // failure the pack has no textures, not just some of them.
        std::map<std::string, std::unique_ptr<eng::Texture2D>, std::less<>> textures;
        for (const Chunk& c : chunks) {
            r.Seek(c.start);
            // The first mesh chunk wins and later ones are passed over. For textures of the same
            // name, and for bone names, the last one wins.
            if (c.type == 1 && !pack.mesh) {
                pack.mesh = QSConvReadMesh(r, uint64_t(c.start) + uint64_t(c.length), pack.skinned);
            } else if (c.type == 2) {
                std::string name;
                auto texture = QSConvReadTexture(r, name);
                textures.insert_or_assign(std::move(name), std::move(texture));
            } else if (c.type == 4) {
                int32_t count = r.Count("bone count", 1);
                std::vector<std::string> names;
                names.reserve(size_t(count));
                for (int32_t i = 0; i < count; ++i) names.push_back(r.String("bone name"));
                pack.boneNames = std::move(names);
            }
        }
        pack.textures = std::move(textures);
        // A second pass, because a material chunk may stand before the textures it names. By now
        // no texture will be replaced, so the pointers the materials take stay good.
        for (const Chunk& c : chunks) {
            if (c.type != 3) continue;
            r.Seek(c.start);
            std::string name;
            auto material = QSConvReadMaterial(r, pack, name);
            // A repeated name replaces the earlier material in its old place, so the order, and
            // with it the first material, does not change.
            auto it = std::find_if(pack.materials.begin(), pack.materials.end(),
                                   [&](const auto& m) { return m.first == name; });
            if (it == pack.materials.end())
                pack.materials.emplace_back(std::move(name), std::move(material));
            else
                it->second = std::move(material);
        }
    } catch (QSConvReadFailure& failure) {
        // Callers take an empty error as success, so a failure without a message has to be given
        // one.
        out.error = failure.message.empty() ? "unreadable data" : std::move(failure.message);
    }
    return out;
}

QSConv::TextureRead QSConv::ReadStoreTexture(std::string_view bytes) {
    TextureRead out;
    QSConvReader r(bytes);
    try {
        // Steps over 13 bytes, 4 + 4 + 1 + 4, without looking at their values. That is the length
        // of a pack's tag, chunk count and one chunk header, and the texture record follows
        // directly.
        r.Skip(4, "tag");
        r.Int32("header");
        r.UInt8("header");
        r.Int32("header");
        std::string name;
        out.texture = QSConvReadTexture(r, name);
    } catch (QSConvReadFailure& failure) {
        out.error = failure.message.empty() ? "unreadable data" : std::move(failure.message);
    }
    return out;
}

// Parses a pack once and keeps it, so pointers to its mesh, textures and materials stay good as
// long as the State does. Null means there is no such resource.
const QSConv::Pack* QSConv::LoadPack(std::string_view bundleName) {
    std::string key = Key(bundleName);
    State& s = state();
    auto it = s.packs.find(key);
    if (it != s.packs.end()) return it->second.get();
    const std::string* bytes = Find(std::string(kQSConvFolder) + key);
    if (!bytes) {
        s.packs.emplace(std::move(key), nullptr);
        return nullptr;
    }
    PackRead read = ReadPack(*bytes);
    // A failed read is logged once but the partly filled pack is kept, so a mesh read before the
    // failure can still be used, and the bytes are not parsed again.
    if (!read.error.empty()) Log(fmt::format("load failed {}: {}", bundleName, read.error));
    // Reading may have made store textures and shader choices; the map itself was not touched
    // under `it`, but look again rather than trust an iterator across that work.
    return state().packs.insert_or_assign(std::move(key), std::move(read.pack)).first->second.get();
}

eng::Texture* QSConv::GetTexture(std::string_view bundleName, std::string_view textureName) {
    const Pack* pack = LoadPack(bundleName);
    if (eng::Texture* t = pack ? pack->FindTexture(textureName) : nullptr) return t;
    Log(fmt::format("texture not found {} in {}", textureName, bundleName));
    return nullptr;
}

std::vector<std::string> QSConv::GetBoneNames(std::string_view sharedBundleName) {
    const Pack* pack = LoadPack(sharedBundleName);
    // A pack without a bone chunk and one with an empty list are treated alike: a log line and an
    // empty result.
    if (!pack || !pack->boneNames || pack->boneNames->empty()) {
        Log(fmt::format("no bone names for {}", sharedBundleName));
        return {};
    }
    return *pack->boneNames;
}

// Textures that several packs may share, loaded by name on first use. A missing, refused or
// unreadable one is remembered as null, so it is logged at most once and not read again.
eng::Texture* QSConv::GetStoreTexture(std::string_view key) {
    State& s = state();
    auto it = s.storeTextures.find(key);
    if (it != s.storeTextures.end()) return it->second.get();
    std::unique_ptr<eng::Texture2D> texture;
    auto identity = QSConvIdentity(key);
    if (const std::string* bytes = identity ? Find(*identity) : nullptr) {
        TextureRead read = ReadStoreTexture(*bytes);
        if (!read.error.empty())
            Log(fmt::format("texture load failed {}: {}", key, read.error));
        else
            texture = std::move(read.texture);
    }
    return state().storeTextures.insert_or_assign(std::string(key), std::move(texture)).first->second.get();
}

// Builds one hidden object per shared bundle name as a source for copies. Callers share it, so
// they should copy it and not change it. Null when the pack is absent or has no mesh.
eng::Object* QSConv::GetRendererObject(std::string_view sharedBundleName) {
    {
        State& s = state();
        auto it = s.baseObjects.find(sharedBundleName);
        // The handle is tested as well as the entry, because the object may have been destroyed
        // since; it is then built again from the kept pack.
        if (it != s.baseObjects.end() && it->second) return it->second.get();
    }
    const Pack* pack = LoadPack(sharedBundleName);
    if (!pack || !pack->mesh) {
        Log(fmt::format("no mesh in {}", sharedBundleName));
        return nullptr;
    }
    eng::World& world = eng::Engine::current().world();
    eng::Object* object = world.create_object("RendererObject");
    // Only a plain material for the source object, owned by the arena because a renderer holds
    // just a pointer. The element's own material is put on the copy by the record's GetRenderer.
    eng::Material* material =
        eng::engine_local<eng::AssetArena>().adopt(std::unique_ptr<eng::Material>(QSConvStamp(new eng::Material())));
    if (eng::Shader* shader = GetShader()) material->set_shader(shader);
    // The kind of renderer must match what the record later looks for: a skinned mesh found
    // through a static record would give no renderer. The mesh itself stays owned by the pack.
    if (pack->skinned) {
        auto* renderer = object->add<eng::SkinnedMeshRenderer>();
        renderer->shared_mesh = pack->mesh.get();
        renderer->update_when_offscreen = true;
        renderer->set_shared_material(material);
    } else {
        object->add<eng::MeshFilter>()->mesh = pack->mesh.get();
        object->add<eng::MeshRenderer>()->set_shared_material(material);
    }
    // Inactive so that the source itself is not shown, and persistent so that the stored handle
    // outlasts a change of scene.
    object->set_active(false);
    world.mark_persistent(object);
    state().baseObjects.insert_or_assign(std::string(sharedBundleName), eng::Ref<eng::Object>(object));
    return object;
}

eng::Material* QSConv::GetMaterial(std::string_view materialBundleName, std::string_view materialName) {
    const Pack* pack = LoadPack(materialBundleName);
    if (!pack) {
        Log(fmt::format("no material pack {}", materialBundleName));
        return nullptr;
    }
    if (eng::Material* m = pack->FindMaterial(materialName)) return m;
    // An unknown name gets the pack's first material instead of none, without a log line. Null is
    // left for a pack that is absent or holds no materials.
    if (!pack->materials.empty()) return pack->materials.front().second.get();
    Log(fmt::format("material not found {} in {}", materialName, materialBundleName));
    return nullptr;
}

}  // namespace qs
