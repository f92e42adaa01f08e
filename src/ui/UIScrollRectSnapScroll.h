#pragma once
// Pages a scroll view: its content's children are the pages, laid side by side
// one view apart. A quick swipe turns one page, any other drag settles on the
// nearest page, and the optional page buttons turn pages and fade their child
// where there is no page to turn to. It sits beside the ScrollRect and hears
// the same drags. Settling runs on unscaled time, so the pages still snap
// while the game is paused.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"
#include "engine/ui/UI.h"

#include <vector>

namespace game {

class UIScrollRectSnapScroll : public engine::Component,
                               public engine::ui::BeginDragHandler,
                               public engine::ui::DragHandler,
                               public engine::ui::EndDragHandler {
    ENGINE_TYPE(UIScrollRectSnapScroll, engine::Component)
public:
    enum class ChildType { Image = 0, Text = 1 };

    void NextPage();
    void PreviousPage();
    void SetPage(int index);
    void SetPageNoAnimation(int index);
    void FirstPageNoAnimation();
    void LastPageNoAnimation();
    bool OnFirstPage() const { return _currentPage == 0; }
    bool OnLastPage() const { return _currentPage + 1 == _pageCount; }
    void ButtonPageCheck();
    // Counts the pages and places them again (the shop calls it once it has
    // made its pages).
    void SetupPages();

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    int CurrentPage() const { return _currentPage; }
    int PageCount() const { return _pageCount; }
    bool Horizontal() const { return _horizontal; }
    bool Lerping() const { return _lerp; }
    engine::Vector2 LerpTo() const { return _lerpTo; }
    const std::vector<engine::Vector2>& PagePositionList() const { return _pagePositionList; }
    int FastSwipeThresholdMaxLimit() const { return _fastSwipeThresholdMaxLimit; }
    engine::ui::Button* PreviousPageButton() const { return _previousPageButton.Get(); }
    engine::ui::Button* NextPageButton() const { return _nextPageButton.Get(); }

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void SetPagePositions();
    void LerpToPage(int index);
    int NearestPage() const;
    void FadeChild(engine::ui::Graphic* child, bool interactable) const;
    void PlayButtonClick() const;

    int _startPage = 0;
    float _fastSwipeThresholdTime = 20.0f;
    int _fastSwipeThresholdDistance = 3;
    float _decelerationRate = 25.0f;
    engine::Ref<engine::ui::Button> _previousPageButton;
    engine::Ref<engine::ui::Button> _nextPageButton;
    ChildType _childType = ChildType::Image;
    engine::Ref<engine::ui::Image> _previousPageButtonChildImage;
    engine::Ref<engine::ui::Image> _nextPageButtonChildImage;
    engine::Ref<engine::ui::Text> _previousPageButtonChildText;
    engine::Ref<engine::ui::Text> _nextPageButtonChildText;
    float _childFadeAmount = 0.6f;
    int _fastSwipeThresholdMaxLimit = 0;
    engine::Ref<engine::ui::ScrollRect> _scrollRect;
    engine::Ref<engine::RectTransform> _scrollRectRectTransform;
    engine::Ref<engine::RectTransform> _containerRectTransform;
    bool _horizontal = true;
    int _pageCount = 0;
    int _currentPage = 0;
    bool _lerp = false;
    engine::Vector2 _lerpTo;
    std::vector<engine::Vector2> _pagePositionList;
    bool _dragging = false;
    float _timeStamp = 0.0f;
    engine::Vector2 _startPosition;
};

} // namespace game
