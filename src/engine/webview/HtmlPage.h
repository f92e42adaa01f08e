#pragma once
// An HTML document laid out and drawn by our own painter over SDL2_ttf: the
// banners of the ad feed. Nothing on the page can reach out: no scripts run,
// style sheets and images are never fetched (an image shows only when its
// address is a data: address), and a click on a link only reports the
// address, for the caller to hand to the URL opener.
//
// Sizes are CSS pixels; the picture is drawn at `scale` raster pixels per CSS
// pixel so text stays sharp on dense screens.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Sprite;
}

namespace engine::webview {

class HtmlPage {
public:
    // Null for a page nested too deep to lay out in a frame's time (tables
    // inside tables, or elements inside elements, past a banner's needs).
    static std::unique_ptr<HtmlPage> Parse(std::string_view html);
    ~HtmlPage();
    HtmlPage(const HtmlPage&) = delete;
    HtmlPage& operator=(const HtmlPage&) = delete;

    // Lays the page out for a viewport of width × height CSS pixels.
    void Layout(int width, int height, float scale = 1.0f);
    int ViewportWidth() const;
    int ViewportHeight() const;
    float Scale() const;
    // The height the laid-out content needs (it may run past the viewport).
    int ContentHeight() const;

    // The viewport drawn into a new picture of width × scale by height × scale
    // pixels (clear where the page draws nothing).
    std::unique_ptr<Sprite> Render();

    // Pointer positions in CSS pixels from the viewport's top-left.
    void PointerDown(int x, int y);
    // The address of the link under both the press and this release, if any.
    std::optional<std::string> PointerUp(int x, int y);

    // Images not drawn: addresses other than data: (never fetched), and
    // pictures that are not PNG, JPEG, GIF or SVG or declare more than 4096
    // pixels a side (refused before they are decoded).
    int RefusedImageCount() const;

private:
    HtmlPage();
    class Painter;
    std::unique_ptr<Painter> _painter;
};

} // namespace engine::webview
