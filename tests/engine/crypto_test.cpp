/*
 * Checks MD5, triple DES in CBC mode, Base64 and random bytes against known answers or by a round
 * trip. The pinned cases hold hex text, which from_hex turns into bytes for a call, and to_hex
 * turns the result back for comparison. The cipher tests take both directions, the copying and
 * in-place forms, and state carried between calls. The random test switches a shared stream from
 * seeded to unseeded, so it has to end by unseeding.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "engine/crypto/crypto.hpp"

using namespace eng::crypto;

namespace {

std::vector<uint8_t> from_hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(uint8_t(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::vector<uint8_t> bytes_of(std::string_view s) { return {s.begin(), s.end()}; }

// Vectors made once with `openssl enc -des-ede-cbc -nopad -K <key> -iv <iv>`.
struct Pinned {
    const char* key;
    const char* iv;
    // Goes in as characters, even where it looks like hex: the first case is 16 characters, so two
    // blocks and 32 hex digits of cipher; the second is 24, so three blocks and 48 digits. With no
    // padding the length must be a multiple of 8.
    const char* plain;
    const char* cipher;
};
const Pinned kPinned[] = {
    {"0123456789abcdeffedcba9876543210", "1234567890abcdef", "0123456789abcdef", "d5cfbd1536631db72202b61496837cca"},
    {"9f8e7d6c5b4a39281706f5e4d3c2b1a0", "0000000000000000", "Now is the time for all ",
     "f124a86a5a58db78e7723b546791359a1fdfd707ecb4f6bf"},
};

}  // namespace

TEST(CryptoMd5, KnownDigests) {
    EXPECT_EQ(to_hex(md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(to_hex(md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(to_hex(md5("The quick brown fox jumps over the lazy dog")), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(CryptoTdes, MatchesPinnedVectorsBothWays) {
    for (const Pinned& c : kPinned) {
        auto key = from_hex(c.key), iv = from_hex(c.iv);
        auto enc = tdes_cbc_encrypt_nopad(key, iv, bytes_of(c.plain));
        EXPECT_EQ(to_hex(enc), c.cipher) << c.plain;
        auto dec = tdes_cbc_decrypt_nopad(key, iv, from_hex(c.cipher));
        EXPECT_EQ(std::string(dec.begin(), dec.end()), c.plain);
    }
}

// The cipher stays set up from one call to the next on a thread. Calls that change or keep the
// key, the vector and the direction in turn must each give what the call alone gives: the pinned
// vectors, and for another vector what its first call gave.
TEST(CryptoTdes, EachCallGivesTheSameResultWhateverCameBefore) {
    const auto other_iv = from_hex("0f1e2d3c4b5a6978");
    std::map<size_t, std::vector<uint8_t>> first_with_other_iv;
    // Case, whether the other vector is used, and whether the call is done in place.
    const std::tuple<size_t, bool, bool> calls[] = {{0, false, false}, {0, false, true}, {1, false, false},
                                                    {0, true, false},  {0, true, true},  {0, false, true},
                                                    {1, true, true},   {1, false, true}, {1, true, false}};
    // Each pass encrypts and then decrypts, so the direction flips at every call. Rows 1 and 2
    // keep key and vector, row 3 changes both, and row 6 keeps case 0's key but goes back to its
    // own vector.
    for (const auto& [index, other, in_place] : calls) {
        SCOPED_TRACE(::testing::Message()
                     << "case " << index << (other ? " other vector" : "") << (in_place ? " in place" : ""));
        const Pinned& c = kPinned[index];
        const auto key = from_hex(c.key);
        const auto iv = other ? other_iv : from_hex(c.iv);
        std::vector<uint8_t> enc = bytes_of(c.plain);
        if (in_place)
            tdes_cbc_encrypt_nopad_in_place(key, iv, enc);
        else
            enc = tdes_cbc_encrypt_nopad(key, iv, enc);
        // The pinned cipher holds only for the case's own vector. With the other vector, emplace
        // stores the first result for a case and leaves it alone later, so rows 5 and 9 are
        // compared with rows 4 and 7.
        if (!other) {
            EXPECT_EQ(to_hex(enc), c.cipher);
        } else if (auto [it, first] = first_with_other_iv.emplace(index, enc); !first) {
            EXPECT_EQ(enc, it->second);
        }
        std::vector<uint8_t> dec = enc;
        if (in_place)
            tdes_cbc_decrypt_nopad_in_place(key, iv, dec);
        else
            dec = tdes_cbc_decrypt_nopad(key, iv, dec);
        EXPECT_EQ(std::string(dec.begin(), dec.end()), c.plain);
    }
}

TEST(CryptoTdes, ChainsBlocksThroughTheVector) {
    // Two equal plaintext blocks must encrypt differently in CBC; a changed vector changes the first.
    auto key = from_hex("0123456789abcdeffedcba9876543210");
    auto iv = from_hex("0000000000000000");
    auto enc = tdes_cbc_encrypt_nopad(key, iv, bytes_of("ABCDEFGHABCDEFGH"));
    ASSERT_EQ(enc.size(), 16u);
    EXPECT_FALSE(std::equal(enc.begin(), enc.begin() + 8, enc.begin() + 8));
    // Same key and same first block as above, with a vector that differs in one bit, so only the
    // vector can explain a different result.
    auto enc2 = tdes_cbc_encrypt_nopad(key, from_hex("0000000000000001"), bytes_of("ABCDEFGH"));
    EXPECT_FALSE(std::equal(enc2.begin(), enc2.end(), enc.begin()));
}

TEST(CryptoTdes, RefusesPartialBlocksAndBadSizesWithCipherError) {
    auto key = from_hex("0123456789abcdeffedcba9876543210");
    auto iv = from_hex("1234567890abcdef");
    std::vector<uint8_t> nine(9, 0x41);
    EXPECT_THROW(tdes_cbc_encrypt_nopad(key, iv, nine), CipherError);
    EXPECT_THROW(tdes_cbc_decrypt_nopad(key, iv, nine), CipherError);
    EXPECT_THROW(tdes_cbc_decrypt_nopad(key, iv, std::vector<uint8_t>(7)), CipherError);
    // The data is a whole block, so only the 15-byte key can be refused; the next line does the
    // same with a 16-byte vector where 8 are needed.
    EXPECT_THROW(tdes_cbc_encrypt_nopad(std::vector<uint8_t>(15), iv, std::vector<uint8_t>(8)), CipherError);
    EXPECT_THROW(tdes_cbc_encrypt_nopad(key, std::vector<uint8_t>(16), std::vector<uint8_t>(8)), CipherError);
    // No bytes are zero whole blocks, which is valid and gives an empty result rather than an
    // error.
    EXPECT_TRUE(tdes_cbc_decrypt_nopad(key, iv, {}).empty());
}

TEST(CryptoBase64, RoundTripsEveryByteValueAtEveryPaddingLength) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[size_t(i)] = uint8_t(i);
    // 256 bytes leave one over a multiple of three and end in "==", 255 leave none, and 254 leave
    // two and end in "=".
    for (size_t len : {256u, 255u, 254u}) {
        std::vector<uint8_t> part(all.begin(), all.begin() + long(len));
        std::string text = base64_encode(part);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        EXPECT_EQ(base64_decode(text), part);
        // Filled beforehand to show that this form replaces the old content instead of appending
        // to it.
        std::string into = "what it held before";
        base64_decode(text, into);
        EXPECT_EQ(into, std::string(part.begin(), part.end()));
    }
}

TEST(CryptoBase64, StandardAlphabetAndPadding) {
    EXPECT_EQ(base64_encode(""), "");
    EXPECT_EQ(base64_encode("f"), "Zg==");
    EXPECT_EQ(base64_encode("fo"), "Zm8=");
    EXPECT_EQ(base64_encode("foo"), "Zm9v");
    // The bits of fb ff bf split into the six-bit values 62, 63, 62, 63, the two symbols where the
    // standard and the URL alphabets differ.
    EXPECT_EQ(base64_encode(std::string("\xfb\xff\xbf", 3)), "+/+/");
    EXPECT_TRUE(base64_decode("").empty());
    EXPECT_EQ(base64_decode("Zm8="), bytes_of("fo"));
    EXPECT_EQ(base64_decode("Zg=="), bytes_of("f"));
}

TEST(CryptoBase64, StrictDecoderThrowsFormatErrorNotCipherError) {
    using namespace std::string_literals;
    // Wrong lengths, misplaced or excess padding, blanks, a line break, the URL symbols and a byte
    // outside ASCII. The s suffix keeps the NUL in "Zg=\0" as a fourth character; a plain literal
    // would end at it.
    const std::string bad[] = {"abc",  "ab=c", "YW Jj", "YW*j",     "=YWJ",   "YWJj=",  "Y===",
                               "====", "YW J", "YW\nJ", "Zm9v-_==", "Zg=\0"s, "Zm9\xc3"};
    for (const std::string& text : bad) {
        try {
            base64_decode(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const FormatError&) {
        } catch (...) {
            ADD_FAILURE() << "wrong error type for " << text;
        }
        std::string into;
        EXPECT_THROW(base64_decode(text, into), FormatError) << text;
    }
    // The error names the first character outside the alphabet, wherever in the text it is.
    const std::pair<std::string, std::string> first[] = {{"Zm9vYmFy*m9v", "'*' at position 8"},
                                                         {"Zm9v=mFy", "padding at position 4"},
                                                         {"Zm*v====", "'*' at position 2"}};
    // Positions count from zero. In "Zm*v====" both the '*' at 2 and the padding are wrong, and
    // the earlier one must be named.
    for (const auto& [text, what] : first) {
        try {
            base64_decode(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(what), std::string::npos) << e.what();
        }
    }
    // The two error kinds must stay separable by callers.
    static_assert(!std::is_base_of_v<CipherError, FormatError> && !std::is_base_of_v<FormatError, CipherError>);
}

TEST(CryptoRandom, SeededStreamRepeatsAndSecureStreamVaries) {
    std::vector<uint8_t> a(37), b(37);
    seed_random_bytes(42);
    random_bytes(a);
    seed_random_bytes(42);
    random_bytes(b);
    EXPECT_EQ(a, b);
    seed_random_bytes(43);
    random_bytes(b);
    EXPECT_NE(a, b);
    // Without this the draws below would still come from the seeded stream, as would later ones in
    // this process.
    unseed_random_bytes();
    std::set<std::vector<uint8_t>> seen;
    for (int i = 0; i < 4; ++i) {
        random_bytes(a);
        seen.insert(a);
    }
    EXPECT_EQ(seen.size(), 4u);
}
