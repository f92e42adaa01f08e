// The save file: its exact layout and digest, loading, the hand-edit check,
// files from other versions, unreadable files and storage that fails.

#include "support/DataFolderTest.h"

#include "save/SaveFile.h"
#include "save/SaveGameController.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

using namespace engine;
using game::SaveFile;
using game::SaveGameController;
using game::SaveGameData;

namespace {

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

void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class SaveGameTest : public testsupport::DataFolderTest {
protected:
    std::filesystem::path SavePath() const { return dataDir / "GameData.dat"; }
    std::filesystem::path UnreadablePath() const { return dataDir / "GameData.dat.unreadable"; }

    static SaveGameController* Launch() {
        return SceneObject::Create("Save Game")->AddComponent<SaveGameController>();
    }
    // A new run of the game over the same data folder.
    static SaveGameController* Relaunch() {
        Engine::Reset();
        Assets::SetRoot(TEST_FIXTURES);
        return Launch();
    }

    // A file with a correct digest, as the game would have written it.
    void WriteSignedFile(SaveGameData data) {
        data.HashOfContents = SaveFile::Digest(SaveFile::ToText(data));
        WriteFile(SavePath(), SaveFile::ToText(data));
    }
};

TEST_F(SaveGameTest, FirstLaunchWritesTheDefaultsInAFixedLayoutWithAValidDigest) {
    SaveGameController* save = Launch();
    ASSERT_EQ(SaveGameController::Instance(), save);
    EXPECT_FALSE(save->Hacked());

    const std::string text = ReadFile(SavePath());
    std::string shopItems;
    for (std::size_t i = 0; i < SaveGameData::kShopItemCount; ++i) {
        shopItems += std::string(i == 0 ? "        true" : ",\n        false");
    }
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
    EXPECT_FALSE(std::filesystem::exists(UnreadablePath()));
}

TEST_F(SaveGameTest, DigestCoversTheTextUpToTheLastKeyName) {
    EXPECT_EQ(SaveFile::Digest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string text = "{\"AdAction\": \"HashOfContents\", \"HashOfContents\": \"anything\"}";
    EXPECT_EQ(SaveFile::Digest(text), Sha256Hex("{\"AdAction\": \"HashOfContents\", \"HashOfContents"));
    // At position 0 only: the whole text.
    EXPECT_EQ(SaveFile::Digest("HashOfContents: x"), Sha256Hex("HashOfContents: x"));
}

TEST_F(SaveGameTest, ARoundTripKeepsEveryMemberAndTheOrderOfLists) {
    SaveGameController* save = Launch();
    SaveGameData& data = save->SaveGameData();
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
    ASSERT_EQ(save->SaveGame(), SaveGameController::SaveResult::Written);
    // Floats print as their shortest text, not as a widened double.
    EXPECT_NE(ReadFile(SavePath()).find("\"AlphaModifier\": 0.3,"), std::string::npos);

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
    ASSERT_EQ(again->SaveGame(), SaveGameController::SaveResult::Written);
    EXPECT_EQ(ReadFile(SavePath()), before);
    // Nothing but the save is left in the folder (no temporary files).
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(dataDir), std::filesystem::directory_iterator()),
        1);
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
        data.Version = Application::Version();
        data.Coin = 5;
        WriteSignedFile(data);
        std::string text = ReadFile(SavePath());
        c.edit(text);
        WriteFile(SavePath(), text);

        SaveGameController* save = Relaunch();
        EXPECT_TRUE(save->Hacked());
        EXPECT_EQ(save->SaveGameData().Coin, c.coin);
        save->SaveGameData().Coin += 1;
        EXPECT_EQ(save->SaveGame(), SaveGameController::SaveResult::SkippedHacked);
        save->EraseGame();
        EXPECT_EQ(ReadFile(SavePath()), text);
    }
}

TEST_F(SaveGameTest, AFileFromAnotherVersionKeepsAllButThePrivacyAnswers) {
    SaveGameData old;
    old.Version = "0.0.1-old";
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
    ASSERT_EQ(save->SaveGame(), SaveGameController::SaveResult::Written);
    EXPECT_EQ(SaveFile::FromText(ReadFile(SavePath())).Version, Application::Version());
}

TEST_F(SaveGameTest, MembersMissingFromAnOlderFileTakeTheDefaults) {
    // An older game's file: no shop, no ad members; signed as it was written.
    std::string covered = "{\n    \"Version\": \"" + Application::Version() +
                          "\",\n    \"Coin\": 40,\n    \"Unknown\": [1, 2],\n    \"HashOfContents";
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
    save->SaveGameData().AdAction = "HashOfContents\": \"0000\"}";
    ASSERT_EQ(save->SaveGame(), SaveGameController::SaveResult::Written);
    SaveGameController* again = Relaunch();
    EXPECT_FALSE(again->Hacked());
    EXPECT_EQ(again->SaveGameData().AdAction, "HashOfContents\": \"0000\"}");
}

TEST_F(SaveGameTest, AnUnreadableFileIsKeptAsideOnceAndReplacedByDefaults) {
    const std::string damaged[] = {
        "",                                         // empty
        "{\n    \"Version\": \"0.1.0\",\n    \"Co", // truncated mid-write
        "{\"Coin\": \"lots\"}",                     // a member of the wrong kind
        "{\"Coin\": 99999999999}",                  // out of range
        "[1, 2, 3]",                                // not a record
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        WriteFile(SavePath(), text);
        testsupport::LogCapture log;
        SaveGameController* save = Relaunch();
        EXPECT_FALSE(save->Hacked());
        EXPECT_EQ(save->SaveGameData().Coin, 0);
        // The copy beside holds the damaged text; the game's file is a fresh save.
        EXPECT_EQ(ReadFile(UnreadablePath()), text);
        const std::string fresh = ReadFile(SavePath());
        EXPECT_EQ(SaveFile::FromText(fresh).HashOfContents, SaveFile::Digest(fresh));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(SaveGameTest, StorageThatCanNeitherBeWrittenNorReadEndsWithDefaultsInMemory) {
    struct Case {
        const char* name;
        void (*prepare)(const std::filesystem::path& dataDir);
    };
    const Case cases[] = {
        // The folder's place is taken by a file: nothing can be created in it.
        {"no folder",
         [](const std::filesystem::path& dir) {
             WriteFile(dir / "blocked", "x");
             Application::SetPersistentDataPath(dir / "blocked");
         }},
        // The save's name is a folder that cannot be moved aside or replaced.
        {"save is a folder",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directories(dir / "GameData.dat" / "inside");
             std::filesystem::create_directories(dir / "GameData.dat.unreadable" / "inside");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        Application::SetPersistentDataPath(dataDir);
        c.prepare(dataDir);
        testsupport::LogCapture log;
        SaveGameController* save = Launch();
        EXPECT_FALSE(save->Hacked());
        EXPECT_EQ(save->SaveGameData().Coin, 0);
        EXPECT_TRUE(log.Contains("cannot write a new save file"));
        // A later save tries again, fails again and says so, without looping.
        save->SaveGameData().Coin = 3;
        EXPECT_EQ(save->SaveGame(), SaveGameController::SaveResult::Failed);
        EXPECT_EQ(save->SaveGameData().Coin, 3);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
            const std::string name = entry.path().filename().string();
            const bool temporary = name.rfind("GameData.dat.", 0) == 0 && name != "GameData.dat.unreadable";
            EXPECT_FALSE(temporary) << "left behind: " << entry.path();
        }
        Application::SetPersistentDataPath(dataDir);
    }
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
    data.ResetGame();
    SaveGameData expected;
    expected.Version = "v";
    expected.UIRateGameEnabled = false;
    expected.UIRateGameNextShowTime = 8;
    expected.AdAction = "a";
    expected.FirstInstallAndroid = true;
    expected.HashOfContents = "h";
    EXPECT_EQ(SaveFile::ToText(data), SaveFile::ToText(expected));
}

TEST_F(SaveGameTest, ASecondControllerDestroysItselfAndTheFirstStaysInUse) {
    SaveGameController* first = Launch();
    first->SaveGameData().Coin = 8;
    SceneObject* second = SceneObject::Create("Another Save Game");
    second->AddComponent<SaveGameController>();
    Frames(1);
    EXPECT_EQ(SaveGameController::Instance(), first);
    EXPECT_EQ(FindObject("Another Save Game"), nullptr);
    EXPECT_EQ(first->SaveGameData().Coin, 8);
}

} // namespace
