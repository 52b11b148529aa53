#include "profile/save_load_encryption.hpp"

#include <algorithm>
#include <string>

#include "core/build_settings.hpp"
#include "engine/crypto/crypto.hpp"
#include "engine/locale/utf8.hpp"

namespace qs {

namespace crypto = eng::crypto;

namespace {

SaveLoadEncryption::PadSource& pad_source() {
    thread_local SaveLoadEncryption::PadSource source;
    return source;
}

void fill_pad(std::span<uint8_t> out) {
    if (const auto& source = pad_source())
        source(out);
    else
        crypto::random_bytes(out);
}

// The engine's cipher takes two-key material; a 24-byte key whose third part repeats the first
// is the same cipher.
std::span<const uint8_t> two_key(const std::vector<uint8_t>& key) {
    if (key.size() == 24 && std::equal(key.begin(), key.begin() + 8, key.begin() + 16))
        return std::span<const uint8_t>(key.data(), 16);
    return key;
}

}  // namespace

SaveLoadEncryption::CryptoProvider SaveLoadEncryption::CreateCryptoProvider(std::string_view key, bool useHashing) {
    CryptoProvider p;
    if (useHashing) {
        // Every save and load hashes the same pass phrase; the last one's digest is kept.
        struct LastDigest {
            std::string key;
            crypto::Md5Digest digest{};
            bool set = false;
        };
        thread_local LastDigest last;
        if (!last.set || last.key != key) {
            last.digest = crypto::md5(key);
            last.key.assign(key);
            last.set = true;
        }
        p.key.assign(last.digest.begin(), last.digest.end());
    } else {
        p.key.assign(key.begin(), key.end());
    }
    p.iv = BuildSettings::SaveCipherIV();
    return p;
}

std::string SaveLoadEncryption::Encrypt(std::string_view source, std::string_view key, bool /*useHashing*/) {
    CryptoProvider p = CreateCryptoProvider(key, true);
    // ISO 10126: 1 to 8 bytes, random but for the last, which holds the count; a text of whole
    // blocks gets a whole block of padding.
    size_t pad = crypto::kTdesBlockSize - source.size() % crypto::kTdesBlockSize;
    std::vector<uint8_t> bytes(source.begin(), source.end());
    bytes.resize(source.size() + pad);
    fill_pad(std::span<uint8_t>(bytes.data() + source.size(), pad - 1));
    bytes.back() = static_cast<uint8_t>(pad);
    std::vector<uint8_t> cipher = crypto::tdes_cbc_encrypt_nopad(two_key(p.key), p.iv, bytes);
    return crypto::base64_encode(cipher);
}

SaveLoadEncryption::DecryptResult SaveLoadEncryption::Decrypt(std::string_view source, std::string_view key,
                                                              bool /*useHashing*/) {
    DecryptResult r;
    try {
        CryptoProvider p = CreateCryptoProvider(key, true);
        std::vector<uint8_t> cipher = crypto::base64_decode(source);
        // No bytes means no pad byte either, which the padding rule cannot accept.
        if (cipher.empty()) throw crypto::CipherError("no cipher blocks");
        std::vector<uint8_t> plain = crypto::tdes_cbc_decrypt_nopad(two_key(p.key), p.iv, cipher);
        size_t pad = plain.empty() ? 0 : plain.back();
        if (pad < 1 || pad > crypto::kTdesBlockSize || pad > plain.size()) throw crypto::CipherError("bad padding");
        std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size() - pad);
        r.text = eng::utf8::sanitize(text);
        r.status = Status::Ok;
    } catch (const crypto::FormatError&) {
        r.status = Status::FormatError;
        r.text.clear();
    } catch (const crypto::CipherError&) {
        r.status = Status::CipherError;
        r.text.clear();
    } catch (const std::exception&) {
        // Anything else the cipher library throws is still a cipher failure to the caller.
        r.status = Status::CipherError;
        r.text.clear();
    }
    return r;
}

SaveLoadEncryption::PadSource SaveLoadEncryption::SetPadSource(PadSource source) {
    PadSource previous = std::move(pad_source());
    pad_source() = std::move(source);
    return previous;
}

}  // namespace qs
