// The feed's wire format end to end at engine level: a data object
// enciphered, Base64-encoded and escaped into the feed template, fetched over
// HTTPS, and deciphered by the reference server to the same five fields, with
// the query keys in their order.

#include "support/EngineFixture.h"
#include "support/ReferenceAdServer.h"

#include "engine/crypto/Cipher.h"
#include "engine/crypto/Encoding.h"
#include "engine/net/Http.h"

#include <chrono>

using namespace engine;
using namespace std::chrono_literals;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kIv = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

class FeedWireTest : public testsupport::EngineTest {};

TEST_F(FeedWireTest, TheServerDeciphersTheFieldsTheClientSent) {
    testsupport::ReferenceAdServer server(kKey, kIv);
    // 31, 32 and 33 bytes of data object, and one with an empty address field.
    for (const std::string object : {"7|bolt brawl|10.0.0.7|X1|abcdefg", "7|bolt brawl|10.0.0.7|X1|abcdefgh",
                                     "7|bolt brawl|10.0.0.7|X1|abcdefghi", "7|bolt brawl||X1|abc"}) {
        const auto iv = crypto::Base64Decode(kIv);
        const auto cipher = crypto::EncryptRijndael256Cbc(crypto::AsBytes(kKey), *iv, crypto::AsBytes(object));
        ASSERT_TRUE(cipher.has_value());
        std::string url = server.FeedTemplate();
        url.replace(url.find("{dataobject}"), 12, crypto::PercentEncode(crypto::Base64Encode(*cipher)));

        net::HttpRequest request;
        request.url = url;
        request.caFile = server.CaFile();
        auto transfer = net::Get(request);
        while (!transfer->IsDone()) {
            net::WaitForFinished(10s);
            Frames(1);
        }
        EXPECT_EQ(transfer->Result().status, 200) << transfer->Result().errorText;
        const auto requests = server.FeedRequests();
        ASSERT_FALSE(requests.empty());
        const auto& received = requests.back();
        EXPECT_EQ(testsupport::ReferenceAdServer::Keys(received.query),
                  (std::vector<std::string>{"d", "p", "size", "type"}));
        std::string joined;
        for (std::size_t i = 0; i < received.fields.size(); ++i) {
            joined += (i > 0 ? "|" : "") + received.fields[i];
        }
        EXPECT_EQ(received.fields.size(), 5u) << object;
        EXPECT_EQ(joined, object);
    }
}

} // namespace
