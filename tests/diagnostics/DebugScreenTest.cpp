// The debug panel's corner groups and the on-screen console: placing, colours,
// the rolling limit, a tap to clear, and the panel drawn only when asked for.

#include "support/EngineFixture.h"

#include "diagnostics/DebugController.h"
#include "diagnostics/Debug.h"
#include "diagnostics/DebugException.h"
#include "diagnostics/DebugScreen.h"

#include "engine/Core.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {

using game::DebugController;
using Anchor = DebugController::AnchorType;

// Loads a small debug panel scene and checks the panel's six corner groups and the console that
// sits in one of them. Whether the panel is drawn is a request made before the scene loads, and an
// engine reset clears it. Console tests then log directly, through the Debug facade or through the
// exception hook, and compare the coloured entries. The Panel and Console helpers dereference what
// they find, so a scene must be launched first.
class DebugScreenTest : public testsupport::EngineTest {
protected:
    static DebugController& Panel() { return *DebugController::Instance(); }
    static game::DebugScreen& Console() {
        // Inactive objects are included because the console has to be found even while the panel's
        // canvas is hidden or the console itself is switched off.
        return *engine::FindFirst<game::DebugScreen>(engine::IncludeInactive::Yes);
    }
    static void Launch(const char* scene = "ScreenDebugPanel") {
        engine::SceneManager::LoadSceneNow(scene);
        Frames(1);
    }
};

TEST_F(DebugScreenTest, ThePanelIsDrawnOnlyWhenAskedFor) {
    Launch();
    EXPECT_FALSE(Panel().DebugCanvas()->Object().ActiveSelf());

    engine::Engine::Reset();
    engine::Assets::SetRoot(TEST_FIXTURES);
    // The order matters: the reset would forget this request, so it comes after the reset and
    // before the scene is loaded. The asset root is set again for the same launch.
    DebugController::SetPanelShown(true);
    Launch();
    EXPECT_TRUE(Panel().DebugCanvas()->Object().ActiveSelf());
    engine::Engine::Reset();
    EXPECT_FALSE(DebugController::PanelShown()) << "a reset forgets the request";
}

TEST_F(DebugScreenTest, ElementsGoToTheirCornerAndEmptyCornersHide) {
    Launch();
    // Listed in the order of the anchor values, since the loops use one index for both.
    const char* names[] = {"Top Left",    "Top Center",    "Top Right",
                           "Bottom Left", "Bottom Center", "Bottom Right"};
    for (int i = 0; i < DebugController::kAnchorCount; ++i) {
        const auto anchor = static_cast<Anchor>(i);
        ASSERT_NE(Panel().Group(anchor), nullptr);
        EXPECT_EQ(Panel().Group(anchor)->Name(), names[i]);
        // Only the console's corner holds anything.
        EXPECT_EQ(Panel().Group(anchor)->ActiveSelf(), anchor == Anchor::BottomRight) << names[i];
        EXPECT_EQ(Panel().GroupImage(anchor)->GetColor(), engine::Color(0, 0, 0, 0.35f));
    }
    EXPECT_EQ(Console().ScreenRectTransform()->Parent(), &Panel().Group(Anchor::BottomRight)->GetTransform());

    using engine::ui::Alignment;
    // Also in anchor order. The two centre groups differ: Top Center aligns to the right and
    // Bottom Center to the left, and the bottom corners use upper alignments too.
    const Alignment alignments[] = {Alignment::UpperLeft, Alignment::UpperRight, Alignment::UpperRight,
                                    Alignment::UpperLeft, Alignment::UpperLeft,  Alignment::UpperRight};
    engine::SceneObject* element =
        engine::SceneObject::Create("Element", nullptr, engine::TransformKind::Rect);
    auto* text = element->AddComponent<engine::ui::Text>();
    for (int i = 0; i < DebugController::kAnchorCount; ++i) {
        const auto anchor = static_cast<Anchor>(i);
        // One element travels through the corners in turn, so each call has to move it to the new
        // group, show that group, and hide the one left empty.
        Panel().SetAnchorPosition(anchor, *element->GetRectTransform(), *text);
        EXPECT_EQ(text->GetAlignment(), alignments[i]) << names[i];
        EXPECT_EQ(element->GetTransform().Parent(), &Panel().Group(anchor)->GetTransform());
        EXPECT_TRUE(Panel().Group(anchor)->ActiveSelf());
        // The corner it left is hidden again (unless the console keeps it).
        if (i > 0 && static_cast<Anchor>(i - 1) != Anchor::BottomRight) {
            EXPECT_FALSE(Panel().Group(static_cast<Anchor>(i - 1))->ActiveSelf());
        }
    }
    // The value 9 names no corner. The loop left the element in Bottom Right, and it must still be
    // there after this call, which also shows that the text argument is optional.
    Panel().SetAnchorPosition(static_cast<Anchor>(9), *element->GetRectTransform());
    EXPECT_EQ(element->GetTransform().Parent(), &Panel().Group(Anchor::BottomRight)->GetTransform());
}

TEST_F(DebugScreenTest, TheConsoleKeepsTheLastFourEntriesInTheirColours) {
    DebugController::SetPanelShown(true);
    Launch();
    game::DebugScreen& console = Console();
    console.Log("one");
    console.LogWarning("two");
    console.LogError("three");
    console.LogException("four");
    // Each entry carries its own colour tag and its own newline, so the text is simply the entries
    // joined in order.
    EXPECT_EQ(console.ScreenText()->GetText(), "<#FFFFFFFF>one</color>\n<#ECE058FF>two</"
                                               "color>\n<#F95B5BFF>three</color>\n<#E35BF9FF>four</color>\n");
    // The fifth entry pushes out "one", which makes "two" the oldest.
    console.Log("five");
    EXPECT_EQ(console.TextArray().size(), 4u);
    EXPECT_EQ(console.TextArray().front(), "<#ECE058FF>two</color>\n");
    EXPECT_FALSE(console.ScreenText()->Wrapping());
    EXPECT_TRUE(console.ScreenText()->Overlay());

    // A tap on the console empties it.
    console.ScreenRectTransform()->Object().GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(console.ScreenText()->GetText(), "");
    // Only the new entry may appear, which proves that the tap dropped the stored entries and not
    // just the displayed text.
    console.Log("six");
    EXPECT_EQ(console.ScreenText()->GetText(), "<#FFFFFFFF>six</color>\n");
}

TEST_F(DebugScreenTest, TheFacadeAndTheExceptionHookWriteToTheConsole) {
    DebugController::SetPanelShown(true);
    Launch();
    // The exception reaches the console by way of this component, while the warning goes through
    // the facade.
    engine::FindObjectByPath("Debug")->AddComponent<game::DebugException>();
    game::Debug::LogWarning("careful");
    engine::Log::Exception(std::runtime_error("broken"), "a test");
    const std::vector<std::string>& entries = Console().TextArray();
    // One warning and two entries for the exception make three, under the limit of four, so
    // nothing has rolled off.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], "<#ECE058FF>careful</color>\n");
    // The exception's message, then the innermost frame of its trace.
    EXPECT_NE(entries[1].find("<#E35BF9FF>std::runtime_error: broken"), std::string::npos) << entries[1];
    EXPECT_EQ(entries[2].rfind("<#E35BF9FF>", 0), 0u) << entries[2];
}

TEST_F(DebugScreenTest, AConsoleSwitchedOffAtCreationBuildsNothingAndIgnoresMessages) {
    Launch("ScreenDebugPanelQuiet");
    game::DebugScreen& console = Console();
    EXPECT_EQ(console.ScreenText(), nullptr);
    // Enabling the console later does not make up for what was skipped at creation: it still has
    // no text, and messages are still dropped.
    console.SetEnabled(true);
    console.Log("ignored");
    EXPECT_TRUE(console.TextArray().empty());
}

} // namespace
