#pragma once
// The arena camera rig: a root that follows a target with critically damped
// smoothing (optionally turning towards it and kept inside a rectangle), a zoom
// object whose local z is the viewing distance of a named zoom target, and a
// shake object shaken around its resting place. Each feature has a bit in the
// configuration flags; an operation whose bit is clear does nothing and logs
// nothing.
//
// The root's animator hears "isGamePlaying" from the screen in front, and on
// the main menu the rig is pinned to (0, -5) every frame.
//
// Single instance, kept across scene loads; a later one destroys its object.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Handle.h"
#include "engine/OrderedMap.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/animation/Animation.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <cstdint>

namespace game {

class CameraController : public engine::Component {
    ENGINE_TYPE(CameraController, engine::Component)
public:
    enum class CameraUpdateLoop { EveryFrame = 0, AfterEveryFrame = 1, EveryPhysicsStep = 2 };
    enum class CameraZoomTarget { View_MainMenu = 0, View_GameStart = 1, View_Game = 2, View_GameOver = 3 };
    enum class RotationBehaviour { NoRotation = 0, RotateOverTime = 1, SnapRotationToMatch = 2 };
    enum class ConfigurationFlags : std::uint32_t {
        None = 0,
        DrawGizmos = 1,
        EnableZoomControls = 2,
        EnableCameraShake = 4,
        FollowTarget = 8,
        MovementBounds = 16,
        EnableScreenGlow = 32,
    };
    enum class ScreenGlowOrientation { Vertical = 0, Horizontal = 1 };

    static CameraController* Instance() { return _instance.Get(); }

    // A shake while one runs is refused (with a warning) unless overwriteShake.
    void ShakeCamera(float duration, float magnitude, bool overwriteShake);
    void KillShake();
    void PauseShake();
    void ResumeShake();

    void SetCameraZoom(CameraZoomTarget newZoomTarget);
    void StartCameraZoom(CameraZoomTarget newZoomTarget, engine::Ease zoomEase, float zoomDuration);
    void KillCameraZoom();

    void SetCameraPosition(engine::Vector2 newPosition);
    void SetCameraOffset(engine::Vector2 newOffset);
    void SnapCameraPositionToTarget();
    // The rectangle the root is kept in while MovementBounds is set: its centre
    // and half-size. The arena fit sets it to suit the window's shape.
    void SetMovementBounds(engine::Vector2 origin, engine::Vector2 distanceFromOrigin) {
        _cameraBoundingOrigin = origin;
        _cameraBoundingDistanceFromOrigin = distanceFromOrigin;
    }

    void ActivateScreenGlow();
    void DeactivateScreenGlow();
    void SetScreenGlowValue(float screenGlowValue);

    // Read-only state.
    CameraZoomTarget CurrentZoomTarget() const { return _currentZoomTarget; }
    CameraZoomTarget NewZoomTarget() const { return _newZoomTarget; }
    bool CameraIsZooming() const { return _cameraIsZooming; }
    float CameraZoomDuration() const { return _cameraZoomDuration; }
    bool CameraIsShaking() const { return _cameraIsShaking; }
    float CameraShakeDuration() const { return _cameraShakeDuration; }
    float CameraShakeMagnitude() const { return _cameraShakeMagnitude; }
    bool ScreenGlowActive() const { return _screenGlowActive; }
    float ScreenGlowValue() const { return _screenGlowValue; }
    ConfigurationFlags GetConfigurationFlags() const { return _configurationFlags; }
    engine::Vector2 TargetPositionOffset() const { return _targetPositionOffset; }
    engine::Vector3 ReferenceVelocity() const { return _referenceVelocity; }
    engine::Vector3 CameraRootPosition() const { return _cameraRootPosition; }
    engine::Transform* FollowTargetTransform() const { return _followTargetTransform.Get(); }
    engine::Transform* CameraZoomTransform() const { return _cameraZoomTransform.Get(); }
    engine::Transform* CameraShakeTransform() const { return _cameraShakeTransform.Get(); }
    engine::Transform* CameraTransform() const { return _cameraTransform.Get(); }
    engine::Animator* CameraAnimator() const { return _cameraAnimator.Get(); }
    // The rectangle of SetMovementBounds, for the editor drawings; drawn only
    // while MovementBounds is set.
    bool MovementBoundsOn() const { return HasFlag(ConfigurationFlags::MovementBounds); }
    engine::Vector2 BoundingOrigin() const { return _cameraBoundingOrigin; }
    engine::Vector2 BoundingDistanceFromOrigin() const { return _cameraBoundingDistanceFromOrigin; }
    const engine::Color& BoundingAreaColor() const { return _boundingAreaColor; }
    const engine::Color& FollowTargetColor() const { return _followTargetColor; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnPhysicsStep() override;

private:
    bool HasFlag(ConfigurationFlags flag) const {
        return (static_cast<std::uint32_t>(_configurationFlags) & static_cast<std::uint32_t>(flag)) != 0;
    }
    void FollowStep(float deltaTime);
    engine::Vector3 FollowGoal() const;
    engine::Quaternion RotationTowards(const engine::Vector3& goal) const;
    void ApplyMovementBounds();
    const float* ZoomDistance(CameraZoomTarget target) const;
    void SetZoomLocalPosition(float distance);
    void ApplyScreenGlowColor();

    // From services/ScreenState: the screens sit above the camera.
    bool ActiveScreenIsGame() const;
    bool ActiveScreenIsMainMenu() const;

    static inline engine::Ref<CameraController> _instance;

    engine::Ref<engine::Animator> _cameraAnimator;
    CameraZoomTarget _currentZoomTarget = CameraZoomTarget::View_MainMenu;
    CameraZoomTarget _newZoomTarget = CameraZoomTarget::View_MainMenu;
    bool _cameraIsZooming = false;
    float _cameraZoomDuration = 0.0f;
    bool _cameraIsShaking = false;
    float _cameraShakeDuration = 0.0f;
    float _cameraShakeMagnitude = 0.0f;
    engine::Ref<engine::ui::Image> _screenGlowImage;
    bool _screenGlowActive = false;
    float _screenGlowValue = 0.0f;
    CameraUpdateLoop _cameraUpdateLoop = CameraUpdateLoop::EveryFrame;
    ConfigurationFlags _configurationFlags = ConfigurationFlags::None;
    engine::OrderedMap<CameraZoomTarget, float> _cameraZoomTargetDictionary;
    engine::Ref<engine::Transform> _cameraZoomTransform;
    engine::Ref<engine::Transform> _cameraShakeTransform;
    engine::Vector3 _cameraRootPosition;
    bool _drawGizmosWhenNotSelected = false;
    engine::Color _followTargetColor{0.0f, 1.0f, 0.0f, 1.0f};
    float _followTargetLineLength = 1.0f;
    engine::Color _followOffsetColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color _followRotationColor{0.0f, 1.0f, 1.0f, 1.0f};
    float _followRotationLineLength = 0.25f;
    engine::Color _boundingAreaColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Transform> _followTargetTransform;
    engine::Vector2 _targetPositionOffset;
    engine::Vector3 _referenceVelocity;
    float _smoothingRate = 0.125f;
    RotationBehaviour _rotationBehaviour = RotationBehaviour::NoRotation;
    float _turnRateInDegreesPerSecond = 15.0f;
    engine::Vector2 _cameraBoundingDistanceFromOrigin;
    engine::Vector2 _cameraBoundingOrigin;
    engine::AssetRef<engine::Sprite> _screenGlowHorizontalSprite;
    engine::AssetRef<engine::Sprite> _screenGlowVerticalSprite;
    ScreenGlowOrientation _screenGlowOrientation = ScreenGlowOrientation::Vertical;
    float _screenGlowPixelsPerUnitMultiplier = 0.5f;
    engine::Gradient _screenGlowGradient;
    engine::Ref<engine::Transform> _cameraTransform;
};

} // namespace game
