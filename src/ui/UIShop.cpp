/*
 * Builds the shop's tiles and turns taps on them into purchases or a change of look.
 * BuildShopItems runs at creation, so its pages exist when the first frame has the scroller count
 * them and go to the first. The save data holds the facts: InteractItem changes ownership or the
 * equipped index there, has the change saved, then refreshes the tiles, and EquipShopItem has the
 * player's body put on its items. Opening the screen refreshes the tiles again, and closing it
 * puts the scroller back on page 0.
 */
#include "UIShop.h"

#include "ShopItem.h"
#include "UIInfo.h"
#include "UIScrollRectSnapScroll.h"

#include "arena/PlayerBody.h"
#include "flow/GameController.h"
#include "flow/ShopConfiguration.h"
#include "save/SaveGameController.h"

#include "engine/Reflect.h"

#include <string>

namespace game {

void UIShop::Describe(engine::TypeBuilder<UIShop>& type) {
    using C = UIShop;
    // _shopItemArray is not registered, because BuildShopItems fills it at run time.
    type.Field("_shopItemContainerTransform", &C::_shopItemContainerTransform)
        .Field("_uiScrollRectSnapScroll", &C::_uiScrollRectSnapScroll)
        .Field("_shopItemTemplate", &C::_shopItemTemplate)
        .Field("_scrollRectTransform", &C::_scrollRectTransform)
        .Field("_scrollRectSize", &C::_scrollRectSize)
        .Field("_shopPageTemplate", &C::_shopPageTemplate)
        .Field("_shopItemsPerPage", &C::_shopItemsPerPage)
        .Operation("InteractItem", &C::InteractItem)
        .Operation("EquipShopItem", &C::EquipShopItem)
        .Operation("UpdateAllDisplay", &C::UpdateAllDisplay)
        .Operation("UpdateItemInfoDisplay", &C::UpdateItemInfoDisplay)
        .Operation("ApplyScrollRectSize", &C::ApplyScrollRectSize);
}
ENGINE_DEFINE_TYPE(UIShop)

namespace {

// The bought look's bolts count down this fast.
constexpr float kPurchaseCountDownSeconds = 0.2f;

// Null when there is no save controller. Otherwise it points at the controller's own data, so a
// write through it changes the live save but still needs SaveAfterChange.
SaveGameData* Data() {
    SaveGameController* save = SaveGameController::Instance();
    return save != nullptr ? &save->SaveGameData() : nullptr;
}

} // namespace

void UIShop::OnCreated() {
    UIScreen::OnCreated();
    BuildShopItems();
}

void UIShop::BuildShopItems() {
    engine::Transform* container = _shopItemContainerTransform.Get();
    if (container == nullptr) {
        return;
    }
    const engine::SceneObject* itemTemplate = _shopItemTemplate.Get();
    const ShopConfiguration* shop = ShopConfiguration::TryInstance();
    // Tells whether this call created tiles; the list the shop works with is gathered from the
    // container afterwards, so it also takes in tiles that were already there.
    std::vector<engine::Ref<ShopItem>> made;
    if (itemTemplate != nullptr && shop != nullptr) {
        int pageNumber = 0;
        for (int i = 0; i < shop->ItemCount(); ++i) {
            engine::Transform* parent = PageFor(i, *container, pageNumber);
            engine::SceneObject* copy = engine::Instantiate(*itemTemplate, parent, false);
            copy->SetName("Shop Item (" + std::to_string(i + 1) + ")");
            if (ShopItem* item = copy->GetComponent<ShopItem>()) {
                // The index is the catalogue position counted from 0, while the object's name
                // counts from 1.
                item->SetIndex(i);
                made.emplace_back(item);
            }
        }
    }
    _shopItemArray.clear();
    std::vector<ShopItem*> found;
    // Made during this object's own activation, the tiles do not count as
    // active yet; the updates below skip those that are switched off.
    container->Object().GetComponentsInChildren(found, engine::IncludeInactive::Yes);
    for (ShopItem* item : found) {
        _shopItemArray.emplace_back(item);
    }
    // Tiles placed by hand (no template) take the catalogue's order from the
    // order they appear in, wherever they sit.
    if (made.empty()) {
        for (std::size_t i = 0; i < _shopItemArray.size(); ++i) {
            _shopItemArray[i]->SetIndex(static_cast<int>(i));
        }
    }
}

// Gives the parent for one tile, making a new page at each multiple of _shopItemsPerPage. With 4
// to a page, tiles 0 to 3 share page 1 and tile 4 opens page 2. Indexes must rise by one from 0,
// since the tiles in between go to the container's last child, taken to be the newest page.
engine::Transform* UIShop::PageFor(int index, engine::Transform& container, int& pageNumber) {
    const engine::SceneObject* pageTemplate = _shopPageTemplate.Get();
    // The size test also keeps the remainder below from dividing by zero.
    if (pageTemplate == nullptr || _shopItemsPerPage <= 0) {
        return &container;
    }
    if (index % _shopItemsPerPage == 0) {
        engine::SceneObject* page = engine::Instantiate(*pageTemplate, &container, false);
        page->SetName("Shop Page (" + std::to_string(++pageNumber) + ")");
        return &page->GetTransform();
    }
    return container.GetChild(container.ChildCount() - 1);
}

void UIShop::OnFirstFrame() {
    if (_uiScrollRectSnapScroll.Get() == nullptr) {
        _uiScrollRectSnapScroll =
            Object().GetComponentInChildren<UIScrollRectSnapScroll>(engine::IncludeInactive::Yes);
    }
    if (UIScrollRectSnapScroll* scroll = _uiScrollRectSnapScroll.Get()) {
        // The pages must be counted and placed before one of them can be selected.
        scroll->SetupPages();
        scroll->FirstPageNoAnimation();
    }
    EquipShopItem();
}

void UIShop::AfterDisplay() {
    UpdateAllDisplay();
}

void UIShop::AfterHide() {
    if (UIScrollRectSnapScroll* scroll = _uiScrollRectSnapScroll.Get()) {
        scroll->SetPageNoAnimation(0);
    }
}

void UIShop::EquipShopItem() {
    const ShopConfiguration* shop = ShopConfiguration::TryInstance();
    if (shop == nullptr || shop->ItemCount() == 0) {
        return;
    }
    if (PlayerBody* body = PlayerBody::Instance()) {
        body->EquipShopItems();
    }
}

void UIShop::UpdateAllDisplay() {
    const ShopConfiguration* shop = ShopConfiguration::TryInstance();
    if (SaveGameData* data = Data(); data != nullptr && shop != nullptr) {
        // Comes before the tiles and the body are refreshed, so both work from the equipped index
        // as it stands after this call.
        shop->MendEquippedItem(*data);
    }
    for (const engine::Ref<ShopItem>& ref : _shopItemArray) {
        ShopItem* item = ref.Get();
        if (item != nullptr && item->Object().ActiveInHierarchy()) {
            item->UpdateDisplay();
            item->UpdateItemInfoDisplay();
        }
    }
    EquipShopItem();
}

void UIShop::UpdateItemInfoDisplay() {
    for (const engine::Ref<ShopItem>& ref : _shopItemArray) {
        ShopItem* item = ref.Get();
        if (item != nullptr && item->Object().ActiveInHierarchy()) {
            item->UpdateItemInfoDisplay();
        }
    }
}

void UIShop::InteractItem(int index) {
    const ShopConfiguration* shop = ShopConfiguration::TryInstance();
    const ShopItemData* item = shop != nullptr ? shop->Item(index) : nullptr;
    SaveGameData* data = Data();
    // The save has a fixed number of ownership slots. A catalogue entry beyond them is ignored,
    // which keeps the array access below in range.
    if (item == nullptr || data == nullptr || index >= static_cast<int>(SaveGameData::kShopItemCount)) {
        return;
    }
    const auto slot = static_cast<std::size_t>(index);
    if (!data->OwnShopItemArray[slot]) {
        // A balance equal to the price is enough: 50 bolts buy a look that costs 50, 49 do not.
        if (data->Coin < item->Price) {
            const UIController* controller = UIController::Instance();
            if (game::UIInfo* info = controller != nullptr ? controller->UIInfo() : nullptr) {
                info->FailedShopItemPurchase();
            }
            return;
        }
        // Must be set first, or the save that follows would miss the new look.
        data->OwnShopItemArray[slot] = true;
        // RemoveCoin saves, ownership included.
        if (GameController* game = GameController::Instance()) {
            game->RemoveCoin(item->Price, kPurchaseCountDownSeconds);
        } else if (SaveGameController* save = SaveGameController::Instance()) {
            save->SaveAfterChange();
        }
        UpdateItemInfoDisplay();
        // Buying does not equip: it takes another tap, which finds the look owned and goes on
        // below.
        return;
    }
    if (index == data->CurrentEquippedShopItem) {
        return;
    }
    data->CurrentEquippedShopItem = index;
    if (SaveGameController* save = SaveGameController::Instance()) {
        save->SaveAfterChange();
    }
    UpdateItemInfoDisplay();
    EquipShopItem();
}

void UIShop::ApplyScrollRectSize() {
    if (engine::RectTransform* rect = _scrollRectTransform.Get()) {
        rect->SetSizeDelta(_scrollRectSize);
    }
}

} // namespace game
