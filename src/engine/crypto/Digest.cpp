/*
 * Computes both digests with one-shot OpenSSL calls that write straight into the returned 32-byte
 * array.
 */
#include "engine/crypto/Digest.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cassert>

namespace engine::crypto {

Digest256 Sha256(std::span<const std::uint8_t> bytes) {
    Digest256 digest{};
    unsigned int length = 0;
    // The null last argument selects OpenSSL's default implementation.
    const int ok = EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    assert(ok == 1 && length == digest.size());
    (void)ok;
    return digest;
}

Digest256 HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message) {
    Digest256 digest{};
    unsigned int length = 0;
    // HMAC reports failure with a null pointer, unlike EVP_Digest, which returns 1 on success.
    const unsigned char* ok = HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), message.data(),
                                   message.size(), digest.data(), &length);
    assert(ok != nullptr && length == digest.size());
    (void)ok;
    return digest;
}

} // namespace engine::crypto
