#pragma once
// The cipher of saved texts: two-key Triple-DES in CBC mode from a fixed vector, the key the MD5
// digest of the UTF-8 pass phrase, ISO 10126 padding, UTF-8 text and a Base64 stored form.
//
// The cipher gives secrecy of a sort and nothing more: there is no integrity check, so a text
// altered on the device decrypts to whatever it decrypts to, and callers must read the result
// as untrusted text. The vector is fixed, so two encryptions of one text differ only in their
// last block (the random padding).
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

class SaveLoadEncryption {
public:
    enum class Status { Ok, FormatError, CipherError };

    struct DecryptResult {
        Status status = Status::CipherError;
        std::string text;  // the plain text when Ok, empty otherwise
        bool ok() const { return status == Status::Ok; }
    };

    // Key material set up for one call.
    struct CryptoProvider {
        std::vector<uint8_t> key;  // 16 bytes when hashed; the raw pass phrase otherwise
        std::array<uint8_t, 8> iv{};
    };

    // Where pad bytes come from: eng::crypto::random_bytes unless a test installed another.
    using PadSource = std::function<void(std::span<uint8_t>)>;

    SaveLoadEncryption() = default;

    // Both operations always hash the pass phrase, whatever `useHashing` says.
    static std::string Encrypt(std::string_view source, std::string_view key, bool useHashing);
    // Never throws: text that is not strict Base64 gives FormatError; bytes that are not whole
    // blocks, no bytes at all, or a pad length outside 1..8 give CipherError. Ill-formed UTF-8
    // in the result becomes U+FFFD. Nothing is logged.
    static DecryptResult Decrypt(std::string_view source, std::string_view key, bool useHashing);

    // With `useHashing` false the raw UTF-8 bytes of the pass phrase are the key; they must be
    // 16 bytes, or 24 whose last 8 repeat the first 8, or the cipher refuses them.
    static CryptoProvider CreateCryptoProvider(std::string_view key, bool useHashing);

    // Replaces the pad source on this thread (an empty function restores the default) and
    // returns the previous one.
    static PadSource SetPadSource(PadSource source);
};

}  // namespace qs
