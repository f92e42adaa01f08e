// HTML banners as the ad feed may send them. Parsing, laying out at the banner
// slot's size, drawing at one and two raster pixels per CSS pixel and a click
// never crash or hang; the picture is always the viewport's size, and a click
// reports an address as whole UTF-8 text (broken bytes of the page come back
// as replacement characters), which is what the URL opener is handed.

#include "FuzzSupport.h"

#include "engine/render/Sprite.h"
#include "engine/webview/HtmlPage.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::PrepareEngine();
    const std::string html(fuzz::AsText(data, size));
    auto page = engine::webview::HtmlPage::Parse(html);
    if (page == nullptr) {
        return 0;
    }
    // The first byte picks the raster scale, so both sharpnesses are reached;
    // one input in eight is drawn sharp, since a new scale parses the page
    // again (fonts are opened at raster size) and would double the cost.
    const float scale = size > 0 && (data[0] & 7) == 1 ? 2.0f : 1.0f;
    page->Layout(320, 50, scale);
    if (page->ContentHeight() < 0) {
        fuzz::Fail("a negative content height");
    }
    const std::unique_ptr<engine::Sprite> picture = page->Render();
    const int width = static_cast<int>(320 * scale);
    const int height = static_cast<int>(50 * scale);
    if (picture == nullptr || picture->PixelWidth() != width || picture->PixelHeight() != height) {
        fuzz::Fail("a picture that is not the viewport's size");
    }
    for (const auto& [x, y] : {std::pair{160, 25}, std::pair{10, 10}, std::pair{310, 45}}) {
        page->PointerDown(x, y);
        if (const std::optional<std::string> link = page->PointerUp(x, y)) {
            if (!fuzz::WholeUtf8(*link)) {
                fuzz::Fail("a link that is not whole UTF-8");
            }
        }
    }
    return 0;
}
