#include "Display.h"
#include "Host.h"

#include "Engine.h"
#include "Log.h"
#include "Time.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace Display {

namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int width = 0;
    int height = 0;
    float dpi = 96.0f;
    bool headless = false;
    int vsync = -1;
    Color clear{0.08f, 0.09f, 0.12f, 1.0f};
    std::vector<std::string> pendingScreenshots;
    int screenshotsWritten = 0;
    std::string rendererName;
    bool deferClear = false;
    bool clearDeferred = false;
    void (*clearPainter)(SDL_Renderer*) = nullptr;
};

State& GetState() {
    static State state;
    return state;
}

class ClearSystem final : public System {
public:
    void Run(SystemPhase) override { BeginFrame(); }
};
class PresentSystem final : public System {
public:
    void Run(SystemPhase) override { EndFrame(); }
};
ClearSystem g_clear;
PresentSystem g_present;

bool SaveScreenshot(const std::string& path) {
    State& state = GetState();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, state.width, state.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        Log::Error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(state.renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                                   surface->pitch) == 0;
    if (ok) {
        ok = IMG_SavePNG(surface, path.c_str()) == 0;
    }
    if (!ok) {
        Log::Error("screenshot: cannot write " + path + ": " + SDL_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}
// The software renderer draws into the window's own pixels. On X11 SDL
// would show them by streaming them into an OpenGL texture each frame,
// which without a GPU is a second, emulated renderer's work on every core;
// X11's own shared-memory picture costs a copy. Other window systems may
// have no framebuffer of their own, so SDL keeps its choice there.
void UseWindowSystemFramebuffer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_strcmp(driver, "x11") == 0) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}
// Mesa's OpenGL without a graphics processor (llvmpipe, softpipe, the old
// swrast) draws a frame of ours with several threads in several times the
// software renderer's time: the game would be slower and the machine busier.
bool EmulatedOpenGl() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    using GetString = const unsigned char* (*)(unsigned int);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kRenderer) : nullptr;
    if (name == nullptr) {
        return false;
    }
    const std::string renderer = reinterpret_cast<const char*>(name);
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
           renderer.find("Software Rasterizer") != std::string::npos;
}

// Whether OpenGL here could run on a graphics processor at all. Asking the
// driver (a context, then its name) loads all of Mesa's emulation when there
// is none, some 60 MB that stay mapped after we give the context up, so a
// machine without a graphics device or with emulation forced is not asked.
bool GraphicsDeviceMayExist() {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced != nullptr && *forced != '\0' && SDL_strcmp(forced, "0") != 0) {
        return false;
    }
    std::error_code error;
    return std::filesystem::exists("/dev/dri", error) || std::filesystem::exists("/dev/nvidiactl", error);
}

// SDL_RENDER_DRIVER=opengl in the environment keeps OpenGL even then.
bool OpenGlAsked() {
    const char* asked = std::getenv("SDL_RENDER_DRIVER");
    return asked != nullptr && SDL_strncasecmp(asked, "opengl", 6) == 0;
}
} // namespace

std::string Open(const Options& options) {
    State& state = GetState();
    state.headless = options.headless;
    state.deferClear = false; // asked while no display was open
    state.clearDeferred = false;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
    state.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (state.window == nullptr) {
        return std::string("cannot open a window: ") + SDL_GetError();
    }
    if (!options.headless) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        // The environment may still ask for the software renderer.
        const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool software = asked != nullptr && SDL_strcasecmp(asked, "software") == 0;
        if (!software && (GraphicsDeviceMayExist() || OpenGlAsked())) {
            state.renderer = SDL_CreateRenderer(state.window, -1, SDL_RENDERER_ACCELERATED);
        } else if (!software) {
            Log::Info("Display: no graphics device here; drawing with the software renderer");
        }
        if (state.renderer != nullptr && EmulatedOpenGl() && !OpenGlAsked()) {
            Log::Info("Display: OpenGL is emulated on the processor here; drawing with the software renderer");
            SDL_DestroyRenderer(state.renderer);
            state.renderer = nullptr;
        }
    }
    if (state.renderer == nullptr) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        UseWindowSystemFramebuffer();
        state.renderer = SDL_CreateRenderer(state.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (state.renderer == nullptr) {
        const std::string error = SDL_GetError();
        SDL_DestroyWindow(state.window);
        state.window = nullptr;
        return "cannot create a renderer: " + error;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(state.renderer, &info) == 0) {
        state.rendererName = info.name;
    }
    SDL_SetRenderDrawBlendMode(state.renderer, SDL_BLENDMODE_BLEND);
    float ddpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 1.0f) {
        state.dpi = ddpi;
    }
    Resized();
    Engine::AddSystem(SystemPhase::Render, -1000000, &g_clear);
    Engine::AddSystem(SystemPhase::Render, 1000000, &g_present);
    return {};
}

void Close() {
    State& state = GetState();
    Engine::RemoveSystem(&g_clear);
    Engine::RemoveSystem(&g_present);
    if (state.renderer != nullptr) {
        SDL_DestroyRenderer(state.renderer);
    }
    if (state.window != nullptr) {
        SDL_DestroyWindow(state.window);
    }
    state.renderer = nullptr;
    state.window = nullptr;
}

bool IsOpen() { return GetState().renderer != nullptr; }
SDL_Window* Window() { return GetState().window; }
SDL_Renderer* Renderer() { return GetState().renderer; }
int Width() { return GetState().width; }
int Height() { return GetState().height; }
float Dpi() { return GetState().dpi; }
const std::string& RendererName() { return GetState().rendererName; }
void SetClearColor(const Color& color) { GetState().clear = color; }
void DeferNextClear() { GetState().deferClear = true; }
bool TakeDeferredClear() { return std::exchange(GetState().clearDeferred, false); }
void SetClearPainter(void (*paint)(SDL_Renderer*)) { GetState().clearPainter = paint; }

void Resized() {
    State& state = GetState();
    if (state.renderer == nullptr || SDL_GetRendererOutputSize(state.renderer, &state.width, &state.height) != 0) {
        state.width = 1280;
        state.height = 720;
    }
}

bool RequestScreenshot(const std::string& path) {
    if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0) {
        Log::Error("screenshots are .png files: " + path);
        return false;
    }
    GetState().pendingScreenshots.push_back(path);
    return true;
}

bool HasPendingScreenshot() { return !GetState().pendingScreenshots.empty(); }
int ScreenshotsWritten() { return GetState().screenshotsWritten; }

void BeginFrame() {
    State& state = GetState();
    // A clear deferred while no frame was drawn is not carried into a later one.
    state.clearDeferred = std::exchange(state.deferClear, false);
    if (state.renderer == nullptr) {
        return;
    }
    // The game may change the vertical-sync setting at any time.
    const int wanted = Time::VSyncCount() > 0 ? 1 : 0;
    if (!state.headless && wanted != state.vsync) {
        SDL_RenderSetVSync(state.renderer, wanted);
        state.vsync = wanted;
    }
    SDL_SetRenderTarget(state.renderer, nullptr);
    SDL_SetRenderDrawColor(state.renderer, state.clear.R8(), state.clear.G8(), state.clear.B8(), 255);
    if (!state.clearDeferred) {
        if (state.clearPainter != nullptr) {
            state.clearPainter(state.renderer);
        } else {
            SDL_RenderClear(state.renderer);
        }
    }
}

void EndFrame() {
    State& state = GetState();
    if (state.renderer == nullptr) {
        return;
    }
    if (!state.pendingScreenshots.empty()) {
        const std::vector<std::string> paths = std::move(state.pendingScreenshots);
        state.pendingScreenshots.clear();
        for (const std::string& path : paths) {
            if (SaveScreenshot(path)) {
                state.screenshotsWritten++;
            }
        }
    }
    SDL_RenderPresent(state.renderer);
}

} // namespace Display

namespace PlatformEvents {
namespace {
std::vector<std::pair<int, std::function<void(const SDL_Event&)>>>& Listeners() {
    static std::vector<std::pair<int, std::function<void(const SDL_Event&)>>> listeners;
    return listeners;
}
} // namespace

int Subscribe(std::function<void(const SDL_Event&)> listener) {
    static int nextId = 1;
    Listeners().emplace_back(nextId, std::move(listener));
    return nextId++;
}

void Unsubscribe(int id) {
    std::erase_if(Listeners(), [id](const auto& entry) { return entry.first == id; });
}

static std::vector<std::pair<int, std::function<bool(const SDL_Event&)>>>& Filters() {
    static std::vector<std::pair<int, std::function<bool(const SDL_Event&)>>> filters;
    return filters;
}

int AddFilter(std::function<bool(const SDL_Event&)> filter) {
    static int nextId = 1;
    Filters().emplace_back(nextId, std::move(filter));
    return nextId++;
}

void RemoveFilter(int id) {
    std::erase_if(Filters(), [id](const auto& entry) { return entry.first == id; });
}

void Dispatch(const SDL_Event& event) {
    for (std::size_t i = 0; i < Filters().size(); ++i) {
        if (Filters()[i].second(event)) {
            return;
        }
    }
    for (std::size_t i = 0; i < Listeners().size(); ++i) {
        Listeners()[i].second(event);
    }
}
} // namespace PlatformEvents

} // namespace engine
