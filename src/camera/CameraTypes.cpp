/*
 * Makes the camera rig known to the engine's reflection: it pairs the controller's enumeration
 * values with text names, then registers the controller and the fit component. The controller has
 * fields of all five enumerations described here.
 */
#include "CameraTypes.h"

#include "CameraController.h"
#include "CameraFit.h"

#include "engine/Reflect.h"

namespace game {

void RegisterCameraTypes() {
    using C = CameraController;
    engine::DescribeEnum<C::CameraUpdateLoop>({{C::CameraUpdateLoop::EveryFrame, "EveryFrame"},
                                               {C::CameraUpdateLoop::AfterEveryFrame, "AfterEveryFrame"},
                                               {C::CameraUpdateLoop::EveryPhysicsStep, "EveryPhysicsStep"}});
    // The pairs are written out by hand, so a value added to the enumeration needs its own entry
    // here. These values also key the controller's table of zoom distances.
    engine::DescribeEnum<C::CameraZoomTarget>({{C::CameraZoomTarget::View_MainMenu, "View_MainMenu"},
                                               {C::CameraZoomTarget::View_GameStart, "View_GameStart"},
                                               {C::CameraZoomTarget::View_Game, "View_Game"},
                                               {C::CameraZoomTarget::View_GameOver, "View_GameOver"}});
    engine::DescribeEnum<C::RotationBehaviour>(
        {{C::RotationBehaviour::NoRotation, "NoRotation"},
         {C::RotationBehaviour::RotateOverTime, "RotateOverTime"},
         {C::RotationBehaviour::SnapRotationToMatch, "SnapRotationToMatch"}});
    // Unlike the other enumerations, these values are bits that combine, hence the extra argument
    // at the end: FollowTarget with MovementBounds is 8 + 16 = 24, a value with no entry of its
    // own.
    engine::DescribeEnum<C::ConfigurationFlags>(
        {{C::ConfigurationFlags::None, "None"},
         {C::ConfigurationFlags::DrawGizmos, "DrawGizmos"},
         {C::ConfigurationFlags::EnableZoomControls, "EnableZoomControls"},
         {C::ConfigurationFlags::EnableCameraShake, "EnableCameraShake"},
         {C::ConfigurationFlags::FollowTarget, "FollowTarget"},
         {C::ConfigurationFlags::MovementBounds, "MovementBounds"},
         {C::ConfigurationFlags::EnableScreenGlow, "EnableScreenGlow"}},
        true);
    engine::DescribeEnum<C::ScreenGlowOrientation>({{C::ScreenGlowOrientation::Vertical, "Vertical"},
                                                    {C::ScreenGlowOrientation::Horizontal, "Horizontal"}});

    engine::TypeRegistry::Register<CameraController>();
    engine::TypeRegistry::Register<CameraFit>();
}

} // namespace game
