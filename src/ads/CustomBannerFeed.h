#pragma once
// The custom banner feed's wire format: the data object describing the device
// (five fields joined by "|"), its enciphering (Rijndael, 256-bit key and
// block, CBC, zero padding, Base64, then URL escapes), the feed address, and
// reading the server's answer and what it asks for.

#include <cstddef>
#include <optional>
#include <string>

namespace game::CustomBannerFeed {

// Longest action text kept in the save data.
inline constexpr std::size_t kMaxActionLength = 32;

std::string DataObject(int gameId, const std::string& productName, const std::string& ipv4,
                       const std::string& model, const std::string& deviceId);
// The Base64 cipher text; null unless the key is exactly 32 bytes and the IV
// decodes to exactly 32 bytes.
std::optional<std::string> EncryptAes(const std::string& plain, const std::string& key,
                                      const std::string& ivBase64);
// The template with "{dataobject}" replaced by the escaped cipher text; null
// when the template has no placeholder.
std::optional<std::string> FeedUrl(const std::string& feedTemplate, const std::string& cipherBase64);

struct CustomAdData {
    std::string Action;
    std::string Body;
};
// The answer as JSON, keys "action"/"body" in either spelling; null when it is
// not a JSON object of texts. The action comes back cut to kMaxActionLength
// bytes of whole characters.
std::optional<CustomAdData> ParseAnswer(const std::string& answer);

enum class FeedAction { ShowBanner, NetworkBanner, NoBanner };
FeedAction ActionFor(const CustomAdData& data);

} // namespace game::CustomBannerFeed
