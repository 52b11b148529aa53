#include "engine/crypto/crypto.hpp"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <optional>

namespace eng::crypto {

namespace {

struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// A cipher context per thread and direction, kept set up for the key it last took. A context
// made and set up for every call is allocated, fetches the cipher's implementation and schedules
// the key each time; a kept one only has its vector set again while the key stays the same.
class TdesContext {
public:
    TdesContext() = default;
    TdesContext(const TdesContext&) = delete;
    TdesContext& operator=(const TdesContext&) = delete;
    ~TdesContext() { EVP_CIPHER_CTX_free(ctx_); }

    EVP_CIPHER_CTX* set_up(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv) {
        if (!ctx_ && !(ctx_ = EVP_CIPHER_CTX_new())) throw CipherError("cipher context allocation failed");
        const bool same_key = keyed_ && std::equal(key.begin(), key.end(), key_.begin());
        keyed_ = false;  // until this set-up has succeeded
        const int ok =
            same_key ? EVP_CipherInit_ex(ctx_, nullptr, nullptr, nullptr, iv.data(), encrypt ? 1 : 0)
                     : EVP_CipherInit_ex(ctx_, EVP_des_ede_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
        if (ok != 1 || EVP_CIPHER_CTX_set_padding(ctx_, 0) != 1) throw CipherError("Triple-DES initialisation failed");
        std::copy(key.begin(), key.end(), key_.begin());
        keyed_ = true;
        return ctx_;
    }
    // After a failed operation the context is set up afresh.
    void forget() { keyed_ = false; }

private:
    EVP_CIPHER_CTX* ctx_ = nullptr;
    std::array<uint8_t, kTdesKeySize> key_{};
    bool keyed_ = false;
};

TdesContext& tdes_context(bool encrypt) {
    thread_local TdesContext contexts[2];
    return contexts[encrypt ? 1 : 0];
}

void check_tdes(std::span<const uint8_t> key, std::span<const uint8_t> iv, size_t size) {
    if (key.size() != kTdesKeySize)
        throw CipherError("Triple-DES key must be 16 bytes, got " + std::to_string(key.size()));
    if (iv.size() != kTdesBlockSize)
        throw CipherError("Triple-DES vector must be 8 bytes, got " + std::to_string(iv.size()));
    if (size % kTdesBlockSize != 0)
        throw CipherError("Triple-DES input of " + std::to_string(size) + " bytes is not whole 8-byte blocks");
    if (size > size_t(std::numeric_limits<int>::max()) - kTdesBlockSize)
        throw CipherError("Triple-DES input too large");
}

// The caller has checked the key, vector and size.
void tdes_cbc_checked(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                      std::span<uint8_t> bytes) {
    if (bytes.empty()) return;
    TdesContext& context = tdes_context(encrypt);
    EVP_CIPHER_CTX* ctx = context.set_up(encrypt, key, iv);
    int written = 0;
    if (EVP_CipherUpdate(ctx, bytes.data(), &written, bytes.data(), int(bytes.size())) != 1) {
        context.forget();
        throw CipherError("Triple-DES operation failed");
    }
    int tail = 0;
    // Padding is off, so the final step only checks that no partial block is left.
    if (EVP_CipherFinal_ex(ctx, bytes.data() + written, &tail) != 1 || size_t(written + tail) != bytes.size()) {
        context.forget();
        throw CipherError("Triple-DES final block failed");
    }
}

void tdes_cbc_in_place(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                       std::span<uint8_t> bytes) {
    check_tdes(key, iv, bytes.size());
    tdes_cbc_checked(encrypt, key, iv, bytes);
}

std::vector<uint8_t> tdes_cbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                              std::span<const uint8_t> bytes) {
    check_tdes(key, iv, bytes.size());
    std::vector<uint8_t> out(bytes.begin(), bytes.end());
    tdes_cbc_checked(encrypt, key, iv, out);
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

void tdes_cbc_encrypt_nopad_in_place(std::span<const uint8_t> key16, std::span<const uint8_t> iv8,
                                     std::span<uint8_t> bytes) {
    tdes_cbc_in_place(true, key16, iv8, bytes);
}

void tdes_cbc_decrypt_nopad_in_place(std::span<const uint8_t> key16, std::span<const uint8_t> iv8,
                                     std::span<uint8_t> bytes) {
    tdes_cbc_in_place(false, key16, iv8, bytes);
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
    // OpenSSL's block encoder writes the standard alphabet with "=" padding and no line breaks,
    // ends what it writes with a NUL and takes an int count: whole groups of three bytes are
    // handed over at a time.
    constexpr size_t kChunk = size_t(3) << 28;
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    size_t at = 0;
    for (size_t done = 0; done < bytes.size();) {
        const size_t n = std::min(kChunk, bytes.size() - done);
        at += size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + at), bytes.data() + done, int(n)));
        done += n;
    }
    out.resize(at);
    return out;
}

std::string base64_encode(std::string_view bytes) {
    return base64_encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

namespace {

// The characters of `text` before its padding, once its length is known to be whole groups.
size_t base64_body(std::string_view text) {
    if (text.size() % 4 != 0)
        throw FormatError("Base64 text of " + std::to_string(text.size()) + " characters is not a multiple of 4");
    size_t pad = 0;
    if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
    return text.size() - pad;
}

[[noreturn]] void throw_first_bad_character(std::string_view text, size_t body) {
    for (size_t i = 0; i < body; ++i) {
        if (kDecode[uint8_t(text[i])] >= 0) continue;
        if (text[i] == '=') throw FormatError("Base64 padding at position " + std::to_string(i) + " is not at the end");
        throw FormatError("Base64 text has " + describe_char(uint8_t(text[i])) + " at position " + std::to_string(i));
    }
    throw FormatError("Base64 text is not valid");
}

// Decodes a non-empty text of whole groups into `out`, which has room for all its bytes. The
// table values of every character are OR-ed together, negative once any is outside the alphabet,
// and looked at once at the end: the error then finds the first such character.
void decode_base64(std::string_view text, size_t body, uint8_t* out) {
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    int bad = 0;
    for (size_t g = body / 4; g > 0; --g, in += 4, out += 3) {
        const int a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]], d = kDecode[in[3]];
        bad |= a | b | c | d;
        const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
        out[0] = uint8_t(v >> 16);
        out[1] = uint8_t(v >> 8);
        out[2] = uint8_t(v);
    }
    // The group before the padding: three characters for one "=", two for two.
    if (const size_t rest = body % 4; rest > 0) {
        const int a = kDecode[in[0]], b = kDecode[in[1]], c = rest == 3 ? kDecode[in[2]] : 0;
        bad |= a | b | c;
        const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6;
        out[0] = uint8_t(v >> 16);
        if (rest == 3) out[1] = uint8_t(v >> 8);
    }
    if (bad < 0) throw_first_bad_character(text, body);
}

template <class Bytes>
void decode_into(std::string_view text, Bytes& out) {
    out.clear();
    if (text.empty()) return;
    const size_t body = base64_body(text);
    out.resize(text.size() / 4 * 3 - (text.size() - body));
    decode_base64(text, body, reinterpret_cast<uint8_t*>(out.data()));
}
}  // namespace

std::vector<uint8_t> base64_decode(std::string_view text) {
    std::vector<uint8_t> out;
    decode_into(text, out);
    return out;
}

void base64_decode(std::string_view text, std::string& out) { decode_into(text, out); }

}  // namespace eng::crypto
