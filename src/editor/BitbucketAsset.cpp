/*
 * Maps the credits asset and its two nested records to named data fields, and registers them with
 * the engine's reflection. The Describe functions pair each field name with a member, and
 * RegisterTypes supplies the text names of the licence and month values those records use.
 * RegisterTypes does its work on the first call only, describing both enumerations before it
 * registers the asset type.
 */
#include "BitbucketAsset.h"

#include "engine/Reflect.h"

namespace editor {

// Describes one credited item; the four asset lists of BitbucketAsset all hold this record, so a
// field added here appears in each of them.
void BitbucketAssetData::Describe(engine::FieldListBuilder<BitbucketAssetData>& fields) {
    fields.Field("Name", &BitbucketAssetData::Name)
        .Field("URL", &BitbucketAssetData::URL)
        .Field("License", &BitbucketAssetData::License)
        .Field("LicenseName", &BitbucketAssetData::LicenseName);
}

void BitbucketDevelopmentLogData::Describe(engine::FieldListBuilder<BitbucketDevelopmentLogData>& fields) {
    // The bounds on Day and Year are fixed and do not depend on Month. Month itself goes by name,
    // through the enumeration described in RegisterTypes.
    fields.Field("Month", &BitbucketDevelopmentLogData::Month)
        .Field("Day", &BitbucketDevelopmentLogData::Day, engine::FieldRange(1, 31))
        .Field("Year", &BitbucketDevelopmentLogData::Year, engine::FieldRange(1970, 9999))
        .Field("LogList", &BitbucketDevelopmentLogData::LogList);
}

void BitbucketAsset::Describe(engine::TypeBuilder<BitbucketAsset>& type) {
    // The strings are the keys used in the data, as in the example in the header, so renaming one
    // means changing existing credits data as well.
    type.Field("DeveloperFullName", &BitbucketAsset::DeveloperFullName)
        .Field("FontAssetList", &BitbucketAsset::FontAssetList)
        .Field("BackgroundMusicAssetList", &BitbucketAsset::BackgroundMusicAssetList)
        .Field("SoundEffectsAssetList", &BitbucketAsset::SoundEffectsAssetList)
        .Field("ArtAndGeneralAssetList", &BitbucketAsset::ArtAndGeneralAssetList)
        .Field("DevelopmentLogList", &BitbucketAsset::DevelopmentLogList)
        .Field("KavroVersion", &BitbucketAsset::KavroVersion)
        .Field("GameName", &BitbucketAsset::GameName)
        .Field("AndroidURL", &BitbucketAsset::AndroidURL)
        .Field("IOSURL", &BitbucketAsset::IOSURL);
}
ENGINE_DEFINE_TYPE(BitbucketAsset)

void BitbucketAsset::RegisterTypes() {
    // Shared by all calls, so a second call returns without describing or registering anything
    // again.
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    using License = BitbucketAssetData::LicenseType;
    // Pairs each licence value with its text, spelled exactly like the enumerator. A new
    // LicenseType value needs a line here too, or it has no name to be written with in the data.
    engine::DescribeEnum<License>({
        {License::Nimbrel, "Nimbrel"},
        {License::AdobeStockEnterpriseLicenseAgreement, "AdobeStockEnterpriseLicenseAgreement"},
        {License::ApacheLicenseV2, "ApacheLicenseV2"},
        {License::CreativeCommonsAttributionV3UnportedLicense, "CreativeCommonsAttributionV3UnportedLicense"},
        {License::CreativeCommonsAttributionV4InternationalPublicLicense,
         "CreativeCommonsAttributionV4InternationalPublicLicense"},
        {License::CreativeCommonsCC0V1UniversalLicense, "CreativeCommonsCC0V1UniversalLicense"},
        {License::CreativeCommonsLicenseAttributionNoDerivsV3, "CreativeCommonsLicenseAttributionNoDerivsV3"},
        {License::DL_SoundsEULA, "DL_SoundsEULA"},
        {License::FontAwesomeFreeCommercialLicense, "FontAwesomeFreeCommercialLicense"},
        {License::Fonts1001FreeForCommercialUseLicense, "Fonts1001FreeForCommercialUseLicense"},
        {License::GameDeveloperStudioStandardLicense, "GameDeveloperStudioStandardLicense"},
        {License::GameDevMarketProLicense, "GameDevMarketProLicense"},
        {License::K_TypeCommercialLicense, "K_TypeCommercialLicense"},
        {License::SF_ProFontLicense, "SF_ProFontLicense"},
        {License::SIL_OpenFontLicense, "SIL_OpenFontLicense"},
        {License::ShutterStockLicenseAgreement, "ShutterStockLicenseAgreement"},
        {License::EngineAssetStoreTermsOfServiceAndEULA, "EngineAssetStoreTermsOfServiceAndEULA"},
        {License::Other, "Other"},
    });
    using Month = BitbucketDevelopmentLogData::MonthType;
    // Month values start at 1, so January is 1 and December is 12; the data uses the names, as in
    // "December".
    engine::DescribeEnum<Month>({{Month::January, "January"},
                                 {Month::February, "February"},
                                 {Month::March, "March"},
                                 {Month::April, "April"},
                                 {Month::May, "May"},
                                 {Month::June, "June"},
                                 {Month::July, "July"},
                                 {Month::August, "August"},
                                 {Month::September, "September"},
                                 {Month::October, "October"},
                                 {Month::November, "November"},
                                 {Month::December, "December"}});
    // Comes after both enumerations, so their names are in place once the asset type that relies
    // on them is known.
    engine::TypeRegistry::Register<BitbucketAsset>();
}

} // namespace editor
