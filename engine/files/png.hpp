#pragma once
// Raw images and their PNG form (libpng).
//
// Rows are stored top row first, as PNG stores them, tightly packed (width * pixel size bytes a
// row, no padding).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct Image {
    enum class Format { RGB24, RGBA32 };

    int width = 0;
    int height = 0;
    Format format = Format::RGB24;
    std::vector<uint8_t> bytes;

    static int pixel_size(Format f) { return f == Format::RGBA32 ? 4 : 3; }
    // A blank (all zero) image of that size.
    static Image blank(int width, int height, Format format);
    // Size and byte count agree and both sides are positive.
    bool valid() const;
};

// Larger images are refused when decoding, whatever the file claims, so hostile data cannot ask
// for gigabytes.
inline constexpr int kMaxImageSide = 16384;
inline constexpr size_t kMaxImagePixels = size_t(64) << 20;

// PNG bytes of `image` (8 bits a channel); empty when the image is not valid().
std::vector<uint8_t> encode_png(const Image& image);
// Writes `image` to `path`. False, with a reason in `error` when given, on an invalid image or
// an I/O failure.
bool write_png(const std::filesystem::path& path, const Image& image, std::string* error = nullptr);

// Decodes any PNG (palette, grey, 16-bit, interlaced) to RGB24, or to RGBA32 when the file has
// alpha or transparency. None for bytes that are not a complete, readable PNG within the limits.
std::optional<Image> decode_png(std::span<const uint8_t> bytes, std::string* error = nullptr);
std::optional<Image> read_png(const std::filesystem::path& path, std::string* error = nullptr);

// True when `bytes` begin with the PNG signature.
bool looks_like_png(std::span<const uint8_t> bytes);

}  // namespace eng
