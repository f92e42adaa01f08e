// The paging scroll view: where pages sit, turning pages with the buttons, the
// swipe rule, and views without pages. Drags are given to the scroller the way
// the event system gives them (begin, first move, end) with the content moved
// in between, as the scroll view itself would move it.

#include "support/EngineFixture.h"

#include "ui/UIScrollRectSnapScroll.h"

#include "engine/ui/PointerEventData.h"
#include "engine/ui/UI.h"

namespace {

using game::UIScrollRectSnapScroll;

// Loads a scene with three views (three pages sideways, an upright one, an empty one) and runs one
// frame before a test looks at them. The helpers look objects up by path on each call and
// dereference the result, so the scene has to keep these names.
class SnapScrollTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::SetRoot(std::string(TEST_FIXTURES) + "/shop");
        engine::SceneManager::LoadSceneNow("SnapScroll");
        Frames(1);
    }

    static UIScrollRectSnapScroll& View(const char* name = "Canvas/View") {
        return *engine::FindObjectByPath(name)->GetComponent<UIScrollRectSnapScroll>();
    }
    static engine::RectTransform& Content(const char* name = "Canvas/View") {
        return *engine::FindObjectByPath(std::string(name) + "/Content")->GetRectTransform();
    }
    static engine::ui::Button& Button(const char* name) {
        return *engine::FindObjectByPath(std::string("Canvas/") + name)->GetComponent<engine::ui::Button>();
    }
    static float LabelAlpha(const char* name) {
        return engine::FindObjectByPath(std::string("Canvas/") + name + "/Label")
            ->GetComponent<engine::ui::Text>()
            ->Alpha();
    }

    // A drag that moves the content by `dx` over `seconds`.
    static void Drag(float dx, double seconds) {
        UIScrollRectSnapScroll& view = View();
        engine::ui::PointerEventData event;
        view.OnBeginDrag(event);
        view.OnDrag(event);
        // Rounded to whole frames at 60 per second: 0.1 s gives 6 frames and 0.5 s gives 30.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        engine::RectTransform& content = Content();
        // Each step is worked out from this start rather than added to the last position, so the
        // content ends at dx exactly, whatever moved it in between. A drag of -60 over 6 frames
        // steps through -10, -20 and so on.
        const engine::Vector2 start = content.AnchoredPosition();
        for (int i = 1; i <= frames; ++i) {
            // The frame runs before the move, so no frame passes between the last move and the end
            // of the drag.
            Frames(1);
            content.SetAnchoredPosition(start + engine::Vector2{dx * static_cast<float>(i) / frames, 0.0f});
        }
        view.OnEndDrag(event);
    }
    // 90 frames are 1.5 s, time enough for a snap to finish.
    static void Settle() { Frames(90); }
};

TEST_F(SnapScrollTest, PagesSitOneViewApartAndTheContentShowsEachByItsNegative) {
    UIScrollRectSnapScroll& view = View();
    ASSERT_EQ(view.PageCount(), 3);
    const float pageX[] = {-300.0f, 0.0f, 300.0f};
    for (int i = 0; i < 3; ++i) {
        const auto* page = engine::FindObjectByPath("Canvas/View/Content/Page " + std::to_string(i + 1));
        EXPECT_EQ(page->GetRectTransform()->AnchoredPosition(), (engine::Vector2{pageX[i], 0.0f}));
        // To show a page the content moves the opposite way: the first page sits at -300, so the
        // content goes to 300.
        EXPECT_EQ(view.PagePositionList()[static_cast<std::size_t>(i)], (engine::Vector2{-pageX[i], 0.0f}));
    }
    EXPECT_EQ(view.FastSwipeThresholdMaxLimit(), 300);
    EXPECT_EQ(Content().AnchoredPosition(), (engine::Vector2{300.0f, 0.0f}));

    // Upright views page downwards.
    UIScrollRectSnapScroll& tall = View("Canvas/Tall View");
    EXPECT_FALSE(tall.Horizontal());
    // Read by the same negative rule: the first page sits at y 60 and the second at -60, which is
    // below it.
    EXPECT_EQ(tall.PagePositionList()[0], (engine::Vector2{0.0f, -60.0f}));
    EXPECT_EQ(tall.PagePositionList()[1], (engine::Vector2{0.0f, 60.0f}));
}

TEST_F(SnapScrollTest, PageButtonsTurnPagesAndFadeWhereThereIsNoPage) {
    UIScrollRectSnapScroll& view = View();
    EXPECT_FALSE(Button("Previous").Interactable());
    EXPECT_TRUE(Button("Next").Interactable());
    EXPECT_FLOAT_EQ(LabelAlpha("Previous"), 0.4f);
    EXPECT_FLOAT_EQ(LabelAlpha("Next"), 1.0f);

    // There is no page before the first, so not even an animation may start.
    view.PreviousPage();
    EXPECT_EQ(view.CurrentPage(), 0);
    EXPECT_FALSE(view.Lerping());

    // Two turns with no frame between them: the second has to count from the page being headed
    // for, not from where the content still is, to end on page 2.
    view.NextPage();
    view.NextPage();
    Settle();
    EXPECT_EQ(view.CurrentPage(), 2);
    EXPECT_EQ(Content().AnchoredPosition(), (engine::Vector2{-300.0f, 0.0f}));
    EXPECT_TRUE(view.OnLastPage());
    EXPECT_FALSE(Button("Next").Interactable());
    EXPECT_FLOAT_EQ(LabelAlpha("Next"), 0.4f);
    // On the last page, next stays there.
    view.NextPage();
    Settle();
    EXPECT_EQ(view.CurrentPage(), 2);

    // With three pages 3 is one past the end, so the call is ignored and not clamped to some other
    // move.
    view.SetPageNoAnimation(3);
    EXPECT_EQ(view.CurrentPage(), 2);
    view.SetPageNoAnimation(1);
    EXPECT_EQ(Content().AnchoredPosition(), (engine::Vector2{0.0f, 0.0f}));
    EXPECT_TRUE(Button("Previous").Interactable());
    EXPECT_TRUE(Button("Next").Interactable());
}

TEST_F(SnapScrollTest, AQuickShortSwipeTurnsOnePageAnyOtherDragSettlesOnTheNearest) {
    struct Case {
        const char* what;
        float dx;
        double seconds;
        int page;
    };
    // From the middle page (content at 0).
    const Case cases[] = {
        {"quick swipe left", -60.0f, 0.1, 2},
        {"quick swipe right", 60.0f, 0.1, 0},
        {"a nudge", -2.0f, 0.1, 1},
        {"slow drag most of a page", -200.0f, 0.5, 2},
        {"slow drag a little", -100.0f, 0.5, 1},
        {"quick fling past a whole page", 340.0f, 0.1, 0},
    };
    // The swipe of -60 turns the page although page 1 is still the nearest, while -2 is as quick
    // but too short. The slow drags go by distance alone: -200 is nearer to -300 than to 0, and
    // -100 is nearer to 0. The fling to 340 is nearest to 300, which is page 0.
    for (const Case& c : cases) {
        View().SetPageNoAnimation(1);
        Drag(c.dx, c.seconds);
        Settle();
        EXPECT_EQ(View().CurrentPage(), c.page) << c.what;
        EXPECT_EQ(Content().AnchoredPosition(), View().PagePositionList()[static_cast<std::size_t>(c.page)])
            << c.what;
    }
}

TEST_F(SnapScrollTest, SnappingRunsWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0.0f);
    // The content starts at 300 for page 0 and has to arrive at 0 for page 1, which it can do only
    // on unscaled time.
    View().NextPage();
    Settle();
    EXPECT_FALSE(View().Lerping());
    EXPECT_EQ(Content().AnchoredPosition(), (engine::Vector2{0.0f, 0.0f}));
}

TEST_F(SnapScrollTest, AViewWithoutPagesIgnoresEveryPageTurn) {
    UIScrollRectSnapScroll& empty = View("Canvas/Empty View");
    ASSERT_EQ(empty.PageCount(), 0);
    // The list of page positions is empty here, so each call has to return before it looks up a
    // page.
    empty.NextPage();
    empty.PreviousPage();
    empty.SetPage(2);
    empty.SetPageNoAnimation(0);
    empty.LastPageNoAnimation();
    engine::ui::PointerEventData event;
    empty.OnBeginDrag(event);
    empty.OnDrag(event);
    empty.OnEndDrag(event);
    Frames(2);
    // The current page reads 0 even without pages, so check PageCount before using it as an index.
    EXPECT_EQ(empty.CurrentPage(), 0);
    EXPECT_FALSE(empty.Lerping());
    // Both directions were switched on; it pages sideways.
    EXPECT_TRUE(empty.Horizontal());
}

} // namespace
