/*
 * Holds 2D textures as one byte buffer with all mip levels, and answers how many bytes a format
 * needs. A single format table drives both: level sizes come from its block figures, and
 * data_size() adds them up over the mip chain. The constructor corrects bad arguments, while
 * from_raw_data and load_raw_data refuse bytes whose count differs from that total. Pixel access
 * covers the first level of four uncompressed formats, and ends once apply() gives up the buffer.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/log.hpp"

namespace eng {

namespace {

// One row describes how a format is stored. Sizes are worked out for unsupported formats too, so
// their raw data can be held and checked; `supported` only answers format_supported.
struct FormatInfo {
    TextureFormat format;
    int block;        // pixels per block side (1 for uncompressed)
    int block_bytes;  // bytes per block (per pixel when block is 1)
    int min_blocks;   // PVRTC rounds small levels up
    bool supported;
};

constexpr FormatInfo kFormats[] = {
    {TextureFormat::Alpha8, 1, 1, 1, true},       {TextureFormat::ARGB4444, 1, 2, 1, true},
    {TextureFormat::RGB24, 1, 3, 1, true},        {TextureFormat::RGBA32, 1, 4, 1, true},
    {TextureFormat::ARGB32, 1, 4, 1, true},       {TextureFormat::RGB565, 1, 2, 1, true},
    {TextureFormat::R16, 1, 2, 1, true},          {TextureFormat::DXT1, 4, 8, 1, true},
    {TextureFormat::DXT5, 4, 16, 1, true},        {TextureFormat::RGBA4444, 1, 2, 1, true},
    {TextureFormat::BGRA32, 1, 4, 1, true},       {TextureFormat::PVRTC_RGB2, 8, 8, 2, false},
    {TextureFormat::PVRTC_RGBA2, 8, 8, 2, false}, {TextureFormat::PVRTC_RGB4, 4, 8, 2, false},
    {TextureFormat::PVRTC_RGBA4, 4, 8, 2, false}, {TextureFormat::ETC_RGB4, 4, 8, 1, false},
    {TextureFormat::ATC_RGB4, 4, 8, 1, false},    {TextureFormat::ATC_RGBA8, 4, 16, 1, false},
    {TextureFormat::ETC2_RGB, 4, 8, 1, false},    {TextureFormat::ETC2_RGBA1, 4, 8, 1, false},
    {TextureFormat::ETC2_RGBA8, 4, 16, 1, false}, {TextureFormat::ASTC_4x4, 4, 16, 1, false},
    {TextureFormat::ASTC_8x8, 8, 16, 1, false},
};

// Null for a format outside the table, which is how the rest of the code recognises an unknown
// one.
const FormatInfo* info_of(TextureFormat f) {
    for (const FormatInfo& i : kFormats)
        if (i.format == f) return &i;
    return nullptr;
}

// Halves both sides, rounding down and stopping at 1, until the level is 1x1. For 8x2 the levels
// are 8x2, 4x1, 2x1 and 1x1, so the result is 4. data_size() must shrink the sides in the same
// way.
int mip_levels_for(int w, int h) {
    int levels = 1;
    while (w > 1 || h > 1) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        ++levels;
    }
    return levels;
}

}  // namespace

bool format_supported(TextureFormat format) {
    const FormatInfo* i = info_of(format);
    return i && i->supported;
}

bool format_known(int code) { return info_of(static_cast<TextureFormat>(code)) != nullptr; }

// Sides are rounded up to whole blocks: a 5x5 DXT1 level takes 2x2 blocks of 8 bytes, 32 in all. A
// 4x4 PVRTC_RGB4 level would fit one block but is raised to 2x2, also 32 bytes. Unknown formats
// and empty sides give 0. The casts to size_t come before the products, so these are not computed
// in int.
size_t mip_level_size(TextureFormat format, int w, int h) {
    const FormatInfo* i = info_of(format);
    if (!i || w <= 0 || h <= 0) return 0;
    size_t bw = std::max<size_t>(size_t(i->min_blocks), (size_t(w) + size_t(i->block) - 1) / size_t(i->block));
    size_t bh = std::max<size_t>(size_t(i->min_blocks), (size_t(h) + size_t(i->block) - 1) / size_t(i->block));
    return bw * bh * size_t(i->block_bytes);
}

Texture2D::Texture2D(int w, int h, TextureFormat format, bool mip_chain) {
    // Beyond the largest side a decoded image may have, a mip chain's byte total would no longer
    // fit in 64 bits, and a wrapped total would leave the pixels outside the buffer.
    if (w > kMaxImageSide || h > kMaxImageSide)
        Log::error(fmt::format("texture of {}x{} is larger than {} a side; clamped", w, h, kMaxImageSide));
    // Sides below 1 become 1 without an error line.
    width_ = std::clamp(w, 1, kMaxImageSide);
    height_ = std::clamp(h, 1, kMaxImageSide);
    // An unknown format falls back to RGBA32, so pixel_offset can rely on finding a table row.
    format_ = info_of(format) ? format : TextureFormat::RGBA32;
    mips_ = mip_chain ? mip_levels_for(width_, height_) : 1;
    // data_size() reads the four members set above, so this has to come last. The pixels start as
    // zero bytes.
    data_.assign(data_size(), 0);
}

std::unique_ptr<Texture2D> Texture2D::from_raw_data(int w, int h, TextureFormat format, bool mip_chain,
                                                    std::vector<uint8_t> bytes, std::string& error) {
    // Unlike the constructor, nothing is clamped here: changed sides would no longer match the
    // bytes supplied.
    if (w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide) {
        error = fmt::format("texture of {}x{} is outside 1..{} a side", w, h, kMaxImageSide);
        return nullptr;
    }
    if (!info_of(format)) {
        error = fmt::format("texture format {} is unknown", int(format));
        return nullptr;
    }
    // Starts from a default texture and overwrites its layout, so that data_size() can judge the
    // bytes before they are taken over. On a mismatch the half-built texture is simply dropped.
    auto texture = std::make_unique<Texture2D>();
    texture->width_ = w;
    texture->height_ = h;
    texture->format_ = format;
    texture->mips_ = mip_chain ? mip_levels_for(w, h) : 1;
    if (bytes.size() != texture->data_size()) {
        error = fmt::format("raw data of {} bytes, {}x{} format {} with {} mips needs {}", bytes.size(), w, h,
                            int(format), texture->mips_, texture->data_size());
        return nullptr;
    }
    texture->data_ = std::move(bytes);
    return texture;
}

// The size the layout calls for, not that of the buffer held: it stays the same after apply() has
// released the pixels. A 4x4 RGBA32 texture with mips needs 64 + 16 + 4 = 84 bytes.
size_t Texture2D::data_size() const {
    size_t total = 0;
    int w = width_, h = height_;
    for (int m = 0; m < mips_; ++m) {
        total += mip_level_size(format_, w, h);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    return total;
}

bool Texture2D::load_raw_data(const uint8_t* bytes, size_t size) {
    if (!readable_) {
        Log::error(fmt::format("texture \"{}\": load_raw_data on a texture that is no longer readable", name));
        return false;
    }
    size_t want = data_size();
    // The bytes must cover the whole mip chain exactly. A refusal comes before the copy, so the
    // old pixels stay.
    if (size != want || (size && !bytes)) {
        Log::error(fmt::format("texture \"{}\": raw data of {} bytes, {}x{} format {} with {} mips needs {}", name,
                               size, width_, height_, int(format_), mips_, want));
        return false;
    }
    data_.assign(bytes, bytes + size);
    return true;
}

// The place of a pixel in the first level, which begins the buffer. It is meaningful only for
// formats with a block of 1: in RGB24 with a width of 10, pixel (2, 3) is at (3 * 10 + 2) * 3 =
// 96. Callers check the range first.
size_t Texture2D::pixel_offset(int x, int y) const {
    const FormatInfo* i = info_of(format_);
    return (size_t(y) * size_t(width_) + size_t(x)) * size_t(i->block_bytes);
}

// Calls outside the image or on a released buffer do nothing. Smaller mip levels are not updated.
void Texture2D::set_pixel(int x, int y, Color c) {
    if (!readable_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 p = c.to_color32();
    size_t o = pixel_offset(x, y);
    switch (format_) {
        case TextureFormat::RGBA32: data_[o] = p.r, data_[o + 1] = p.g, data_[o + 2] = p.b, data_[o + 3] = p.a; break;
        case TextureFormat::ARGB32: data_[o] = p.a, data_[o + 1] = p.r, data_[o + 2] = p.g, data_[o + 3] = p.b; break;
        case TextureFormat::RGB24: data_[o] = p.r, data_[o + 1] = p.g, data_[o + 2] = p.b; break;
        case TextureFormat::Alpha8: data_[o] = p.a; break;
        // Other formats, packed 16-bit and compressed ones among them, are left unchanged without
        // an error line.
        default: break;
    }
}

// Gives the clear colour where there is nothing to read: out of range, released, or in a format
// not decoded below. Channels a format lacks are filled in, so RGB24 reads as opaque and Alpha8 as
// white with the stored alpha.
Color Texture2D::get_pixel(int x, int y) const {
    if (!readable_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    size_t o = pixel_offset(x, y);
    const uint8_t* d = data_.data() + o;
    switch (format_) {
        case TextureFormat::RGBA32: return Color32{d[0], d[1], d[2], d[3]}.to_color();
        case TextureFormat::ARGB32: return Color32{d[1], d[2], d[3], d[0]}.to_color();
        case TextureFormat::RGB24: return Color32{d[0], d[1], d[2], 255}.to_color();
        case TextureFormat::Alpha8: return Color32{255, 255, 255, d[0]}.to_color();
        default: return Color::clear();
    }
}

void Texture2D::fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) set_pixel(x, y, c);
}

void Texture2D::apply(bool /*update_mips*/, bool make_no_longer_readable) {
    if (make_no_longer_readable) {
        readable_ = false;
        // Swapping with an empty vector frees the memory, which clear() need not do. readable_
        // must be false from here on, as it keeps pixel access from indexing the empty buffer.
        std::vector<uint8_t>().swap(data_);
    }
}

}  // namespace eng
