// HTML banners drawn into a UI rectangle on an offscreen display and read
// back: backgrounds, rounded corners, text, data: images, images from
// elsewhere never fetched, and link clicks handed to the URL opener.

#include "support/EngineFixture.h"
#include "support/TestDisplay.h"
#include "support/TestHttpsServer.h"

#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/Host.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/Encoding.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/internal/SpritePixels.h"
#include "engine/ui/UI.h"
#include "engine/webview/HtmlPage.h"
#include "engine/webview/WebView.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

using namespace engine;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 200;
// The view's rectangle: 320 × 50 with its top-left at (40, 75) of the frame.
constexpr int kLeft = 40;
constexpr int kTop = 75;

struct Pixel {
    int r, g, b;
};
bool Near(const Pixel& p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}
std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

std::string SvgDataUrl(const std::string& svg) {
    return "data:image/svg+xml;base64," + crypto::Base64Encode(crypto::AsBytes(svg));
}

// The feed's kind of banner (a rounded panel, a picture, a name and a link)
// with the picture's address filled in.
std::string Banner(const std::string& imageUrl) {
    std::ifstream file(std::string(TEST_FIXTURES) + "/webview/banner.html");
    std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    html.replace(html.find("{logo}"), 6, imageUrl);
    return html;
}

const std::string kRedSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><rect width="40" height="40" fill="#e03020"/></svg>)";

class WebViewTest : public testsupport::EngineTest {
protected:
    static void SetUpTestSuite() { testsupport::OpenTestDisplay(kWidth, kHeight); }

    void SetUp() override {
        EngineTest::SetUp();
        Display::SetClearColor(Color::Black());
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        SceneObject* canvas = SceneObject::Create("Canvas", nullptr, TransformKind::Rect);
        canvas->AddComponent<ui::Canvas>();
        SceneObject* object = SceneObject::Create("Banner", &canvas->GetTransform(), TransformKind::Rect);
        object->GetRectTransform()->SetAnchors({0, 0}, {0, 0});
        object->GetRectTransform()->SetSizeDelta({320, 50});
        object->GetRectTransform()->SetAnchoredPosition({kLeft + 160.0f, kHeight - kTop - 25.0f});
        view = object->AddComponent<webview::WebView>();
        Frames(1);
    }

    void TearDown() override {
        Application::SetUrlOpener({});
        EngineTest::TearDown();
    }

    void RenderFrame() {
        Engine::RenderNow();
        _frame.assign(static_cast<std::size_t>(kWidth * kHeight), 0);
        ASSERT_EQ(SDL_RenderReadPixels(Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, _frame.data(),
                                       kWidth * 4),
                  0);
    }
    // A point of the page, from its top-left.
    Pixel PageAt(int x, int y) const {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(
            &_frame[static_cast<std::size_t>((kTop + y) * kWidth + kLeft + x)]);
        return {bytes[0], bytes[1], bytes[2]};
    }

    // A mouse press and release at page points, a frame each.
    void Click(int downX, int downY, int upX, int upY) {
        Mouse(SDL_MOUSEMOTION, downX, downY);
        Mouse(SDL_MOUSEBUTTONDOWN, downX, downY);
        Frames(1);
        Mouse(SDL_MOUSEMOTION, upX, upY);
        Mouse(SDL_MOUSEBUTTONUP, upX, upY);
        Frames(2);
    }

    webview::WebView* view = nullptr;
    std::vector<std::string> opened;

private:
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = kLeft + x;
            e.motion.y = kTop + y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = kLeft + x;
            e.button.y = kTop + y;
        }
        PlatformEvents::Dispatch(e);
    }

    std::vector<std::uint32_t> _frame;
};

TEST_F(WebViewTest, DrawsABannerIntoItsRectangle) {
    view->LoadHtml(Banner(SvgDataUrl(kRedSquare)));
    RenderFrame();
    if (const char* shot = std::getenv("BB_WEBVIEW_SCREENSHOT")) {
        IMG_SavePNG(SpritePixels::Surface(*view->Picture()), shot);
    }

    EXPECT_TRUE(Near(PageAt(170, 45), 0x1e, 0x3a, 0x5f)) << PageAt(170, 45);  // the panel
    EXPECT_TRUE(Near(PageAt(25, 25), 0xe0, 0x30, 0x20)) << PageAt(25, 25);    // the data: picture
    EXPECT_TRUE(Near(PageAt(205, 14), 0xff, 0xd2, 0x3f)) << PageAt(205, 14);  // the button's fill
    EXPECT_TRUE(Near(PageAt(0, 0), 0, 0, 0)) << PageAt(0, 0);                 // outside the rounded corner
    EXPECT_TRUE(Near(PageAt(-2, 25), 0, 0, 0)) << PageAt(-2, 25);             // nothing past the rectangle

    // The name is drawn in white over the panel.
    int white = 0;
    for (int x = 55; x < 190; ++x) {
        for (int y = 12; y < 38; ++y) {
            white += Near(PageAt(x, y), 255, 255, 255, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 60);
    EXPECT_EQ(view->Page()->RefusedImageCount(), 0);
}

TEST_F(WebViewTest, NeverFetchesAnImageFromElsewhere) {
    testsupport::TestHttpsServer server(false);
    std::atomic<int> requests = 0;
    server.Routes().Get("/logo.png", [&](const httplib::Request&, httplib::Response& response) {
        requests++;
        response.set_content("x", "image/png");
    });
    server.Start();

    view->LoadHtml(Banner(server.Url("/logo.png")) + "<link rel=\"stylesheet\" href=\"" + server.Url("/s.css") + "\">");
    RenderFrame();
    EXPECT_EQ(view->Page()->RefusedImageCount(), 1);
    EXPECT_TRUE(Near(PageAt(25, 25), 0x1e, 0x3a, 0x5f)) << "no picture, the panel shows";
    EXPECT_EQ(requests.load(), 0);
}

TEST_F(WebViewTest, AClickOnALinkGoesToTheUrlOpener) {
    view->LoadHtml(Banner(SvgDataUrl(kRedSquare)));
    RenderFrame();

    Click(250, 25, 252, 27);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://shop.example.org/sprocket?from=banner");

    Click(100, 25, 100, 25); // the panel, no link
    Click(250, 25, 20, 25);  // pressed on the link, released off it
    EXPECT_EQ(opened.size(), 1u);

    // Only http and https addresses reach the opener.
    view->LoadHtml(R"html(<body style="margin:0"><a href="javascript:alert(1)" style="display:block;height:50px">x</a>)html");
    RenderFrame();
    Click(10, 10, 10, 10);
    view->LoadHtml(R"(<body style="margin:0"><a href="file:///etc/passwd" style="display:block;height:50px">x</a>)");
    RenderFrame();
    Click(10, 10, 10, 10);
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(WebViewTest, AHiddenViewDrawsNothingAndLetsClicksThrough) {
    view->LoadHtml(Banner(SvgDataUrl(kRedSquare)));
    view->Hide();
    RenderFrame();
    EXPECT_TRUE(Near(PageAt(170, 45), 0, 0, 0)) << PageAt(170, 45);
    Click(250, 25, 250, 25);
    EXPECT_TRUE(opened.empty());

    view->Show();
    RenderFrame();
    EXPECT_TRUE(Near(PageAt(170, 45), 0x1e, 0x3a, 0x5f)) << PageAt(170, 45);
}

TEST(HtmlPageTest, LaysOutAtTheScaleItIsDrawnAt) {
    auto page = webview::HtmlPage::Parse(
        R"(<body style="margin:0"><div style="height:50px;background:#00ff00"><p style="margin:0">Bolt</p></div>)");
    page->Layout(320, 50, 2.0f);
    EXPECT_EQ(page->ContentHeight(), 50);
    const std::unique_ptr<Sprite> picture = page->Render();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->PixelWidth(), 640);
    EXPECT_EQ(picture->PixelHeight(), 100);
    const auto* pixels = static_cast<const std::uint8_t*>(SpritePixels::Surface(*picture)->pixels);
    const std::uint8_t* last = pixels + 99 * SpritePixels::Surface(*picture)->pitch + 639 * 4;
    EXPECT_EQ(last[1], 255);
    EXPECT_EQ(last[3], 255);
}

// Nested tables multiply the layout's work with every level (a page of 20
// took over a minute): such a page is refused before it is laid out, while a
// banner's few levels, tables styled from CSS included, still lay out. Cell
// spans past int range crashed the layout and spans of a billion columns asked
// for gigabytes; spans up to a browser's limits lay out.
TEST(HtmlPageTest, RefusesPagesNestedTooDeepOrSpannedTooWideToLayOut) {
    const auto repeat = [](const std::string& open, int times) {
        std::string html;
        for (int i = 0; i < times; ++i) {
            html += open;
        }
        return html + "cell";
    };
    struct Case {
        std::string html;
        bool laidOut;
    };
    const Case cases[] = {
        {repeat("<table><tr><td>", 3), true},
        {repeat("<table><tr><td>", 6), true},
        {repeat("<table><tr><td>", 7), false},
        {repeat("<table><tr><td>", 20), false},
        {repeat(R"(<div style="display:table">)", 7), false},
        {repeat("<div>", 40), true},
        {repeat("<div>", 200), false},
        {R"(<table><tr><td colspan="2222222222">cell)", false},
        {R"(<table><tr><td rowspan=" 9999999999999999999999">cell)", false},
        {R"(<table><tr><td colspan="1001">cell)", false},
        {R"(<table><tr><td colspan="3">a<td colspan="99999999999999999999">cell)", false},
        {R"(<table><tr><td colspan="&#49;&#50;&#50;&#50;&#50;&#50;&#50;&#50;&#50;&#50;">cell)", false},
        {"<table><tr>" + repeat(R"(<td colspan="1000">)", 70), false},
        {R"(<table><tr><td colspan="1000" rowspan="65534">cell)", true},
        {R"(<table><tr><td colspan="-3" rowspan="0">cell)", true},
    };
    for (const Case& c : cases) {
        auto page = webview::HtmlPage::Parse(c.html);
        EXPECT_EQ(page != nullptr, c.laidOut) << c.html.substr(0, 60) << " (" << c.html.size() << " bytes)";
        if (page != nullptr) {
            page->Layout(320, 50);
            EXPECT_GT(page->ContentHeight(), 0);
        }
    }
}

// The layout strips style sheet comments in a loop that never ends on an
// unterminated comment at a sheet's second character, also one that erasing
// an earlier comment brings there: such pages are refused; other open
// comments and comments in style attributes lay out.
TEST(HtmlPageTest, RefusesStyleSheetsWhoseCommentsTheLayoutCannotStrip) {
    struct Case {
        const char* html;
        bool laidOut;
    };
    const Case cases[] = {
        {"<style>x/*", false},
        {"<style>*/*/", false},
        {"<style>a//*x*/*", false},
        {"<style>p{color:red}</style><style>x/*</style><p>text", false},
        {"<style>/*", true},
        {"<style>p{color:red} /* open", true},
        {"<style>/* a */ p{color:red}</style><p>text", true},
        {R"(<div style="x/*">text</div>)", true},
    };
    for (const Case& c : cases) {
        auto page = webview::HtmlPage::Parse(c.html);
        EXPECT_EQ(page != nullptr, c.laidOut) << c.html;
        if (page != nullptr) {
            page->Layout(320, 50);
        }
    }
    // A NUL byte cut the sheet short for the layout alone: "x/*" then hung.
    using namespace std::string_literals;
    auto page = webview::HtmlPage::Parse("<style>x/*\0*/</style><p>text"s);
    ASSERT_NE(page, nullptr);
    page->Layout(320, 50);
    EXPECT_GT(page->ContentHeight(), 0);
}

// A picture is sized from its header before it is decoded: a few bytes must
// not make the page allocate gigabytes.
TEST(HtmlPageTest, DrawsSmallPicturesAndRefusesHugeOnesBeforeDecoding) {
    SDL_Surface* blue = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(blue, nullptr, SDL_MapRGBA(blue->format, 0, 0, 255, 255));
    std::vector<std::uint8_t> png(4096);
    SDL_RWops* memory = SDL_RWFromMem(png.data(), static_cast<int>(png.size()));
    IMG_SavePNG_RW(blue, memory, 0);
    png.resize(static_cast<std::size_t>(SDL_RWtell(memory)));
    SDL_RWclose(memory);
    SDL_FreeSurface(blue);
    std::vector<std::uint8_t> hugePng = png;
    hugePng[16] = hugePng[20] = 0x00;
    hugePng[17] = hugePng[21] = 0x01; // 65536 pixels a side, claimed

    struct Case {
        std::string source;
        bool drawn;
    };
    const Case cases[] = {
        {"data:image/png;base64," + crypto::Base64Encode(png), true},
        {"data:image/png;base64," + crypto::Base64Encode(hugePng), false},
        {SvgDataUrl(R"(<svg xmlns="http://www.w3.org/2000/svg" width="50000" height="50000"></svg>)"), false},
        {SvgDataUrl(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 9000 10"></svg>)"), false},
        {"data:text/plain,hello", false},
    };
    for (const Case& c : cases) {
        auto page = webview::HtmlPage::Parse(R"(<body style="margin:0"><img src=")" + c.source +
                                             R"(" style="display:block;width:8px;height:8px">)");
        page->Layout(8, 8);
        const std::unique_ptr<Sprite> picture = page->Render();
        const auto* pixel = static_cast<const std::uint8_t*>(SpritePixels::Surface(*picture)->pixels) + 4 * 4;
        EXPECT_EQ(page->RefusedImageCount(), c.drawn ? 0 : 1) << c.source.substr(0, 40);
        EXPECT_EQ(pixel[2], c.drawn ? 255 : 0) << c.source.substr(0, 40);
    }
}

} // namespace
