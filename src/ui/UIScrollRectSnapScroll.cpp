/*
 * Lays out a scroll rect's children as equal pages and moves the content so that one page fills
 * the view. OnCreated picks the direction, computes one content offset per page and jumps to the
 * start page; later moves aim at the same offsets. Buttons and finished drags choose a target
 * through LerpToPage and OnFrame slides the content there, while the NoAnimation methods jump at
 * once. _lerp marks a slide in progress, and a new drag clears it so that the two do not pull
 * against each other.
 */
#include "UIScrollRectSnapScroll.h"

#include "diagnostics/Debug.h"
#include "services/AudioController.h"

#include "engine/Reflect.h"
#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace game {

void UIScrollRectSnapScroll::Describe(engine::TypeBuilder<UIScrollRectSnapScroll>& type) {
    using C = UIScrollRectSnapScroll;
    type.Field("_startPage", &C::_startPage)
        .Field("_fastSwipeThresholdTime", &C::_fastSwipeThresholdTime)
        .Field("_fastSwipeThresholdDistance", &C::_fastSwipeThresholdDistance)
        .Field("_decelerationRate", &C::_decelerationRate)
        .Field("_previousPageButton", &C::_previousPageButton)
        .Field("_nextPageButton", &C::_nextPageButton)
        .Field("_childType", &C::_childType)
        .Field("_previousPageButtonChildImage", &C::_previousPageButtonChildImage)
        .Field("_nextPageButtonChildImage", &C::_nextPageButtonChildImage)
        .Field("_previousPageButtonChildText", &C::_previousPageButtonChildText)
        .Field("_nextPageButtonChildText", &C::_nextPageButtonChildText)
        .Field("_childFadeAmount", &C::_childFadeAmount)
        .Operation("NextPage", &C::NextPage)
        .Operation("PreviousPage", &C::PreviousPage)
        .Operation("SetPage", &C::SetPage)
        .Operation("SetPageNoAnimation", &C::SetPageNoAnimation)
        .Operation("FirstPageNoAnimation", &C::FirstPageNoAnimation)
        .Operation("LastPageNoAnimation", &C::LastPageNoAnimation)
        .Operation("ButtonPageCheck", &C::ButtonPageCheck);
}
ENGINE_DEFINE_TYPE(UIScrollRectSnapScroll)

namespace {

constexpr const char* kBothDirections =
    "Do not set both horizontal and vertical direction, choose only one. Defaulting to horizontal.";
// Closer than half a unit, the content is put on its page.
constexpr float kSettledSquaredDistance = 0.25f;

} // namespace

void UIScrollRectSnapScroll::OnCreated() {
    _scrollRect = GetComponent<engine::ui::ScrollRect>();
    _scrollRectRectTransform = Object().GetRectTransform();
    if (const engine::ui::ScrollRect* scrollRect = _scrollRect.Get()) {
        _containerRectTransform = scrollRect->Content();
        if (scrollRect->Horizontal() != scrollRect->Vertical()) {
            _horizontal = scrollRect->Horizontal();
        } else {
            Debug::Log(kBothDirections);
            _horizontal = true;
        }
    }
    _lerp = false;
    // The direction has to be settled first, since the page positions depend on it.
    SetupPages();
    // std::clamp needs a lower bound that is not above the upper one, and with no pages the upper
    // bound would be -1.
    if (_pageCount > 0) {
        SetPageNoAnimation(std::clamp(_startPage, 0, _pageCount - 1));
    }
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::SetupPages() {
    const engine::RectTransform* container = _containerRectTransform.Get();
    // Counted only here: children added later have no page until this runs again.
    _pageCount = container != nullptr ? container->ChildCount() : 0;
    SetPagePositions();
}

void UIScrollRectSnapScroll::SetPagePositions() {
    _pagePositionList.clear();
    engine::RectTransform* view = _scrollRectRectTransform.Get();
    engine::RectTransform* container = _containerRectTransform.Get();
    if (view == nullptr || container == nullptr) {
        return;
    }
    const int size = static_cast<int>(_horizontal ? view->Size().x : view->Size().y);
    // A drag of a full page or more is not a fast swipe; OnEndDrag then goes by the nearest page.
    _fastSwipeThresholdMaxLimit = size;
    const int n = _pageCount;
    const int half = n * size / 2;
    if (_horizontal) {
        container->SetSizeDelta({static_cast<float>(n * size), 0.0f});
        container->SetAnchoredPosition({static_cast<float>(half), 0.0f});
    } else {
        container->SetSizeDelta({0.0f, static_cast<float>(n * size)});
        container->SetAnchoredPosition({0.0f, static_cast<float>(half)});
    }
    for (int i = 0; i < n; ++i) {
        auto* page = dynamic_cast<engine::RectTransform*>(container->GetChild(i));
        // With 3 pages of size 100, half is 150, so horizontal pages sit at -100, 0 and 100.
        // Vertical pages run the other way, from 100 down to -100.
        const engine::Vector2 position = _horizontal
                                             ? engine::Vector2{static_cast<float>(size / 2 - half + i * size), 0.0f}
                                             : engine::Vector2{0.0f, static_cast<float>(half - size / 2 - i * size)};
        if (page != nullptr) {
            page->SetAnchoredPosition(position);
        }
        // The content moves opposite to the page it shows: a page at 100 needs the content at
        // -100. Pushed even for a child without a RectTransform, so that list indexes match child
        // indexes.
        _pagePositionList.push_back(-position);
    }
}

void UIScrollRectSnapScroll::OnFrame() {
    if (!_lerp) {
        return;
    }
    engine::RectTransform* container = _containerRectTransform.Get();
    if (container == nullptr) {
        _lerp = false;
        return;
    }
    // Each frame covers a share of the remaining way, so the slide slows as it nears the page: a
    // rate of 10 and a frame of 0.02 s cover 0.2 of it. The clamp keeps a long frame from
    // overshooting, and unscaled time keeps the slide going while game time is stopped.
    const float t = std::clamp(_decelerationRate * engine::Time::UnscaledDeltaTime(), 0.0f, 1.0f);
    const engine::Vector2 from = container->AnchoredPosition();
    container->SetAnchoredPosition(from + (_lerpTo - from) * t);
    const engine::Vector2 left = _lerpTo - container->AnchoredPosition();
    // Covering a share of the rest only creeps towards the target, so the last bit is a jump that
    // ends the slide.
    if (left.x * left.x + left.y * left.y < kSettledSquaredDistance) {
        container->SetAnchoredPosition(_lerpTo);
        _lerp = false;
        if (engine::ui::ScrollRect* scrollRect = _scrollRect.Get()) {
            scrollRect->StopMovement();
        }
    }
}

// With no pages there is nothing to snap to (page -1 does not exist).
void UIScrollRectSnapScroll::LerpToPage(int index) {
    if (_pagePositionList.empty()) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(_pagePositionList.size()) - 1);
    _lerpTo = _pagePositionList[static_cast<std::size_t>(index)];
    _lerp = true;
    // Changed as the slide starts, not when it arrives, so a second NextPage during the slide
    // counts from the page being approached.
    _currentPage = index;
    // The glide a drag leaves behind would pull against the snap.
    if (engine::ui::ScrollRect* scrollRect = _scrollRect.Get()) {
        scrollRect->StopMovement();
    }
}

void UIScrollRectSnapScroll::NextPage() {
    PlayButtonClick();
    // On the last of 3 pages this passes index 3, which LerpToPage clamps back to 2, so the
    // content settles on the last page again.
    if (_pageCount >= _currentPage + 1) {
        LerpToPage(_currentPage + 1);
    }
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::PreviousPage() {
    PlayButtonClick();
    if (_currentPage - 1 >= 0) {
        LerpToPage(_currentPage - 1);
    }
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::SetPage(int index) {
    PlayButtonClick();
    // An index out of range ends at the nearest valid page here, while SetPageNoAnimation ignores
    // it.
    LerpToPage(index);
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::SetPageNoAnimation(int index) {
    if (index < 0 || index >= static_cast<int>(_pagePositionList.size())) {
        return;
    }
    _currentPage = index;
    if (engine::RectTransform* container = _containerRectTransform.Get()) {
        container->SetAnchoredPosition(_pagePositionList[static_cast<std::size_t>(index)]);
    }
    // A slide still running would otherwise pull the content away from this page on the next
    // frame.
    _lerp = false;
    if (engine::ui::ScrollRect* scrollRect = _scrollRect.Get()) {
        scrollRect->StopMovement();
    }
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::FirstPageNoAnimation() {
    SetPageNoAnimation(0);
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::LastPageNoAnimation() {
    // With no pages this passes -1, which SetPageNoAnimation rejects.
    SetPageNoAnimation(_pageCount - 1);
    ButtonPageCheck();
}

void UIScrollRectSnapScroll::ButtonPageCheck() {
    engine::ui::Button* previous = _previousPageButton.Get();
    engine::ui::Button* next = _nextPageButton.Get();
    // With either button missing, the other one is not updated either.
    if (previous == nullptr || next == nullptr) {
        return;
    }
    const bool previousOpen = _currentPage != 0;
    const bool nextOpen = _currentPage + 1 < _pageCount;
    previous->SetInteractable(previousOpen);
    next->SetInteractable(nextOpen);
    switch (_childType) {
    case ChildType::Image:
        FadeChild(_previousPageButtonChildImage.Get(), previousOpen);
        FadeChild(_nextPageButtonChildImage.Get(), nextOpen);
        break;
    case ChildType::Text:
        FadeChild(_previousPageButtonChildText.Get(), previousOpen);
        FadeChild(_nextPageButtonChildText.Get(), nextOpen);
        break;
    }
}

void UIScrollRectSnapScroll::FadeChild(engine::ui::Graphic* child, bool interactable) const {
    if (child != nullptr) {
        child->SetAlpha(interactable ? 1.0f : _childFadeAmount);
    }
}

void UIScrollRectSnapScroll::OnBeginDrag(engine::ui::PointerEventData&) {
    _dragging = false;
    _lerp = false;
}

void UIScrollRectSnapScroll::OnDrag(engine::ui::PointerEventData&) {
    // Only the first drag event after OnBeginDrag records the start time and position, so
    // OnEndDrag measures the whole drag and not its last step.
    if (_dragging) {
        return;
    }
    _dragging = true;
    _timeStamp = static_cast<float>(engine::Time::UnscaledNow());
    if (const engine::RectTransform* container = _containerRectTransform.Get()) {
        _startPosition = container->AnchoredPosition();
    }
}

void UIScrollRectSnapScroll::OnEndDrag(engine::ui::PointerEventData&) {
    const engine::RectTransform* container = _containerRectTransform.Get();
    if (container == nullptr) {
        _dragging = false;
        return;
    }
    const engine::Vector2 now = container->AnchoredPosition();
    // Positive means towards the next page in both directions. Horizontal offsets fall with the
    // page number and vertical ones rise, hence the swapped operands: going from 0 to -60
    // horizontally gives 60.
    const float moved = _horizontal ? _startPosition.x - now.x : now.y - _startPosition.y;
    const float lasted = static_cast<float>(engine::Time::UnscaledNow()) - _timeStamp;
    const float distance = std::abs(moved);
    if (lasted < _fastSwipeThresholdTime && distance > static_cast<float>(_fastSwipeThresholdDistance) &&
        distance < static_cast<float>(_fastSwipeThresholdMaxLimit)) {
        if (moved > 0.0f) {
            NextPage();
        } else {
            PreviousPage();
        }
    } else {
        // With page offsets 100, 0 and -100, a slow drag that ends at -60 is 60 away from page 1
        // and 40 from page 2, so it settles on page 2.
        LerpToPage(NearestPage());
    }
    _dragging = false;
}

int UIScrollRectSnapScroll::NearestPage() const {
    const engine::RectTransform* container = _containerRectTransform.Get();
    if (_pagePositionList.empty() || container == nullptr) {
        return _currentPage;
    }
    const engine::Vector2 at = container->AnchoredPosition();
    int nearest = 0;
    float best = 0.0f;
    for (std::size_t i = 0; i < _pagePositionList.size(); ++i) {
        const engine::Vector2 d = _pagePositionList[i] - at;
        const float squared = d.x * d.x + d.y * d.y;
        // The first page seeds best, and the strict comparison keeps the lower index on a tie.
        if (i == 0 || squared < best) {
            best = squared;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

// Also heard on a fast swipe, since OnEndDrag goes through NextPage and PreviousPage.
void UIScrollRectSnapScroll::PlayButtonClick() const {
    if (AudioController* audio = AudioController::Instance()) {
        audio->PlaySoundEffect(AudioController::SoundEffectType::ButtonClick);
    }
}

} // namespace game
