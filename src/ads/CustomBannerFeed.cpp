/*
 * Builds the banner request's address and reads the reply. Going out, DataObject's text passes
 * through EncryptAes, and FeedUrl sets the result into the address template. Coming back,
 * ParseAnswer turns the reply into CustomAdData, and ActionFor decides from that what the banner
 * slot shows. The functions keep no state, and bad input comes back as nullopt rather than as an
 * exception.
 */
#include "CustomBannerFeed.h"

#include "engine/crypto/Crypto.h"

#include <nlohmann/json.hpp>

namespace game::CustomBannerFeed {

std::string DataObject(int gameId, const std::string& productName, const std::string& ipv4,
                       const std::string& model, const std::string& deviceId) {
    std::string product = productName;
    for (char& c : product) {
        // The cast to unsigned char matters: tolower is undefined for negative values, which the
        // bytes of a non-ASCII name can be where char is signed.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::to_string(gameId) + "|" + product + "|" + ipv4 + "|" + model + "|" + deviceId;
}

std::optional<std::string> EncryptAes(const std::string& plain, const std::string& key,
                                      const std::string& ivBase64) {
    using namespace engine::crypto;
    const std::optional<Bytes> iv = Base64Decode(ivBase64);
    // The sizes are checked before the cipher runs, and text that is not Base64 ends here too, as
    // an empty iv.
    if (key.size() != kRijndael256KeySize || !iv || iv->size() != kRijndael256BlockSize) {
        return std::nullopt;
    }
    const std::optional<Bytes> cipher = EncryptRijndael256Cbc(AsBytes(key), *iv, AsBytes(plain));
    if (!cipher) {
        return std::nullopt;
    }
    return Base64Encode(*cipher);
}

std::optional<std::string> FeedUrl(const std::string& feedTemplate, const std::string& cipherBase64) {
    static constexpr std::string_view kPlaceholder = "{dataobject}";
    const std::size_t at = feedTemplate.find(kPlaceholder);
    if (at == std::string::npos) {
        return std::nullopt;
    }
    std::string url = feedTemplate;
    // Base64 may contain "+", "/" and "=", which have meanings of their own in a URL, so the text
    // is escaped before it goes in.
    url.replace(at, kPlaceholder.size(), engine::crypto::PercentEncode(cipherBase64));
    return url;
}

namespace {

// Never through a character: half of one would be saved as a broken one.
std::string CutToWholeCharacters(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t cut = maxBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character. With a limit of 32 and a two-byte
    // character at bytes 31 and 32, text[32] is such a byte, so the cut moves back to 31 and the
    // whole character is dropped. Reading text[cut] is in range because the text is longer than
    // the limit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut);
}

} // namespace

std::optional<CustomAdData> ParseAnswer(const std::string& answer) {
    const nlohmann::json json = nlohmann::json::parse(answer, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    // Either spelling of a key; values are read as they are.
    const auto text = [&](const char* lower, const char* upper) -> std::optional<std::string> {
        // The capitalised key wins when both are present. A value that is not text, null included,
        // rejects the whole answer without trying the other spelling, while a key missing in both
        // gives an empty string.
        for (const char* key : {upper, lower}) {
            if (const auto found = json.find(key); found != json.end()) {
                if (!found->is_string()) {
                    return std::nullopt;
                }
                return found->get<std::string>();
            }
        }
        return std::string();
    };
    const std::optional<std::string> action = text("action", "Action");
    const std::optional<std::string> body = text("body", "Body");
    if (!action || !body) {
        return std::nullopt;
    }
    return CustomAdData{CutToWholeCharacters(*action, kMaxActionLength), *body};
}

// The match is exact, so "Normal" or an empty action means no banner. The body counts only for the
// first three actions; "admob" hands the slot to the network whatever the body holds.
FeedAction ActionFor(const CustomAdData& data) {
    if (data.Action == "normal" || data.Action == "backfill" || data.Action == "error") {
        return data.Body.empty() ? FeedAction::NoBanner : FeedAction::ShowBanner;
    }
    if (data.Action == "admob") {
        return FeedAction::NetworkBanner;
    }
    return FeedAction::NoBanner;
}

} // namespace game::CustomBannerFeed
