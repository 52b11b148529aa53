#pragma once
// Textures as data: sizes, formats and raw bytes, checked, never uploaded anywhere.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/maths.hpp"
#include "engine/files/png.hpp"
#include "engine/types/types.hpp"

namespace eng {

// Numeric codes are the ones packed texture data carries (4 is 32-bit RGBA).
enum class TextureFormat : int {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    R16 = 9,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    ATC_RGB4 = 35,
    ATC_RGBA8 = 36,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_4x4 = 48,
    ASTC_8x8 = 51,
};

// Whether the device takes the format: uncompressed and DXT yes; the mobile compressed families
// (PVRTC, ETC, ATC, ASTC) no, and unknown codes no.
bool format_supported(TextureFormat format);
bool format_known(int code);
// Bytes of one mip level of w x h in the format (block formats round up to whole blocks);
// 0 for an unknown format.
size_t mip_level_size(TextureFormat format, int w, int h);

enum class TextureWrap { Repeat, Clamp };
enum class FilterMode { Point, Bilinear, Trilinear };

class Texture : public Asset {
public:
    std::string name;
    TextureWrap wrap = TextureWrap::Repeat;
    FilterMode filter = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }

    static void describe(TypeBuilder<Texture>& b) { b.field("name", &Texture::name); }

protected:
    int width_ = 0, height_ = 0;
};

class Texture2D : public Texture {
public:
    Texture2D() = default;
    // A blank (zeroed) texture; sizes below 1 become 1, sizes above kMaxImageSide become that
    // (with an error line). An unknown format reads as RGBA32.
    Texture2D(int w, int h, TextureFormat format = TextureFormat::RGBA32, bool mip_chain = false);
    // A texture that takes `bytes` over as every mip level at once, never blank in between; null
    // and a reason unless both sizes are 1..kMaxImageSide, the format is known and the bytes are
    // exactly what the levels need.
    static std::unique_ptr<Texture2D> from_raw_data(int w, int h, TextureFormat format, bool mip_chain,
                                                    std::vector<uint8_t> bytes, std::string& error);

    TextureFormat format() const { return format_; }
    int mip_count() const { return mips_; }
    bool readable() const { return readable_; }
    // Total bytes of every mip level.
    size_t data_size() const;
    const std::vector<uint8_t>& raw_data() const { return data_; }

    // Takes the bytes of every mip level at once; false (and an error line) unless the size
    // matches exactly, or when the texture is no longer readable.
    bool load_raw_data(const uint8_t* bytes, size_t size);
    bool load_raw_data(const std::vector<uint8_t>& bytes) { return load_raw_data(bytes.data(), bytes.size()); }

    // Uncompressed RGBA32, ARGB32, RGB24 and Alpha8 only; others leave the data alone and
    // read back clear. Level 0.
    void set_pixel(int x, int y, Color c);
    Color get_pixel(int x, int y) const;
    void fill(Color c);
    // Would upload; here it only drops the CPU copy when asked, after which the texture is
    // not readable and its bytes are gone.
    void apply(bool update_mips = true, bool make_no_longer_readable = false);

    static void describe(TypeBuilder<Texture2D>& b) { b.base<Texture>(); }

private:
    size_t pixel_offset(int x, int y) const;

    TextureFormat format_ = TextureFormat::RGBA32;
    int mips_ = 1;
    bool readable_ = true;
    std::vector<uint8_t> data_;
};

// A camera target.
class RenderTexture : public Texture {
public:
    RenderTexture() = default;
    RenderTexture(int w, int h, int depth_bits = 24) : depth(depth_bits) {
        width_ = w;
        height_ = h;
    }
    int depth = 24;
    void set_size(int w, int h) {
        width_ = w;
        height_ = h;
    }

    static void describe(TypeBuilder<RenderTexture>& b) { b.base<Texture>().field("depth", &RenderTexture::depth); }
};

}  // namespace eng
