#include "SaveFile.h"

#include "common/StringExtension.h"

#include "engine/Files.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace game {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Every member with its name, in file order; one list serves writing and reading.
template <class Data, class Visitor> void VisitMembers(Data& d, Visitor&& visit) {
    visit("Version", d.Version);
    visit("Score", d.Score);
    visit("HighScore", d.HighScore);
    visit("GamePlayCounter", d.GamePlayCounter);
    visit("GameOverScoreList", d.GameOverScoreList);
    visit("AlphaModifier", d.AlphaModifier);
    visit("BackgroundMusicEnabled", d.BackgroundMusicEnabled);
    visit("SoundEffectsEnabled", d.SoundEffectsEnabled);
    visit("BackgroundMusicVolume", d.BackgroundMusicVolume);
    visit("SoundEffectsVolume", d.SoundEffectsVolume);
    visit("VibrateEnabled", d.VibrateEnabled);
    visit("TutorialEnabled", d.TutorialEnabled);
    visit("CrossPromotionUsedPidList", d.CrossPromotionUsedPidList);
    visit("AgeRangeType", d.AgeRangeType);
    visit("CCPAComplianceEnabled", d.CCPAComplianceEnabled);
    visit("UIRateGameEnabled", d.UIRateGameEnabled);
    visit("UIRateGameNextShowTime", d.UIRateGameNextShowTime);
    visit("Coin", d.Coin);
    visit("CurrentEquippedShopItem", d.CurrentEquippedShopItem);
    visit("OwnShopItemArray", d.OwnShopItemArray);
    visit("AdAction", d.AdAction);
    visit("FirstInstallAndroid", d.FirstInstallAndroid);
    visit("HashOfContents", d.HashOfContents);
}

// The double whose shortest text is the float's shortest text, so 0.3f is
// written as 0.3 rather than 0.30000001192092896.
double StableNumber(float value) {
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

OrderedJson ToJson(const std::string& value) {
    return value;
}
OrderedJson ToJson(bool value) {
    return value;
}
OrderedJson ToJson(std::int32_t value) {
    return value;
}
OrderedJson ToJson(std::int64_t value) {
    return value;
}
OrderedJson ToJson(float value) {
    return StableNumber(value);
}
OrderedJson ToJson(const std::vector<std::int32_t>& values) {
    OrderedJson array = OrderedJson::array();
    for (const std::int32_t v : values) {
        array.push_back(v);
    }
    return array;
}
template <std::size_t N> OrderedJson ToJson(const std::array<bool, N>& values) {
    OrderedJson array = OrderedJson::array();
    for (const bool v : values) {
        array.push_back(v);
    }
    return array;
}

[[noreturn]] void Fail(const char* member, const std::string& problem) {
    throw SaveFile::FormatError(std::string("member '") + member + "': " + problem);
}

void FromJson(const OrderedJson& j, std::string& out, const char* member) {
    if (!j.is_string()) {
        Fail(member, "expected text, got " + j.dump());
    }
    out = j.get<std::string>();
}

void FromJson(const OrderedJson& j, bool& out, const char* member) {
    if (!j.is_boolean()) {
        Fail(member, "expected true or false, got " + j.dump());
    }
    out = j.get<bool>();
}

template <class Int>
requires std::is_integral_v<Int>
void FromJson(const OrderedJson& j, Int& out, const char* member) {
    if (j.is_number_unsigned()) {
        const auto value = j.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
            Fail(member, "number out of range: " + j.dump());
        }
        out = static_cast<Int>(value);
        return;
    }
    if (!j.is_number_integer()) {
        Fail(member, "expected a whole number, got " + j.dump());
    }
    const auto value = j.get<std::int64_t>();
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) {
        Fail(member, "number out of range: " + j.dump());
    }
    out = static_cast<Int>(value);
}

void FromJson(const OrderedJson& j, float& out, const char* member) {
    if (!j.is_number()) {
        Fail(member, "expected a number, got " + j.dump());
    }
    out = j.get<float>();
}

void FromJson(const OrderedJson& j, std::vector<std::int32_t>& out, const char* member) {
    if (!j.is_array()) {
        Fail(member, "expected a list, got " + j.dump());
    }
    out.clear();
    out.reserve(j.size());
    for (const OrderedJson& element : j) {
        std::int32_t value = 0;
        FromJson(element, value, member);
        out.push_back(value);
    }
}

// A list of another length (an older shop) keeps the defaults for the entries
// it lacks and drops the ones beyond the shop.
template <std::size_t N> void FromJson(const OrderedJson& j, std::array<bool, N>& out, const char* member) {
    if (!j.is_array()) {
        Fail(member, "expected a list, got " + j.dump());
    }
    for (std::size_t i = 0; i < N && i < j.size(); ++i) {
        FromJson(j[i], out[i], member);
    }
}

} // namespace

std::string SaveFile::ToText(const SaveGameData& data) {
    OrderedJson json = OrderedJson::object();
    VisitMembers(data, [&json](const char* name, const auto& value) { json[name] = ToJson(value); });
    return json.dump(4, ' ', false, OrderedJson::error_handler_t::replace);
}

SaveGameData SaveFile::FromText(std::string_view text) {
    OrderedJson json;
    try {
        json = OrderedJson::parse(text.begin(), text.end());
    } catch (const OrderedJson::exception& e) {
        throw FormatError(std::string("not JSON: ") + e.what());
    }
    if (!json.is_object()) {
        throw FormatError("not a JSON object");
    }
    SaveGameData data;
    VisitMembers(data, [&json](const char* name, auto& value) {
        if (const auto it = json.find(name); it != json.end()) {
            FromJson(*it, value, name);
        }
    });
    return data;
}

std::string SaveFile::Digest(std::string_view text) {
    const std::string covered = StringExtension::RemoveEverythingAfterLast(text, "HashOfContents");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(covered.data(), covered.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::optional<std::string> SaveFile::WriteAtomically(const std::filesystem::path& path,
                                                     std::string_view text) {
    if (const engine::Result<void> written = engine::Files::WriteAtomically(path, text); !written) {
        return written.Error().Message();
    }
    return std::nullopt;
}

std::optional<std::string> SaveFile::Read(const std::filesystem::path& path, std::string* error) {
    engine::Result<std::string> text = engine::Files::Read(path);
    if (!text) {
        if (error != nullptr) {
            *error = text.Error().reason;
        }
        return std::nullopt;
    }
    return std::move(text).Value();
}

} // namespace game
