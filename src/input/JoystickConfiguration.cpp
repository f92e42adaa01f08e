/*
 * Sets up the record that holds a joystick's settings and live state, and lists its data members
 * for reflection. The constructor supplies the two colours taken from the shared palette, while
 * the other members start from the defaults in the class. Describe then names each data member in
 * the order of declaration, live values included.
 */
#include "JoystickConfiguration.h"

#include "common/ColorExtension.h"

#include "engine/Reflect.h"

namespace game {

// A colour set here has no default beside its declaration, so look in both places when changing
// the starting colours.
JoystickConfiguration::JoystickConfiguration()
    : TapRadiusColor(ColorExtension::MediumPurple), DeadZoneColor(ColorExtension::Brown) {}

void JoystickConfiguration::Describe(engine::FieldListBuilder<JoystickConfiguration>& fields) {
    using C = JoystickConfiguration;
    // Each string repeats its member's name exactly, down to the spelling of
    // IgnoreInputWhenTouchingTheseRectTranforms. Renaming a member does not change its string, and
    // a new member stays out of the list until it is added by hand.
    fields.Field("ConfigurationFlags", &C::ConfigurationFlags)
        .Field("PlayerIsTouchingJoystick", &C::PlayerIsTouchingJoystick)
        .Field("JoystickDirection", &C::JoystickDirection)
        .Field("XAxis", &C::XAxis)
        .Field("YAxis", &C::YAxis)
        .Field("CurveModifiedXAxis", &C::CurveModifiedXAxis)
        .Field("CurveModifiedYAxis", &C::CurveModifiedYAxis)
        .Field("ValidTapPositionColor", &C::ValidTapPositionColor)
        .Field("InvalidTapPositionColor", &C::InvalidTapPositionColor)
        .Field("KnobMovementRadiusColor", &C::KnobMovementRadiusColor)
        .Field("TapRadiusColor", &C::TapRadiusColor)
        .Field("InputRadiusColor", &C::InputRadiusColor)
        .Field("DeadZoneColor", &C::DeadZoneColor)
        .Field("TapRadiusInPixels", &C::TapRadiusInPixels)
        .Field("InputRadiusInPixels", &C::InputRadiusInPixels)
        .Field("KnobMovementRadiusInPixels", &C::KnobMovementRadiusInPixels)
        .Field("DeadZoneRadiusInPixels", &C::DeadZoneRadiusInPixels)
        .Field("DistanceBetweenTouchAndJoystick", &C::DistanceBetweenTouchAndJoystick)
        .Field("IgnoreInputWhenTouchingTheseRectTranforms", &C::IgnoreInputWhenTouchingTheseRectTranforms)
        .Field("AnimationCurveType", &C::AnimationCurveType)
        .Field("AnimationCurve", &C::AnimationCurve)
        .Field("XAxisAnimationCurve", &C::XAxisAnimationCurve)
        .Field("YAxisAnimationCurve", &C::YAxisAnimationCurve)
        .Field("JoystickType", &C::JoystickType)
        .Field("PadVariance", &C::PadVariance)
        .Field("BaseRadius", &C::BaseRadius)
        .Field("KnobRadius", &C::KnobRadius)
        .Field("KnobMovementRadius", &C::KnobMovementRadius)
        .Field("DeadZoneRadius", &C::DeadZoneRadius)
        .Field("InputRadiusRatio", &C::InputRadiusRatio)
        .Field("TapRadiusRatio", &C::TapRadiusRatio);
}

} // namespace game
