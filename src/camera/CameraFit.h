#pragma once
// Keeps the whole arena in view whatever the window's shape, and clear of the
// interface laid over it. While the game's head-up display is up, the bands
// it takes at the window's edges and the fixed joystick are kept free: the
// joystick's column at the left, or its band at the bottom, whichever leaves
// the arena larger (a wide window gives up a column, a tall one a band), and
// the band of an ad banner shown along an edge. On the menus the arena may
// fill the window.
//
// It sets the main camera's field of view for the rig's resting distance and
// pins the camera controller's root where the arena sits centred in the free
// part: with the whole arena in view, following the robot would only make it
// drift. A new window shape eases in over a moment rather than jumping.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Rect.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"
#include "engine/render/Render.h"

namespace game {

class CameraFit : public engine::Component {
    ENGINE_TYPE(CameraFit, engine::Component)
public:
    // Where the camera must stand and how much it must see for `area` (world
    // units) to fill `freePixels` of a window of `screen` pixels as far as its
    // shape allows, centred in it.
    struct View {
        engine::Vector2 position;
        float visibleHeight = 0.0f;
    };
    static View Fit(const engine::Rect& area, const engine::Rect& freePixels, engine::Vector2 screen);

    // The part of the window left to the arena: the screen less `insets`
    // (pixels: left, bottom, right, top) and, when `reserved` has a size, less
    // the joystick's column or band, whichever leaves `area` larger.
    static engine::Rect FreePixels(const engine::Rect& area, engine::Vector2 screen, const engine::Rect& insets,
                                   const engine::Rect& reserved);

    const View& CurrentView() const { return _view; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    View Wanted();
    bool HudShown() const;
    bool Portrait(engine::Vector2 screen) const;
    float CanvasScale() const;
    engine::Rect JoystickPixels() const;
    void Apply();

    engine::Ref<engine::Camera> _camera;
    // The world rectangle that must stay in view: the walls and what stands on them.
    engine::Vector2 _fitAreaCenter;
    engine::Vector2 _fitAreaHalfSize{9.0f, 5.0f};
    // Distance from the camera to the arena's plane at which the fit holds;
    // the zoom targets and the intro move nearer or further from it.
    float _referenceDistance = 10.0f;
    // Bands kept free while the head-up display is up, in canvas units (left,
    // bottom, right, top), for wide and for tall windows.
    engine::Rect _landscapeInsets;
    engine::Rect _portraitInsets;
    // The joystick's visible part; kept free with this margin (canvas units).
    engine::Ref<engine::RectTransform> _joystickRectTransform;
    float _joystickMargin = 6.0f;
    // Seconds a change of window or layout takes to settle (unscaled time).
    float _settleTime = 0.25f;

    View _view;
    // Where the joystick was when its canvas was last shown (screen pixels).
    engine::Rect _joystickPixels;
};

} // namespace game
