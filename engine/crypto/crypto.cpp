#include "engine/crypto/crypto.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>
#include <optional>

namespace eng::crypto {

namespace {

struct CtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

std::vector<uint8_t> tdes_cbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                              std::span<const uint8_t> bytes) {
    if (key.size() != kTdesKeySize)
        throw CipherError("Triple-DES key must be 16 bytes, got " + std::to_string(key.size()));
    if (iv.size() != kTdesBlockSize)
        throw CipherError("Triple-DES vector must be 8 bytes, got " + std::to_string(iv.size()));
    if (bytes.size() % kTdesBlockSize != 0)
        throw CipherError("Triple-DES input of " + std::to_string(bytes.size()) + " bytes is not whole 8-byte blocks");
    if (bytes.size() > size_t(std::numeric_limits<int>::max()) - kTdesBlockSize)
        throw CipherError("Triple-DES input too large");
    std::vector<uint8_t> out(bytes.size());
    if (bytes.empty()) return out;

    std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CipherError("cipher context allocation failed");
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CipherError("Triple-DES initialisation failed");
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, bytes.data(), int(bytes.size())) != 1)
        throw CipherError("Triple-DES operation failed");
    int tail = 0;
    // Padding is off, so the final step only checks that no partial block is left.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
        throw CipherError("Triple-DES final block failed");
    out.resize(size_t(written + tail));
    return out;
}

// A deterministic stream (splitmix64) for simulated runs; never used for real secrets.
thread_local std::optional<uint64_t> t_seeded_state;

uint64_t splitmix_next(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// 0-63 for alphabet characters, -1 otherwise ("=" included: it is handled by position).
constexpr std::array<int8_t, 256> make_decode_table() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[uint8_t(kAlphabet[i])] = int8_t(i);
    return t;
}
constexpr auto kDecode = make_decode_table();

std::string describe_char(unsigned char c) {
    if (c >= 0x21 && c < 0x7f) return std::string("'") + char(c) + "'";
    static const char hex[] = "0123456789abcdef";
    return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
}

}  // namespace

Md5Digest md5(std::span<const uint8_t> bytes) {
    Md5Digest out{};
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    unsigned int len = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out.data(), &len) != 1 || len != out.size())
        throw CipherError("MD5 digest failed");
    return out;
}

Md5Digest md5(std::string_view bytes) {
    return md5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string to_hex(std::span<const uint8_t> bytes) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

std::vector<uint8_t> tdes_cbc_encrypt_nopad(std::span<const uint8_t> key16, std::span<const uint8_t> iv8,
                                            std::span<const uint8_t> bytes) {
    return tdes_cbc(true, key16, iv8, bytes);
}

std::vector<uint8_t> tdes_cbc_decrypt_nopad(std::span<const uint8_t> key16, std::span<const uint8_t> iv8,
                                            std::span<const uint8_t> bytes) {
    return tdes_cbc(false, key16, iv8, bytes);
}

void random_bytes(std::span<uint8_t> out) {
    if (out.empty()) return;
    if (t_seeded_state) {
        uint64_t& state = *t_seeded_state;
        size_t i = 0;
        while (i < out.size()) {
            uint64_t word = splitmix_next(state);
            for (int k = 0; k < 8 && i < out.size(); ++k, ++i) out[i] = uint8_t(word >> (8 * k));
        }
        return;
    }
    size_t done = 0;
    while (done < out.size()) {
        size_t chunk = std::min(out.size() - done, size_t(1) << 30);
        if (RAND_bytes(out.data() + done, int(chunk)) != 1) throw CipherError("secure random generator failed");
        done += chunk;
    }
}

void seed_random_bytes(uint64_t seed) { t_seeded_state = seed; }
void unseed_random_bytes() { t_seeded_state.reset(); }

std::string base64_encode(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    size_t rest = bytes.size() - i;
    if (rest == 1) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[v >> 18]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

std::string base64_encode(std::string_view bytes) {
    return base64_encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> base64_decode(std::string_view text) {
    std::vector<uint8_t> out;
    if (text.empty()) return out;
    if (text.size() % 4 != 0)
        throw FormatError("Base64 text of " + std::to_string(text.size()) + " characters is not a multiple of 4");
    size_t pad = 0;
    if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    const size_t body = text.size() - pad;  // characters that must come from the alphabet
    for (size_t i = 0; i < body; ++i) {
        if (kDecode[uint8_t(text[i])] < 0) {
            if (text[i] == '=')
                throw FormatError("Base64 padding at position " + std::to_string(i) + " is not at the end");
            throw FormatError("Base64 text has " + describe_char(uint8_t(text[i])) + " at position " +
                              std::to_string(i));
        }
    }
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int chars = 0;
        for (size_t k = 0; k < 4 && i + k < body; ++k, ++chars)
            v |= uint32_t(kDecode[uint8_t(text[i + k])]) << (18 - 6 * k);
        // Only the last group can be short, and then by exactly the padding.
        out.push_back(uint8_t(v >> 16));
        if (chars >= 3) out.push_back(uint8_t(v >> 8));
        if (chars == 4) out.push_back(uint8_t(v));
    }
    return out;
}

}  // namespace eng::crypto
