#pragma once
// The credits of the game's data: every asset that came from outside (fonts,
// music, sound effects, art) with where it came from and its licence, and a
// dated development log. `bolt-brawl-editor credits` turns it into the
// content project's README.md (CreditsDocument.h).
//   {"type": "BitbucketAsset", "DeveloperFullName": "…",
//    "FontAssetList": [{"Name": "…", "URL": "…", "License": "Other", "LicenseName": "…"}], …,
//    "DevelopmentLogList": [{"Month": "December", "Day": 25, "Year": 2026, "LogList": ["…"]}]}

#include "engine/Assets.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <class T>
class FieldListBuilder;
}

namespace editor {

struct BitbucketAssetData {
    enum class LicenseType {
        Nimbrel = 0,
        AdobeStockEnterpriseLicenseAgreement = 1,
        ApacheLicenseV2 = 2,
        CreativeCommonsAttributionV3UnportedLicense = 3,
        CreativeCommonsAttributionV4InternationalPublicLicense = 4,
        CreativeCommonsCC0V1UniversalLicense = 5,
        CreativeCommonsLicenseAttributionNoDerivsV3 = 6,
        DL_SoundsEULA = 7,
        FontAwesomeFreeCommercialLicense = 8,
        Fonts1001FreeForCommercialUseLicense = 9,
        GameDeveloperStudioStandardLicense = 10,
        GameDevMarketProLicense = 11,
        K_TypeCommercialLicense = 12,
        SF_ProFontLicense = 13,
        SIL_OpenFontLicense = 14,
        ShutterStockLicenseAgreement = 15,
        EngineAssetStoreTermsOfServiceAndEULA = 16,
        Other = 17,
    };

    std::string Name;
    std::string URL;
    LicenseType License = LicenseType::EngineAssetStoreTermsOfServiceAndEULA;
    // The licence's name when License is Other.
    std::string LicenseName;

    static void Describe(engine::FieldListBuilder<BitbucketAssetData>& fields);
};

struct BitbucketDevelopmentLogData {
    enum class MonthType {
        January = 1,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December
    };

    MonthType Month = MonthType::January;
    // 1 to 31.
    std::int32_t Day = 1;
    // The year as a number: a list of allowed years runs out.
    std::int32_t Year = 2026;
    std::vector<std::string> LogList{""};

    static void Describe(engine::FieldListBuilder<BitbucketDevelopmentLogData>& fields);
};

class BitbucketAsset : public engine::Asset {
    ENGINE_TYPE(BitbucketAsset, engine::Asset)
public:
    std::string DeveloperFullName;
    std::vector<BitbucketAssetData> FontAssetList;
    std::vector<BitbucketAssetData> BackgroundMusicAssetList;
    std::vector<BitbucketAssetData> SoundEffectsAssetList;
    std::vector<BitbucketAssetData> ArtAndGeneralAssetList;
    std::vector<BitbucketDevelopmentLogData> DevelopmentLogList;
    // Filled by the generator.
    std::string KavroVersion;
    std::string GameName;
    std::string AndroidURL;
    std::string IOSURL;

    // Makes the type and its enumerations known to the data loader.
    static void RegisterTypes();
};

} // namespace editor
