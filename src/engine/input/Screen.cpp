#include "engine/input/Input.h"

#include "engine/Display.h"

namespace engine::Screen {

namespace {
// The size a window opens with, for runs and tests without a display.
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 720;

int g_overrideWidth = 0;
int g_overrideHeight = 0;
} // namespace

int Width() {
    if (g_overrideWidth > 0) {
        return g_overrideWidth;
    }
    return Display::Width() > 0 ? Display::Width() : kDefaultWidth;
}

int Height() {
    if (g_overrideHeight > 0) {
        return g_overrideHeight;
    }
    return Display::Height() > 0 ? Display::Height() : kDefaultHeight;
}

float Dpi() {
    return Display::Dpi();
}

void SetSizeOverride(int width, int height) {
    g_overrideWidth = width > 0 && height > 0 ? width : 0;
    g_overrideHeight = width > 0 && height > 0 ? height : 0;
}

} // namespace engine::Screen
