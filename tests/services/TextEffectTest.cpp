// Floating text effects from their pool: what each record shows, and the
// animation's end sending the effect back. Fixture: tests/fixtures/pools/text.

#include "support/EngineFixture.h"

#include "services/PoolController.h"
#include "services/TextEffect.h"
#include "services/TextEffectAsset.h"

#include "engine/Core.h"
#include "engine/animation/Animation.h"
#include "engine/ui/UI.h"

#include <filesystem>

using namespace engine;
using game::PoolController;
using game::TextEffect;
using game::PoolType::DefaultType;

namespace {

// Takes floating text effects from their pool, fills them in from keyed records and follows them
// back to their container. Show does what a caller has to do, in order: take, move to the canvas,
// activate, then Setup with the record and the text. One test returns each effect by hand, while
// the other only lets frames pass and expects the end of the animation to do the same.
class TextEffectTest : public testsupport::EngineTest {
protected:
    PoolController* pools = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(std::filesystem::path(TEST_FIXTURES) / "pools" / "text");
        SceneManager::LoadSceneNow("TextEffectGame");
        pools = PoolController::Instance();
        ASSERT_NE(pools, nullptr);
    }

    // Taken and shown on the world canvas, as a caller of the pool does.
    TextEffect* Show(const char* key, const char* text) {
        SceneObject* object = pools->GetPooledObject(DefaultType::TextEffect);
        // EXPECT and not ASSERT, because gtest's fatal checks work only in functions that return
        // void.
        EXPECT_NE(object, nullptr);
        object->GetTransform().SetParent(&FindObject("World Canvas")->GetTransform());
        object->SetActive(true);
        auto* effect = object->GetComponent<TextEffect>();
        const game::TextEffectData* data =
            game::TextEffectAsset::Instance().TextEffectDataDictionary.Find(key);
        EXPECT_NE(data, nullptr);
        effect->Setup(*data, text);
        return effect;
    }
};

TEST_F(TextEffectTest, EachRecordShowsItsImageItsTextOrBoth) {
    struct Case {
        const char* key;
        bool image, text;
    };
    for (const Case c : {Case{"Score", false, true}, Case{"Coin", true, false}, Case{"Bonus", true, true}}) {
        SCOPED_TRACE(c.key);
        // Every record gets the same text, so Coin shows that the record, not the string, decides
        // whether text is displayed.
        TextEffect* effect = Show(c.key, "+3");
        ASSERT_NE(effect->Image(), nullptr);
        ASSERT_NE(effect->Text(), nullptr);
        EXPECT_EQ(effect->Image()->Enabled(), c.image);
        EXPECT_EQ(effect->Text()->Enabled(), c.text);
        if (c.image) {
            EXPECT_EQ(effect->Image()->GetSprite(), Assets::Load<Sprite>("sprites/Coin.svg"));
        }
        if (c.text) {
            EXPECT_EQ(effect->Text()->GetText(), "+3");
        }
        EXPECT_EQ(effect->Animator()->Controller(), Assets::Load<AnimatorController>("animation/Float.json"));
        // Sent back by hand, so no effect is left on the canvas when the next record is shown.
        effect->ReturnToPool();
    }
}

TEST_F(TextEffectTest, TheEndOfItsAnimationReturnsTheEffectToItsPool) {
    TextEffect* effect = Show("Score", "+1");
    Frames(20);
    EXPECT_TRUE(effect->Object().ActiveSelf()) << "a third of a second into half a second";
    // Forty frames in all, about 0.67 seconds at 60 a second, which is past the half-second end.
    Frames(20);
    EXPECT_FALSE(effect->Object().ActiveSelf());
    EXPECT_EQ(effect->GetTransform().Parent()->Object().Name(), "TextEffect Container");
    EXPECT_EQ(pools->GetPooledObject(DefaultType::TextEffect), &effect->Object()) << "offered again";
}

} // namespace
