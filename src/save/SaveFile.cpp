/*
 * Turns a save record into JSON text and back, digests that text and moves it to and from disk.
 * Writing and reading both walk the member list in VisitMembers, and overloads of Append and
 * FromJson chosen by the member's type do the work for each value. Reading parses the text, fills
 * a default record, sets aside the members it does not know and then mends the result. WriteText
 * does neither the mending nor the hashing: it prints the record as it stands, with whatever
 * digest it holds. The digest member has to stay last, because DigestOf covers the text up to that
 * member's name.
 */
#include "SaveFile.h"

// The one-call SHA-256 of OpenSSL 3 allocates a context for every digest; the
// plain functions do not, and a save must not allocate on the frame.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include "engine/Files.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace game {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Written by WriteText after the other members, and searched for from the end of the text by
// DigestOf and DigestValueAt, so all three must agree on this spelling.
constexpr std::string_view kDigestKey = "HashOfContents";

// Every member but the digest with its name, in file order; one list serves
// writing and reading. The digest comes last, after any members kept from a
// newer game.
template <class Data, class Visitor> void VisitMembers(Data& d, Visitor&& visit) {
    // Data is deduced as const when writing and as mutable when reading, so the visitor gets a
    // reference of the right kind. A member added here is at once written, read and counted as
    // known; one taken out is treated as unknown when an old file holds it. Moving a line changes
    // the text, and with it the digest.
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
}

// Decides which members FromText leaves out of UnknownMembers. The digest key is tested by itself
// because VisitMembers does not visit it; if it counted as unknown, it would be written twice.
bool IsKnownMember(std::string_view name) {
    if (name == kDigestKey) {
        return true;
    }
    bool known = false;
    // The record's values are not looked at; VisitMembers just needs an object to name the members
    // of.
    const SaveGameData probe;
    VisitMembers(probe, [&](const char* member, const auto&) { known = known || name == member; });
    return known;
}

// ---------------------------------------------------------------- writing

void Append(std::string& out, bool value) {
    out += value ? "true" : "false";
}

// bool is an integral type too, but the plain bool overload wins over this template, so flags
// print as words and not as 1 or 0.
template <class Int>
requires std::is_integral_v<Int>
void Append(std::string& out, Int value) {
    // Room enough for any 64-bit value: the longest, the least signed one, takes 20 characters.
    // to_chars adds no terminator, hence the append by range.
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

// The float's shortest digits, laid out as JSON writers lay out doubles: plain
// up to fifteen digits before the point and four zeros after it, with ".0" on
// whole numbers, else as d.ddde±XX.
void Append(std::string& out, float value) {
    if (!std::isfinite(value)) {
        // Mend keeps these out of a save; text of a record that skipped it stays readable.
        value = 0.0f;
    }
    // signbit also sees the sign of negative zero, which a comparison with zero would miss, so
    // -0.0 is written as "-0.0".
    if (std::signbit(value)) {
        out += '-';
        value = -value;
    }
    if (value == 0.0f) {
        out += "0.0";
        return;
    }
    char buffer[32];
    // Without a precision, to_chars gives the fewest digits that read back as the same float:
    // 1234.5 becomes "1.2345e+03". The loop below drops the point and keeps "12345". A float needs
    // at most nine such digits, so both buffers have room to spare.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    char digits[16];
    int count = 0;
    const char* at = buffer;
    for (; at < written.ptr && *at != 'e'; ++at) {
        if (*at != '.') {
            digits[count++] = *at;
        }
    }
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over. For 1234.5 the
    // exponent is 3 and the point falls after four digits.
    std::from_chars(at + (at[1] == '+' ? 2 : 1), written.ptr, exponent);
    // The decimal point sits after `point` digits.
    const int point = exponent + 1;
    constexpr int kMostPlainDigits = 15;
    constexpr int kMostLeadingZeros = 4;
    // A whole number whose digits end at or before the point: 100 has the single digit "1" and
    // point 3, so two zeros are filled in, giving "100.0".
    if (count <= point && point <= kMostPlainDigits) {
        out.append(digits, static_cast<std::size_t>(count));
        out.append(static_cast<std::size_t>(point - count), '0');
        out += ".0";
    } else if (0 < point && point <= kMostPlainDigits) {
        // The point falls inside the digits: "12345" with point 4 gives "1234.5".
        out.append(digits, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits + point, static_cast<std::size_t>(count - point));
    } else if (-kMostLeadingZeros < point && point <= 0) {
        // A small fraction: 0.0001 has the digit "1" and point -3, so three zeros go between "0."
        // and the digit. At 0.00001 the point is -4 and the exponent form below takes over.
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out.append(digits, static_cast<std::size_t>(count));
    } else {
        out += digits[0];
        if (count > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(count - 1));
        }
        // Back to the exponent that belongs to one digit before the point, padded to at least two
        // digits: "1e+20", "1.5e-07".
        const int power = point - 1;
        out += power < 0 ? "e-" : "e+";
        if (std::abs(power) < 10) {
            out += '0';
        }
        Append(out, std::abs(power));
    }
}

// Quoted and escaped. Bytes that are not well-formed UTF-8 become U+FFFD, one
// for each longest run that starts a sequence and stops short.
void Append(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Plain char may be signed, and then bytes from 0x80 up would compare as negative numbers in
    // the range tests below.
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            switch (lead) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (lead < 0x20) {
                    out += "\\u00";
                    out += kHex[lead >> 4];
                    out += kHex[lead & 0x0F];
                } else {
                    out += static_cast<char>(lead);
                }
            }
            ++i;
            continue;
        }
        // The lengths and second bytes of well-formed sequences (no overlong
        // forms, no surrogates, nothing above U+10FFFF).
        std::size_t length = 0;
        // The range allowed for the next byte. The lead byte can narrow it for the second byte;
        // after that byte has passed, the loop widens it again to 0x80 to 0xBF.
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        // Counts the lead byte as good, so i moves on by at least one and the loop ends. A byte
        // that cannot start a sequence leaves length at 0 and is replaced alone. For E2 82 41, the
        // 82 fits and the 41 does not: one U+FFFD stands for the first two bytes, and the 41 is
        // then read afresh as "A".
        std::size_t good = 1;
        while (good < length && i + good < text.size()) {
            const unsigned char next = byte(i + good);
            if (next < low || next > high) {
                break;
            }
            low = 0x80;
            high = 0xBF;
            ++good;
        }
        if (length > 0 && good == length) {
            out.append(text.substr(i, good));
        } else {
            out += "\xEF\xBF\xBD";
        }
        i += good;
    }
    out += '"';
}

void Append(std::string& out, const std::string& text) {
    Append(out, std::string_view(text));
}

// Entries go on lines of their own, one level deeper than the members, and the closing bracket
// returns to the members' indentation. An empty list stays on the member's line.
template <class List> void AppendList(std::string& out, const List& values) {
    if (values.empty()) {
        out += "[]";
        return;
    }
    out += '[';
    bool first = true;
    for (const auto value : values) {
        out += first ? "\n        " : ",\n        ";
        first = false;
        Append(out, value);
    }
    out += "\n    ]";
}

void Append(std::string& out, const std::vector<std::int32_t>& values) {
    AppendList(out, values);
}

template <std::size_t N> void Append(std::string& out, const std::array<bool, N>& values) {
    AppendList(out, values);
}

// The comma is written ahead of a member rather than after it, so the last one leaves none
// trailing. The name is not escaped and must hold no quote, backslash or control character.
void AppendKey(std::string& out, std::string_view name, bool first) {
    out += first ? "\n    \"" : ",\n    \"";
    out += name;
    out += "\": ";
}

// ---------------------------------------------------------------- reading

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

// A whole number beyond the member's type is pulled to the type's limit.
template <class Int>
requires std::is_integral_v<Int>
void FromJson(const OrderedJson& j, Int& out, const char* member) {
    constexpr Int kLeast = std::numeric_limits<Int>::min();
    constexpr Int kMost = std::numeric_limits<Int>::max();
    // Must come before the signed test, which is also true for unsigned numbers: a value above the
    // signed 64-bit limit would wrap there. For a 32-bit member, 3000000000 becomes 2147483647.
    if (j.is_number_unsigned()) {
        const auto value = j.get<std::uint64_t>();
        out = value > static_cast<std::uint64_t>(kMost) ? kMost : static_cast<Int>(value);
    } else if (j.is_number_integer()) {
        out = static_cast<Int>(std::clamp<std::int64_t>(j.get<std::int64_t>(), kLeast, kMost));
    } else if (j.is_number_float() && j.get<double>() == std::floor(j.get<double>())) {
        // 2^63 and -2^63 are exact doubles; casting one beyond them would be undefined.
        const double value = j.get<double>();
        // One more than the type's maximum, 2147483648 for 32 bits, hence >= above and < below.
        // Whole numbers written as 12.0 or 1e3 are accepted this way, while 12.5 fails.
        const double limit = std::ldexp(1.0, std::numeric_limits<Int>::digits);
        out = value >= limit ? kMost : value < -limit ? kLeast : static_cast<Int>(value);
    } else {
        Fail(member, "expected a whole number, got " + j.dump());
    }
}

void FromJson(const OrderedJson& j, float& out, const char* member) {
    if (!j.is_number()) {
        Fail(member, "expected a number, got " + j.dump());
    }
    // Read as a double first: a number beyond a float would become infinity.
    const double value = j.get<double>();
    constexpr double kMost = std::numeric_limits<float>::max();
    out = static_cast<float>(std::clamp(value, -kMost, kMost));
}

void FromJson(const OrderedJson& j, std::vector<std::int32_t>& out, const char* member) {
    if (!j.is_array()) {
        Fail(member, "expected a list, got " + j.dump());
    }
    // Replaces what the list held, defaults included. An element of the wrong kind is reported
    // under the list's name.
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

// ---------------------------------------------------------------- storage

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    // A bare file name has an empty parent path, which cannot be opened as a folder, so the
    // current folder is named instead.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// mkstemp's names: the file's name, a dot and six letters or digits.
bool IsTemporaryOf(const std::string& name, const std::string& file) {
    constexpr std::size_t kSuffix = 6;
    // The length is compared first, which makes the index of the dot valid. For "GameData.dat", a
    // name such as "GameData.dat.a1B2c3" matches: 12 characters, the dot and six more.
    if (name.size() != file.size() + 1 + kSuffix || name.compare(0, file.size(), file) != 0 ||
        name[file.size()] != '.') {
        return false;
    }
    return std::all_of(name.end() - kSuffix, name.end(), [](unsigned char c) { return std::isalnum(c) != 0; });
}

} // namespace

// Clearing keeps the string's capacity for reuse. The digest covers nothing after its own key, so
// putting another hexadecimal value in its place does not change what DigestOf returns for the
// text.
void SaveFile::WriteText(const SaveGameData& data, std::string& out) {
    out.clear();
    out += '{';
    bool first = true;
    VisitMembers(data, [&](const char* name, const auto& value) {
        AppendKey(out, name, first);
        first = false;
        Append(out, value);
    });
    // The kept text carries its own indentation and inner commas but no outer braces, so a comma
    // and a line break are enough to join it on.
    if (!data.UnknownMembers.empty()) {
        out += ",\n";
        out += data.UnknownMembers;
    }
    AppendKey(out, kDigestKey, false);
    Append(out, data.HashOfContents);
    out += "\n}";
}

std::string SaveFile::ToText(const SaveGameData& data) {
    std::string text;
    WriteText(data, text);
    return text;
}

SaveGameData SaveFile::FromText(std::string_view text) {
    // Checked before parsing, so an oversized text costs no parse.
    if (text.size() > kMaxBytes) {
        throw FormatError("larger than a save can be (" + std::to_string(text.size()) + " bytes)");
    }
    OrderedJson json;
    try {
        json = OrderedJson::parse(text.begin(), text.end());
    } catch (const OrderedJson::exception& e) {
        // Turns the parser's own exceptions into FormatError, so a caller has one type to catch
        // for bad text.
        throw FormatError(std::string("not JSON: ") + e.what());
    }
    if (!json.is_object()) {
        throw FormatError("not a JSON object");
    }
    SaveGameData data;
    // A member absent from the JSON is skipped and keeps the value the default record gave it.
    VisitMembers(data, [&json](const char* name, auto& value) {
        if (const auto it = json.find(name); it != json.end()) {
            FromJson(*it, value, name);
        }
    });
    if (const auto it = json.find(kDigestKey); it != json.end()) {
        // The key is made from a string literal, so its data ends in a null and can serve as a C
        // string.
        FromJson(*it, data.HashOfContents, kDigestKey.data());
    }
    // Members of a newer game go back into the file as they came, laid out
    // as members of the record.
    OrderedJson unknown = OrderedJson::object();
    for (const auto& [name, value] : json.items()) {
        if (!IsKnownMember(name)) {
            unknown[name] = value;
        }
    }
    if (!unknown.empty()) {
        // The dump of one member is "{", a line break, the indented member, a line break and "}".
        // Cutting two characters from each end leaves the member lines in the form WriteText
        // expects.
        const std::string members = unknown.dump(4, ' ', false, OrderedJson::error_handler_t::replace);
        data.UnknownMembers = members.substr(2, members.size() - 4);
    }
    // Last, since the values just read may have the right type and still lie outside what the
    // record allows.
    Mend(data);
    return data;
}

void SaveFile::Mend(SaveGameData& data) {
    const auto unit = [](float& value, float fallback) {
        // A NaN would pass through clamp unchanged, so it is tested first and takes the default;
        // 1.7 becomes 1 and -0.2 becomes 0.
        value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : fallback;
    };
    const SaveGameData defaults;
    unit(data.AlphaModifier, defaults.AlphaModifier);
    unit(data.BackgroundMusicVolume, defaults.BackgroundMusicVolume);
    unit(data.SoundEffectsVolume, defaults.SoundEffectsVolume);
    // An answer the privacy screen never gives is asked again.
    if (data.AgeRangeType < 0 || data.AgeRangeType > 2) {
        data.AgeRangeType = defaults.AgeRangeType;
    }
    // An index has no nearest sensible value, so it falls back to the default item instead of
    // being clamped to the last one.
    if (data.CurrentEquippedShopItem < 0 ||
        static_cast<std::size_t>(data.CurrentEquippedShopItem) >= SaveGameData::kShopItemCount) {
        data.CurrentEquippedShopItem = defaults.CurrentEquippedShopItem;
    }
    // resize cuts from the back, so the list must hold its newest scores first. A shorter list is
    // left as it is.
    if (data.GameOverScoreList.size() > SaveGameData::kScoreListLength) {
        data.GameOverScoreList.resize(SaveGameData::kScoreListLength);
    }
}

SaveFile::DigestText SaveFile::DigestOf(std::string_view text) {
    // The last occurrence counts, so the same word inside an earlier member does not cut the
    // covered text short. The cut falls right after the name, before its closing quote.
    const std::size_t at = text.rfind(kDigestKey);
    const std::string_view covered =
        at == std::string_view::npos || at == 0 ? text : text.substr(0, at + kDigestKey.size());
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_CTX context;
    SHA256_Init(&context);
    SHA256_Update(&context, covered.data(), covered.size());
    SHA256_Final(digest, &context);
    static constexpr char kDigits[] = "0123456789abcdef";
    DigestText hex{};
    for (std::size_t i = 0; i < sizeof digest; ++i) {
        // The high half of a byte comes first: 0xAF gives "af". The 32 bytes fill the 64
        // characters exactly and leave no terminator, which is why Digest passes the length along.
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::string SaveFile::Digest(std::string_view text) {
    const DigestText hex = DigestOf(text);
    return std::string(hex.data(), hex.size());
}

std::optional<std::pair<std::size_t, std::size_t>> SaveFile::DigestValueAt(std::string_view text) {
    const std::size_t key = text.rfind(kDigestKey);
    const std::string_view lead = "\": \"";
    // The spacing must be the one AppendKey writes: a closing quote, a colon, one space and an
    // opening quote. Text laid out otherwise gives no position, even if it is valid JSON.
    if (key == std::string_view::npos || text.compare(key + kDigestKey.size(), lead.size(), lead) != 0) {
        return std::nullopt;
    }
    // In the text "HashOfContents": "ab", quotes included, the key starts at 1 and is 14 long and
    // the lead is 4, so the value begins at 19 with length 2.
    const std::size_t begin = key + kDigestKey.size() + lead.size();
    for (std::size_t i = begin; i < text.size(); ++i) {
        // Steps over the escaped character too, so an escaped quote does not end the value. A
        // value that is never closed yields nothing.
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return std::make_pair(begin, i - begin);
        }
    }
    return std::nullopt;
}

std::optional<std::string> SaveFile::WriteAtomically(const std::filesystem::path& path,
                                                     std::string_view text) {
    // The result is inverted here: a returned string is the error, and an empty optional means the
    // text was written.
    if (const engine::Result<void> written = engine::Files::WriteAtomically(path, text); !written) {
        return written.Error().Message();
    }
    return std::nullopt;
}

int SaveFile::RemoveStaleTemporaries(const std::filesystem::path& path) {
    const std::string file = path.filename().string();
    int removed = 0;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty range, and the
    // count stays 0.
    for (const auto& entry : std::filesystem::directory_iterator(FolderOf(path), error)) {
        // A file that cannot be removed is not counted, and the loop goes on to the next.
        if (IsTemporaryOf(entry.path().filename().string(), file) && std::filesystem::remove(entry.path(), error)) {
            removed++;
        }
    }
    return removed;
}

std::optional<std::string> SaveFile::Read(const std::filesystem::path& path, std::string* error) {
    const auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    // A file far larger than a save is not read at all.
    std::error_code sizeError;
    // When the size cannot be found out, the read goes ahead, and its own failure supplies the
    // reason.
    if (const std::uintmax_t size = std::filesystem::file_size(path, sizeError); !sizeError && size > kMaxBytes) {
        return fail("larger than a save can be (" + std::to_string(size) + " bytes)");
    }
    engine::Result<std::string> text = engine::Files::Read(path);
    if (!text) {
        return fail(text.Error().reason);
    }
    // Checked again on what was read: the file may have grown since the first look, or its size
    // may not have been known.
    if (text.Value().size() > kMaxBytes) {
        return fail("larger than a save can be (" + std::to_string(text.Value().size()) + " bytes)");
    }
    return std::move(text).Value();
}

} // namespace game
