/*
 * Holds the default style sheet as one constant string built into the program, so no file has to
 * be found or loaded at run time. Being inline, it is a single object shared by every source file
 * that includes this header.
 */
#pragma once
// Internal to the web view: the default look of HTML elements. The layout
// library has no built-in defaults, so without this every element would be
// an inline box and a page would lay out zero pixels tall.

namespace engine::webview {

// The raw string ends only at the closing parenthesis followed by css and a quote, so plain
// parentheses and quotes are fine inside, but a C++ comment would become part of the sheet. Font
// sizes in em multiply the parent's size, while margins in em use the element's own: an h1 in the
// 16px body gets 32px text and margins of 0.67 × 32 = 21.44px. Nested small elements therefore
// keep shrinking, 16 to 13.28 to about 11px.
inline constexpr const char* kMasterStyle = R"css(
html, body, div, p, header, footer, main, section, article, aside, nav, figure, figcaption,
h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, blockquote, pre, address, center, form, fieldset, hr {
    display: block;
}
head, script, style, title, meta, link, template, noscript, iframe, object, embed, base { display: none; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
tfoot { display: table-footer-group; }
tr { display: table-row; }
td, th { display: table-cell; padding: 1px; }
th { font-weight: bold; text-align: center; }
img { display: inline-block; }
br { display: block; }

body { margin: 8px; color: black; font-family: sans-serif; font-size: 16px; line-height: normal; }
p, ul, ol, dl, blockquote, pre { margin-top: 1em; margin-bottom: 1em; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
blockquote { margin-left: 40px; margin-right: 40px; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
b, strong { font-weight: bold; }
i, em, cite, var { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
center { text-align: center; }
hr { border: 1px inset gray; margin: 0.5em auto; }
a[href] { color: #0645ad; text-decoration: underline; cursor: pointer; }
)css";

} // namespace engine::webview
