/*
 * Builds the README text from the credits asset and the CreditsSources, without touching a file.
 * Setup has to run first, because BuildCreditsDocument takes the game name and store pages from
 * the asset's fields. Table rows go through Row and Cell, which keep typed text from breaking the
 * Markdown. The sound table also gets rows for clips whose names contain a built-in credit's name.
 */
#include "CreditsDocument.h"

#include "engine/Enums.h"

#include <array>

namespace editor {

namespace {

using License = BitbucketAssetData::LicenseType;

// `name` serves twice: it is the word looked for in clip names and the text shown in the first
// column.
struct SoundCredit {
    std::string name;
    // The page of the sound on the library it came from. We ship none of
    // these sounds; the list is here so a clip taken from it under its name
    // is credited, and its address is filled in when such a clip arrives.
    std::string url;
    License license;
};

// Button clicks 1 to 25, then mission completes and claims 0 to 9, in the
// order they are tested.
std::vector<SoundCredit> BuiltInSoundCredits() {
    std::vector<SoundCredit> credits;
    // Tells which numbers of a kind are under CC0; the rest get the Attribution 3.0 licence.
    // MissionComplete2 is in its list, MissionComplete4 is not. Any kind other than
    // "MissionComplete" is looked up in the claim list.
    const auto cc0 = [](std::string_view kind, int n) {
        constexpr std::array<int, 5> completeCc0{2, 3, 5, 6, 7};
        constexpr std::array<int, 3> claimCc0{3, 5, 9};
        const auto& list = kind == "MissionComplete" ? std::vector<int>(completeCc0.begin(), completeCc0.end())
                                                     : std::vector<int>(claimCc0.begin(), claimCc0.end());
        for (const int value : list) {
            if (value == n) {
                return true;
            }
        }
        return false;
    };
    const std::string prefix = "Nimbrel_Audio_SoundEffect_";
    for (int n = 1; n <= 25; ++n) {
        credits.push_back({prefix + "ButtonClick" + std::to_string(n), "",
                           License::CreativeCommonsAttributionV3UnportedLicense});
    }
    for (const std::string_view kind : {std::string_view("MissionComplete"), std::string_view("MissionClaim")}) {
        for (int n = 0; n <= 9; ++n) {
            credits.push_back({prefix + std::string(kind) + std::to_string(n), "",
                               cc0(kind, n) ? License::CreativeCommonsCC0V1UniversalLicense
                                            : License::CreativeCommonsAttributionV3UnportedLicense});
        }
    }
    return credits;
}

// Digits and '_' belong to a word, while a space, '-' or '.' ends it. The ranges are plain ASCII,
// so the locale plays no part.
bool IsWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// `word` stands in `text` as a whole word (ButtonClick1 is not in ButtonClick10).
bool ContainsWord(std::string_view text, std::string_view word) {
    // A hit inside a longer word does not end the search. In "ButtonClick10 ButtonClick1" the
    // first hit for ButtonClick1 is followed by '0' and fails; the search resumes one character on
    // and finds the second, which ends the text and counts.
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
        const bool startsWord = at == 0 || !IsWordCharacter(text[at - 1]);
        const std::size_t end = at + word.size();
        const bool endsWord = end == text.size() || !IsWordCharacter(text[end]);
        if (startsWord && endsWord) {
            return true;
        }
    }
    return false;
}

// A table cell: '|' would end the cell and a line break the row.
std::string Cell(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '|') {
            out += "\\|";
        } else if (c == '\r') {
            out += "<br>";
            // A "\r\n" pair is one line break, so its '\n' is skipped here; otherwise the cell
            // would show two breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\n') {
            out += "<br>";
        } else {
            out += c;
        }
    }
    return out;
}

// Callers pass raw text, since each cell is escaped here; text escaped beforehand would have its
// '|' escaped twice.
std::string Row(std::string_view name, std::string_view url, std::string_view license) {
    return "| " + Cell(name) + " | " + Cell(url) + " | " + Cell(license) + " |\n";
}

// An empty line counts as blank too.
bool IsBlank(std::string_view line) {
    for (const char c : line) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') {
            return false;
        }
    }
    return true;
}

// The line without a list marker the designer typed at its start; every other
// hyphen is part of the text.
std::string_view WithoutListMarker(std::string_view line) {
    // One marker goes, with the blanks around it: "  - Faster start" gives "Faster start", and "-
    // - x" gives "- x". A line without a marker comes back whole, leading blanks included. The
    // result is a view into the caller's text and must not outlive it.
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
        ++at;
    }
    if (at < line.size() && (line[at] == '-' || line[at] == '*')) {
        ++at;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        return line.substr(at);
    }
    return line;
}

// The header is written even for an empty list, and entries with neither name nor URL are left
// out. No blank line follows the last row, so a caller can append more rows to the same table.
void AssetTable(std::string& out, const char* heading, const std::vector<BitbucketAssetData>& list) {
    out += heading;
    out += "\n| Asset Name | URL | License |\n| ---------- | --- | ------- |\n";
    for (const BitbucketAssetData& entry : list) {
        if (!entry.Name.empty() || !entry.URL.empty()) {
            out += Row(entry.Name, entry.URL, LicenseEnumToLicenseName(entry.License, entry.LicenseName));
        }
    }
}

} // namespace

// Nimbrel gives an empty licence cell, and `licenseName` matters just for Other and for values
// outside the listed cases.
std::string LicenseEnumToLicenseName(License licenseType, const std::string& licenseName) {
    switch (licenseType) {
    case License::Nimbrel: return "";
    case License::AdobeStockEnterpriseLicenseAgreement: return "Adobe Stock Enterprise License Agreement";
    case License::ApacheLicenseV2: return "Apache License 2.0";
    case License::CreativeCommonsAttributionV3UnportedLicense:
        return "Creative Commons Attribution 3.0 Unported License";
    case License::CreativeCommonsAttributionV4InternationalPublicLicense:
        return "Creative Commons Attribution 4.0 International Public License";
    case License::CreativeCommonsCC0V1UniversalLicense: return "Creative Commons CC0 1.0 Universal License";
    case License::CreativeCommonsLicenseAttributionNoDerivsV3:
        return "Creative Commons License Attribution-NoDerivs 3.0";
    case License::DL_SoundsEULA: return "DL Sounds EULA";
    case License::FontAwesomeFreeCommercialLicense: return "Font Awesome Free Commercial License";
    case License::Fonts1001FreeForCommercialUseLicense: return "1001Fonts Free for Commercial Use License";
    case License::GameDeveloperStudioStandardLicense: return "Game Developer Studio Standard License";
    case License::GameDevMarketProLicense: return "GameDevMarket Pro License";
    case License::K_TypeCommercialLicense: return "K-Type Commercial License";
    case License::SF_ProFontLicense: return "SF Pro Font License";
    case License::SIL_OpenFontLicense: return "SIL Open Font License (OFL)";
    case License::ShutterStockLicenseAgreement: return "ShutterStock License Agreement";
    case License::EngineAssetStoreTermsOfServiceAndEULA: return "Asset Store Terms of Service and EULA";
    case License::Other: return licenseName;
    }
    // Reached when the value matches no case, as an enum may hold a number that has no enumerator.
    return licenseName;
}

std::string YearEnumToYearText(std::int32_t year) { return std::to_string(year); }

std::string GameNameOf(std::string_view projectFolder) {
    std::string name(projectFolder);
    for (char& c : name) {
        if (c == '-') {
            c = ' ';
        }
    }
    // Title case by word: a word in capitals stays as it is (an acronym).
    std::size_t start = 0;
    // Each pass handles one word and then steps over the space behind it. Two hyphens in a row
    // make an empty word, which passes through unchanged. For the last word `end` is the text's
    // length, so `start` lands beyond it and the loop stops.
    while (start < name.size()) {
        std::size_t end = name.find(' ', start);
        if (end == std::string::npos) {
            end = name.size();
        }
        // A word without a lowercase ASCII letter counts as capitals, digits included: "UFO-hunt"
        // becomes "UFO Hunt" and "2D" stays. One lowercase letter is enough to recase the whole
        // word, so "boLT" becomes "Bolt".
        bool allCapitals = true;
        for (std::size_t i = start; i < end; ++i) {
            if (name[i] >= 'a' && name[i] <= 'z') {
                allCapitals = false;
            }
        }
        if (!allCapitals) {
            for (std::size_t i = start; i < end; ++i) {
                char& c = name[i];
                if (i == start && c >= 'a' && c <= 'z') {
                    c = static_cast<char>(c - 'a' + 'A');
                } else if (i > start && c >= 'A' && c <= 'Z') {
                    c = static_cast<char>(c - 'A' + 'a');
                }
            }
        }
        start = end + 1;
    }
    return name;
}

void Setup(BitbucketAsset& asset, std::string_view projectFolder, const CreditsSources& sources) {
    asset.KavroVersion = kKavroVersion;
    asset.GameName = GameNameOf(projectFolder);
    // Without a controller the store pages already in the asset stay, rather than being
    // overwritten with empty text.
    if (sources.hasGameController) {
        asset.AndroidURL = sources.androidURL;
        asset.IOSURL = sources.iOSURL;
    }
}

std::string BuildCreditsDocument(const BitbucketAsset& asset, const CreditsSources& sources) {
    const std::string version = std::string("v") + kKavroVersion;
    // Our framework is the engine layer the game is written on; its notes are
    // the architecture document of the repository.
    std::string out = "# [Kavro " + version + "](../docs/ARCHITECTURE.md)\n\n";
    out += "# " + asset.GameName + "\n";
    out += "Developer: " + asset.DeveloperFullName + "\n\n";
    out += "Android: " + asset.AndroidURL + "\n\n";
    out += "iOS: " + asset.IOSURL + "\n\n";

    AssetTable(out, "### Font Assets", asset.FontAssetList);
    out += "\n";
    AssetTable(out, "### Background Music Assets", asset.BackgroundMusicAssetList);
    out += "\n";
    AssetTable(out, "### Sound Effects Assets", asset.SoundEffectsAssetList);
    const std::vector<SoundCredit> credits = BuiltInSoundCredits();
    // These rows continue the table just written, so nothing may be added to `out` in between: a
    // blank line would end the table. Rows follow clip order, one at most per clip because of the
    // break, and two clips that match the same credit give two rows.
    for (const std::string& clip : sources.soundClipNames) {
        for (const SoundCredit& credit : credits) {
            if (ContainsWord(clip, credit.name)) {
                out += Row(credit.name, credit.url, LicenseEnumToLicenseName(credit.license, ""));
                break;
            }
        }
    }
    out += "\n";
    AssetTable(out, "### Art And General Assets", asset.ArtAndGeneralAssetList);

    out += "\n### Development Log\n\n";
    for (const BitbucketDevelopmentLogData& entry : asset.DevelopmentLogList) {
        // The first line decides whether an entry is shown: if it is missing or blank, the date
        // and the remaining lines are skipped with it. Blank lines further down are dropped one by
        // one.
        if (entry.LogList.empty() || IsBlank(entry.LogList.front())) {
            continue;
        }
        out += std::string(engine::EnumName(entry.Month)) + " " + std::to_string(entry.Day) + ", " +
               YearEnumToYearText(entry.Year) + "\n\n";
        for (const std::string& line : entry.LogList) {
            if (!IsBlank(line)) {
                // The typed marker is removed before ours is added, so "- New level" does not turn
                // into "- - New level".
                out += "- " + std::string(WithoutListMarker(line)) + "\n";
            }
        }
        out += "\n";
    }
    return out;
}

} // namespace editor
