// validate, fix and the text editing under them, on the shipped data and on
// copies of it with faults planted: every fault is found with its file, object
// and field; fix writes what it can work out, keeps each file's layout and
// finds nothing to do the second time.

#include "support/DataFolderTest.h"

#include "editor/BitbucketAsset.h"
#include "editor/FixCommand.h"
#include "editor/JsonText.h"
#include "editor/ValidateCommand.h"


namespace {

// Runs the validate and fix tools on the shipped data and on a scratch copy with faults planted by
// text replacement. The copy becomes the asset root, so both tools work on it and the shipped
// files stay untouched. Validation returns one line per problem, and fixing returns its changes
// and errors separately. The JSON text editor that edits members in place is tested on its own at
// the end.
class DataToolsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        editor::BitbucketAsset::RegisterTypes();
    }
    // A copy of the shipped data under a folder named like ours, so the store
    // pages of the copy are the game's.
    std::filesystem::path CopyOfShippedData() {
        const std::filesystem::path assets = dataDir / "bolt-brawl" / "assets";
        // Only the parent is made here; the recursive copy creates the assets folder itself.
        std::filesystem::create_directories(assets.parent_path());
        std::filesystem::copy(GAME_ASSETS, assets, std::filesystem::copy_options::recursive);
        engine::Assets::SetRoot(assets);
        return assets;
    }
    static void Replace(const std::filesystem::path& file, const std::string& from, const std::string& to) {
        std::string text = ReadFile(file);
        const std::size_t at = text.find(from);
        // The text must match exactly, spaces and line breaks included, and only its first
        // occurrence is replaced. A failed assertion leaves this helper but not the calling test,
        // which runs on with the fault unplanted.
        ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
        text.replace(at, from.size(), to);
        WriteFile(file, text);
    }
    // Whether one of `lines` holds every piece, in order.
    static bool AnyLineHas(const std::vector<std::string>& lines, std::initializer_list<const char*> pieces) {
        for (const std::string& line : lines) {
            std::size_t at = 0;
            bool all = true;
            for (const char* piece : pieces) {
                // Each search starts where the previous piece began, not where it ended, so the
                // pieces must come in order but may overlap.
                at = line.find(piece, at);
                if (at == std::string::npos) {
                    all = false;
                    break;
                }
            }
            if (all) {
                return true;
            }
        }
        return false;
    }
    // An empty list gives an empty string, so comparing the result with "" both checks for no
    // problems and prints the problems when there are some.
    static std::string All(const std::vector<std::string>& lines) {
        std::string all;
        for (const std::string& line : lines) {
            all += line + "\n";
        }
        return all;
    }
};

TEST_F(DataToolsTest, TheShippedDataHasNoProblems) {
    engine::Assets::SetRoot(GAME_ASSETS);
    EXPECT_EQ(All(editor::ValidateDataFolder()), "");
}

TEST_F(DataToolsTest, EveryPlantedFaultIsFoundWithItsFileObjectAndField) {
    const std::filesystem::path assets = CopyOfShippedData();
    Replace(assets / "templates/game/Controllers.json",
            "\"https://play.google.com/store/apps/details?id=com.nimbrel.boltbrawl\"", "\"\"");
    // New members are planted by replacing a known one with itself plus the additions. The reward
    // is set to an amount of 0, which a rewarded video may not pay.
    Replace(assets / "templates/game/Controllers.json", "\"_buildType\": \"PublishBuild\"",
            "\"_buildType\": \"PublishBuild\", \"_currencyRewardVideoAdRewardAmountType\": \"SetToAmount\", "
            "\"_currencyRewardVideoAdRewardAmount\": 0");
    // Flipping the flag is enough to plant a fault, because the file already holds a weight other
    // than 1 that the flag now hides.
    Replace(assets / "config/PatternAsset.json", "\"HidePatternProbability\": false", "\"HidePatternProbability\": true");
    // This one edit causes two of the problems expected below: the address is not https, and the
    // cipherKey field is reported as well.
    Replace(assets / "settings/ads.json", "\"feedEndpoint\": \"\"", "\"feedEndpoint\": \"http://ads.example/{dataobject}\"");
    std::vector<std::string> found = editor::ValidateDataFolder();
    // The dictionary key between the brackets is left out by splitting the text into pieces, so
    // the check does not depend on which entry is reported.
    EXPECT_TRUE(AnyLineHas(found, {"config/PatternAsset.json: field 'PatternDictionary[", "].value.PatternProbabilityValue'",
                                   "hidden by HidePatternProbability"}))
        << All(found);
    EXPECT_TRUE(AnyLineHas(found, {"settings/ads.json: field 'feedEndpoint': must be an https address"})) << All(found);
    EXPECT_TRUE(AnyLineHas(found, {"settings/ads.json: field 'cipherKey'"})) << All(found);
    // The fault was planted in a template, but it is reported against the scene that uses the
    // template, with the object's path in that scene.
    EXPECT_TRUE(AnyLineHas(found, {"scenes/Game.json: object 'Controllers/Game Controller': field '_androidURL': is empty"}))
        << All(found);
    EXPECT_TRUE(AnyLineHas(found, {"scenes/Game.json: object 'Controllers/Game Controller': field "
                                   "'_currencyRewardVideoAdRewardAmount': a rewarded video must pay"}))
        << All(found);

    // Faults the loader itself refuses; a scene that cannot load hides its own checks.
    Replace(assets / "resources/PoolCollection.json", "\"Amount\": 12", "\"Amount\": 12000");
    // A word where a number belongs, so the template cannot be read as written.
    Replace(assets / "templates/arena/BoltCoin.json", "\"radius\": 0.32", "\"radius\": \"wide\"");
    found = editor::ValidateDataFolder();
    EXPECT_TRUE(AnyLineHas(found, {"resources/PoolCollection.json", "PooledDefaultDictionary[0].Amount"})) << All(found);
    EXPECT_TRUE(AnyLineHas(found, {"templates/arena/BoltCoin.json", "'Bolt Coin'", "radius"})) << All(found);
    // AnyLineHas cannot tell one report from two, so the lines are counted here.
    std::size_t poolLines = 0;
    for (const std::string& line : found) {
        poolLines += line.find("PooledDefaultDictionary[0].Amount") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(poolLines, 1u) << "said once, though the scene meets it again: " << All(found);
}

TEST_F(DataToolsTest, FixWritesTheStorePagesKeepsTheLayoutAndIsIdempotent) {
    const std::filesystem::path assets = CopyOfShippedData();
    const std::filesystem::path controllers = assets / "templates/game/Controllers.json";
    // Read before any edit, because the expected result is built from the shipped text.
    const std::string shipped = ReadFile(controllers);
    // As the file was before the store pages were ever written, with a bad Apple id.
    Replace(controllers, ",\n              \"_androidURL\": \"https://play.google.com/store/apps/details?id=com.nimbrel.boltbrawl\"", "");
    // The comma and line break before the member go with it, so the file stays valid JSON.
    Replace(controllers, ",\n              \"_iOSURL\": \"https://apps.apple.com/ca/app/id0?mt=8\"", "");
    Replace(controllers, "\"_buildType\": \"PublishBuild\"", "\"_buildType\": \"PublishBuild\",\n              \"_appleID\": -5");
    // Probabilities the file hides go back to 1; the file keeps its layout otherwise.
    Replace(assets / "config/PatternAsset.json", "\"HidePatternProbability\": false", "\"HidePatternProbability\": true");
    // Makes sure the planted faults are visible first; otherwise the clean result after the fix
    // would prove nothing.
    ASSERT_FALSE(All(editor::ValidateDataFolder()).empty());

    const editor::FixReport first = editor::FixDataFolder(false);
    EXPECT_TRUE(first.errors.empty()) << All(first.errors);
    std::size_t patternChanges = 0;
    for (const std::string& change : first.changes) {
        // Just one of the changed weights goes from 0.8 to 1, so this exact wording must occur
        // once among the changes.
        patternChanges += change.starts_with("config/PatternAsset.json: field 'PatternDictionary[") &&
                          change.ends_with(".value.PatternProbabilityValue': 0.8 -> 1") ? 1 : 0;
    }
    EXPECT_EQ(patternChanges, 1u) << All(first.changes);
    // Two store pages and the Apple id make three, and five weights make eight changes in all.
    EXPECT_EQ(first.changes.size(), 3u + 5u) << "the store pages, the Apple id and five weights: " << All(first.changes);
    std::string expected = shipped;
    const std::string buildType = "\"_buildType\": \"PublishBuild\"";
    // The Apple id is the one difference from the shipped file, since -5 becomes 0 and the member
    // stays. The store pages need no edit here: the fix has to put them back exactly where the
    // shipped text has them.
    expected.insert(expected.find(buildType) + buildType.size(), ",\n              \"_appleID\": 0");
    EXPECT_EQ(ReadFile(controllers), expected) << "only the three values changed, each in the file's own layout";
    EXPECT_EQ(All(editor::ValidateDataFolder()), "");

    // The second run works on the output of the first, so a change listed here would mean the fix
    // does not settle.
    const editor::FixReport second = editor::FixDataFolder(false);
    EXPECT_TRUE(second.changes.empty()) << All(second.changes);
    EXPECT_TRUE(second.errors.empty()) << All(second.errors);
}

TEST(JsonTextTest, MembersAreSetInPlaceOrAddedInTheLayoutAroundThem) {
    using Steps = std::vector<engine::DataPathStep>;
    // Each case sets member "b" to "x" in the object reached by the steps; no steps means the
    // outermost object.
    struct Case {
        const char* text;
        Steps object;
        const char* expected;
    };
    // In turn: an existing value is replaced with the odd spacing around it kept, a member is
    // added on the same line, one is added on its own line with its neighbour's indentation, and
    // one goes into an empty object without a comma.
    const Case cases[] = {
        {"{\"a\": 1,  \"b\" :2}", {}, "{\"a\": 1,  \"b\" :\"x\"}"},
        {"{\"a\": 1, \"c\": [1, 2]}", {}, "{\"a\": 1, \"c\": [1, 2], \"b\": \"x\"}"},
        {"{\n  \"list\": [\n    {\n      \"k\": true\n    }\n  ]\n}", {std::string("list"), std::size_t{0}},
         "{\n  \"list\": [\n    {\n      \"k\": true,\n      \"b\": \"x\"\n    }\n  ]\n}"},
        {"{\"o\": {}}", {std::string("o")}, "{\"o\": {\"b\": \"x\"}}"},
    };
    for (const Case& c : cases) {
        auto parsed = editor::JsonText::Parse(c.text);
        // Parse returns either the editable text or an error string, so the kind is checked before
        // it is unpacked.
        ASSERT_TRUE(std::holds_alternative<editor::JsonText>(parsed)) << c.text;
        editor::JsonText& json = std::get<editor::JsonText>(parsed);
        // The value is given as finished JSON text, which is why a string goes through JsonString
        // first, while a number can be passed bare as below.
        ASSERT_TRUE(json.SetMember(c.object, "b", editor::JsonString("x"))) << c.text;
        EXPECT_EQ(json.Text(), c.expected);
    }
    auto parsed = editor::JsonText::Parse("{\"a\": [1]}");
    editor::JsonText& json = std::get<editor::JsonText>(parsed);
    EXPECT_FALSE(json.SetMember({std::string("a")}, "b", "1")) << "a list holds no members";
    // Asked again to show that a refusal leaves nothing behind: the answer is the same and the
    // text below is unchanged.
    EXPECT_FALSE(json.SetMember({std::string("a")}, "b", "1"));
    EXPECT_EQ(json.Text(), "{\"a\": [1]}");
    // A member without a value is not valid JSON, so the result holds the error string.
    EXPECT_TRUE(std::holds_alternative<std::string>(editor::JsonText::Parse("{\"a\": }")));
}

} // namespace
