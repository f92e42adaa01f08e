/*
 * Turns a finger, the mouse, or keys and gamepad into two axes from -1 to 1 and moves the knob to
 * match. OnFirstFrame derives the pixel radii, then OnFrame runs UpdateJoystick while play or the
 * tutorial allows it. UpdateJoystick picks one input point, checks its distance and computes raw
 * axes, and FinishAxes applies dead zone, curves, snapping and axis locks. The results live in the
 * optional configuration, which the getters read; without one, the stick reports rest.
 * ResetJoystick is the common way back to rest.
 */
#include "NimbrelJoystick.h"

#include "flow/WorldController.h"
#include "services/ScreenState.h"

#include "engine/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"

#include <limits>

namespace game {

// The joystick's own rect transform is left out because OnCreated fetches it from the object.
void NimbrelJoystick::Describe(engine::TypeBuilder<NimbrelJoystick>& type) {
    type.Field("_joystickConfiguration", &NimbrelJoystick::_joystickConfiguration)
        .Field("_joystickBaseRectTransform", &NimbrelJoystick::_joystickBaseRectTransform)
        .Field("_joystickBaseImage", &NimbrelJoystick::_joystickBaseImage)
        .Field("_joystickKnobRectTransform", &NimbrelJoystick::_joystickKnobRectTransform)
        .Field("_joystickKnobImage", &NimbrelJoystick::_joystickKnobImage)
        .Field("_joystickEnabled", &NimbrelJoystick::_joystickEnabled)
        .Field("_debugTouchLocationRectTransform", &NimbrelJoystick::_debugTouchLocationRectTransform)
        .Field("_debugTouchLocationImage", &NimbrelJoystick::_debugTouchLocationImage)
        .Operation("EnableJoystick", &NimbrelJoystick::EnableJoystick)
        .Operation("DisableJoystick", &NimbrelJoystick::DisableJoystick)
        .Operation("ResetJoystick", &NimbrelJoystick::ResetJoystick);
}
ENGINE_DEFINE_TYPE(NimbrelJoystick)

namespace {

using Configuration = JoystickConfiguration;
using Direction = NimbrelJoystickDirection;

bool IsPadType(Configuration::JoystickInputType type) {
    return type == Configuration::JoystickInputType::DPad || type == Configuration::JoystickInputType::XPad ||
           type == Configuration::JoystickInputType::EightDirection;
}

// The nearest point to `point` on the segment from the origin to `end`.
engine::Vector2 FindNearestPointOnLine(engine::Vector2 end, engine::Vector2 point) {
    // Projects the point onto the segment: for end (0.7, 0.7) and point (0.8, 0.4) the length
    // along is about 0.85, giving (0.6, 0.6). An end shorter than 0.00001 gives the origin and
    // avoids a division by almost zero.
    const float length = end.Magnitude();
    const engine::Vector2 unit = length < 0.00001f ? engine::Vector2::Zero() : end / length;
    // The clamp keeps the result between the origin and the end, so a point further out lands on
    // the end itself.
    const float along = std::clamp(engine::Vector2::Dot(point, unit), 0.0f, length);
    return unit * along;
}

} // namespace

void NimbrelJoystick::OnCreated() {
    _joystickControllerRectTransform = Object().GetRectTransform();
    CheckForAnimationCurveAvailability();
}

void NimbrelJoystick::OnFirstFrame() {
    DerivePixelRadii();
}

void NimbrelJoystick::DerivePixelRadii() {
    if (!_joystickConfiguration) {
        return;
    }
    JoystickConfiguration& configuration = *_joystickConfiguration;
    const float scale = UICanvasScaleFactor();
    // The half turns a diameter into a distance from the centre. With the default base of 60,
    // ratio 4.1 and a scale factor of 2, the tap radius is 60 * 4.1 * 2 * 0.5 = 246 pixels.
    configuration.TapRadiusInPixels = configuration.BaseRadius * configuration.TapRadiusRatio * scale * 0.5f;
    configuration.InputRadiusInPixels =
        configuration.BaseRadius * configuration.InputRadiusRatio * scale * 0.5f;
    // No ratio applies here: the default 40.5 at scale 2 gives 40.5 pixels of knob travel from the
    // centre.
    configuration.KnobMovementRadiusInPixels = configuration.KnobMovementRadius * scale * 0.5f;
    configuration.DeadZoneRadiusInPixels = configuration.DeadZoneRadius * scale * 0.5f;
}

void NimbrelJoystick::OnFrame() {
    if (!_joystickConfiguration || !_joystickEnabled) {
        return;
    }
    const WorldController* world = WorldController::Instance();
    const bool playing = world != nullptr && world->GamePlaying();
    // During the tutorial screen the flag lets the stick work even when the world does not report
    // play.
    const bool tutorialInput =
        ActiveScreenIsTutorial() &&
        _joystickConfiguration->HasFlag(Configuration::JoystickConfigurationFlags::AllowInputDuringTutorial);
    if (!playing && !tutorialInput) {
        return;
    }
    UpdateJoystick();
}

void NimbrelJoystick::UpdateJoystick() {
    JoystickConfiguration& configuration = *_joystickConfiguration;
    engine::RectTransform* own = _joystickControllerRectTransform.Get();
    if (own == nullptr) {
        return;
    }
    // Cleared first so that a frame with no input at all shows 0 instead of the last distance.
    configuration.DistanceBetweenTouchAndJoystick = 0.0f;
    const engine::Vector3 centre = own->Position();

    // The mouse stands in for a finger in the engine's touch list; the joystick
    // treats it as the mouse, whose press must begin on the joystick.
    engine::Vector3 point;
    float distance = std::numeric_limits<float>::max();
    bool fromTouch = false;
    // Picks the finger nearest this stick's centre, so of two fingers at 300 and 50 pixels the
    // second counts, and two sticks can each follow their own finger. Any real finger shuts out
    // mouse and keys for the frame, even one that turns out to be too far away.
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Input::Touch& touch = engine::Input::GetTouch(i);
        if (touch.fromMouse) {
            continue;
        }
        const engine::Vector3 at{touch.position.x, touch.position.y, 0.0f};
        const float d = engine::Vector3::Distance(at, centre);
        if (d < distance) {
            distance = d;
            point = at;
            fromTouch = true;
        }
    }
    bool fromKeys = false;
    if (!fromTouch) {
        using engine::Input::MouseButton;
        const bool held = configuration.PlayerIsTouchingJoystick;
        const bool wentDown = engine::Input::GetMouseButtonDown(MouseButton::Left);
        const bool down = engine::Input::GetMouseButton(MouseButton::Left) || wentDown;
        const engine::Vector2 deflection = KeyboardAndGamepadDeflection();
        // A press counts on the frame it starts, or later if the stick is already held. A press
        // that began outside the tap radius was reset on its first frame, so dragging it onto the
        // stick does nothing.
        if ((wentDown && !held) || (down && held)) {
            const engine::Vector2 mouse = engine::Input::MousePosition();
            point = {mouse.x, mouse.y, 0.0f};
        } else if (deflection.SqrMagnitude() > 0.0f) {
            // Where a finger would hold the knob for this deflection.
            const float travel = configuration.KnobMovementRadiusInPixels;
            // Turns the deflection into a point so that keys share the finger's path below: with
            // 40 pixels of travel, a deflection of (0.5, 0) lies 20 pixels right of centre and
            // comes out as 0.5 again.
            point = {centre.x + deflection.x * travel, centre.y + deflection.y * travel, centre.z};
            fromKeys = true;
        } else {
            ResetJoystick();
            return;
        }
        distance = engine::Vector3::Distance(point, centre);
    }
    configuration.DistanceBetweenTouchAndJoystick = distance;

    // A point made from keys is placed relative to the centre, so it skips the radius and
    // rectangle checks meant for a pointer.
    if (!fromKeys) {
        float limit = configuration.TapRadiusInPixels;
        if (configuration.PlayerIsTouchingJoystick) {
            if (InsideIgnoredRectangle(point, UICanvasScaleFactor())) {
                ResetJoystick();
                return;
            }
            // A new press must land within the tap radius; once held, the input radius takes over,
            // so the two ratios can let a finger drift further than where it may start.
            limit = configuration.InputRadiusInPixels;
        }
        if (distance > limit) {
            ResetJoystick();
            return;
        }
    }

    // Set for keys and gamepad as well, because HasInput and the axis getters report rest without
    // it. It also selects the input radius on the next frame.
    configuration.PlayerIsTouchingJoystick = true;
    PlaceDebugMarker(point, configuration.ValidTapPositionColor);

    const engine::Vector3 offset = point - centre;
    const float travel = configuration.KnobMovementRadiusInPixels;
    // Within the knob's travel the axes grow with distance: 20 of 40 pixels gives 0.5. Beyond it
    // only the direction counts, so an offset of (60, 80) gives (0.6, 0.8), a vector of length 1.
    if (distance <= travel) {
        // A zero travel leaves only the centre itself, which the dead zone zeroes.
        configuration.XAxis = travel > 0.0f ? offset.x / travel : 0.0f;
        configuration.YAxis = travel > 0.0f ? offset.y / travel : 0.0f;
    } else {
        // Cannot be zero here, since the distance is greater than the travel.
        const float length = offset.Magnitude();
        configuration.XAxis = offset.x / length;
        configuration.YAxis = offset.y / length;
    }
    FinishAxes(configuration, centre);
}

void NimbrelJoystick::FinishAxes(JoystickConfiguration& configuration, const engine::Vector3& centre) {
    // The comparison includes equality, so even a dead zone of 0 catches a point exactly on the
    // centre.
    if (configuration.DeadZoneRadiusInPixels >= configuration.DistanceBetweenTouchAndJoystick) {
        configuration.DistanceBetweenTouchAndJoystick = 0.0f;
        configuration.XAxis = 0.0f;
        configuration.YAxis = 0.0f;
        configuration.CurveModifiedXAxis = 0.0f;
        configuration.CurveModifiedYAxis = 0.0f;
        if (engine::ui::Image* marker = _debugTouchLocationImage.Get()) {
            // Replaces the valid-position colour that UpdateJoystick has just given the marker.
            marker->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
        }
    }

    // The curve-modified fields are taken from the axes before snapping. The getters do not read
    // them; they evaluate the curve again on the final axes, so the two can differ for pad types.
    if (configuration.AnimationCurveType == Configuration::JoystickAnimationCurveType::DiscreteXAndYCurves) {
        configuration.CurveModifiedXAxis = CurveOf(configuration.XAxisAnimationCurve, configuration.XAxis);
        configuration.CurveModifiedYAxis = CurveOf(configuration.YAxisAnimationCurve, configuration.YAxis);
    } else if (configuration.AnimationCurveType == Configuration::JoystickAnimationCurveType::SingleCurve) {
        configuration.CurveModifiedXAxis = CurveOf(configuration.AnimationCurve, configuration.XAxis);
        configuration.CurveModifiedYAxis = CurveOf(configuration.AnimationCurve, configuration.YAxis);
    }

    if (configuration.JoystickType == Configuration::JoystickInputType::DPad) {
        LinearSnapping(configuration);
    }
    if (configuration.JoystickType == Configuration::JoystickInputType::XPad) {
        DiagonalSnapping(configuration);
    }
    if (configuration.JoystickType == Configuration::JoystickInputType::EightDirection) {
        // Both axes must exceed 0.2 to count as a diagonal. (0.9, 0.15) snaps to Right, while
        // (0.9, 0.3) snaps up and right, to (0.6, 0.6) with the default variance.
        if (std::abs(configuration.XAxis) > 0.2f && std::abs(configuration.YAxis) > 0.2f) {
            DiagonalSnapping(configuration);
        } else {
            LinearSnapping(configuration);
        }
    }

    // The locked axis is cleared before the knob is placed, so the knob slides along one line
    // however the finger moves.
    if (configuration.JoystickType == Configuration::JoystickInputType::Horizontal) {
        configuration.YAxis = 0.0f;
        configuration.CurveModifiedYAxis = 0.0f;
    } else if (configuration.JoystickType == Configuration::JoystickInputType::Vertical) {
        configuration.XAxis = 0.0f;
        configuration.CurveModifiedXAxis = 0.0f;
    }

    // Follows the final axes and not the finger, so the knob shows snapping and stays within its
    // travel: an axis of 0.7 with 40 pixels of travel moves it 28.
    if (engine::RectTransform* knob = _joystickKnobRectTransform.Get()) {
        const float travel = configuration.KnobMovementRadiusInPixels;
        knob->SetPosition(
            {centre.x + travel * configuration.XAxis, centre.y + travel * configuration.YAxis, centre.z});
    }
}

void NimbrelJoystick::LinearSnapping(JoystickConfiguration& configuration) {
    float& x = configuration.XAxis;
    float& y = configuration.YAxis;
    if (x == 0.0f && y == 0.0f) {
        return;
    }
    const bool absolute = configuration.PadVariance == Configuration::PadValueVariance::Absolute;
    // The larger axis wins and keeps its value: (0.6, -0.3) becomes (0.6, 0), or (1, 0) with
    // absolute variance. Equal sizes go to the vertical axis.
    if (std::abs(x) > std::abs(y)) {
        y = 0.0f;
        configuration.JoystickDirection = x > 0.0f ? Direction::Right : Direction::Left;
        if (absolute) {
            x = x > 0.0f ? 1.0f : -1.0f;
        }
    } else {
        x = 0.0f;
        configuration.JoystickDirection = y > 0.0f ? Direction::Up : Direction::Down;
        if (absolute) {
            y = y > 0.0f ? 1.0f : -1.0f;
        }
    }
}

void NimbrelJoystick::DiagonalSnapping(JoystickConfiguration& configuration) {
    float& x = configuration.XAxis;
    float& y = configuration.YAxis;
    // With an axis at exactly zero there is no quadrant to choose, so nothing is changed.
    if (x == 0.0f || y == 0.0f) {
        return;
    }
    engine::Vector2 end;
    if (x > 0.0f && y > 0.0f) {
        configuration.JoystickDirection = Direction::DiagonalUpRight;
        // Full diagonal deflection is 0.7 on each axis, a length of about 0.99, which keeps
        // diagonals about as strong as a straight push.
        end = {0.7f, 0.7f};
    } else if (x > 0.0f) {
        configuration.JoystickDirection = Direction::DiagonalDownRight;
        end = {0.7f, -0.7f};
    } else if (y > 0.0f) {
        configuration.JoystickDirection = Direction::DiagonalUpLeft;
        end = {-0.7f, 0.7f};
    } else {
        configuration.JoystickDirection = Direction::DiagonalDownLeft;
        end = {-0.7f, -0.7f};
    }
    // Absolute variance jumps to the full diagonal; the default keeps the strength by projecting
    // the axes onto it.
    const engine::Vector2 snapped = configuration.PadVariance == Configuration::PadValueVariance::Absolute
                                        ? end
                                        : FindNearestPointOnLine(end, {x, y});
    x = snapped.x;
    y = snapped.y;
}

bool NimbrelJoystick::InsideIgnoredRectangle(const engine::Vector3& point, float scaleFactor) const {
    for (const engine::Ref<engine::RectTransform>& entry :
         _joystickConfiguration->IgnoreInputWhenTouchingTheseRectTranforms) {
        const engine::RectTransform* rect = entry.Get();
        if (rect == nullptr) {
            continue;
        }
        const engine::Vector3 centre = rect->Position();
        const engine::Vector2 size = rect->Size();
        // The size is scaled from canvas units to pixels and halved around the position, taken as
        // the rectangle's middle. A width of 100 at scale 2 reaches 100 pixels to either side.
        const float halfWidth = size.x * scaleFactor * 0.5f;
        const float halfHeight = size.y * scaleFactor * 0.5f;
        // The bottom edge belongs to what lies below the rectangle.
        if (point.y <= centre.y + halfHeight && point.x <= centre.x + halfWidth &&
            point.x >= centre.x - halfWidth && point.y > centre.y - halfHeight) {
            return true;
        }
    }
    return false;
}

float NimbrelJoystick::CurveOf(const engine::Curve& curve, float value) const {
    // The curve is evaluated on positive values only and mirrored for negative ones, so one curve
    // serves both directions: -0.5 gives minus the curve's value at 0.5.
    return value > 0.0f ? curve.Evaluate(value) : -curve.Evaluate(std::abs(value));
}

void NimbrelJoystick::PlaceDebugMarker(const engine::Vector3& point, const engine::Color& color) {
    if (engine::RectTransform* marker = _debugTouchLocationRectTransform.Get()) {
        marker->SetPosition(point);
    }
    if (engine::ui::Image* image = _debugTouchLocationImage.Get()) {
        image->SetColor(color);
    }
}

float NimbrelJoystick::GetXAxis() const {
    // A disabled or unheld stick must not reach the curve, whose value at 0 need not be 0.
    if (!_joystickConfiguration || !_joystickConfiguration->PlayerIsTouchingJoystick || !_joystickEnabled) {
        return 0.0f;
    }
    const JoystickConfiguration& configuration = *_joystickConfiguration;
    switch (configuration.AnimationCurveType) {
    case Configuration::JoystickAnimationCurveType::SingleCurve:
        return CurveOf(configuration.AnimationCurve, configuration.XAxis);
    case Configuration::JoystickAnimationCurveType::DiscreteXAndYCurves:
        return CurveOf(configuration.XAxisAnimationCurve, configuration.XAxis);
    }
    // Reached only if the curve type holds a value outside the enumeration; the axis is then
    // returned without a curve.
    return configuration.XAxis;
}

float NimbrelJoystick::GetYAxis() const {
    if (!_joystickConfiguration || !_joystickConfiguration->PlayerIsTouchingJoystick || !_joystickEnabled) {
        return 0.0f;
    }
    const JoystickConfiguration& configuration = *_joystickConfiguration;
    switch (configuration.AnimationCurveType) {
    case Configuration::JoystickAnimationCurveType::SingleCurve:
        return CurveOf(configuration.AnimationCurve, configuration.YAxis);
    case Configuration::JoystickAnimationCurveType::DiscreteXAndYCurves:
        return CurveOf(configuration.YAxisAnimationCurve, configuration.YAxis);
    }
    return configuration.YAxis;
}

bool NimbrelJoystick::HasInput() const {
    return _joystickConfiguration && _joystickEnabled && _joystickConfiguration->PlayerIsTouchingJoystick;
}

NimbrelJoystick::JoystickDirection NimbrelJoystick::GetJoystickDirection() const {
    // Needs no check of the enabled state, because DisableJoystick resets the direction to None.
    return _joystickConfiguration ? _joystickConfiguration->JoystickDirection : JoystickDirection::None;
}

void NimbrelJoystick::EnableJoystick() {
    if (_joystickConfiguration) {
        _joystickEnabled = true;
    }
}

void NimbrelJoystick::DisableJoystick() {
    if (_joystickConfiguration) {
        // Once disabled, OnFrame returns early and no update would recentre the knob or clear the
        // axes, so it is done here.
        ResetJoystick();
        _joystickEnabled = false;
    }
}

void NimbrelJoystick::ResetJoystick() {
    if (!_joystickConfiguration) {
        return;
    }
    JoystickConfiguration& configuration = *_joystickConfiguration;
    // Ends the hold, so the next pointer must again start inside the tap radius. Settings and
    // pixel radii are left alone.
    configuration.PlayerIsTouchingJoystick = false;
    if (engine::RectTransform* knob = _joystickKnobRectTransform.Get()) {
        if (engine::RectTransform* own = _joystickControllerRectTransform.Get()) {
            knob->SetPosition(own->Position());
        }
    }
    configuration.JoystickDirection = JoystickDirection::None;
    configuration.XAxis = 0.0f;
    configuration.YAxis = 0.0f;
    configuration.CurveModifiedXAxis = 0.0f;
    configuration.CurveModifiedYAxis = 0.0f;
}

void NimbrelJoystick::SetJoystickConfiguration(const JoystickConfiguration* joystickConfiguration) {
    if (joystickConfiguration == nullptr) {
        _joystickConfiguration.reset();
        return;
    }
    // Stores a copy, so later changes to the caller's object have no effect here. The pixel radii
    // come along as they are in the source; OnFirstFrame derives them, so a configuration should
    // be in place by then.
    _joystickConfiguration = *joystickConfiguration;
    UpdateJoystickVisualRadii();
}

void NimbrelJoystick::UpdateJoystickVisualRadii() {
    if (!_joystickConfiguration) {
        return;
    }
    using Axis = engine::RectTransform::Axis;
    if (engine::RectTransform* base = _joystickBaseRectTransform.Get()) {
        // BaseRadius is used as the full width and height: 60 gives a square of 60 units, 30 to
        // each side of the centre, in line with the halving in DerivePixelRadii.
        base->SetSizeWithCurrentAnchors(Axis::Horizontal, _joystickConfiguration->BaseRadius);
        base->SetSizeWithCurrentAnchors(Axis::Vertical, _joystickConfiguration->BaseRadius);
    }
    if (engine::RectTransform* knob = _joystickKnobRectTransform.Get()) {
        knob->SetSizeWithCurrentAnchors(Axis::Horizontal, _joystickConfiguration->KnobRadius);
        knob->SetSizeWithCurrentAnchors(Axis::Vertical, _joystickConfiguration->KnobRadius);
    }
}

void NimbrelJoystick::SetJoystickImages(engine::Sprite* baseSprite, engine::Sprite* knobSprite,
                                        const engine::Color& baseColor, const engine::Color& knobColor) {
    if (engine::ui::Image* base = _joystickBaseImage.Get()) {
        base->SetSprite(baseSprite);
        base->SetColor(baseColor);
    }
    if (engine::ui::Image* knob = _joystickKnobImage.Get()) {
        knob->SetSprite(knobSprite);
        knob->SetColor(knobColor);
    }
}

bool NimbrelJoystick::CheckForAnimationCurveAvailability() {
    if (!_joystickConfiguration) {
        return false;
    }
    // Pad types lose the curve flag. True means only that the type is not a pad; the flag itself
    // is not set here.
    if (IsPadType(_joystickConfiguration->JoystickType)) {
        _joystickConfiguration->ClearFlag(Configuration::JoystickConfigurationFlags::UseAnimationCurves);
        return false;
    }
    return true;
}

engine::Vector2 NimbrelJoystick::KeyboardAndGamepadDeflection() {
    using engine::Input::GetKey;
    engine::Vector2 keys;
    // Opposite keys cancel: D and A together give 0, and with no vertical key held the gamepad is
    // then consulted.
    if (GetKey("D") || GetKey("Right")) {
        keys.x += 1.0f;
    }
    if (GetKey("A") || GetKey("Left")) {
        keys.x -= 1.0f;
    }
    if (GetKey("W") || GetKey("Up")) {
        keys.y += 1.0f;
    }
    if (GetKey("S") || GetKey("Down")) {
        keys.y -= 1.0f;
    }
    if (keys.SqrMagnitude() > 0.0f) {
        // Keys are all or nothing: full deflection, diagonals included.
        return keys / keys.Magnitude();
    }
    if (engine::Input::ControllerCount() > 0) {
        const engine::Vector2 stick = engine::Input::ControllerLeftStick(0);
        const float length = stick.Magnitude();
        // Shortens a stick reading only when it is longer than 1: (1, 1) becomes about (0.71,
        // 0.71), while a gentle (0.3, 0) is kept.
        return length > 1.0f ? stick / length : stick;
    }
    return engine::Vector2::Zero();
}

bool NimbrelJoystick::ActiveScreenIsTutorial() const {
    return ScreenState::ActiveScreenIs(UIType::Tutorial);
}

// The screens' canvas sets the scale; without a screen controller there is none (0).
float NimbrelJoystick::UICanvasScaleFactor() const {
    const engine::ui::Canvas* canvas = ScreenState::ScreensCanvas();
    // The factor multiplies each pixel radius, so with 0 they all become 0 and a pointer counts
    // only exactly on the centre.
    return canvas != nullptr ? canvas->ScaleFactor() : 0.0f;
}

} // namespace game
