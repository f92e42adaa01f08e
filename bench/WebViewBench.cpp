// What an HTML banner costs: parsing, laying out and drawing a feed banner of
// 320 × 50 (a rounded panel, a data: picture, a name and a link), at one and
// at two raster pixels per CSS pixel; and drawing alone once it is laid out,
// which is what a resize costs.

#include "engine/crypto/Cipher.h"
#include "engine/crypto/Encoding.h"
#include "engine/render/Sprite.h"
#include "engine/webview/HtmlPage.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The banner of the web view tests, with a data: picture.
std::string Banner() {
    const std::string logo = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                             R"(<circle cx="20" cy="20" r="18" fill="#f2b134"/></svg>)";
    std::ifstream file(std::string(TEST_FIXTURES) + "/webview/banner.html");
    std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    html.replace(html.find("{logo}"), 6,
                 "data:image/svg+xml;base64," + engine::crypto::Base64Encode(engine::crypto::AsBytes(logo)));
    return html;
}

void WebView_ParseLayoutDraw(benchmark::State& state) {
    const std::string html = Banner();
    const float scale = static_cast<float>(state.range(0));
    for (auto _ : state) {
        auto page = engine::webview::HtmlPage::Parse(html);
        page->Layout(320, 50, scale);
        benchmark::DoNotOptimize(page->Render());
    }
}
BENCHMARK(WebView_ParseLayoutDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void WebView_Draw(benchmark::State& state) {
    auto page = engine::webview::HtmlPage::Parse(Banner());
    page->Layout(320, 50, 1.0f);
    for (auto _ : state) {
        benchmark::DoNotOptimize(page->Render());
    }
}
BENCHMARK(WebView_Draw)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

// A hostile page: tables nested `depth` deep, each cell holding the next.
// Table layout measures every cell more than once, so the work of an
// unguarded layout grows with a power of the depth.
void WebView_NestedTables(benchmark::State& state) {
    std::string html;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        html += "<table><tr><td>cell";
    }
    for (auto _ : state) {
        auto page = engine::webview::HtmlPage::Parse(html);
        page->Layout(320, 50, 1.0f);
        benchmark::DoNotOptimize(page->ContentHeight());
    }
}
BENCHMARK(WebView_NestedTables)->DenseRange(2, 12, 2)->Unit(benchmark::kMicrosecond);

} // namespace
