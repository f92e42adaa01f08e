// The save file: its exact layout and digest, loading, the hand-edit check,
// files from other versions and newer games, values no game writes,
// unreadable and oversized files, leftovers of killed writes, storage that
// fails, and the writer thread that takes saves off the frame.

#include "support/DataFolderTest.h"

#include "save/SaveFile.h"
#include "save/SaveGameController.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

using namespace engine;
using game::SaveFile;
using game::SaveGameController;
using game::SaveGameData;

namespace {

// Runs the save controller against real files in a data folder and checks both the data in memory
// and the bytes on disk. A test typically plants a file, launches a controller, which loads or
// replaces it, then changes the data, saves, and launches again over the same folder. Saving goes
// through a writer thread, so the disk may be read only after a wait, a load or an engine reset.
// Expected digests for hand-built texts come from this OpenSSL helper, two lower-case hex digits
// per byte, so that SaveFile::Digest is not checked against itself.
std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    char buffer[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", digest[i]);
        hex += buffer;
    }
    return hex;
}

// Changes the first match. ASSERT_NE leaves this function alone when nothing matches: the test is
// marked failed, but the caller carries on with the text unchanged.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class SaveGameTest : public testsupport::DataFolderTest {
protected:
    std::filesystem::path SavePath() const { return dataDir / "GameData.dat"; }
    // Queued means that the save was handed to the writer, not that it reached the disk.
    // WaitForSaves blocks until it has and answers false when writing failed, so a test can read
    // the file straight after this helper.
    static void Save(SaveGameController* save) {
        ASSERT_EQ(save->SaveGame(), SaveGameController::SaveResult::Queued);
        ASSERT_TRUE(save->WaitForSaves());
    }
    // The file's text with its digest put right, as if the game had written it.
    static std::string Signed(std::string text) {
        // DigestValueAt gives the position and length of the digest's value. The digest covers the
        // text up to the last key name, so the old value after it has no influence and one
        // replacement is enough. A text without a digest value fails the test and comes back
        // unchanged.
        const auto value = SaveFile::DigestValueAt(text);
        EXPECT_TRUE(value.has_value()) << text;
        if (value) {
            text.replace(value->first, value->second, SaveFile::Digest(text));
        }
        return text;
    }

    // The controller has loaded by the time AddComponent returns, and a first save of defaults is
    // already on disk, so tests look at both without running a frame or waiting.
    static SaveGameController* Launch() {
        return SceneObject::Create("Save Game")->AddComponent<SaveGameController>();
    }
    // A new run of the game over the same data folder.
    static SaveGameController* Relaunch() {
        // Reset ends the previous run, including saves still queued, so the new controller reads
        // the newest file. Pointers and references taken from the old controller must not be used
        // afterwards; copy what is needed first.
        Engine::Reset();
        Assets::SetRoot(TEST_FIXTURES);
        return Launch();
    }

    // A file with a correct digest, as the game would have written it.
    void WriteSignedFile(SaveGameData data) {
        // The text is made twice: once to compute the digest, once to write it in. The first pass
        // may hold any old digest, because the covered part ends before the value. The data is
        // taken by value, so the caller's own copy keeps its HashOfContents.
        data.HashOfContents = SaveFile::Digest(SaveFile::ToText(data));
        WriteFile(SavePath(), SaveFile::ToText(data));
    }
};

TEST_F(SaveGameTest, FirstLaunchWritesTheDefaultsInAFixedLayoutWithAValidDigest) {
    SaveGameController* save = Launch();
    ASSERT_EQ(SaveGameController::Instance(), save);
    EXPECT_FALSE(save->Hacked());

    const std::string text = ReadFile(SavePath());
    // Builds the shop list as the file lays it out, one item per line with the comma at the end of
    // the line before. A new game owns the first item and no other.
    std::string shopItems;
    for (std::size_t i = 0; i < SaveGameData::kShopItemCount; ++i) {
        shopItems += std::string(i == 0 ? "        true" : ",\n        false");
    }
    // The layout is spelled out byte by byte because the digest depends on each space and line
    // break. A member added to the file, moved or printed differently changes this text on
    // purpose. It stops right after the key's name, before the closing quote, which is where the
    // digest stops too.
    const std::string covered = "{\n"
                                "    \"Version\": \"" +
                                Application::Version() +
                                "\",\n"
                                "    \"Score\": 0,\n"
                                "    \"HighScore\": 0,\n"
                                "    \"GamePlayCounter\": 0,\n"
                                "    \"GameOverScoreList\": [],\n"
                                "    \"AlphaModifier\": 0.0,\n"
                                "    \"BackgroundMusicEnabled\": true,\n"
                                "    \"SoundEffectsEnabled\": true,\n"
                                "    \"BackgroundMusicVolume\": 1.0,\n"
                                "    \"SoundEffectsVolume\": 1.0,\n"
                                "    \"VibrateEnabled\": true,\n"
                                "    \"TutorialEnabled\": true,\n"
                                "    \"CrossPromotionUsedPidList\": [],\n"
                                "    \"AgeRangeType\": 0,\n"
                                "    \"CCPAComplianceEnabled\": false,\n"
                                "    \"UIRateGameEnabled\": true,\n"
                                "    \"UIRateGameNextShowTime\": 0,\n"
                                "    \"Coin\": 0,\n"
                                "    \"CurrentEquippedShopItem\": 0,\n"
                                "    \"OwnShopItemArray\": [\n" +
                                shopItems +
                                "\n    ],\n"
                                "    \"AdAction\": \"\",\n"
                                "    \"FirstInstallAndroid\": false,\n"
                                "    \"HashOfContents";
    // The digest is SHA-256 over the text up to and including the key's name.
    EXPECT_EQ(text, covered + "\": \"" + Sha256Hex(covered) + "\"\n}");
    EXPECT_EQ(save->SaveGameData().HashOfContents, Sha256Hex(covered));
    EXPECT_TRUE(SaveGameController::UnreadableCopies().empty());
}

TEST_F(SaveGameTest, DigestCoversTheTextUpToTheLastKeyName) {
    // This is the well-known SHA-256 test value for "abc". The text has no HashOfContents in it,
    // so all of it is digested.
    EXPECT_EQ(SaveFile::Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The name appears first as a value and then as a key. The search must run from the end, or a
    // player's AdAction text could cut the covered part short.
    const std::string text = "{\"AdAction\": \"HashOfContents\", \"HashOfContents\": \"anything\"}";
    EXPECT_EQ(SaveFile::Digest(text), Sha256Hex("{\"AdAction\": \"HashOfContents\", \"HashOfContents"));
    // At position 0 only: the whole text.
    EXPECT_EQ(SaveFile::Digest("HashOfContents: x"), Sha256Hex("HashOfContents: x"));
}

TEST_F(SaveGameTest, ARoundTripKeepsEveryMemberAndTheOrderOfLists) {
    SaveGameController* save = Launch();
    SaveGameData& data = save->SaveGameData();
    // The values sit where a careless writer would slip: a negative score, the largest 32-bit
    // number, a list that is neither sorted nor free of duplicates, a time too large for 32 bits,
    // the last shop item, and text with quotes, a line break and multi-byte characters.
    data.Score = -3;
    data.HighScore = 2147483647;
    data.GameOverScoreList = {30, 10, 20, 10};
    data.AlphaModifier = 0.3f;
    data.BackgroundMusicVolume = 0.123456789f;
    data.SoundEffectsEnabled = false;
    data.CrossPromotionUsedPidList = {9, 1, 5};
    data.AgeRangeType = 2;
    data.CCPAComplianceEnabled = true;
    data.UIRateGameNextShowTime = 1700000000123LL;
    data.Coin = 77;
    data.OwnShopItemArray[0] = false;
    data.OwnShopItemArray[7] = true;
    data.OwnShopItemArray[49] = true;
    data.AdAction = "sh\xc3\xb6w \"banner\"\n\xe2\x9c\x93";
    data.FirstInstallAndroid = true;
    Save(save);
    // Floats print as their shortest text, not as a widened double.
    EXPECT_NE(ReadFile(SavePath()).find("\"AlphaModifier\": 0.3,"), std::string::npos);

    // Copied after Save, so that it holds the digest which saving put into memory, and before
    // Relaunch, which ends the controller that data refers to.
    const SaveGameData written = data;
    SaveGameController* again = Relaunch();
    EXPECT_FALSE(again->Hacked());
    const SaveGameData& read = again->SaveGameData();
    EXPECT_EQ(read.Score, written.Score);
    EXPECT_EQ(read.HighScore, written.HighScore);
    EXPECT_EQ(read.GameOverScoreList, written.GameOverScoreList);
    EXPECT_EQ(read.AlphaModifier, written.AlphaModifier);
    EXPECT_EQ(read.BackgroundMusicVolume, written.BackgroundMusicVolume);
    EXPECT_EQ(read.SoundEffectsEnabled, written.SoundEffectsEnabled);
    EXPECT_EQ(read.CrossPromotionUsedPidList, written.CrossPromotionUsedPidList);
    EXPECT_EQ(read.AgeRangeType, written.AgeRangeType);
    EXPECT_EQ(read.CCPAComplianceEnabled, written.CCPAComplianceEnabled);
    EXPECT_EQ(read.UIRateGameNextShowTime, written.UIRateGameNextShowTime);
    EXPECT_EQ(read.Coin, written.Coin);
    EXPECT_EQ(read.OwnShopItemArray, written.OwnShopItemArray);
    EXPECT_EQ(read.AdAction, written.AdAction);
    EXPECT_EQ(read.FirstInstallAndroid, written.FirstInstallAndroid);
    EXPECT_EQ(read.HashOfContents, written.HashOfContents);

    // Saving again unchanged writes the same bytes: the layout is stable.
    const std::string before = ReadFile(SavePath());
    Save(again);
    EXPECT_EQ(ReadFile(SavePath()), before);
    // Nothing but the save is left in the folder (no temporary files).
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dataDir), std::filesystem::directory_iterator()),
        1);
}

TEST_F(SaveGameTest, TextMembersAreEscapedAsAJsonWriterDoesAndFloatsReadBackExactly) {
    // The fixed seed gives the same 5000 texts and floats in each run, so a failure can be
    // repeated.
    std::mt19937 random(7);
    // Bytes around the edges of UTF-8 and of JSON's escapes.
    const unsigned char edges[] = {0x00, 0x08, 0x1F, 0x22, 0x5C, 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
                                   0xA0, 0x9F, 0xED, 0xEF, 0xF0, 0x90, 0x8F, 0xF4, 0xF5, 0xFF, 'a',  '\n'};
    SaveGameData data;
    for (int i = 0; i < 5000; ++i) {
        data.AdAction.clear();
        // Lengths run from 0 to 7. Half of the bytes come from the edge list, so broken and
        // cut-off UTF-8 sequences turn up often instead of once in a long while.
        for (int n = static_cast<int>(random() % 8); n > 0; --n) {
            data.AdAction +=
                static_cast<char>(random() % 2 ? edges[random() % sizeof edges] : random() % 256);
        }
        // Taking 32 random bits as a float reaches tiny, huge and negative values evenly across
        // the format. Infinities and NaN are skipped here, together with that round's text, as
        // JSON has no way to write them.
        std::uint32_t bits = random();
        std::memcpy(&data.AlphaModifier, &bits, sizeof bits);
        if (!std::isfinite(data.AlphaModifier)) {
            continue;
        }
        const std::string text = SaveFile::ToText(data);
        const auto json = nlohmann::ordered_json::parse(text);
        // The library's own writer sets the standard: no indentation, non-ASCII characters left as
        // they are, and invalid UTF-8 replaced rather than thrown on, since the text may hold
        // arbitrary bytes.
        const std::string expected =
            nlohmann::ordered_json(data.AdAction)
                .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        ASSERT_NE(text.find("\"AdAction\": " + expected + ",\n"), std::string::npos) << text;
        // Read back as the file is read: through a double, so check the float itself.
        ASSERT_EQ(static_cast<float>(json["AlphaModifier"].get<double>()), data.AlphaModifier)
            << json["AlphaModifier"].dump();
    }
    // Pins the number style, which is part of the digested bytes. Whole numbers keep a ".0", 1e10
    // is written out in digits while 1e15 and 1e-5 switch to an exponent, and negative zero keeps
    // its sign.
    const std::pair<float, const char*> layouts[] = {
        {0.0f, "0.0"},        {-0.0f, "-0.0"},         {1.0f, "1.0"},
        {0.3f, "0.3"},        {0.65f, "0.65"},         {1e-4f, "0.0001"},
        {1e-5f, "1e-05"},     {1e15f, "1e+15"},        {1e10f, "10000000000.0"},
        {3.4e38f, "3.4e+38"}, {123456.5f, "123456.5"}, {1e-45f, "1e-45"},
    };
    for (const auto& [value, written] : layouts) {
        data.AlphaModifier = value;
        // The comma and line break belong to the search: without them "0.3" would also match a
        // longer number such as 0.30000001.
        EXPECT_NE(SaveFile::ToText(data).find(std::string("\"AlphaModifier\": ") + written + ",\n"),
                  std::string::npos)
            << written;
    }
}

TEST_F(SaveGameTest, AHandEditedFileIsUsedMarkedHackedAndNeverWrittenAgain) {
    struct Case {
        const char* name;
        void (*edit)(std::string& text);
        int coin;
    };
    const Case cases[] = {
        {"a changed value", [](std::string& t) { ReplaceOnce(t, "\"Coin\": 5,", "\"Coin\": 999,"); }, 999},
        {"the digest in upper case",
         [](std::string& t) {
             // The last quote-colon-space-quote sits between the digest's key and its value, and
             // skipping its 4 characters gives the first hex digit. Upper-casing from there to the
             // end changes nothing but the digest's letters, as the closing quote and brace have
             // no case.
             const auto at = t.rfind("\": \"") + 4;
             std::transform(t.begin() + static_cast<std::ptrdiff_t>(at), t.end(),
                            t.begin() + static_cast<std::ptrdiff_t>(at),
                            [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveGameData data;
        // With the running version in the file, the handling of files from other versions stays
        // out of the picture and the digest decides the outcome.
        data.Version = Application::Version();
        data.Coin = 5;
        WriteSignedFile(data);
        std::string text = ReadFile(SavePath());
        c.edit(text);
        WriteFile(SavePath(), text);

        SaveGameController* save = Relaunch();
        EXPECT_TRUE(save->Hacked());
        EXPECT_EQ(save->SaveGameData().Coin, c.coin);
        // The edited values stay playable in memory, but neither SaveGame nor EraseGame may touch
        // the file. Comparing the whole text catches even a rewrite that kept the coin.
        save->SaveGameData().Coin += 1;
        EXPECT_EQ(save->SaveGame(), SaveGameController::SaveResult::SkippedHacked);
        save->EraseGame();
        EXPECT_EQ(ReadFile(SavePath()), text);
    }
}

TEST_F(SaveGameTest, AFileFromAnotherVersionKeepsAllButThePrivacyAnswers) {
    SaveGameData old;
    old.Version = "0.0.1-old";
    // Each of these three differs from its default, so a reset shows: the age range must go from 2
    // to 0, the CCPA answer to false and the rating prompt back to true. The members set after
    // them also differ from their defaults and must survive.
    old.AgeRangeType = 2;
    old.CCPAComplianceEnabled = true;
    old.UIRateGameEnabled = false;
    old.UIRateGameNextShowTime = 42;
    old.Coin = 12;
    old.HighScore = 300;
    old.TutorialEnabled = false;
    old.AdAction = "hide";
    WriteSignedFile(old);
    const std::string onDisk = ReadFile(SavePath());

    SaveGameController* save = Launch();
    const SaveGameData& data = save->SaveGameData();
    EXPECT_FALSE(save->Hacked());
    EXPECT_EQ(data.AgeRangeType, 0);
    EXPECT_FALSE(data.CCPAComplianceEnabled);
    EXPECT_TRUE(data.UIRateGameEnabled);
    EXPECT_EQ(data.UIRateGameNextShowTime, 42);
    EXPECT_EQ(data.Coin, 12);
    EXPECT_EQ(data.HighScore, 300);
    EXPECT_FALSE(data.TutorialEnabled);
    EXPECT_EQ(data.AdAction, "hide");
    // Loading does not rewrite the file; the next save stamps this version.
    EXPECT_EQ(ReadFile(SavePath()), onDisk);
    Save(save);
    // Shows that the version is stamped when saving, not when loading: the file still said
    // "0.0.1-old" one line earlier.
    EXPECT_EQ(SaveFile::FromText(ReadFile(SavePath())).Version, Application::Version());
}

TEST_F(SaveGameTest, MembersMissingFromAnOlderFileTakeTheDefaults) {
    // An older game's file: no shop, no ad members; signed as it was written.
    std::string covered = "{\n    \"Version\": \"" + Application::Version() +
                          "\",\n    \"Coin\": 40,\n    \"Unknown\": [1, 2],\n    \"HashOfContents";
    // The text is signed by hand because SaveFile::ToText would fill in the missing members. The
    // digest must be checked against the bytes as they were read; checking a rewritten text with
    // the defaults added would mark each older file as hacked.
    WriteFile(SavePath(), covered + "\": \"" + Sha256Hex(covered) + "\"\n}");
    SaveGameController* save = Launch();
    EXPECT_FALSE(save->Hacked());
    EXPECT_EQ(save->SaveGameData().Coin, 40);
    EXPECT_EQ(save->SaveGameData().OwnShopItemArray, SaveGameData::DefaultShopItems());
    EXPECT_TRUE(save->SaveGameData().BackgroundMusicEnabled);
    EXPECT_EQ(save->SaveGameData().BackgroundMusicVolume, 1.0f);
}

TEST_F(SaveGameTest, HashOfContentsInsideAdActionDoesNotDisturbTheDigest) {
    SaveGameController* save = Launch();
    // Once escaped, this text looks much like the end of a real file. The true key comes later, so
    // a search for the last name still finds it, both when signing and when checking.
    save->SaveGameData().AdAction = "HashOfContents\": \"0000\"}";
    Save(save);
    SaveGameController* again = Relaunch();
    EXPECT_FALSE(again->Hacked());
    EXPECT_EQ(again->SaveGameData().AdAction, "HashOfContents\": \"0000\"}");
}

TEST_F(SaveGameTest, AnUnreadableFileIsKeptAsideAndReplacedByDefaults) {
    const std::string damaged[] = {
        "",                                         // empty
        "{\n    \"Version\": \"0.1.0\",\n    \"Co", // truncated mid-write
        "{\"Coin\": \"lots\"}",                     // a member of the wrong kind
        "{\"Coin\": 12.5}",                         // not a whole number
        "[1, 2, 3]",                                // not a record
        // Far larger than any save: kept aside rather than loaded and rewritten at every save.
        "{\"AdAction\": \"" + std::string(SaveFile::kMaxBytes, 'x') + "\"}",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        // Copies pile up across rounds, so those of the round before are removed. Otherwise the
        // count of exactly one below would hold for the first text alone.
        for (const auto& copy : SaveGameController::UnreadableCopies()) {
            std::filesystem::remove(copy);
        }
        WriteFile(SavePath(), text);
        // The capture must exist before the launch, because the warning is given while loading. A
        // file set aside with success counts as one warning and no error.
        testsupport::LogCapture log;
        SaveGameController* save = Relaunch();
        EXPECT_FALSE(save->Hacked());
        EXPECT_EQ(save->SaveGameData().Coin, 0);
        // The copy beside holds the damaged text; the game's file is a fresh save.
        const auto copies = SaveGameController::UnreadableCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadFile(copies.front()), text);
        const std::string fresh = ReadFile(SavePath());
        // The replacement has to be a complete, correctly signed save, or the next start would
        // treat it as damaged or edited.
        EXPECT_EQ(SaveFile::FromText(fresh).HashOfContents, SaveFile::Digest(fresh));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(SaveGameTest, AFolderInTheSavesPlaceIsMovedAsideForAFreshSave) {
    // A folder with something in it cannot be replaced by writing a file over it. It has to be
    // moved as a whole, which the nested folder found in the copy shows.
    std::filesystem::create_directories(SavePath() / "inside");
    SaveGameController* save = Launch();
    EXPECT_EQ(save->SaveGameData().Coin, 0);
    const auto copies = SaveGameController::UnreadableCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(copies.front() / "inside"));
    EXPECT_TRUE(std::filesystem::is_regular_file(SavePath()));
}

TEST_F(SaveGameTest, KeptAsideCopiesAreTheFirstAndTheNewestTwo) {
    // A copy left by an older game under the single old name counts as the first.
    WriteFile(dataDir / "GameData.dat.unreadable", "oldest");
    // None of these words is JSON, so each launch sets one copy aside. Together with "oldest" that
    // makes five; "second" and "third" are dropped as newer ones arrive, leaving the first and the
    // last two, listed from old to new.
    for (const char* text : {"second", "third", "fourth", "fifth"}) {
        WriteFile(SavePath(), text);
        Relaunch();
    }
    std::vector<std::string> kept;
    for (const auto& copy : SaveGameController::UnreadableCopies()) {
        kept.push_back(ReadFile(copy));
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"oldest", "fourth", "fifth"}));
}

TEST_F(SaveGameTest, ValuesNoGameWritesAreMendedAndTheProgressStays) {
    struct Case {
        const char* member;
        const char* value;
        std::function<void(const SaveGameData&)> expect;
    };
    const Case cases[] = {
        // Beyond a float: once read as infinity, written as null and the next start lost everything.
        {"AlphaModifier", "1e39", [](const SaveGameData& d) { EXPECT_EQ(d.AlphaModifier, 1.0f); }},
        {"BackgroundMusicVolume", "-2.5",
         [](const SaveGameData& d) { EXPECT_EQ(d.BackgroundMusicVolume, 0.0f); }},
        {"SoundEffectsVolume", "7", [](const SaveGameData& d) { EXPECT_EQ(d.SoundEffectsVolume, 1.0f); }},
        {"Score", "99999999999", [](const SaveGameData& d) { EXPECT_EQ(d.Score, 2147483647); }},
        {"GamePlayCounter", "1e30", [](const SaveGameData& d) { EXPECT_EQ(d.GamePlayCounter, 2147483647); }},
        {"UIRateGameNextShowTime", "-1e300",
         [](const SaveGameData& d) {
             // Whole numbers beyond their range stop at the nearest end instead of wrapping round
             // or failing the load. A rating time far below the range becomes the smallest 64-bit
             // value.
             EXPECT_EQ(d.UIRateGameNextShowTime, std::numeric_limits<std::int64_t>::min());
         }},
        {"UIRateGameNextShowTime", "18446744073709551615",
         [](const SaveGameData& d) {
             // 18446744073709551615 is 2^64 - 1. It fits an unsigned 64-bit number, so a parser
             // may accept it as one, and a plain cast to the signed type would give -1 instead of
             // the largest value.
             EXPECT_EQ(d.UIRateGameNextShowTime, std::numeric_limits<std::int64_t>::max());
         }},
        {"AgeRangeType", "7", [](const SaveGameData& d) { EXPECT_EQ(d.AgeRangeType, 0); }},
        {"CurrentEquippedShopItem", "50",
         [](const SaveGameData& d) { EXPECT_EQ(d.CurrentEquippedShopItem, 0); }},
        {"GameOverScoreList", "[12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1]",
         [](const SaveGameData& d) {
             // Twelve scores come in and the first ten stay, in their order; 2 and 1 fall off the
             // end. Choices such as AgeRangeType or the equipped item go back to 0 instead, as the
             // nearest valid choice would be an arbitrary one.
             EXPECT_EQ(d.GameOverScoreList, (std::vector<std::int32_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + c.value);
        SaveGameData progress;
        progress.Version = Application::Version();
        progress.Coin = 8054;
        progress.HighScore = 95;
        std::string text = SaveFile::ToText(progress);
        const std::string key = std::string("\"") + c.member + "\": ";
        // The value runs from just after the key to the next comma and line break, so "0.0" after
        // AlphaModifier is swapped for "1e39". This works for members that fit on one line and are
        // not the last; a filled list spread over lines would be cut at its first item.
        const auto at = text.find(key) + key.size();
        text.replace(at, text.find(",\n", at) - at, c.value);
        // Signed again after the change, because a wrong digest would mark the file as hacked, and
        // then the Save below would be refused.
        WriteFile(SavePath(), Signed(text));

        SaveGameController* save = Relaunch();
        EXPECT_FALSE(save->Hacked());
        c.expect(save->SaveGameData());
        Save(save);
        const std::string written = ReadFile(SavePath());
        // A JSON writer commonly puts null where a number is not finite, and a null in a number's
        // place would make the next start reject the whole file.
        EXPECT_EQ(written.find("null"), std::string::npos) << written;
        // The next start reads the mended file back as it is, progress and all.
        SaveGameController* next = Relaunch();
        EXPECT_TRUE(SaveGameController::UnreadableCopies().empty());
        c.expect(next->SaveGameData());
        EXPECT_EQ(next->SaveGameData().Coin, 8054);
        EXPECT_EQ(next->SaveGameData().HighScore, 95);
    }
}

TEST_F(SaveGameTest, NothingThatIsNotFiniteIsEverWritten) {
    SaveGameController* save = Launch();
    // These values arise in memory while the game runs, so mending on load cannot help; the writer
    // has to catch them. NaN becomes 0, infinity becomes the top volume 1, and the ordinary 0.4
    // beside them is left as it is.
    save->SaveGameData().AlphaModifier = std::numeric_limits<float>::quiet_NaN();
    save->SaveGameData().BackgroundMusicVolume = std::numeric_limits<float>::infinity();
    save->SaveGameData().SoundEffectsVolume = 0.4f;
    Save(save);
    const SaveGameData read = SaveFile::FromText(ReadFile(SavePath()));
    EXPECT_EQ(read.AlphaModifier, 0.0f);
    EXPECT_EQ(read.BackgroundMusicVolume, 1.0f);
    EXPECT_EQ(read.SoundEffectsVolume, 0.4f);
}

TEST_F(SaveGameTest, MembersOfANewerGameSurviveARewrite) {
    // Missions and Gems are unknown to this game, one nested and one a fraction, and they stand on
    // both sides of a known member. The later version alone does not count as an edit, since the
    // digest is right.
    const std::string newer = Signed("{\n"
                                     "    \"Version\": \"9.0.0\",\n"
                                     "    \"Missions\": {\"done\": [1, 2], \"next\": \"gate\"},\n"
                                     "    \"Coin\": 40,\n"
                                     "    \"Gems\": 5.25,\n"
                                     "    \"HashOfContents\": \"\"\n"
                                     "}");
    WriteFile(SavePath(), newer);
    SaveGameController* save = Launch();
    EXPECT_FALSE(save->Hacked());
    save->SaveGameData().Coin = 41;
    Save(save);

    const std::string written = ReadFile(SavePath());
    const auto json = nlohmann::ordered_json::parse(written);
    EXPECT_EQ(json["Missions"], nlohmann::ordered_json::parse(R"({"done": [1, 2], "next": "gate"})"));
    EXPECT_EQ(json["Gems"], 5.25);
    EXPECT_EQ(json["Coin"], 41);
    // The digest still covers them and stays the last member.
    EXPECT_EQ(std::prev(json.end()).key(), "HashOfContents");
    EXPECT_LT(written.find("\"Gems\""), written.rfind("HashOfContents"));
    SaveGameController* again = Relaunch();
    EXPECT_FALSE(again->Hacked());
    // A second load and save must give the same bytes, which rules out that the foreign members
    // are doubled or moved a little with each rewrite.
    Save(again);
    EXPECT_EQ(ReadFile(SavePath()), written);
}

TEST_F(SaveGameTest, TemporaryFilesOfKilledWritesGoAtStart) {
    // A leftover is known by its name, whatever it holds: the save's file name, a dot and six
    // letters or digits. Below, "bak" is too short, "a1B2c3d" has seven characters and "Other.dat"
    // belongs to another file, so those three must stay.
    WriteFile(dataDir / "GameData.dat.a1B2c3", "{\"Coin\": 1");
    WriteFile(dataDir / "GameData.dat.Zz9Yy8", "");
    // Not ours: other names stay.
    WriteFile(dataDir / "GameData.dat.bak", "mine");
    WriteFile(dataDir / "GameData.dat.a1B2c3d", "mine too");
    WriteFile(dataDir / "Other.dat.a1B2c3", "theirs");

    Launch();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GameData.dat", "GameData.dat.a1B2c3d", "GameData.dat.bak",
                                               "Other.dat.a1B2c3"}));
}

TEST_F(SaveGameTest, SavesReachTheDiskNewestLastWhateverEndsTheRun) {
    SaveGameController* save = Launch();
    // Saves asked for faster than the disk takes them: the newest wins.
    for (int coin = 1; coin <= 200; ++coin) {
        save->SaveGameData().Coin = coin;
        EXPECT_EQ(save->SaveGame(), SaveGameController::SaveResult::Queued);
    }
    // Loading waits for the writer, so it reads the newest save.
    save->LoadGame();
    // LoadGame replaces the data in memory with what the file holds. Had it not waited, an older
    // save would show here as a smaller number, even though memory held 200 a moment ago.
    EXPECT_EQ(save->SaveGameData().Coin, 200);

    // The end of the run (quitting, a reset) waits too.
    save->SaveGameData().Coin = 201;
    ASSERT_EQ(save->SaveGame(), SaveGameController::SaveResult::Queued);
    // No WaitForSaves comes before this on purpose: the reset itself must let the writer finish.
    // The controller is gone afterwards, so the file is read directly.
    Engine::Reset();
    const std::string text = ReadFile(SavePath());
    EXPECT_EQ(SaveFile::FromText(text).Coin, 201);
    EXPECT_EQ(SaveFile::FromText(text).HashOfContents, SaveFile::Digest(text));
}

TEST_F(SaveGameTest, StorageThatCanNeitherBeWrittenNorReadEndsWithDefaultsInMemory) {
    // The folder's place is taken by a file: nothing can be created in it.
    WriteFile(dataDir / "blocked", "x");
    Application::SetPersistentDataPath(dataDir / "blocked");
    testsupport::LogCapture log;
    SaveGameController* save = Launch();
    EXPECT_FALSE(save->Hacked());
    EXPECT_EQ(save->SaveGameData().Coin, 0);
    EXPECT_TRUE(log.Contains("cannot write a new save file"));
    EXPECT_TRUE(log.Contains((dataDir / "blocked").string()));
    // Later saves try again and fail again, without looping and without saying it at every coin.
    const int errors = static_cast<int>(log.Count(LogLevel::Error));
    for (int coin = 1; coin <= 3; ++coin) {
        save->SaveGameData().Coin = coin;
        // SaveGame still answers Queued, because the failure is not known until the writer tries.
        // WaitForSaves is where the caller learns of it, and the data in memory goes on changing
        // regardless.
        EXPECT_EQ(save->SaveGame(), SaveGameController::SaveResult::Queued);
        EXPECT_FALSE(save->WaitForSaves());
    }
    EXPECT_EQ(save->SaveGameData().Coin, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), errors);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
        // rfind with position 0 tests whether the name starts with this text. The dot at its end
        // matches temporary files and copies set aside, but not the plain save name.
        EXPECT_EQ(entry.path().filename().string().rfind("GameData.dat.", 0), std::string::npos)
            << "left behind: " << entry.path();
    }
    Application::SetPersistentDataPath(dataDir);
}

TEST_F(SaveGameTest, ResetGameKeepsVersionRateGameAdMembersAndDigest) {
    SaveGameData data;
    data.Version = "v";
    data.Score = 5;
    data.HighScore = 9;
    data.GameOverScoreList = {1};
    data.BackgroundMusicVolume = 0.2f;
    data.AgeRangeType = 1;
    data.UIRateGameEnabled = false;
    data.UIRateGameNextShowTime = 8;
    data.Coin = 4;
    data.OwnShopItemArray[3] = true;
    data.AdAction = "a";
    data.FirstInstallAndroid = true;
    data.HashOfContents = "h";
    // Works on the bare data with no controller and no file. Score, HighScore, Coin, the score
    // list, the volume, the shop items and the age range fall back to their defaults, while the
    // digest "h" stays as it was.
    data.ResetGame();
    SaveGameData expected;
    expected.Version = "v";
    expected.UIRateGameEnabled = false;
    expected.UIRateGameNextShowTime = 8;
    expected.AdAction = "a";
    expected.FirstInstallAndroid = true;
    expected.HashOfContents = "h";
    // Comparing the two texts covers each member the file holds at once, so a newly saved member
    // that ResetGame treats differently from a fresh SaveGameData shows up here if it is given a
    // value above.
    EXPECT_EQ(SaveFile::ToText(data), SaveFile::ToText(expected));
}

TEST_F(SaveGameTest, ASecondControllerDestroysItselfAndTheFirstStaysInUse) {
    SaveGameController* first = Launch();
    // Coin is changed but not saved, so the value 8 lives in the first controller alone. A second
    // controller that reloaded the file or took over as the instance would bring back 0.
    first->SaveGameData().Coin = 8;
    SceneObject* second = SceneObject::Create("Another Save Game");
    second->AddComponent<SaveGameController>();
    // The second object is looked for after a frame has run, which gives its destruction time to
    // take effect.
    Frames(1);
    EXPECT_EQ(SaveGameController::Instance(), first);
    EXPECT_EQ(FindObject("Another Save Game"), nullptr);
    EXPECT_EQ(first->SaveGameData().Coin, 8);
}

} // namespace
