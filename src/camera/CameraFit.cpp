#include "CameraFit.h"

#include "CameraController.h"

#include "services/ScreenState.h"

#include "engine/Reflect.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace game {

void CameraFit::Describe(engine::TypeBuilder<CameraFit>& type) {
    type.Field("_camera", &CameraFit::_camera)
        .Field("_fitAreaCenter", &CameraFit::_fitAreaCenter)
        .Field("_fitAreaHalfSize", &CameraFit::_fitAreaHalfSize)
        .Field("_referenceDistance", &CameraFit::_referenceDistance)
        .Field("_landscapeInsets", &CameraFit::_landscapeInsets)
        .Field("_portraitInsets", &CameraFit::_portraitInsets)
        .Field("_joystickRectTransform", &CameraFit::_joystickRectTransform)
        .Field("_joystickMargin", &CameraFit::_joystickMargin)
        .Field("_settleTime", &CameraFit::_settleTime);
}
ENGINE_DEFINE_TYPE(CameraFit)

namespace {

using engine::Rect;
using engine::Vector2;

// World units per pixel that `area` needs to fit inside `free`.
float UnitsPerPixel(const Rect& area, const Rect& free) {
    if (free.width <= 0.0f || free.height <= 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    return std::max(area.width / free.width, area.height / free.height);
}

Vector2 Toward(Vector2 from, Vector2 to, float blend) {
    return from + (to - from) * blend;
}

} // namespace

CameraFit::View CameraFit::Fit(const Rect& area, const Rect& freePixels, Vector2 screen) {
    const float perPixel = UnitsPerPixel(area, freePixels);
    if (!std::isfinite(perPixel) || perPixel <= 0.0f) {
        return {area.Center(), area.height};
    }
    View view;
    view.visibleHeight = perPixel * screen.y;
    // The screen's centre shows the camera's position; shift it so the area's
    // centre lands on the free part's centre.
    view.position = area.Center() - (freePixels.Center() - screen * 0.5f) * perPixel;
    return view;
}

Rect CameraFit::FreePixels(const Rect& area, Vector2 screen, const Rect& insets, const Rect& reserved) {
    const Rect base = Rect::MinMax(insets.x, insets.y, screen.x - insets.width, screen.y - insets.height);
    if (reserved.width <= 0.0f || reserved.height <= 0.0f) {
        return base;
    }
    // The joystick sits at the bottom-left: give up the column to its right
    // edge or the band to its top edge.
    const Rect column = Rect::MinMax(std::max(base.x, reserved.XMax()), base.y, base.XMax(), base.YMax());
    const Rect band = Rect::MinMax(base.x, std::max(base.y, reserved.YMax()), base.XMax(), base.YMax());
    return UnitsPerPixel(area, column) <= UnitsPerPixel(area, band) ? column : band;
}

bool CameraFit::HudShown() const {
    // Without screens the display is taken to be up. The pause, game-over and
    // tutorial screens open over the game screen, so the display stays laid
    // out as long as the game screen is on the stack.
    return !ScreenState::ActiveScreen().has_value() || ScreenState::ScreenOpen(UIType::Game);
}

bool CameraFit::Portrait(engine::Vector2 screen) const {
    // The display's own layout follows the screens' layout.
    if (const std::optional<ScreenLayout> layout = ScreenState::Layout()) {
        return *layout == ScreenLayout::Tall;
    }
    return screen.y > screen.x;
}

float CameraFit::CanvasScale() const {
    const engine::ui::Canvas* canvas = ScreenState::ScreensCanvas();
    return canvas != nullptr && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
}

engine::Rect CameraFit::JoystickPixels() const {
    const engine::RectTransform* joystick = _joystickRectTransform.Get();
    if (joystick == nullptr) {
        return {};
    }
    // A screen-space canvas puts its elements' world x and y on screen pixels.
    engine::Vector3 corners[4];
    joystick->GetWorldCorners(corners);
    const float margin = _joystickMargin * CanvasScale();
    return Rect::MinMax(corners[0].x - margin, corners[0].y - margin, corners[2].x + margin,
                        corners[2].y + margin);
}

CameraFit::View CameraFit::Wanted() {
    const Vector2 screen{static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())};
    const Rect area = Rect::MinMax(_fitAreaCenter.x - _fitAreaHalfSize.x, _fitAreaCenter.y - _fitAreaHalfSize.y,
                                   _fitAreaCenter.x + _fitAreaHalfSize.x, _fitAreaCenter.y + _fitAreaHalfSize.y);
    Rect insets;
    Rect reserved;
    if (HudShown()) {
        const float scale = CanvasScale();
        const Rect& units = Portrait(screen) ? _portraitInsets : _landscapeInsets;
        insets = {units.x * scale, units.y * scale, units.width * scale, units.height * scale};
        // An ad banner along an edge takes its band as well.
        const float banner = ScreenState::BannerHeightPixels();
        switch (ScreenState::BannerEdgeShown()) {
        case BannerEdge::Bottom:
            insets.y = std::max(insets.y, banner);
            break;
        case BannerEdge::Top:
            insets.height = std::max(insets.height, banner);
            break;
        case BannerEdge::None:
            break;
        }
        // The joystick's canvas is switched off under the pause and game-over
        // screens; its place is kept from when it was last laid out.
        const engine::RectTransform* joystick = _joystickRectTransform.Get();
        if (joystick != nullptr && joystick->Object().ActiveInHierarchy()) {
            _joystickPixels = JoystickPixels();
        }
        reserved = _joystickPixels;
    }
    return Fit(area, FreePixels(area, screen, insets, reserved), screen);
}

void CameraFit::OnFirstFrame() {
    _view = Wanted();
    Apply();
}

void CameraFit::OnFrame() {
    const View wanted = Wanted();
    const float step = engine::Time::UnscaledDeltaTime();
    // Most of the way there after the settle time.
    const float blend = _settleTime > 0.0f ? 1.0f - std::exp(-4.0f * step / _settleTime) : 1.0f;
    _view.position = Toward(_view.position, wanted.position, blend);
    _view.visibleHeight += (wanted.visibleHeight - _view.visibleHeight) * blend;
    Apply();
}

void CameraFit::Apply() {
    if (engine::Camera* camera = _camera.Get()) {
        if (camera->Orthographic()) {
            camera->SetOrthographicSize(_view.visibleHeight * 0.5f);
        } else if (_referenceDistance > 0.0f) {
            constexpr float kDegrees = 180.0f / 3.14159265358979f;
            camera->SetFieldOfView(2.0f * std::atan(_view.visibleHeight * 0.5f / _referenceDistance) * kDegrees);
        }
    }
    if (CameraController* controller = GetComponent<CameraController>()) {
        controller->SetMovementBounds(_view.position, engine::Vector2::Zero());
    }
}

} // namespace game
