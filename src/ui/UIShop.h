#pragma once
// The shop screen: one tile per look of the catalogue, spread over the pages
// of a snap-scrolling view. A tap buys a look with bolts or equips an owned
// one; ownership and the equipped look live in the save data. It opens from
// the main menu without the shared background and always on its first page.

#include "ShopItem.h"
#include "UIScreen.h"
#include "UIScrollRectSnapScroll.h"

#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/Vector.h"

#include <vector>

namespace game {

class UIShop : public UIScreen {
    ENGINE_TYPE(UIShop, UIScreen)
public:
    UIController::UIType ScreenType() const override { return UIController::UIType::Shop; }

    // A tile's tap: buys the look when it is not owned (and the bolts
    // suffice), equips it when it is owned, nothing when it is worn already.
    void InteractItem(int index);
    void EquipShopItem();
    void UpdateAllDisplay();
    void UpdateItemInfoDisplay();
    // Designer tool: the scroll view takes _scrollRectSize.
    void ApplyScrollRectSize();

    const std::vector<engine::Ref<ShopItem>>& ShopItemArray() const { return _shopItemArray; }
    UIScrollRectSnapScroll* SnapScroll() const { return _uiScrollRectSnapScroll.Get(); }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void AfterDisplay() override;
    void AfterHide() override;

private:
    void BuildShopItems();
    engine::Transform* PageFor(int index, engine::Transform& container, int& pageNumber);

    engine::Ref<engine::Transform> _shopItemContainerTransform;
    engine::Ref<UIScrollRectSnapScroll> _uiScrollRectSnapScroll;
    engine::Ref<engine::SceneObject> _shopItemTemplate;
    std::vector<engine::Ref<ShopItem>> _shopItemArray;
    engine::Ref<engine::RectTransform> _scrollRectTransform;
    engine::Vector2 _scrollRectSize{150.0f, 200.0f};
    // With a page template the tiles are made this many to a page, each page
    // a child of the container (and so a page of the snap scroller).
    engine::Ref<engine::SceneObject> _shopPageTemplate;
    int _shopItemsPerPage = 0;
};

} // namespace game
