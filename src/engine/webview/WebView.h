#pragma once
// The web view module's face (HtmlPage comes with it).
//
// A UI element that shows an HTML page (HtmlPage) in its rectangle: the ad
// feed's banners. The page is laid out at the rectangle's size in canvas
// units and drawn at the canvas's pixel density, again only when the page or
// the size changes. A click on a link hands its address to the engine's URL
// opener, which opens only http and https addresses, without a shell.
//
// Show and Hide switch the page on and off at once (no transition); a hidden
// or disabled view draws nothing and lets clicks through.

#include "engine/ui/EventHandlers.h"
#include "engine/webview/HtmlPage.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

namespace engine::webview {

class HtmlPage;

class WebView : public ui::Graphic, public ui::PointerDownHandler, public ui::PointerClickHandler {
    ENGINE_TYPE(WebView, ui::Graphic)
public:
    WebView();
    ~WebView() override;

    void LoadHtml(std::string_view html);
    void Clear();
    bool HasPage() const { return _page != nullptr; }
    HtmlPage* Page() const { return _page.get(); }

    void Show() { _shown = true; }
    void Hide() { _shown = false; }
    bool IsShown() const { return _shown; }

    // The last picture drawn (tests and tools look at it); null before the first frame.
    const Sprite* Picture() const { return _picture.get(); }

    void Draw(ui::UiRenderer& renderer) override;
    bool Raycast(Vector2 screenPoint, const Camera* camera) const override;
    void OnPointerDown(ui::PointerEventData& eventData) override;
    void OnPointerClick(ui::PointerEventData& eventData) override;

private:
    // The pointer in page pixels (from the rectangle's top-left).
    bool ToPage(const ui::PointerEventData& eventData, int& x, int& y) const;

    std::unique_ptr<HtmlPage> _page;
    std::unique_ptr<Sprite> _picture;
    int _pictureWidth = 0;
    int _pictureHeight = 0;
    float _pictureScale = 0.0f;
    bool _pictureCurrent = false;
    bool _shown = true;
};

} // namespace engine::webview

namespace engine {
// Makes the web view known to the data loader (idempotent).
void RegisterWebViewTypes();
} // namespace engine
