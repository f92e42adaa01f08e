// Pointers reach the top-most raycast target; buttons click on press and
// release inside; toggles and sliders follow the pointer.

#include "UiFixture.h"

#include "engine/Reflect.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

// Another component on a button's object that takes the same presses.
class Ripple : public Component, public PointerDownHandler {
    ENGINE_TYPE(Ripple, Component)
public:
    // One entry per press, holding the position the event carried, so a test can check how many
    // presses arrived as well as where they landed.
    std::vector<Vector2> presses;
    void OnPointerDown(PointerEventData& data) override { presses.push_back(data.position); }
};
void Ripple::Describe(TypeBuilder<Ripple>&) {}
ENGINE_DEFINE_TYPE(Ripple)

// Another component on a scroll view's object that hears its drags.
class DragWatcher : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
    ENGINE_TYPE(DragWatcher, Component)
public:
    // Names in the order the calls came, so a test can check that the begin is first, the end last
    // and the rest are drags.
    std::vector<std::string> events;
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};
void DragWatcher::Describe(TypeBuilder<DragWatcher>&) {}
ENGINE_DEFINE_TYPE(DragWatcher)

class EventRoutingTest : public uitest::UiTest {};

// Both buttons are 100 wide: the lower spans x = 50 to 150 and the upper 80 to 180. So x = 120
// hits both, x = 60 the lower alone, and (300, 300) neither.
TEST_F(EventRoutingTest, ClickGoesToTheTopMostTargetOnly) {
    SceneObject& canvas = MakeCanvas();
    int below = 0;
    int above = 0;
    MakeButton("Below", canvas, {100, 100}, {100, 100}, &below);
    MakeButton("Above", canvas, {130, 100}, {100, 100}, &above); // later sibling: drawn on top
    Frames(1);
    MouseMove({120, 100});
    // The press is held over a frame instead of using Click, so the touch that the mouse produces
    // can be looked at while it is still down.
    MouseButton(true, {120, 100});
    Frames(1);
    // An assertion that stops the test, because the next line reads touch 0.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(Input::GetTouch(0).fingerId))
        << "the mouse's touch is the mouse";
    MouseButton(false, {120, 100});
    Frames(2);
    EXPECT_EQ(above, 1);
    Click({120, 100}); // where they overlap
    EXPECT_EQ(above, 2);
    EXPECT_EQ(below, 0);
    Click({60, 100}); // only the lower one
    EXPECT_EQ(below, 1);
    Click({300, 300}); // nothing there
    // Two clicks on the upper button and one on the lower make 3; a click on empty space must add
    // to neither.
    EXPECT_EQ(above + below, 3);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// The front canvas is made first, so creation order alone would favour the back one. Both buttons
// share the same rectangle, which leaves the canvas order to decide who gets the click.
TEST_F(EventRoutingTest, HigherSortingOrderCanvasIsOnTopWhateverItsAge) {
    SceneObject& front = MakeCanvas("Front", 5);
    SceneObject& back = MakeCanvas("Back", 0);
    int frontClicks = 0;
    int backClicks = 0;
    Button& frontButton = MakeButton("FrontButton", front, {100, 100}, {50, 50}, &frontClicks);
    MakeButton("BackButton", back, {100, 100}, {50, 50}, &backClicks);
    Frames(1);
    Click({100, 100});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    // Changed after a click has already been routed, so an order remembered from the first click
    // would give the wrong button here.
    back.GetComponent<Canvas>()->SetSortingOrder(10);
    Click({100, 100});
    EXPECT_EQ(backClicks, 1) << "raised above the other canvas";
    // The back canvas now has order 10 and holds both buttons. The moved one arrives as the later
    // sibling, so it is hit first, while the other's count stays at 1.
    frontButton.GetTransform().SetParent(&back.GetTransform(), false);
    Click({100, 100});
    EXPECT_EQ(frontClicks, 2) << "moved onto the top canvas, over its button";
    EXPECT_EQ(backClicks, 1);
}

// The cover is 200 square and centred on the 100 square button, so it hides the button completely.
// The click count goes up when the cover lets a press through and stays put when it takes it: 1,
// 1, 2, 2, 3.
TEST_F(EventRoutingTest, RaysPassImagesThatAreNotTargetsAndGroupsThatLetThemThrough) {
    SceneObject& canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("Button", canvas, {100, 100}, {100, 100}, &clicks);
    SceneObject& cover = MakeElement("Cover", canvas, {100, 100}, {200, 200});
    Image& image = AddImage(cover, false);
    Frames(1);
    Click({100, 100});
    EXPECT_EQ(clicks, 1) << "a decoration that is not a raycast target lets the press through";

    image.SetRaycastTarget(true);
    Click({100, 100});
    EXPECT_EQ(clicks, 1) << "a raycast target above the button takes the press";

    // Switched off while its object is inactive, it stays out when the object comes back.
    cover.SetActive(false);
    // The change must be remembered although the object is inactive: when the cover is activated
    // again it has to come back as a graphic that rays pass.
    image.SetRaycastTarget(false);
    cover.SetActive(true);
    Click({100, 100});
    EXPECT_EQ(clicks, 2) << "a graphic switched off as a target while inactive";
    image.SetRaycastTarget(true);
    Click({100, 100});
    EXPECT_EQ(clicks, 2) << "switched on again, it takes the press";

    // The image is still a raycast target at this point, so the group alone is what lets the press
    // through. The button lies outside the group, being the cover's sibling, and stays hittable.
    cover.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    Click({100, 100});
    EXPECT_EQ(clicks, 3) << "a canvas group that does not block lets it through again";

    // Asks for the hit directly, without a click. The result is checked for null before its
    // object's name is read.
    Graphic* top = EventSystem::RaycastTopMost({100, 100});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->Object().Name(), "Button");
    EXPECT_FALSE(EventSystem::IsScreenPointOverUI({500, 500}));
}

// The button spans x = 50 to 150 and y = 80 to 120. Presses and clicks are counted apart, since a
// press that slides off must raise the first count but not the second.
TEST_F(EventRoutingTest, ButtonClicksOnlyWhenReleasedOverIt) {
    SceneObject& canvas = MakeCanvas();
    int clicks = 0;
    int downs = 0;
    Button& button = MakeButton("Button", canvas, {100, 100}, {100, 40}, &clicks);
    button.OnPointerDownEvent().AddListener([&] { downs++; });
    Frames(1);

    MouseMove({100, 100});
    MouseButton(true, {100, 100});
    Frames(1);
    EXPECT_EQ(downs, 1);
    // Checked between press and release: the pressed state and the pointer-down event come at
    // once, while the click has to wait for the release.
    EXPECT_EQ(button.CurrentState(), Selectable::State::Pressed);
    EXPECT_EQ(clicks, 0);
    MouseButton(false, {100, 100});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // Highlighted and not Normal, because the pointer still rests on the button after the release.
    EXPECT_EQ(button.CurrentState(), Selectable::State::Highlighted);

    // This press starts on the button, so it brings the pointer-down count to 2 even though no
    // click follows.
    MouseDrag({100, 100}, {400, 400}, 3); // pressed inside, released outside
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.CurrentState(), Selectable::State::Normal);

    // The release over the button is not enough: the press belonged to empty space, so neither
    // count moves.
    MouseDrag({400, 400}, {100, 100}, 3); // pressed outside, released inside
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    Click({100, 100});
    EXPECT_EQ(clicks, 1);
    // The 2 comes from the first press and the drag that began inside; the drag from outside and
    // the click on the disabled button add nothing.
    EXPECT_EQ(downs, 2) << "no pointer-down event while not interactable";
    EXPECT_EQ(button.CurrentState(), Selectable::State::Disabled);

    // The button's own switch goes back on first, so that the group on the canvas is the one thing
    // left that can stop the click.
    button.SetInteractable(true);
    canvas.AddComponent<CanvasGroup>()->SetInteractable(false);
    Click({100, 100});
    EXPECT_EQ(clicks, 1) << "a canvas group above can switch it off too";
}

// The buttons lie apart, spanning x = 60 to 140 and 260 to 340. Both fingers are down together,
// and what the second one does must not disturb the first one's click.
TEST_F(EventRoutingTest, FingersPressButtonsAndEachFingerIsItsOwnPointer) {
    SceneObject& canvas = MakeCanvas();
    int left = 0;
    int right = 0;
    MakeButton("Left", canvas, {100, 100}, {80, 80}, &left);
    MakeButton("Right", canvas, {300, 100}, {80, 80}, &right);
    Frames(1);
    Finger(SDL_FINGERDOWN, 1, {100, 100});
    Finger(SDL_FINGERDOWN, 2, {300, 100});
    Frames(1);
    // The 0 is the engine's own finger number, not SDL's: the fingers were sent to SDL as 1 and 2.
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    EXPECT_TRUE(EventSystem::IsAnyPointerOverUI());
    Finger(SDL_FINGERUP, 1, {100, 100});
    // Moved in the same frame in which the first finger lifts, so one frame has to handle a click
    // for one pointer and a drag off for the other.
    Finger(SDL_FINGERMOTION, 2, {500, 500}); // slides off before lifting
    Frames(1);
    Finger(SDL_FINGERUP, 2, {500, 500});
    Frames(2);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
    // Once lifted, a finger no longer counts as over the UI, even though it left the screen on top
    // of the button.
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
}

TEST_F(EventRoutingTest, PressAndClickHandlersOfOtherComponentsOnTheObjectRunToo) {
    SceneObject& canvas = MakeCanvas();
    int clicks = 0;
    Button& button = MakeButton("Button", canvas, {100, 100}, {80, 80}, &clicks);
    auto owned = std::make_unique<Ripple>();
    // Taken before the move below hands the component over, because the unique pointer can't be
    // used to reach it afterwards.
    Ripple* ripple = owned.get();
    button.Object().AddComponent(std::move(owned));
    // A text child is what the pointer hits; the press climbs to the button.
    auto& label = *MakeElement("Label", button.Object(), {40, 40}, {60, 20}).AddComponent<Text>();
    label.SetText("OK");
    Frames(1);
    // Inside the label and one pixel off the button's centre in both directions, so the position
    // check below tells the pointer's position from the centre of the button.
    Click({101, 99});
    EXPECT_EQ(clicks, 1);
    // Exactly one press, although the hit was on the child: the event climbs to the button's
    // object and reaches the ripple there once. The size is asserted first because the next line
    // reads element 0.
    ASSERT_EQ(ripple->presses.size(), 1u);
    EXPECT_EQ(ripple->presses[0], Vector2(101, 99));
}

TEST_F(EventRoutingTest, ToggleFlipsAndAGroupKeepsOneOn) {
    SceneObject& canvas = MakeCanvas();
    // Builds a toggle whose background image takes the pointer and whose check mark does not. The
    // mark is set as the toggle's graphic, which is what gets hidden when the toggle goes off.
    auto makeToggle = [&](const char* name, Vector2 at) -> Toggle& {
        SceneObject& object = MakeElement(name, canvas, at, {40, 40});
        AddImage(object);
        SceneObject& check = MakeElement("Check", object, {20, 20}, {20, 20});
        Image& mark = AddImage(check, false);
        auto* toggle = object.AddComponent<Toggle>();
        toggle->SetGraphic(&mark);
        return *toggle;
    };
    Toggle& first = makeToggle("First", {100, 100});
    std::vector<bool> changes;
    first.OnValueChanged().AddListener([&](bool on) { changes.push_back(on); });
    Frames(1);
    // A new toggle starts on, so the first click turns it off and the recorded changes read false,
    // then true.
    EXPECT_TRUE(first.IsOn());
    Click({100, 100});
    EXPECT_FALSE(first.IsOn());
    EXPECT_EQ(first.GetGraphic()->AlphaMultiplier(), 0.0f) << "the check mark hides";
    Click({100, 100});
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    auto* group = canvas.AddComponent<ToggleGroup>();
    Toggle& second = makeToggle("Second", {200, 100});
    // The first toggle is on already. Turning the second off before either joins the group means
    // the group starts with one toggle on, and no listener hears of the setup.
    second.SetIsOnWithoutNotify(false);
    first.SetGroup(group);
    second.SetGroup(group);
    Frames(1);
    Click({200, 100});
    EXPECT_TRUE(second.IsOn());
    EXPECT_FALSE(first.IsOn());
    // A second click on the toggle that is on would normally turn it off, but the group refuses
    // while switching off is not allowed.
    Click({200, 100});
    EXPECT_TRUE(second.IsOn()) << "the one that is on stays on";
    group->SetAllowSwitchOff(true);
    // The same click as before, now with switching off allowed, leaves the group with nothing on.
    Click({200, 100});
    EXPECT_FALSE(group->AnyTogglesOn());
}

class SliderTest : public uitest::UiTest {
protected:
    // A slider 200 wide centred at (200, 100): its track runs from x = 100 to 300.
    Slider& MakeSlider() {
        SceneObject& canvas = MakeCanvas();
        SceneObject& object = MakeElement("Slider", canvas, {200, 100}, {200, 20});
        AddImage(object);
        // Anchors from corner to corner with no extra size make a rectangle as large as its
        // parent, so both areas cover the full 200 pixels of the track.
        auto stretch = [](SceneObject& o) {
            o.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
            o.GetRectTransform()->SetSizeDelta({0, 0});
        };
        SceneObject& fillArea = MakeElement("Fill Area", object, {0, 0}, {0, 0});
        stretch(fillArea);
        SceneObject& fill = MakeElement("Fill", fillArea, {0, 0}, {0, 0});
        // Not a raycast target, unlike the handle below, so a press on the filled part reaches the
        // slider's own image and counts as a press on the track.
        AddImage(fill, false);
        SceneObject& handleArea = MakeElement("Handle Area", object, {0, 0}, {0, 0});
        stretch(handleArea);
        SceneObject& handle = MakeElement("Handle", handleArea, {0, 0}, {20, 0});
        AddImage(handle);
        auto* slider = object.AddComponent<Slider>();
        slider->SetFillRect(fill.GetRectTransform());
        slider->SetHandleRect(handle.GetRectTransform());
        // With 10 as the top value, 200 pixels of track give 20 pixels to one unit.
        slider->SetMaxValue(10.0f);
        // Added after the range is set, so the list starts with changes made by the test and not
        // by this setup.
        slider->OnValueChanged().AddListener([this](float v) { values.push_back(v); });
        return *slider;
    }
    std::vector<float> values;
};

TEST_F(SliderTest, PressSetsTheValueAndDraggingFollows) {
    Slider& slider = MakeSlider();
    Frames(1);
    MouseMove({150, 100});
    MouseButton(true, {150, 100});
    Frames(1);
    // x = 150 is 50 pixels into the track: 50 / 200 × 10 = 2.5.
    EXPECT_NEAR(slider.Value(), 2.5f, 1e-3f) << "a press on the track jumps there";
    MouseMove({250, 105});
    Frames(1);
    EXPECT_NEAR(slider.Value(), 7.5f, 1e-3f) << "dragging needs no threshold";
    // Far past the track's end at x = 300. Unclamped it would give 40, and the pointer has long
    // left the slider, so the drag must go on outside it.
    MouseMove({900, 105});
    Frames(1);
    EXPECT_EQ(slider.Value(), 10.0f) << "clamped at the end";
    MouseButton(false, {900, 105});
    Frames(1);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 10.0f);

    // The fill reaches the value and the handle sits on it.
    Frames(1);
    // Anchors are fractions of the area, so the top value of the range puts both at exactly 1.
    EXPECT_EQ(slider.FillRect()->AnchorMax().x, 1.0f);
    EXPECT_EQ(slider.HandleRect()->AnchorMin().x, 1.0f);

    slider.SetWholeNumbers(true);
    // Cleared after the switch to whole numbers, so that the list holds nothing but what the next
    // drag reports.
    values.clear();
    // x = 162 gives 3.1 and x = 163 gives 3.15. Both round to 3, so the drag must report one
    // change and not a second for the same value.
    MouseDrag({162, 100}, {163, 100}, 1);
    EXPECT_EQ(slider.Value(), 3.0f);
    EXPECT_EQ(values, (std::vector<float>{3.0f}));
}

TEST_F(SliderTest, GrabbingTheHandleDoesNotMakeItJump) {
    Slider& slider = MakeSlider();
    slider.SetValue(5.0f); // the handle's centre at x = 200
    Frames(1);
    // The handle spans x = 190 to 210, so the press takes it 5 pixels right of its centre. Keeping
    // that offset, the centre ends at 220, which is 6.0; jumping to the pointer would give 6.25.
    MouseDrag({205, 100}, {225, 100}, 2);
    EXPECT_NEAR(slider.Value(), 6.0f, 1e-3f) << "moved by the 20 pixels dragged, not to the pointer";
}

class ScrollTest : public uitest::UiTest {
protected:
    // A vertical view 200×200 centred at (200, 300) over content 200×1000 at its top.
    ScrollRect& MakeScrollView() {
        SceneObject& canvas = MakeCanvas();
        SceneObject& view = MakeElement("View", canvas, {200, 300}, {200, 200});
        AddImage(view);
        view.AddComponent<RectMask2D>();
        SceneObject& content = MakeElement("Content", view, {0, 0}, {200, 1000});
        RectTransform* rect = content.GetRectTransform();
        // Anchored to the view's top edge with the pivot at the content's own top, so an anchored
        // y of 0 means scrolled to the top and a positive y is the distance scrolled down the
        // content.
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1.0f});
        rect->SetSizeDelta({0, 1000});
        rect->SetAnchoredPosition({0, 0});
        auto* scroll = view.AddComponent<ScrollRect>();
        scroll->SetContent(rect);
        scroll->SetHorizontal(false);
        auto owned = std::make_unique<DragWatcher>();
        // The view owns the watcher once it is added; this plain pointer is for reading its events
        // and is null until the view has been made.
        watcher = owned.get();
        view.AddComponent(std::move(owned));
        return *scroll;
    }
    DragWatcher* watcher = nullptr;
};

TEST_F(ScrollTest, DragMovesTheContentAndOtherHandlersHearTheDrag) {
    ScrollRect& scroll = MakeScrollView();
    Frames(1);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f) << "at the top";
    // Without this the content would glide on after the release and the exact 100 pixels checked
    // below would not hold.
    scroll.SetInertia(false);
    MouseDrag({200, 250}, {200, 350}, 4);
    EXPECT_NEAR(scroll.Content()->AnchoredPosition().y, 100.0f, 1e-3f);
    // 1000 of content in a view of 200 leaves 800 to scroll, so 100 pixels from the top is 1 -
    // 0.125 = 0.875.
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f - 100.0f / 800.0f, 1e-4f);
    ASSERT_GE(watcher->events.size(), 3u);
    EXPECT_EQ(watcher->events.front(), "begin");
    EXPECT_EQ(watcher->events.back(), "end");
    // All events but the first and the last must be drags, which rules out a second begin or end
    // in between.
    EXPECT_EQ(std::count(watcher->events.begin(), watcher->events.end(), "drag"),
              static_cast<std::ptrdiff_t>(watcher->events.size() - 2));
    Frames(10);
    EXPECT_NEAR(scroll.Content()->AnchoredPosition().y, 100.0f, 1e-3f) << "no inertia: it stays";
}

TEST_F(ScrollTest, ReleasedContentGlidesAndSlowsDown) {
    ScrollRect& scroll = MakeScrollView();
    Frames(1);
    MouseDrag({200, 200}, {200, 300}, 4); // 25 pixels a frame
    const float released = scroll.Content()->AnchoredPosition().y;
    const float speed = scroll.Velocity().y;
    // 25 pixels a frame at 60 frames a second is 1500 a second; the bound is far lower, so it asks
    // for a real throw and not for an exact speed.
    EXPECT_GT(speed, 300.0f);
    Frames(1);
    EXPECT_GT(scroll.Content()->AnchoredPosition().y, released);
    EXPECT_LT(scroll.Velocity().y, speed);
    // Deceleration 0.135 per second: after a second about an eighth of the speed is left.
    const float before = scroll.Velocity().y;
    Frames(60);
    EXPECT_NEAR(scroll.Velocity().y, before * 0.135f, before * 0.02f);
    Frames(300);
    // Exactly zero: shrinking by a factor alone would leave a tiny speed for good, so the view has
    // to stop the glide at some point. The position is then compared exactly too.
    EXPECT_EQ(scroll.Velocity().y, 0.0f);
    const float resting = scroll.Content()->AnchoredPosition().y;
    Frames(5);
    EXPECT_EQ(scroll.Content()->AnchoredPosition().y, resting);
}

TEST_F(ScrollTest, ElasticContentSpringsBackFromPastTheEdge) {
    ScrollRect& scroll = MakeScrollView();
    Frames(1);
    MouseDrag({200, 350}, {200, 250}, 4); // pulls the top of the content down past the view's top
    const float pulled = scroll.Content()->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    // The pointer moved 100 pixels, so content that followed it freely would be at -100.
    EXPECT_GT(pulled, -100.0f) << "resisted while past the edge";
    // Two seconds at 60 frames a second for the spring to bring the content back to within half a
    // pixel.
    Frames(120);
    EXPECT_NEAR(scroll.Content()->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(EventRoutingTest, ScreenPointsConvertThroughPivotScaleAndRotation) {
    SceneObject* canvasObject = SceneObject::Create("Canvas", nullptr, TransformKind::Rect);
    canvasObject->AddComponent<Canvas>();
    SceneObject* object = SceneObject::Create("Box", &canvasObject->GetTransform(), TransformKind::Rect);
    RectTransform& rect = *object->GetRectTransform();
    rect.SetSizeDelta({100, 50});
    rect.SetPivot({0, 0});
    Frames(1);
    // The canvas centre is (400, 300); the box's pivot (its bottom-left) is there.
    const auto local = ScreenPointToLocalPointInRectangle(rect, {410, 320}, nullptr);
    // The conversion can fail and gives an optional, so it is checked before it is read.
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, Vector2(10, 20));
    // The box covers x = 400 to 500 and y = 300 to 350. The left and bottom edges belong to it,
    // the right and top ones do not, so neighbouring boxes never share a point.
    EXPECT_TRUE(RectangleContainsScreenPoint(rect, {499, 349}));
    EXPECT_FALSE(RectangleContainsScreenPoint(rect, {500, 320})) << "the right edge is outside";
    EXPECT_FALSE(RectangleContainsScreenPoint(rect, {399, 320}));

    rect.SetLocalScale({2, 2, 1});
    rect.SetLocalEulerAngles({0, 0, 90});
    // Rotated a quarter turn: local +x points up the screen.
    const auto turned = ScreenPointToLocalPointInRectangle(rect, {380, 320}, nullptr);
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->x, 10.0f, 1e-4f);
    EXPECT_NEAR(turned->y, 10.0f, 1e-4f);
}

} // namespace
