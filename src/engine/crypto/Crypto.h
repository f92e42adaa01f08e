#pragma once
// The crypto module (namespace engine::crypto): the ad feed's cipher, digests
// and the text forms of bytes.
//
//   Cipher     Rijndael with 256-bit key and block in CBC, zero padding
//   Digest     SHA-256 and HMAC-SHA-256
//   Encoding   Base64, hex and percent escapes

#include "engine/crypto/Cipher.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Encoding.h"
