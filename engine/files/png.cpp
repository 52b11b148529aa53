#include "engine/files/png.hpp"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

void set_error(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

Image Image::blank(int width, int height, Format format) {
    Image img;
    img.width = width;
    img.height = height;
    img.format = format;
    if (width > 0 && height > 0) img.bytes.assign(size_t(width) * size_t(height) * size_t(pixel_size(format)), 0);
    return img;
}

bool Image::valid() const {
    return width > 0 && height > 0 && bytes.size() == size_t(width) * size_t(height) * size_t(pixel_size(format));
}

bool looks_like_png(std::span<const uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}

std::vector<uint8_t> encode_png(const Image& image) {
    std::vector<uint8_t> out;
    if (!image.valid()) return out;
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    pi.width = png_uint_32(image.width);
    pi.height = png_uint_32(image.height);
    pi.format = image.format == Image::Format::RGBA32 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // First pass measures, second writes.
    if (!png_image_write_to_memory(&pi, nullptr, &size, 0, image.bytes.data(), 0, nullptr)) {
        png_image_free(&pi);
        return out;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&pi, out.data(), &size, 0, image.bytes.data(), 0, nullptr)) {
        png_image_free(&pi);
        out.clear();
        return out;
    }
    out.resize(size);
    return out;
}

bool write_png(const std::filesystem::path& path, const Image& image, std::string* error) {
    if (!image.valid()) {
        set_error(error, "image size and bytes disagree");
        return false;
    }
    std::vector<uint8_t> data = encode_png(image);
    if (data.empty()) {
        set_error(error, "PNG encoding failed");
        return false;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) {
        set_error(error, "cannot open " + path.string() + " for writing");
        return false;
    }
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
    f.close();
    if (!f) {
        set_error(error, "writing " + path.string() + " failed");
        return false;
    }
    return true;
}

std::optional<Image> decode_png(std::span<const uint8_t> bytes, std::string* error) {
    if (!looks_like_png(bytes)) {
        set_error(error, "not a PNG");
        return std::nullopt;
    }
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&pi, bytes.data(), bytes.size())) {
        set_error(error, std::string("PNG header: ") + pi.message);
        png_image_free(&pi);
        return std::nullopt;
    }
    if (pi.width == 0 || pi.height == 0 || pi.width > png_uint_32(kMaxImageSide) ||
        pi.height > png_uint_32(kMaxImageSide) || size_t(pi.width) * pi.height > kMaxImagePixels) {
        set_error(error, "PNG of " + std::to_string(pi.width) + "x" + std::to_string(pi.height) + " is too large");
        png_image_free(&pi);
        return std::nullopt;
    }
    const bool alpha = (pi.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    Image img = Image::blank(int(pi.width), int(pi.height), alpha ? Image::Format::RGBA32 : Image::Format::RGB24);
    pi.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    if (!png_image_finish_read(&pi, nullptr, img.bytes.data(), 0, nullptr)) {
        set_error(error, std::string("PNG data: ") + pi.message);
        png_image_free(&pi);
        return std::nullopt;
    }
    png_image_free(&pi);
    return img;
}

std::optional<Image> read_png(const std::filesystem::path& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        set_error(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return decode_png(data, error);
}

}  // namespace eng
