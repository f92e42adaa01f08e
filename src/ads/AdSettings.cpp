/*
 * Fills the settings struct from a JSON file, or hands back the settings a test has put in its
 * place. Nothing is kept between calls: each Load without an override reads the file again.
 */
#include "AdSettings.h"

#include "engine/Assets.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace game {

namespace {
std::optional<AdSettings>& Override() {
    static std::optional<AdSettings> settings;
    return settings;
}
} // namespace

void AdSettings::SetOverride(std::optional<AdSettings> settings) { Override() = std::move(settings); }

AdSettings AdSettings::Load() {
    if (Override()) {
        return *Override();
    }
    AdSettings settings;
    const std::filesystem::path path = engine::Assets::PathOf("settings/ads.json");
    std::ifstream file(path);
    if (!file) {
        return settings;
    }
    // The typed reads sit inside the try as well, because value() throws when a key holds the
    // wrong type. A gameId written as text therefore drops all the settings instead of leaving
    // some filled in, while a missing key just gets its default.
    try {
        const nlohmann::json json = nlohmann::json::parse(file);
        const auto text = [&](const char* key) { return json.value(key, std::string()); };
        settings.feedEndpoint = text("feedEndpoint");
        settings.trackingEndpoint = text("trackingEndpoint");
        settings.cipherKey = text("cipherKey");
        settings.cipherIvBase64 = text("cipherIv");
        settings.accessToken = text("accessToken");
        settings.gameId = json.value("gameId", 0);
        settings.caFile = text("caFile");
    } catch (const std::exception&) {
        engine::Log::Warning("AdSettings: settings/ads.json is not valid; the ad server is not used");
        return AdSettings{};
    }
    return settings;
}

} // namespace game
