/*
 * Runs whole messages through mcrypt's Rijndael-256 in CBC mode. Both directions share one helper,
 * which checks the sizes, opens a handle, transforms its own copy of the data in place and closes
 * the handle again. Encryption pads before it calls the helper, so the whole-block check can only
 * turn away cipher text.
 */
#include "engine/crypto/Cipher.h"

#include <mcrypt.h>

#include <cstring>

namespace engine::crypto {

namespace {

enum class Direction { Encrypt, Decrypt };

// A fresh handle per message: the library keeps the chaining state in the
// handle, and handles must not be shared between threads.
std::optional<Bytes> Run(Direction direction, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                         Bytes data) {
    // The library would silently pad a short key: refuse instead.
    if (key.size() != kRijndael256KeySize || iv.size() != kRijndael256BlockSize) {
        return std::nullopt;
    }
    // CBC works on whole blocks: 33 bytes are refused here, while 0 bytes pass and give an empty
    // result.
    if (data.size() % kRijndael256BlockSize != 0) {
        return std::nullopt;
    }
    MCRYPT module = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>("cbc"),
                                       nullptr);
    if (module == MCRYPT_FAILED) {
        return std::nullopt;
    }
    // The library takes non-const pointers, so it gets copies and the caller's spans stay
    // untouched.
    Bytes keyCopy(key.begin(), key.end());
    Bytes ivCopy(iv.begin(), iv.end());
    std::optional<Bytes> result;
    // A negative value means the setup failed; then only the module is closed, as there is nothing
    // to deinitialise.
    if (mcrypt_generic_init(module, keyCopy.data(), static_cast<int>(keyCopy.size()), ivCopy.data()) >= 0) {
        // An empty message skips the library call and counts as success.
        const int status = data.empty() ? 0
                           : direction == Direction::Encrypt
                               ? mcrypt_generic(module, data.data(), static_cast<int>(data.size()))
                               : mdecrypt_generic(module, data.data(), static_cast<int>(data.size()));
        if (status == 0) {
            result = std::move(data);
        }
        mcrypt_generic_deinit(module);
    }
    mcrypt_module_close(module);
    return result;
}

} // namespace

Bytes ZeroPad(std::span<const std::uint8_t> bytes, std::size_t blockSize) {
    Bytes padded(bytes.begin(), bytes.end());
    if (blockSize > 0 && padded.size() % blockSize != 0) {
        // With 33 bytes and blocks of 32 this gives 33 + 32 - 1 = 64. The check for a zero block
        // size keeps the modulo from dividing by zero.
        padded.resize(padded.size() + blockSize - padded.size() % blockSize, 0);
    }
    return padded;
}

std::optional<Bytes> EncryptRijndael256Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> plain) {
    return Run(Direction::Encrypt, key, iv, ZeroPad(plain, kRijndael256BlockSize));
}

std::optional<Bytes> DecryptRijndael256Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> cipher) {
    return Run(Direction::Decrypt, key, iv, Bytes(cipher.begin(), cipher.end()));
}

} // namespace engine::crypto
