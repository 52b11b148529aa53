/*
 * Builds the binary form of a pack: a four-byte tag, a chunk count, then chunks that each hold a
 * type byte, a payload length and the payload. Payload builders fill a ByteWriter from plain chunk
 * structs, PackWriter gathers the finished chunks, and Bytes puts the header in front last, when
 * the count is known. PackFromDescription drives the same path from JSON: its helpers turn each
 * description into a chunk struct and throw on bad input, which it turns into an error string.
 * Where a struct or call carries an optional count or length, that number is written in place of
 * the real one and the data after it stays as it is.
 */
#include "assets/qs_conv_writer.hpp"

#include <fmt/format.h>

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/json/reader.hpp"
#include "engine/render/texture.hpp"

namespace qs {

// Copies the value's bytes as they lie in memory, so the output follows the host's byte order.
ByteWriter& ByteWriter::Int32(int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    bytes_.append(b, 4);
    return *this;
}

ByteWriter& ByteWriter::UInt8(uint8_t v) {
    bytes_.push_back(char(v));
    return *this;
}

ByteWriter& ByteWriter::UInt16(uint16_t v) {
    bytes_.push_back(char(v & 0xff));
    bytes_.push_back(char(v >> 8));
    return *this;
}

ByteWriter& ByteWriter::Float32(float v) {
    char b[4];
    std::memcpy(b, &v, 4);
    bytes_.append(b, 4);
    return *this;
}

// Writes seven bits at a time, lowest first, with the top bit set on every byte but the last. 300
// becomes 0xAC 0x02. The test comes after the push, so zero still writes one byte.
ByteWriter& ByteWriter::Leb128(uint64_t v) {
    do {
        uint8_t b = v & 0x7f;
        v >>= 7;
        if (v) b |= 0x80;
        bytes_.push_back(char(b));
    } while (v);
    return *this;
}

// The prefix counts bytes, not characters, and no terminator follows.
ByteWriter& ByteWriter::String(std::string_view s) {
    Leb128(s.size());
    bytes_.append(s);
    return *this;
}

ByteWriter& ByteWriter::Raw(std::string_view bytes) {
    bytes_.append(bytes);
    return *this;
}

namespace {

// Only the stride goes in front of the floats. No float count is written, so the length of a
// stream has to follow from the stride and the mesh's vertex count.
void QSConvWriteStream(ByteWriter& w, const QSConvStreamChunk& s) {
    w.Int32(s.stride);
    for (float f : s.floats) w.Float32(f);
}

}  // namespace

std::string PackWriter::MeshPayload(const QSConvMeshChunk& m) {
    ByteWriter w;
    w.String(m.name).Int32(m.vertexCount).Int32(m.submeshCount.value_or(int32_t(m.submeshes.size())));
    for (auto [start, count] : m.submeshes) w.Int32(start).Int32(count);
    QSConvWriteStream(w, m.positions);
    QSConvWriteStream(w, m.normals);
    QSConvWriteStream(w, m.uvs);
    QSConvWriteStream(w, m.tangents);
    w.Int32(m.indexCount.value_or(int32_t(m.indices.size())));
    for (uint16_t i : m.indices) w.UInt16(i);
    // Without a skin the payload ends after the indices; not even zero counts are written for
    // weights and bind poses.
    if (m.skin) {
        w.Int32(m.weightCount.value_or(int32_t(m.weights.size())));
        for (const auto& wt : m.weights) {
            for (float f : wt.weight) w.Float32(f);
            for (int32_t b : wt.bone) w.Int32(b);
        }
        w.Int32(m.bindPoseCount.value_or(int32_t(m.bindPoses.size())));
        for (const auto& pose : m.bindPoses)
            for (float f : pose) w.Float32(f);
    }
    return w.Take();
}

std::string PackWriter::TexturePayload(const QSConvTextureChunk& t) {
    ByteWriter w;
    w.String(t.name).Int32(t.width).Int32(t.height).Int32(t.format).Int32(t.mipCount);
    // A set dataSize changes only the declared number; all of the data is still appended.
    w.Int32(t.dataSize.value_or(int32_t(t.data.size()))).Raw(t.data);
    return w.Take();
}

std::string PackWriter::MaterialPayload(const QSConvMaterialChunk& m) {
    ByteWriter w;
    // The three property lists follow in a fixed order, textures, floats, colors, each behind its
    // own count, which is taken from the list and has no override.
    w.String(m.name).String(m.shader).Int32(int32_t(m.textures.size()));
    for (const auto& t : m.textures)
        w.String(t.property)
            .String(t.texture)
            .Float32(t.scale.x)
            .Float32(t.scale.y)
            .Float32(t.offset.x)
            .Float32(t.offset.y);
    w.Int32(int32_t(m.floats.size()));
    for (const auto& f : m.floats) w.String(f.property).Float32(f.value);
    w.Int32(int32_t(m.colors.size()));
    for (const auto& c : m.colors)
        w.String(c.property).Float32(c.value.r).Float32(c.value.g).Float32(c.value.b).Float32(c.value.a);
    return w.Take();
}

// The length covers the payload alone, not the five bytes of type and length before it. The chunk
// counts towards added_ even when its length is overridden.
PackWriter& PackWriter::Chunk(uint8_t type, std::string payload, std::optional<int32_t> length) {
    chunks_.UInt8(type).Int32(length.value_or(int32_t(payload.size()))).Raw(payload);
    ++added_;
    return *this;
}

PackWriter& PackWriter::Mesh(const QSConvMeshChunk& mesh) { return Chunk(1, MeshPayload(mesh)); }
PackWriter& PackWriter::Texture(const QSConvTextureChunk& texture) { return Chunk(2, TexturePayload(texture)); }
PackWriter& PackWriter::Material(const QSConvMaterialChunk& material) { return Chunk(3, MaterialPayload(material)); }

PackWriter& PackWriter::BoneNames(const std::vector<std::string>& names) {
    ByteWriter w;
    w.Int32(int32_t(names.size()));
    for (const auto& n : names) w.String(n);
    return Chunk(4, w.Take());
}

// Copies the gathered chunks behind a fresh header, so it leaves the writer as it was and more
// chunks can be added afterwards.
std::string PackWriter::Bytes() const {
    ByteWriter w;
    w.Raw(std::string_view(tag_).substr(0, 4));
    // A tag shorter than four bytes is filled up with zeros and a longer one was cut above, so the
    // count always starts at offset 4.
    for (size_t i = tag_.size(); i < 4; ++i) w.UInt8(0);
    w.Int32(count_.value_or(added_)).Raw(chunks_.bytes());
    return w.Take();
}

// Writes by hand what a PackWriter with one texture chunk would give: a count of 1, then type 2,
// length and payload. The resize both cuts and zero-fills the tag to four bytes.
std::string PackWriter::SingleTexture(const QSConvTextureChunk& texture, std::string tag) {
    std::string payload = TexturePayload(texture);
    ByteWriter w;
    tag.resize(4, '\0');
    w.Raw(tag).Int32(1).UInt8(2).Int32(int32_t(payload.size())).Raw(payload);
    return w.Take();
}

QSConvTextureChunk PackWriter::SolidTexture(std::string name, int width, int height, eng::Color color, bool mipChain,
                                            int32_t format) {
    QSConvTextureChunk t;
    t.name = std::move(name);
    t.width = width;
    t.height = height;
    t.format = format;
    // Clamps first, so the cast stays within 0 to 255, then rounds to nearest: 0.5 gives 127.5 +
    // 0.5, which is 128.
    const auto byte = [](float f) { return char(uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f)); };
    // Any format other than 3 gets four bytes a pixel.
    const int channels = format == 3 ? 3 : 4;
    int w = width, h = height;
    // Appends the levels largest first with no gap between them. With mipChain a 4x2 texture gives
    // 4x2, 2x1 and 1x1: 11 pixels, or 44 bytes at four channels. The shorter side is held at 1
    // until the longer one gets there.
    for (;;) {
        for (int p = 0; p < w * h; ++p) {
            t.data.push_back(byte(color.r));
            t.data.push_back(byte(color.g));
            t.data.push_back(byte(color.b));
            if (channels == 4) t.data.push_back(byte(color.a));
        }
        ++t.mipCount;
        if (!mipChain || (w == 1 && h == 1)) break;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // The loop added one per level to the value the field started with; this takes one off again,
    // so the result is the number of levels when that starting value is 1.
    --t.mipCount;
    return t;
}

namespace {

// Thrown by the description helpers and caught in PackFromDescription, which passes the message
// on.
struct QSConvDescriptionError {
    std::string message;
};

// Returns a reference into j, so j must outlive its use. A key that is present but null passes;
// the caller's conversion then decides.
const nlohmann::json& QSConvNeed(const nlohmann::json& j, const char* key) {
    if (!j.is_object() || !j.contains(key)) throw QSConvDescriptionError{fmt::format("missing \"{}\"", key)};
    return j.at(key);
}

// Only null takes the fallback. An array with fewer than three entries throws a json exception;
// further entries are ignored.
eng::Vec3 QSConvVec3(const nlohmann::json& j, eng::Vec3 fallback) {
    if (j.is_null()) return fallback;
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

eng::Color QSConvColor(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(), j.size() > 3 ? j.at(3).get<float>() : 1};
}

// A box of four vertices a face, so each face has its own normal, texture corners and tangent.
void QSConvBox(QSConvMeshChunk& m, eng::Vec3 center, eng::Vec3 size) {
    // n points outwards, and u and v span the face with u cross v equal to n. That gives all six
    // faces the same winding seen from outside, so a new or changed row must keep it.
    struct Face {
        eng::Vec3 n, u, v;
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                           {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                           {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    m.positions.stride = 3;
    m.normals.stride = 3;
    m.uvs.stride = 2;
    m.tangents.stride = 4;
    for (const Face& f : faces) {
        // Taken before the face adds its four vertices, so it is the index of the first of them:
        // 0, 4, and so on up to 20.
        const auto base = uint16_t(m.positions.floats.size() / 3);
        for (const auto& c : corners) {
            // A corner of the cube from -1 to 1; half the size then scales it, so size is the full
            // edge length.
            eng::Vec3 p = f.n + f.u * c[0] + f.v * c[1];
            m.positions.floats.insert(
                m.positions.floats.end(),
                {center.x + p.x * size.x / 2, center.y + p.y * size.y / 2, center.z + p.z * size.z / 2});
            m.normals.floats.insert(m.normals.floats.end(), {f.n.x, f.n.y, f.n.z});
            m.uvs.floats.insert(m.uvs.floats.end(), {(c[0] + 1) / 2, (c[1] + 1) / 2});
            m.tangents.floats.insert(m.tangents.floats.end(), {f.u.x, f.u.y, f.u.z, 1});
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2. The second face, with base
        // 4, adds 4, 5, 6, 4, 6, 7.
        for (uint16_t i : {0, 1, 2, 0, 2, 3}) m.indices.push_back(uint16_t(base + i));
    }
    m.vertexCount = int32_t(m.positions.floats.size() / 3);
}

QSConvMeshChunk QSConvDescribedMesh(const nlohmann::json& j) {
    QSConvMeshChunk m;
    m.name = QSConvNeed(j, "name").get<std::string>();
    // A box takes precedence, and vertices or indices beside it are not read. The other form fills
    // positions and indices only.
    if (j.contains("box")) {
        const auto& box = j.at("box");
        QSConvBox(m, QSConvVec3(box.value("center", nlohmann::json()), {0, 0, 0}),
                  QSConvVec3(box.value("size", nlohmann::json()), {1, 1, 1}));
    } else {
        m.positions.stride = 3;
        for (const auto& v : QSConvNeed(j, "vertices")) {
            eng::Vec3 p = QSConvVec3(v, {});
            m.positions.floats.insert(m.positions.floats.end(), {p.x, p.y, p.z});
        }
        m.vertexCount = int32_t(m.positions.floats.size() / 3);
        for (const auto& i : QSConvNeed(j, "indices")) m.indices.push_back(i.get<uint16_t>());
    }
    // One submesh over the whole index list, so it must come after either branch has filled it.
    m.submeshes = {{0, int32_t(m.indices.size())}};
    // Weighted bones: each vertex wholly to one bone, the bones in runs along the vertex list;
    // bind poses lift each bone a tenth of a unit above the one before.
    const int bones = j.value("bones", 0);
    if (bones > 0) {
        m.skin = true;
        for (int v = 0; v < m.vertexCount; ++v) {
            QSConvMeshChunk::Weight w;
            // With 24 vertices and 3 bones, vertices 0 to 7 go to bone 0, 8 to 15 to bone 1 and
            // the rest to bone 2. The product is taken in 64 bits so that it can't overflow. With
            // more bones than vertices some bones get none.
            w.bone[0] = int32_t(int64_t(v) * bones / m.vertexCount);
            m.weights.push_back(w);
        }
        for (int b = 0; b < bones; ++b) {
            eng::Mat4 pose = eng::Mat4::translate({0, -0.1f * float(b), 0});
            std::vector<float> line;
            for (int i = 0; i < 16; ++i) line.push_back(pose.at(i / 4, i % 4));
            m.bindPoses.push_back(std::move(line));
        }
    }
    return m;
}

QSConvTextureChunk QSConvDescribedTexture(const nlohmann::json& j) {
    const int format = j.value("format", 4);
    if (format != 3 && format != 4) throw QSConvDescriptionError{"textures are RGB24 (3) or RGBA32 (4)"};
    const int width = QSConvNeed(j, "width").get<int>(), height = QSConvNeed(j, "height").get<int>();
    // Checked before any pixel is made, as SolidTexture fills the whole image in memory: 4096x4096
    // at four channels is already 64 MiB without mips.
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        throw QSConvDescriptionError{fmt::format("texture of {}x{}", width, height)};
    return PackWriter::SolidTexture(QSConvNeed(j, "name").get<std::string>(), width, height,
                                    QSConvColor(QSConvNeed(j, "color")), j.value("mips", false), format);
}

QSConvMaterialChunk QSConvDescribedMaterial(const nlohmann::json& j) {
    QSConvMaterialChunk m;
    m.name = QSConvNeed(j, "name").get<std::string>();
    m.shader = j.value("shader", std::string());
    // Each of the three lists may be left out and then counts as empty, but an entry that is there
    // must have its property name and its texture or value.
    for (const auto& t : j.value("textures", nlohmann::json::array())) {
        QSConvMaterialChunk::TextureProperty p;
        p.property = QSConvNeed(t, "property").get<std::string>();
        p.texture = QSConvNeed(t, "texture").get<std::string>();
        if (t.contains("scale")) p.scale = {t["scale"].at(0).get<float>(), t["scale"].at(1).get<float>()};
        if (t.contains("offset")) p.offset = {t["offset"].at(0).get<float>(), t["offset"].at(1).get<float>()};
        m.textures.push_back(std::move(p));
    }
    for (const auto& f : j.value("floats", nlohmann::json::array()))
        m.floats.push_back({QSConvNeed(f, "property").get<std::string>(), QSConvNeed(f, "value").get<float>()});
    for (const auto& c : j.value("colors", nlohmann::json::array()))
        m.colors.push_back({QSConvNeed(c, "property").get<std::string>(), QSConvColor(QSConvNeed(c, "value"))});
    return m;
}

}  // namespace

// Returns the pack's bytes, or none with the reason in error. Json exceptions from wrong types or
// short arrays are caught as well as the helpers' own errors, so neither kind reaches the caller.
std::optional<std::string> PackFromDescription(std::string_view json, std::string& error) {
    auto doc = eng::parse_json(json, error, eng::kDesignerJsonLimits);
    if (!doc) return std::nullopt;
    try {
        if (!doc->is_object()) throw QSConvDescriptionError{"a description is an object"};
        const std::string tag = doc->value("tag", std::string("QSCV"));
        // A single texture ends the work here; any chunks in the same description are not read.
        if (doc->contains("single_texture"))
            return PackWriter::SingleTexture(QSConvDescribedTexture(doc->at("single_texture")), tag);
        PackWriter pack(tag);
        for (const auto& chunk : QSConvNeed(*doc, "chunks")) {
            // The first key found in this order decides the chunk's type, and chunks are written
            // in the order listed. Here bones is a list of names, while inside a mesh it is a
            // number.
            if (chunk.contains("mesh"))
                pack.Mesh(QSConvDescribedMesh(chunk.at("mesh")));
            else if (chunk.contains("texture"))
                pack.Texture(QSConvDescribedTexture(chunk.at("texture")));
            else if (chunk.contains("material"))
                pack.Material(QSConvDescribedMaterial(chunk.at("material")));
            else if (chunk.contains("bones"))
                pack.BoneNames(chunk.at("bones").get<std::vector<std::string>>());
            else
                throw QSConvDescriptionError{"a chunk is a mesh, texture, material or bones"};
        }
        return pack.Bytes();
    } catch (const QSConvDescriptionError& e) {
        error = e.message;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace qs
