// The feed cipher against the published 256-bit block vectors, its chaining
// and padding, and the text encodings around it.

#include "engine/crypto/Cipher.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Encoding.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::crypto;

namespace {

// Checks the cipher, its zero padding, the text encodings and the digests against known answers
// and against each other. Hex strings become bytes through a small helper that reads two digits at
// a time, drops an odd last digit and lets std::stoi throw on text that does not start as a
// number. The cipher and the decoders return optionals, so most tests assert that a value is there
// before they use it. Refused input shows up as an empty optional.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// One block long, 32 bytes; the tests below show that an IV of 16 bytes is refused.
const Bytes kZeroIv(32, 0);

} // namespace

// Rijndael's own example vector for a 256-bit block and a 256-bit key; one
// block under a zero IV is the bare block cipher.
TEST(RijndaelTest, MatchesThePublishedVectorForA256BitBlockAndKey) {
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
    const Bytes plain = FromHex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
    const auto cipher = EncryptRijndael256Cbc(key, kZeroIv, plain);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(HexEncode(*cipher), "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a");
    // Comparing the optional itself also fails if decryption was refused.
    EXPECT_EQ(DecryptRijndael256Cbc(key, kZeroIv, *cipher), plain);
}

TEST(RijndaelTest, ChainsBlocksThroughTheIvAndRoundTrips) {
    // The 32 characters are used as raw key bytes; decoded as hex they would give only 16.
    const std::string key = "0123456789abcdef0123456789abcdef";
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    const std::string text = "7|bolt brawl|10.0.0.7|Workstation X1|0f3e9a7c5b1d4e6f8a2b3c4d5e6f7a8b";
    const auto cipher = EncryptRijndael256Cbc(AsBytes(key), iv, AsBytes(text));
    ASSERT_TRUE(cipher.has_value());
    // The text has 69 bytes, which 27 zeros fill up to three blocks of 32.
    ASSERT_EQ(cipher->size(), 96u);

    // Each block is the previous cipher block's IV: block 2 alone, under block 1 as IV.
    const Bytes firstBlock(cipher->begin(), cipher->begin() + 32);
    // Bytes 32 to 63 are a full block, so no padding gets in and the result can be compared with
    // the second cipher block directly.
    const Bytes plainBlock2(text.begin() + 32, text.begin() + 64);
    const auto second = EncryptRijndael256Cbc(AsBytes(key), firstBlock, plainBlock2);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*second, Bytes(cipher->begin() + 32, cipher->begin() + 64));

    const auto plain = DecryptRijndael256Cbc(AsBytes(key), iv, *cipher);
    ASSERT_TRUE(plain.has_value());
    // Decryption leaves the padding on: 96 bytes come back, not 69. A caller has to deal with the
    // trailing zeros.
    EXPECT_EQ(*plain, ZeroPad(AsBytes(text), 32));
}

TEST(RijndaelTest, RefusesKeysAndIvsThatAreNotExactly32Bytes) {
    const Bytes key32(32, 7);
    const Bytes message(5, 1);
    EXPECT_FALSE(EncryptRijndael256Cbc(Bytes(31, 7), kZeroIv, message).has_value());
    EXPECT_FALSE(EncryptRijndael256Cbc(Bytes(33, 7), kZeroIv, message).has_value());
    // 16 bytes would be a valid AES key and, below, a valid AES IV, but here both have to be 32.
    EXPECT_FALSE(EncryptRijndael256Cbc(Bytes(16, 7), kZeroIv, message).has_value());
    EXPECT_FALSE(EncryptRijndael256Cbc(key32, Bytes(16, 0), message).has_value());
    // Encryption pads a short message, as with the five bytes above, but decryption takes whole
    // blocks only, and 33 bytes are one too many.
    EXPECT_FALSE(DecryptRijndael256Cbc(key32, kZeroIv, Bytes(33, 0)).has_value());
}

TEST(RijndaelTest, PadsWithZerosToWholeBlocksOnly) {
    struct Case {
        std::size_t length;
        std::size_t padded;
    };
    // Lengths round up to the next multiple of 32, and a length that already fits gains nothing:
    // 32 stays 32 and 33 becomes 64. Zeros that end a message thus look the same as padding.
    for (const Case c : {Case{0, 0}, Case{1, 32}, Case{31, 32}, Case{32, 32}, Case{33, 64}, Case{64, 64}}) {
        const Bytes message(c.length, 0xab);
        const Bytes padded = ZeroPad(message, 32);
        // Has to stop the test on a wrong size, because std::equal below reads as many bytes from
        // the padded copy as the message has.
        ASSERT_EQ(padded.size(), c.padded) << c.length;
        EXPECT_TRUE(std::equal(message.begin(), message.end(), padded.begin())) << c.length;
        for (std::size_t i = c.length; i < padded.size(); ++i) {
            EXPECT_EQ(padded[i], 0) << c.length;
        }
        // Given the unpadded message, the cipher pads by itself. An empty message gives an empty
        // result, which still counts as success.
        const auto cipher = EncryptRijndael256Cbc(Bytes(32, 1), kZeroIv, message);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(cipher->size(), c.padded) << c.length;
    }
}

TEST(EncodingTest, Base64MatchesTheStandardVectorsBothWays) {
    // The last pair is made of the 6-bit groups 62, 63, 63, 62 and so covers both symbols outside
    // letters and digits.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xfe", "+//+"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
        const auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), plain);
    }
}

TEST(EncodingTest, Base64DecodingRefusesMalformedText) {
    // These cover lengths that are no multiple of four, too much or misplaced padding, text after
    // the padding, a line break and the URL alphabet's minus sign.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v\n", "Zm-v", "Zm9", "=Zm9", "Zg=a"}) {
        EXPECT_FALSE(Base64Decode(bad).has_value()) << bad;
    }
}

TEST(EncodingTest, PercentEncodingLeavesOnlyLettersDigitsAndLowercaseEscapes) {
    EXPECT_EQ(PercentEncode("a+b/c=="), "a%2bb%2fc%3d%3d");
    // A space becomes %20, not a plus sign, and the two UTF-8 bytes of the accented letter are
    // escaped one by one.
    EXPECT_EQ(PercentEncode("id 7&x=\xc3\xa9"), "id%207%26x%3d%c3%a9");
    EXPECT_EQ(PercentEncode("A-z_0.9~"), "A-z_0.9~");

    // Escaped Base64 of every byte value: letters, digits and the three escapes only.
    Bytes all(256);
    // The counter is an int because an 8-bit one would wrap to 0 and never reach 256.
    for (int i = 0; i < 256; ++i) {
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    }
    // 256 bytes are 85 groups of three and one byte over, so the Base64 text ends in two equals
    // signs and the %3d escape does occur.
    const std::string escaped = PercentEncode(Base64Encode(all));
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '%') {
            const std::string escape = escaped.substr(i, 3);
            EXPECT_TRUE(escape == "%2b" || escape == "%2f" || escape == "%3d") << escape;
            // Together with the loop's own increment this passes the three characters of the
            // escape.
            i += 2;
        } else {
            // The cast matters because std::isalnum is undefined for negative values other than
            // EOF, which a signed char can hold.
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(escaped[i]))) << escaped[i];
        }
    }
}

TEST(DigestTest, Sha256AndHmacMatchTheirStandardVectors) {
    EXPECT_EQ(HexEncode(Sha256(AsBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The key comes first and the message second; swapped, they would give another digest.
    EXPECT_EQ(HexEncode(HmacSha256(AsBytes("Jefe"), AsBytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}
