#pragma once
// SHA-256 and its keyed form (HMAC-SHA-256), e.g. to turn a machine-wide id
// into one that only this game can produce and that says nothing of the
// original.

#include <array>
#include <cstdint>
#include <span>

namespace engine::crypto {

using Digest256 = std::array<std::uint8_t, 32>;

Digest256 Sha256(std::span<const std::uint8_t> bytes);
Digest256 HmacSha256(std::span<const std::uint8_t> key, std::span<const std::uint8_t> message);

} // namespace engine::crypto
