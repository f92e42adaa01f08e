#pragma once
// The content project's README.md as the credits asset describes it: the
// framework line, the game and its store pages, four tables of credited
// assets (sound effects followed by the built-in sound credits that the
// sound table's clips match) and the development log.

#include "BitbucketAsset.h"

#include <string>
#include <string_view>
#include <vector>

namespace editor {

inline constexpr const char* kKavroVersion = "1.0.1";

// The licence's text as the tables show it (`licenseName` for Other).
std::string LicenseEnumToLicenseName(BitbucketAssetData::LicenseType licenseType, const std::string& licenseName);
std::string YearEnumToYearText(std::int32_t year);

// "bolt-brawl" → "Bolt Brawl": the project folder's name, '-' as spaces, each
// word capitalised the same way on every machine.
std::string GameNameOf(std::string_view projectFolder);

// What the generator knows besides the asset: the store pages of the game
// controller (when the scene has one) and the names of the clips of the sound
// table, in table order (when the scene has one).
struct CreditsSources {
    bool hasGameController = false;
    std::string androidURL;
    std::string iOSURL; // "N/A" when the game has no Apple id
    std::vector<std::string> soundClipNames;
};

// Fills the generator's fields of the asset (the framework version, the game
// name from `projectFolder`, the store pages when a controller was found).
void Setup(BitbucketAsset& asset, std::string_view projectFolder, const CreditsSources& sources);

// The whole document.
std::string BuildCreditsDocument(const BitbucketAsset& asset, const CreditsSources& sources);

} // namespace editor
