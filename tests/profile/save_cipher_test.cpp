/*
 * Pins the save cipher to fixed results: the derived key, exact cipher texts, the handling of
 * padding and the status for each kind of bad input. Two tables of rows drive the parameterised
 * tests, one for texts that must survive the round trip and one for inputs that must fail.
 * Encryption draws pad bytes from a replaceable source shared by all callers, so tests that
 * compare exact output swap in fixed bytes for their duration. Decryption reports through a
 * status, and a failed result carries an empty text.
 */
#include "profile/save_load_encryption.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/build_settings.hpp"
#include "engine/crypto/crypto.hpp"

namespace {

using qs::SaveLoadEncryption;
using Status = SaveLoadEncryption::Status;

// The expected key and the base64 texts below all depend on this exact phrase, so changing one
// character means working them out again.
const std::string kPass = "seven copper lanterns drift over quiet harbours";

// Replaces the pad source for one test with fixed bytes, repeated as needed.
class FixedPad {
public:
    // The lambda holds its own copy of the bytes because it outlives the constructor's argument.
    // Short patterns repeat: three bytes from {0xde, 0xad} come out as de ad de. An empty pattern
    // gives zeros, which also avoids a modulo by zero.
    explicit FixedPad(std::vector<uint8_t> bytes) {
        previous_ = SaveLoadEncryption::SetPadSource([bytes](std::span<uint8_t> out) {
            for (size_t i = 0; i < out.size(); ++i) out[i] = bytes.empty() ? 0 : bytes[i % bytes.size()];
        });
    }
    // Puts the earlier source back at the end of the scope, so that fixed padding does not leak
    // into later tests.
    ~FixedPad() { SaveLoadEncryption::SetPadSource(std::move(previous_)); }

private:
    SaveLoadEncryption::PadSource previous_;
};

TEST(SaveCipher, BuildDefaultsDeriveTheKnownKey) {
    EXPECT_EQ(qs::BuildSettings::ProfileSavePassPhrase(), kPass);
    EXPECT_EQ(kPass.size(), 47u);
    EXPECT_EQ(eng::crypto::to_hex(qs::BuildSettings::SaveCipherIV()), "3a1f5c079e42b8d6");
    // With hashing on, the 47 characters are reduced to a 16-byte key. With it off, as in the
    // second provider, the characters serve as the key bytes directly, so a 16-character phrase
    // comes back unchanged.
    SaveLoadEncryption::CryptoProvider p = SaveLoadEncryption::CreateCryptoProvider(kPass, true);
    EXPECT_EQ(eng::crypto::to_hex(p.key), "ce84a6e0ac0e80a29a4ce598b41ddac7");
    SaveLoadEncryption::CryptoProvider raw = SaveLoadEncryption::CreateCryptoProvider("0123456789abcdef", false);
    EXPECT_EQ(std::string(raw.key.begin(), raw.key.end()), "0123456789abcdef");
}

struct KnownRow {
    // Becomes the suffix of the test's name, so it must be unique in its table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    std::vector<uint8_t> pad;  // the random pad bytes (the count byte follows)
    std::string base64;
};

class SaveCipherKnown : public ::testing::TestWithParam<KnownRow> {};

TEST_P(SaveCipherKnown, EncryptsToTheReferenceAndBack) {
    const KnownRow& row = GetParam();
    FixedPad pad(row.pad);
    EXPECT_EQ(SaveLoadEncryption::Encrypt(row.text, kPass, true), row.base64);
    // Rows are encrypted with hashing on, yet Decrypt recovers the text with either value of its
    // flag.
    for (bool hashing : {true, false}) {
        SaveLoadEncryption::DecryptResult r = SaveLoadEncryption::Decrypt(row.base64, kPass, hashing);
        EXPECT_EQ(r.status, Status::Ok);
        EXPECT_EQ(r.text, row.text);
    }
}

// The cipher works in blocks of 8 bytes and always adds 1 to 8 bytes of padding. "Coins|15" fills
// a block exactly, so it grows to 16 bytes; the 21-byte version text gets two pad bytes and a
// count of 3. ZeroPad and OtherPad differ only in those two bytes, and their outputs part ways
// only in the last block.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveCipherKnown,
    ::testing::Values(KnownRow{"Empty", "", {0}, "UD5Fh3hpbKA="},
                      KnownRow{"OneBlock", "Coins|15", {0}, "6d5SzL4pX9bL3p5Ip0kZxg=="},
                      KnownRow{"ZeroPad", "Version|13|Coins|1500", {0}, "jCfB+R1c4/tBjpMP5KZv5CdF9hMkl9Ac"},
                      KnownRow{"OtherPad", "Version|13|Coins|1500", {0xde, 0xad}, "jCeU+E6d4/iPleAO9EHf9AXwBQUXE1S2"},
                      KnownRow{"NonAscii",
                               "Gold|12|\xC3\x9Cn\xC3\xAF"
                               "c\xC3\xB8"
                               "d\xC3\xA9 \xE2\x9C\x93",
                               {0},
                               "uD7ghNYfui+Stf3rswhJYrKl0A7W+yO3"}),
    [](const ::testing::TestParamInfo<KnownRow>& info) { return std::string(info.param.name); });

TEST(SaveCipher, PadBytesAreNotChecked) {
    // The first block is the same as in the OneBlock row; the second is nothing but padding with
    // other contents. Only the count in its last byte matters when the padding is stripped.
    SaveLoadEncryption::DecryptResult r = SaveLoadEncryption::Decrypt("6d5SzL4pX9a0SoOdiE96PA==", kPass, true);
    EXPECT_EQ(r.status, Status::Ok);
    EXPECT_EQ(r.text, "Coins|15");
}

TEST(SaveCipher, RandomPaddingChangesOnlyTheLastBlock) {
    const std::string text = "Version|13|Coins|1500";
    std::string a = SaveLoadEncryption::Encrypt(text, kPass, true);
    std::string b = SaveLoadEncryption::Encrypt(text, kPass, false);
    ASSERT_EQ(a.size(), 32u);
    // The first two blocks are 128 bits, which cover 21 whole base64 characters (126 bits). The
    // 22nd character already mixes in bits of the last block, so the comparison has to stop before
    // it.
    EXPECT_EQ(a.substr(0, 21), b.substr(0, 21));
    EXPECT_EQ(SaveLoadEncryption::Decrypt(a, kPass, true).text, text);
    EXPECT_EQ(SaveLoadEncryption::Decrypt(b, kPass, true).text, text);
}

struct BadRow {
    const char* name;
    std::string base64;
    std::string pass;
    Status status;
};

class SaveCipherBad : public ::testing::TestWithParam<BadRow> {};

TEST_P(SaveCipherBad, ReportsTheFailureWithoutThrowing) {
    const BadRow& row = GetParam();
    // Declared ahead of EXPECT_NO_THROW because that macro runs its statement in a scope of its
    // own.
    SaveLoadEncryption::DecryptResult r;
    EXPECT_NO_THROW(r = SaveLoadEncryption::Decrypt(row.base64, row.pass, true));
    EXPECT_EQ(r.status, row.status);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.text, "");
}

// Three characters are not valid base64. Sixteen decode to 12 bytes, which is no multiple of 8. A
// pad count must lie between 1 and 8, so 0 and 9 both fail. Empty input decodes well but lacks the
// block that padding always needs. The wrong phrase is kPass without its last character, and its
// status is the same as for a bad count.
INSTANTIATE_TEST_SUITE_P(Rows, SaveCipherBad,
                         ::testing::Values(BadRow{"NotBase64", "abc", kPass, Status::FormatError},
                                           BadRow{"NotWholeBlocks", "AAAAAAAAAAAAAAAA", kPass, Status::CipherError},
                                           BadRow{"PadCountZero", "nngFelMKEtM=", kPass, Status::CipherError},
                                           BadRow{"PadCountNine", "dYbIChhO7zs=", kPass, Status::CipherError},
                                           BadRow{"NoBytes", "", kPass, Status::CipherError},
                                           BadRow{"WrongPassPhrase", "jCfB+R1c4/tBjpMP5KZv5CdF9hMkl9Ac",
                                                  kPass.substr(0, kPass.size() - 1), Status::CipherError}),
                         [](const ::testing::TestParamInfo<BadRow>& info) { return std::string(info.param.name); });

TEST(SaveCipher, IllFormedUtf8BecomesReplacementCharacters) {
    for (bool hashing : {true, false}) {
        SaveLoadEncryption::DecryptResult r = SaveLoadEncryption::Decrypt("MIK1j4ccZMU=", kPass, hashing);
        ASSERT_EQ(r.status, Status::Ok);
        // EF BF BD is the replacement character U+FFFD in UTF-8. Bad text is repaired rather than
        // refused, so the status stays Ok.
        EXPECT_EQ(r.text, "ok\xEF\xBF\xBD\xEF\xBF\xBD");
    }
}

}  // namespace
