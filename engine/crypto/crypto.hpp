#pragma once
// Cipher primitives for save data: MD5, two-key Triple-DES in CBC mode without padding, random
// bytes, and a strict Base64 codec.
//
// Padding schemes and key derivation belong to the callers; these functions only move whole
// blocks. The two error types are distinct on purpose: text that is not Base64 is a FormatError,
// bytes that the cipher cannot take are a CipherError, and callers catch them separately.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace eng::crypto {

// Bytes the cipher cannot process (a length that is not whole blocks, a wrong key size) or a
// failure inside the cipher library.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Text that is not strict Base64.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Md5Digest = std::array<uint8_t, 16>;

Md5Digest md5(std::span<const uint8_t> bytes);
Md5Digest md5(std::string_view bytes);
// Lower-case hexadecimal, two digits a byte.
std::string to_hex(std::span<const uint8_t> bytes);

inline constexpr size_t kTdesKeySize = 16;  // two keys: K1 = bytes 0-7, K2 = 8-15, K3 = K1
inline constexpr size_t kTdesBlockSize = 8;

// Two-key DES-EDE in CBC mode with padding off. `bytes` must be whole 8-byte blocks (zero blocks
// give an empty result); anything else, or a key or vector of the wrong size, throws CipherError.
std::vector<uint8_t> tdes_cbc_encrypt_nopad(std::span<const uint8_t> key16, std::span<const uint8_t> iv8,
                                            std::span<const uint8_t> bytes);
std::vector<uint8_t> tdes_cbc_decrypt_nopad(std::span<const uint8_t> key16, std::span<const uint8_t> iv8,
                                            std::span<const uint8_t> bytes);
// The same over `bytes` where they lie, for callers that need no copy of what they had.
void tdes_cbc_encrypt_nopad_in_place(std::span<const uint8_t> key16, std::span<const uint8_t> iv8,
                                     std::span<uint8_t> bytes);
void tdes_cbc_decrypt_nopad_in_place(std::span<const uint8_t> key16, std::span<const uint8_t> iv8,
                                     std::span<uint8_t> bytes);

// Fills `out` from the system's secure generator, or, after seed_random_bytes() on this thread,
// from a deterministic stream so that simulated runs repeat exactly.
void random_bytes(std::span<uint8_t> out);
// Switches this thread to a deterministic stream started from `seed`.
void seed_random_bytes(uint64_t seed);
// Returns this thread to the secure generator.
void unseed_random_bytes();

// Standard alphabet, "=" padding, no line breaks.
std::string base64_encode(std::span<const uint8_t> bytes);
std::string base64_encode(std::string_view bytes);

// Strict: the length must be a multiple of 4, every character from the alphabet, and "=" only as
// the last one or two characters. Anything else throws FormatError. "" decodes to nothing.
std::vector<uint8_t> base64_decode(std::string_view text);
// The same bytes in `out`, replacing what it held, for callers that go on to read them as text.
void base64_decode(std::string_view text, std::string& out);

}  // namespace eng::crypto
