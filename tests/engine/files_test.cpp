/*
 * Writes CSV and PNG data and reads it back to check content, refusals and error texts. The
 * fixture makes a temporary directory before each test and removes it afterwards. CSV output is
 * compared byte by byte through slurp(). PNG images go through the encoder and decoder, while
 * libpng and zlib are called directly to build grey images and a header with a false size.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/files/csv.hpp"
#include "engine/files/png.hpp"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, since mkdtemp() writes the chosen name over the
        // six X characters.
        char tmpl[] = "/tmp/qs-files-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string slurp(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    fs::path dir_;
};

eng::Image gradient(int w, int h, eng::Image::Format format) {
    eng::Image img = eng::Image::blank(w, h, format);
    // Neighbouring bytes differ, 0, 7, 14, 22 and so on, wrapping at 256, so swapped channels or
    // shifted rows change the data.
    for (size_t i = 0; i < img.bytes.size(); ++i) img.bytes[i] = uint8_t(i * 7 + i / 3);
    return img;
}

}  // namespace

TEST_F(FilesTest, CsvWritesQuotedUtf8LinesAndFlushesOnClose) {
    fs::path p = dir_ / "out.csv";
    {
        eng::CsvWriter csv(p);
        ASSERT_TRUE(csv.is_open());
        EXPECT_TRUE(csv.write_row({"name", "score", "note"}));
        EXPECT_TRUE(csv.write_row({"M\u00fcller", "12", "said \"hi\", left"}));
        // A line break, an empty cell and a byte that isn't UTF-8. The last literal is split
        // because "\xffb" would be read as one longer hex escape.
        std::vector<std::string> row = {"two\nlines", "",
                                        "bad\xff"
                                        "byte"};
        EXPECT_TRUE(csv.write_row(row));
        EXPECT_TRUE(csv.close());
        // A closed writer refuses rows, but closing it again still reports success.
        EXPECT_FALSE(csv.write_row({"late"}));
        EXPECT_TRUE(csv.close());
    }
    // Only cells with a comma, quote or line break are quoted, inner quotes are doubled, and the
    // bad byte becomes U+FFFD.
    EXPECT_EQ(slurp(p),
              "name,score,note\n"
              "M\u00fcller,12,\"said \"\"hi\"\", left\"\n"
              "\"two\nlines\",,bad\uFFFDbyte\n");

    // Append mode adds to the end; the destructor closes and flushes.
    {
        eng::CsvWriter more(p, true);
        more.write_row({"x"});
    }
    EXPECT_EQ(slurp(p).substr(slurp(p).size() - 2), "x\n");
}

TEST_F(FilesTest, CsvReportsFilesItCannotOpenOrWrite) {
    eng::CsvWriter missing(dir_ / "no" / "such" / "dir.csv");
    EXPECT_FALSE(missing.is_open());
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos);
    EXPECT_FALSE(missing.write_row({"a"}));
    EXPECT_FALSE(missing.close());

    if (fs::exists("/dev/full")) {
        eng::CsvWriter full("/dev/full");
        ASSERT_TRUE(full.is_open());
        // Small writes can sit in a buffer and seem to succeed, so the row results are ignored;
        // the roughly 10,000 bytes must have failed by close().
        for (int i = 0; i < 10; ++i) full.write_row({std::string(1000, 'a')});
        EXPECT_FALSE(full.close());
        EXPECT_FALSE(full.error().empty());
    }
}

TEST_F(FilesTest, PngRoundTripsBothFormats) {
    for (auto format : {eng::Image::Format::RGB24, eng::Image::Format::RGBA32}) {
        // A row of 37 RGB pixels is 111 bytes, no multiple of 4, so row padding left in the data
        // would show.
        eng::Image img = gradient(37, 11, format);
        fs::path p = dir_ / "img.png";
        std::string error;
        ASSERT_TRUE(eng::write_png(p, img, &error)) << error;
        auto back = eng::read_png(p, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->width, 37);
        EXPECT_EQ(back->height, 11);
        EXPECT_EQ(back->format, format);
        EXPECT_EQ(back->bytes, img.bytes);
    }
    // A large portrait capture keeps its size and format.
    eng::Image shot = eng::Image::blank(720, 1280, eng::Image::Format::RGB24);
    ASSERT_TRUE(eng::write_png(dir_ / "shot.png", shot));
    auto back = eng::read_png(dir_ / "shot.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 720);
    EXPECT_EQ(back->height, 1280);
    EXPECT_EQ(back->format, eng::Image::Format::RGB24);
}

TEST_F(FilesTest, PngDecodesGreyInputsToColour) {
    // Grey becomes RGB with equal channels; grey with alpha becomes RGBA.
    const uint8_t grey[] = {0, 100, 200, 255};
    for (bool with_alpha : {false, true}) {
        png_image pi;
        std::memset(&pi, 0, sizeof pi);
        pi.version = PNG_IMAGE_VERSION;
        // The same four bytes serve as four grey pixels or as two pairs of grey and alpha, (0,
        // 100) and (200, 255).
        pi.width = with_alpha ? 2 : 4;
        pi.height = 1;
        pi.format = with_alpha ? PNG_FORMAT_GA : PNG_FORMAT_GRAY;
        png_alloc_size_t size = 1024;
        std::vector<uint8_t> data(size);
        // size goes in as the room available and comes back as the bytes written, hence the resize
        // below.
        ASSERT_TRUE(png_image_write_to_memory(&pi, data.data(), &size, 0, grey, 0, nullptr));
        data.resize(size);
        auto img = eng::decode_png(data);
        ASSERT_TRUE(img);
        if (with_alpha) {
            EXPECT_EQ(img->format, eng::Image::Format::RGBA32);
            EXPECT_EQ(img->bytes, (std::vector<uint8_t>{0, 0, 0, 100, 200, 200, 200, 255}));
        } else {
            EXPECT_EQ(img->format, eng::Image::Format::RGB24);
            EXPECT_EQ(img->bytes, (std::vector<uint8_t>{0, 0, 0, 100, 100, 100, 200, 200, 200, 255, 255, 255}));
        }
    }
}

TEST_F(FilesTest, PngRefusesBadDataAndBadImages) {
    std::vector<uint8_t> good = eng::encode_png(gradient(8, 8, eng::Image::Format::RGB24));
    ASSERT_FALSE(good.empty());
    EXPECT_TRUE(eng::decode_png(good));

    std::string error;
    EXPECT_FALSE(eng::decode_png(std::vector<uint8_t>{}, &error));
    EXPECT_FALSE(eng::decode_png(std::vector<uint8_t>{'<', 'h', 't', 'm', 'l'}, &error));
    EXPECT_FALSE(eng::decode_png(std::span(good).first(good.size() / 2), &error));  // truncated
    auto flipped = good;
    flipped[good.size() / 2] ^= 0xff;  // damaged image data
    EXPECT_FALSE(eng::decode_png(flipped, &error));
    EXPECT_FALSE(error.empty());

    // A header claiming a huge image is refused before anything is allocated for it.
    auto huge = good;
    const uint32_t side = 100000;
    const uint8_t be[4] = {uint8_t(side >> 24), uint8_t(side >> 16), uint8_t(side >> 8), uint8_t(side)};
    std::memcpy(&huge[16], be, 4);  // IHDR width
    std::memcpy(&huge[20], be, 4);  // IHDR height
    uLong crc = crc32(0, &huge[12], 17);
    const uint8_t crc_be[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    std::memcpy(&huge[29], crc_be, 4);
    EXPECT_FALSE(eng::decode_png(huge, &error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    eng::Image wrong = gradient(4, 4, eng::Image::Format::RGB24);
    // Leaves 47 bytes where 4 x 4 x 3 asks for 48.
    wrong.bytes.pop_back();
    EXPECT_TRUE(eng::encode_png(wrong).empty());
    EXPECT_FALSE(eng::write_png(dir_ / "wrong.png", wrong, &error));
    EXPECT_FALSE(eng::write_png(dir_ / "missing" / "x.png", gradient(2, 2, eng::Image::Format::RGB24), &error));
    EXPECT_FALSE(eng::read_png(dir_ / "nothing.png"));
}
