/*
 * Checks the ad settings and collects the problems found instead of stopping at the first, so an
 * empty result means they passed. The cipher fields are judged only while the feed is on.
 */
#include "AdSettingsChecks.h"

#include "CustomBannerFeed.h"

#include "engine/net/Net.h"

namespace game {

DataProblems CheckAdSettings(const AdSettings& settings, const std::string& file) {
    DataProblems problems;
    const auto add = [&](const char* field, const char* problem) { problems.push_back({file, "", field, problem}); };
    if (settings.FeedEnabled()) {
        // The "x" stands in for the cipher text, so the address check sees a finished URL.
        const std::optional<std::string> url = CustomBannerFeed::FeedUrl(settings.feedEndpoint, "x");
        if (!url) {
            add("feedEndpoint", "has no {dataobject} for the request's data");
        } else if (!engine::net::IsAllowedUrl(*url)) {
            add("feedEndpoint", "must be an https address (http only to this machine)");
        }
        if (settings.cipherKey.size() != 32) {
            add("cipherKey", "must be 32 bytes long while the feed is on");
        }
        // A key of the right length is passed here, so a wrong cipherKey is not reported a second
        // time as a bad IV.
        if (!CustomBannerFeed::EncryptAes("", std::string(32, 'k'), settings.cipherIvBase64)) {
            add("cipherIv", "must be 32 bytes written in Base64 while the feed is on");
        }
    }
    if (settings.PingEnabled() && !engine::net::IsAllowedUrl(settings.trackingEndpoint)) {
        add("trackingEndpoint", "must be an https address (http only to this machine)");
    }
    if (settings.gameId < 0) {
        add("gameId", "must be 0 or more");
    }
    return problems;
}

} // namespace game
