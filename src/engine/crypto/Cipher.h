#pragma once
// Rijndael with a 256-bit key and a 256-bit block (32-byte blocks, wider than
// AES) in CBC mode, as the ad feed's server reads it. Messages are padded with
// zero bytes to whole blocks, so a message ending in zero bytes does not come
// back with them: callers send text, which never does.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kRijndael256BlockSize = 32;
inline constexpr std::size_t kRijndael256KeySize = 32;

// Zero bytes added up to the next multiple of `blockSize`; nothing when the
// length is already one (an empty message stays empty).
Bytes ZeroPad(std::span<const std::uint8_t> bytes, std::size_t blockSize);

// Null when the key or the IV is not exactly 32 bytes, or the library refuses.
std::optional<Bytes> EncryptRijndael256Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> plain);
// The inverse on whole blocks; the zero padding stays on. Null as above, and
// when the cipher text is not whole blocks.
std::optional<Bytes> DecryptRijndael256Cbc(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> cipher);

// The bytes of a text, for the functions above.
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace engine::crypto
