#pragma once
// Where the ad server lives and how to speak to it: one data file,
// settings/ads.json, so a build (or a reviewer with --assets) can point the
// game at a server of its own. Empty endpoints switch the feed or the install
// ping off; the shipped file leaves both empty. The key, IV and token are
// secrets: they are never logged or shown.

#include <cstdint>
#include <optional>
#include <string>

namespace game {

struct AdSettings {
    // The feed's address with "{dataobject}" where the enciphered data goes.
    std::string feedEndpoint;
    std::string trackingEndpoint;
    std::string cipherKey;
    std::string cipherIvBase64;
    std::string accessToken;
    std::int32_t gameId = 0;
    // PEM authorities to trust instead of the system's (test servers).
    std::string caFile;

    bool FeedEnabled() const { return !feedEndpoint.empty(); }
    bool PingEnabled() const { return !trackingEndpoint.empty(); }

    // Read from settings/ads.json under the data path; a missing or unreadable
    // file switches everything off (logged once as a warning when unreadable).
    static AdSettings Load();
    // Tests: these settings instead of the file (nullopt: the file again).
    static void SetOverride(std::optional<AdSettings> settings);
};

} // namespace game
