#pragma once
// The window and its renderer. Headless runs use SDL's offscreen video driver
// with the software renderer; windowed runs prefer the OpenGL renderer.
// Screenshots are taken from the frame being rendered, before it is presented.
// The window itself and the raw platform events are in Host.h.

#include "Color.h"

#include <string>

namespace engine {

namespace Display {

struct Options {
    int width = 1280;
    int height = 720;
    bool headless = false;
    std::string title = "Bolt Brawl";
};

// Opens the window and renderer (SDL must be initialised for video). Returns
// an error text, empty on success.
[[nodiscard]] std::string Open(const Options& options);
void Close();
bool IsOpen();

// Size of the drawable area in pixels.
int Width();
int Height();
// Dots per inch of the display (96 when the system does not say).
float Dpi();
const std::string& RendererName();

// The colour every frame starts from.
void SetClearColor(const Color& color);

// The next rendered frame is saved as PNG at `path` (relative paths are taken
// from the working folder). Returns false when the path is not a .png file.
bool RequestScreenshot(const std::string& path);
bool HasPendingScreenshot();
// Screenshots written so far (tests and the input script read it).
int ScreenshotsWritten();

// Engine frames call these through the render systems the display registers:
// clear first, then everything else draws, then present.
void BeginFrame();
void EndFrame();

// The window's pixel size changed (from the window event).
void Resized();

} // namespace Display

} // namespace engine
