#pragma once
// One on-screen joystick's settings and its live state, kept together so the
// designer sees what the joystick is doing while it runs.
//
// Radii whose names end in InPixels are screen pixels, derived by the joystick
// on its first frame from the canvas scale factor; the others are canvas
// reference units. The knob travel and the dead zone are given as diameters.

#include "engine/Color.h"
#include "engine/Curve.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"

#include <cstdint>
#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

// The snapped direction of the pad input types. Nested in NimbrelJoystick as
// NimbrelJoystick::JoystickDirection; declared here because the record holds one.
enum class NimbrelJoystickDirection {
    None = 0,
    Up = 1,
    Down = 2,
    Left = 3,
    Right = 4,
    DiagonalUpRight = 5,
    DiagonalUpLeft = 6,
    DiagonalDownRight = 7,
    DiagonalDownLeft = 8,
};

class JoystickConfiguration {
public:
    enum class JoystickInputType {
        Default = 0,
        Horizontal = 1,
        Vertical = 2,
        DPad = 3,
        XPad = 4,
        EightDirection = 5
    };
    enum class JoystickConfigurationFlags : std::uint32_t {
        None = 0,
        AllowInputDuringTutorial = 1,
        ShowDrawDebug = 2,
        IgnoreInputWhenTouchingRectTransforms = 4,
        UseAnimationCurves = 8,
    };
    enum class JoystickAnimationCurveType { SingleCurve = 0, DiscreteXAndYCurves = 1 };
    enum class PadValueVariance { Default = 0, Absolute = 1 };

    JoystickConfiguration();

    bool HasFlag(JoystickConfigurationFlags flag) const {
        return (static_cast<std::uint32_t>(ConfigurationFlags) & static_cast<std::uint32_t>(flag)) != 0;
    }
    void ClearFlag(JoystickConfigurationFlags flag) {
        ConfigurationFlags = static_cast<JoystickConfigurationFlags>(
            static_cast<std::uint32_t>(ConfigurationFlags) & ~static_cast<std::uint32_t>(flag));
    }

    bool ShowDebug() const { return HasFlag(JoystickConfigurationFlags::ShowDrawDebug); }
    float InputRadius() const { return BaseRadius * InputRadiusRatio; }
    float TapRadius() const { return BaseRadius * TapRadiusRatio; }

    static void Describe(engine::FieldListBuilder<JoystickConfiguration>& fields);

    JoystickConfigurationFlags ConfigurationFlags = JoystickConfigurationFlags::None;
    bool PlayerIsTouchingJoystick = false;
    NimbrelJoystickDirection JoystickDirection = NimbrelJoystickDirection::None;
    float XAxis = 0.0f;
    float YAxis = 0.0f;
    float CurveModifiedXAxis = 0.0f;
    float CurveModifiedYAxis = 0.0f;
    engine::Color ValidTapPositionColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color InvalidTapPositionColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color KnobMovementRadiusColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color TapRadiusColor;
    engine::Color InputRadiusColor{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color DeadZoneColor;
    float TapRadiusInPixels = 0.0f;
    float InputRadiusInPixels = 0.0f;
    float KnobMovementRadiusInPixels = 0.0f;
    float DeadZoneRadiusInPixels = 0.0f;
    float DistanceBetweenTouchAndJoystick = 0.0f;
    std::vector<engine::Ref<engine::RectTransform>> IgnoreInputWhenTouchingTheseRectTranforms;
    JoystickAnimationCurveType AnimationCurveType = JoystickAnimationCurveType::SingleCurve;
    engine::Curve AnimationCurve;
    engine::Curve XAxisAnimationCurve;
    engine::Curve YAxisAnimationCurve;
    JoystickInputType JoystickType = JoystickInputType::Default;
    PadValueVariance PadVariance = PadValueVariance::Default;
    float BaseRadius = 60.0f;
    float KnobRadius = 20.0f;
    float KnobMovementRadius = 40.5f;
    float DeadZoneRadius = 0.0f;
    float InputRadiusRatio = 4.1f;
    float TapRadiusRatio = 4.1f;
};

} // namespace game
