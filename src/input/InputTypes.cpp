/*
 * Gives the reflection system the names of the joystick enumerations' values and registers the two
 * component types. RegisterInputTypes pairs each value with a string, first for the
 * configuration's enumerations, then for the snapped direction and the controller's mode.
 * JoystickConfiguration is not registered here; it describes its own fields and is held as a
 * member by both components.
 */
#include "InputTypes.h"

#include "InputController.h"
#include "JoystickConfiguration.h"
#include "NimbrelJoystick.h"

#include "engine/Reflect.h"

namespace game {

void RegisterInputTypes() {
    using C = JoystickConfiguration;
    engine::DescribeEnum<C::JoystickInputType>({{C::JoystickInputType::Default, "Default"},
                                                {C::JoystickInputType::Horizontal, "Horizontal"},
                                                {C::JoystickInputType::Vertical, "Vertical"},
                                                {C::JoystickInputType::DPad, "DPad"},
                                                {C::JoystickInputType::XPad, "XPad"},
                                                {C::JoystickInputType::EightDirection, "EightDirection"}});
    // The extra true is passed for this enumeration alone, whose values are separate bits that can
    // be combined: 1 and 8 together make 9, which holds AllowInputDuringTutorial and
    // UseAnimationCurves.
    engine::DescribeEnum<C::JoystickConfigurationFlags>(
        {{C::JoystickConfigurationFlags::None, "None"},
         {C::JoystickConfigurationFlags::AllowInputDuringTutorial, "AllowInputDuringTutorial"},
         {C::JoystickConfigurationFlags::ShowDrawDebug, "ShowDrawDebug"},
         {C::JoystickConfigurationFlags::IgnoreInputWhenTouchingRectTransforms,
          "IgnoreInputWhenTouchingRectTransforms"},
         {C::JoystickConfigurationFlags::UseAnimationCurves, "UseAnimationCurves"}},
        true);
    engine::DescribeEnum<C::JoystickAnimationCurveType>(
        {{C::JoystickAnimationCurveType::SingleCurve, "SingleCurve"},
         {C::JoystickAnimationCurveType::DiscreteXAndYCurves, "DiscreteXAndYCurves"}});
    engine::DescribeEnum<C::PadValueVariance>(
        {{C::PadValueVariance::Default, "Default"}, {C::PadValueVariance::Absolute, "Absolute"}});
    using Direction = NimbrelJoystick::JoystickDirection;
    // A value added to the direction enumeration needs its own entry here, since the list is
    // written out by hand and the compiler does not compare the two.
    engine::DescribeEnum<Direction>({{Direction::None, "None"},
                                     {Direction::Up, "Up"},
                                     {Direction::Down, "Down"},
                                     {Direction::Left, "Left"},
                                     {Direction::Right, "Right"},
                                     {Direction::DiagonalUpRight, "DiagonalUpRight"},
                                     {Direction::DiagonalUpLeft, "DiagonalUpLeft"},
                                     {Direction::DiagonalDownRight, "DiagonalDownRight"},
                                     {Direction::DiagonalDownLeft, "DiagonalDownLeft"}});
    using Mode = InputController::JoystickMode;
    engine::DescribeEnum<Mode>({{Mode::Unassigned, "Unassigned"},
                                {Mode::SingleJoystick, "SingleJoystick"},
                                {Mode::DualJoystick, "DualJoystick"}});

    // The enumerations above are described before the components whose fields use them.
    engine::TypeRegistry::Register<NimbrelJoystick>();
    engine::TypeRegistry::Register<InputController>();
}

} // namespace game
