#pragma once
// Writes converted packs in the layout QSConv reads: for tests, fuzz seeds, benchmarks and the
// qsconv_pack tool. Counts and strides are written as given, so a caller can write packs that
// disagree with themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.hpp"

namespace qs {

class ByteWriter {
public:
    ByteWriter& Int32(int32_t v);
    ByteWriter& UInt8(uint8_t v);
    ByteWriter& UInt16(uint16_t v);
    ByteWriter& Float32(float v);
    // Its UTF-8 byte count as an unsigned LEB128 number, then the bytes.
    ByteWriter& String(std::string_view s);
    ByteWriter& Leb128(uint64_t v);
    ByteWriter& Raw(std::string_view bytes);

    const std::string& bytes() const { return bytes_; }
    std::string Take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

struct QSConvStreamChunk {
    int32_t stride = 0;  // 0: absent
    std::vector<float> floats;
};

struct QSConvMeshChunk {
    std::string name;
    int32_t vertexCount = 0;
    std::vector<std::pair<int32_t, int32_t>> submeshes;  // start, count
    QSConvStreamChunk positions, normals, uvs, tangents;
    std::vector<uint16_t> indices;
    // The skin section is written only when set.
    bool skin = false;
    struct Weight {
        float weight[4] = {1, 0, 0, 0};
        int32_t bone[4] = {0, 0, 0, 0};
    };
    std::vector<Weight> weights;
    // Each 16 floats by line: m00, m01, ... m33.
    std::vector<std::vector<float>> bindPoses;
    // Counts written in place of the lists' sizes.
    std::optional<int32_t> submeshCount, indexCount, weightCount, bindPoseCount;
};

struct QSConvTextureChunk {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t format = 4;
    int32_t mipCount = 1;
    std::string data;
    std::optional<int32_t> dataSize;  // written in place of the data's size
};

struct QSConvMaterialChunk {
    struct TextureProperty {
        std::string property, texture;
        eng::Vec2 scale{1, 1}, offset{0, 0};
    };
    struct FloatProperty {
        std::string property;
        float value = 0;
    };
    struct ColorProperty {
        std::string property;
        eng::Color value;
    };
    std::string name, shader;
    std::vector<TextureProperty> textures;
    std::vector<FloatProperty> floats;
    std::vector<ColorProperty> colors;
};

class PackWriter {
public:
    explicit PackWriter(std::string tag = "QSCV") : tag_(std::move(tag)) {}

    PackWriter& Mesh(const QSConvMeshChunk& mesh);
    PackWriter& Texture(const QSConvTextureChunk& texture);
    PackWriter& Material(const QSConvMaterialChunk& material);
    PackWriter& BoneNames(const std::vector<std::string>& names);
    // Any chunk; the length written is the payload's unless given.
    PackWriter& Chunk(uint8_t type, std::string payload, std::optional<int32_t> length = std::nullopt);
    // Written in place of the number of chunks added.
    PackWriter& ChunkCount(int32_t count) {
        count_ = count;
        return *this;
    }

    std::string Bytes() const;

    static std::string MeshPayload(const QSConvMeshChunk& mesh);
    static std::string TexturePayload(const QSConvTextureChunk& texture);
    static std::string MaterialPayload(const QSConvMaterialChunk& material);
    // A single-texture pack: the tag, a one-chunk header, one texture payload.
    static std::string SingleTexture(const QSConvTextureChunk& texture, std::string tag = "QSCV");

    // A texture of one colour in 32-bit RGBA (or 24-bit RGB), with its full mip chain when asked.
    static QSConvTextureChunk SolidTexture(std::string name, int width, int height, eng::Color color,
                                           bool mipChain = false, int32_t format = 4);

private:
    std::string tag_;
    std::optional<int32_t> count_;
    int32_t added_ = 0;
    ByteWriter chunks_;
};

// One pack from a JSON description, as the qsconv_pack tool and the shipped-content test read
// them; none, with the reason, for a description it cannot follow.
std::optional<std::string> PackFromDescription(std::string_view json, std::string& error);

}  // namespace qs
