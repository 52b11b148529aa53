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

// The MD5 digest of the pass phrase. Every save and load hashes the same pass phrase; the last
// one's digest is kept.
const crypto::Md5Digest& hashed_key(std::string_view key) {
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
    return last.digest;
}

}  // namespace

SaveLoadEncryption::CryptoProvider SaveLoadEncryption::CreateCryptoProvider(std::string_view key, bool useHashing) {
    CryptoProvider p;
    if (useHashing) {
        const crypto::Md5Digest& digest = hashed_key(key);
        p.key.assign(digest.begin(), digest.end());
    } else {
        p.key.assign(key.begin(), key.end());
    }
    p.iv = BuildSettings::SaveCipherIV();
    return p;
}

// Both work on one buffer where they can: the text is padded, enciphered where it lies and
// written out as Base64, and the stored value is decoded into the result, deciphered there and
// cut at its padding.
std::string SaveLoadEncryption::Encrypt(std::string_view source, std::string_view key, bool /*useHashing*/) {
    const crypto::Md5Digest& digest = hashed_key(key);
    // ISO 10126: 1 to 8 bytes, random but for the last, which holds the count; a text of whole
    // blocks gets a whole block of padding.
    size_t pad = crypto::kTdesBlockSize - source.size() % crypto::kTdesBlockSize;
    std::vector<uint8_t> bytes(source.size() + pad);
    std::copy(source.begin(), source.end(), bytes.begin());
    fill_pad(std::span<uint8_t>(bytes.data() + source.size(), pad - 1));
    bytes.back() = static_cast<uint8_t>(pad);
    crypto::tdes_cbc_encrypt_nopad_in_place(digest, BuildSettings::SaveCipherIV(), bytes);
    return crypto::base64_encode(bytes);
}

SaveLoadEncryption::DecryptResult SaveLoadEncryption::Decrypt(std::string_view source, std::string_view key,
                                                              bool /*useHashing*/) {
    DecryptResult r;
    try {
        const crypto::Md5Digest& digest = hashed_key(key);
        crypto::base64_decode(source, r.text);
        // No bytes means no pad byte either, which the padding rule cannot accept.
        if (r.text.empty()) throw crypto::CipherError("no cipher blocks");
        std::span<uint8_t> bytes(reinterpret_cast<uint8_t*>(r.text.data()), r.text.size());
        crypto::tdes_cbc_decrypt_nopad_in_place(digest, BuildSettings::SaveCipherIV(), bytes);
        size_t pad = bytes.back();
        if (pad < 1 || pad > crypto::kTdesBlockSize || pad > bytes.size()) throw crypto::CipherError("bad padding");
        r.text.resize(r.text.size() - pad);
        if (!eng::utf8::valid(r.text)) r.text = eng::utf8::sanitize(r.text);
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
