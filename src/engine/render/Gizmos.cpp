/*
 * Queues world-space lines and draws them over the frame through the main camera. Line stores a
 * segment while gizmos are on, and the ray, circle and rectangle calls all end in Line. When
 * GizmoSystem runs, it calls the painters so they can queue theirs, projects the queue to pixels,
 * draws it with Paint::Line and empties it. SetEnabled and AddPainter register the system on first
 * use; until SetEnabled(true) nothing is queued.
 */
#include "Gizmos.h"

#include "engine/render/internal/DrawTarget.h"
#include "engine/render/internal/Paint.h"

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Host.h"
#include "engine/MathUtil.h"
#include "engine/render/Camera.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::Gizmos {

namespace {

struct QueuedLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

struct State {
    bool enabled = false;
    bool registered = false;
    std::vector<Painter> painters;
    std::vector<QueuedLine> lines;
};

State& GetState() {
    static State state;
    return state;
}

// Over the canvases (order 100), before the display presents.
constexpr int kGizmoOrder = 500;
constexpr int kCircleSegments = 48;

class GizmoSystem final : public System {
public:
    void Run(SystemPhase) override {
        State& state = GetState();
        if (!state.enabled) {
            // Drops lines queued before the switch went off, so they do not turn up when it comes
            // back on.
            state.lines.clear();
            return;
        }
        for (const Painter painter : state.painters) {
            painter();
        }
        SDL_Renderer* renderer = Display::Renderer();
        const Camera* camera = Camera::Main();
        if (renderer != nullptr && camera != nullptr) {
            const CameraProjection projection = camera->Projection();
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            for (const QueuedLine& line : state.lines) {
                const Vector3 a = projection.ToCameraSpace(line.from);
                const Vector3 b = projection.ToCameraSpace(line.to);
                // A line with either end nearer than the near plane is left out whole rather than
                // cut at the plane.
                if (a.z < projection.nearClip || b.z < projection.nearClip) {
                    continue;
                }
                const Vector2 from = projection.CameraToRender(a);
                const Vector2 to = projection.CameraToRender(b);
                // Paint::Line reads the colour and blend mode from the renderer when it is called,
                // so the colour must be set before both strokes.
                SDL_SetRenderDrawColor(renderer, line.color.R8(), line.color.G8(), line.color.B8(), line.color.A8());
                // Two pixels wide, so a line stays visible on a high-resolution window.
                render::Paint::Line(renderer, from.x, from.y, to.x, to.y);
                // The second stroke is shifted across the line's main direction. From (0,0) to
                // (10,40) the line is steep, as 40 > 10, so the copy runs one pixel to the right,
                // from (1,0) to (11,40).
                const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
                render::Paint::Line(renderer, from.x + (steep ? 1.0f : 0.0f), from.y + (steep ? 0.0f : 1.0f),
                                    to.x + (steep ? 1.0f : 0.0f), to.y + (steep ? 0.0f : 1.0f));
            }
        }
        // Emptied even when there was no renderer or camera, so lines do not pile up.
        state.lines.clear();
    }
};
GizmoSystem g_system;

void ForgetLines() { GetState().lines.clear(); }

void EnsureRegistered() {
    State& state = GetState();
    // SetEnabled and AddPainter both come here; the flag keeps the system and the listener from
    // being added twice.
    if (!state.registered) {
        state.registered = true;
        Engine::AddSystem(SystemPhase::Render, kGizmoOrder, &g_system);
        Engine::AddResetListener(&ForgetLines);
    }
}

} // namespace

void SetEnabled(bool enabled) {
    EnsureRegistered();
    GetState().enabled = enabled;
}

bool Enabled() { return GetState().enabled; }

void Line(const Vector3& from, const Vector3& to, const Color& color) {
    State& state = GetState();
    if (state.enabled) {
        state.lines.push_back({from, to, color});
    }
}

void Ray(const Vector3& from, const Vector3& direction, const Color& color) { Line(from, from + direction, color); }

void WireCircle(const Vector3& center, float radius, const Color& color) {
    if (!GetState().enabled || radius <= 0.0f) {
        return;
    }
    Vector3 previous{center.x + radius, center.y, center.z};
    for (int i = 1; i <= kCircleSegments; ++i) {
        // The last step reaches the full turn and so closes the circle at its starting point, up
        // to float rounding.
        const float angle = 2.0f * Mathf::kPi * static_cast<float>(i) / kCircleSegments;
        const Vector3 next{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), center.z};
        Line(previous, next, color);
        previous = next;
    }
}

void WireRect(const Vector3& center, const Vector2& size, const Color& color) {
    const float x = size.x * 0.5f;
    const float y = size.y * 0.5f;
    const Vector3 corners[4] = {{center.x - x, center.y - y, center.z},
                                {center.x + x, center.y - y, center.z},
                                {center.x + x, center.y + y, center.z},
                                {center.x - x, center.y + y, center.z}};
    for (int i = 0; i < 4; ++i) {
        // The index wraps, so the fourth side runs from corner 3 back to corner 0.
        Line(corners[i], corners[(i + 1) % 4], color);
    }
}

void AddPainter(Painter painter) {
    EnsureRegistered();
    State& state = GetState();
    if (std::find(state.painters.begin(), state.painters.end(), painter) == state.painters.end()) {
        state.painters.push_back(painter);
    }
}

int PendingLineCount() { return static_cast<int>(GetState().lines.size()); }

} // namespace engine::Gizmos
