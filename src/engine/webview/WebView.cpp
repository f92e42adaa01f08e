/*
 * Shows a parsed HTML page as one textured quad and turns pointer events into link clicks.
 * LoadHtml only parses; layout and rasterizing wait for Draw, which knows the rectangle and the
 * pixel density, and the resulting picture is reused until one of its inputs changes. Pointer
 * events pass through ToPage into page pixels, and the page itself matches press with release.
 */
#include "engine/webview/WebView.h"

#include "engine/Application.h"
#include "engine/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/SpritePixels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/internal/UiRenderer.h"
#include "engine/webview/HtmlPage.h"

#include <cmath>

namespace engine::webview {

void WebView::Describe(TypeBuilder<WebView>&) {}
ENGINE_DEFINE_TYPE(WebView)

WebView::WebView() = default;
// Defined here because the header only forward-declares Sprite, and unique_ptr needs the complete
// type to delete it.
WebView::~WebView() = default;

void WebView::LoadHtml(std::string_view html) {
    // Parse may return null; the view then has no page, so Draw, Raycast and ToPage stop early.
    _page = HtmlPage::Parse(html);
    _pictureCurrent = false;
}

void WebView::Clear() {
    _page.reset();
    _picture.reset();
    _pictureCurrent = false;
}

void WebView::Draw(ui::UiRenderer& renderer) {
    const RectTransform* rect = GetRectTransform();
    if (!_shown || _page == nullptr || rect == nullptr) {
        return;
    }
    const Rect area = rect->GetRect();
    const int width = static_cast<int>(std::lround(area.width));
    const int height = static_cast<int>(std::lround(area.height));
    if (width <= 0 || height <= 0) {
        return;
    }
    const float scale = renderer.PixelsPerUnit();
    // The scale counts too: a 320 × 50 rectangle at scale 2 needs a 640 × 100 picture, at scale 1
    // a 320 × 50 one.
    if (!_pictureCurrent || width != _pictureWidth || height != _pictureHeight || scale != _pictureScale) {
        _page->Layout(width, height, scale);
        _picture = _page->Render();
        _pictureWidth = width;
        _pictureHeight = height;
        _pictureScale = scale;
        _pictureCurrent = true;
    }
    SDL_Texture* texture = _picture != nullptr ? SpritePixels::Texture(*_picture) : nullptr;
    if (texture == nullptr) {
        return;
    }
    renderer.AddQuad(area, {0, 0, 1, 1}, DrawColor(renderer));
    renderer.Submit(GetTransform(), texture);
}

bool WebView::Raycast(Vector2 screenPoint, const Camera* camera) const {
    return _shown && _page != nullptr && Graphic::Raycast(screenPoint, camera);
}

bool WebView::ToPage(const ui::PointerEventData& eventData, int& x, int& y) const {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || _page == nullptr) {
        return false;
    }
    const std::optional<Vector2> local =
        ui::ScreenPointToLocalPointInRectangle(*rect, eventData.position, eventData.pressEventCamera);
    if (!local) {
        return false;
    }
    const Rect area = rect->GetRect();
    // Pages run top-down; the UI's y runs up.
    x = static_cast<int>(std::floor(local->x - area.x));
    // With area.y = -25, height 50 and local y = 20 this gives 5, five pixels below the top.
    // Floor, unlike a plain cast, keeps -0.5 outside the page as -1 instead of 0.
    y = static_cast<int>(std::floor(area.y + area.height - local->y));
    return true;
}

void WebView::OnPointerDown(ui::PointerEventData& eventData) {
    int x = 0, y = 0;
    if (_shown && ToPage(eventData, x, y)) {
        _page->PointerDown(x, y);
    }
}

void WebView::OnPointerClick(ui::PointerEventData& eventData) {
    int x = 0, y = 0;
    if (!_shown || !ToPage(eventData, x, y)) {
        return;
    }
    // Empty unless the earlier PointerDown hit the same link.
    if (const std::optional<std::string> link = _page->PointerUp(x, y)) {
        Application::OpenURL(*link);
    }
}

} // namespace engine::webview

namespace engine {

void RegisterWebViewTypes() { TypeRegistry::Register<webview::WebView>(); }

} // namespace engine
