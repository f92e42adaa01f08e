/*
 * Drives a camera through three transforms: the root follows a target, a second carries the shake
 * and a third the zoom. One of the three frame callbacks, picked by _cameraUpdateLoop, runs
 * FollowStep, which smooths the root towards its goal, turns it and clamps it to the bounds.
 * Shakes and animated zooms are tweens guarded by a busy flag, which completion or a kill clears.
 * Shake, zoom and glow commands do nothing while their configuration flag is off. OnCreated caches
 * the root transform that the follow methods work on.
 */
#include "CameraController.h"

#include "common/SingleInstance.h"
#include "diagnostics/Debug.h"
#include "flow/WorldController.h"
#include "services/ScreenState.h"

#include "engine/MathUtil.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

namespace game {

// Registers the fields and operations under their names. The operations listed take at most one
// argument; ShakeCamera and StartCameraZoom, which take three, are not among them.
void CameraController::Describe(engine::TypeBuilder<CameraController>& type) {
    using C = CameraController;
    type.Field("_currentZoomTarget", &C::_currentZoomTarget)
        .Field("_newZoomTarget", &C::_newZoomTarget)
        .Field("_cameraIsZooming", &C::_cameraIsZooming)
        .Field("_cameraZoomDuration", &C::_cameraZoomDuration)
        .Field("_cameraIsShaking", &C::_cameraIsShaking)
        .Field("_cameraShakeDuration", &C::_cameraShakeDuration)
        .Field("_cameraShakeMagnitude", &C::_cameraShakeMagnitude)
        .Field("_screenGlowImage", &C::_screenGlowImage)
        .Field("_screenGlowActive", &C::_screenGlowActive)
        .Field("_screenGlowValue", &C::_screenGlowValue)
        .Field("_cameraUpdateLoop", &C::_cameraUpdateLoop)
        .Field("_configurationFlags", &C::_configurationFlags)
        .Field("_cameraZoomTargetDictionary", &C::_cameraZoomTargetDictionary)
        .Field("_cameraZoomTransform", &C::_cameraZoomTransform)
        .Field("_cameraShakeTransform", &C::_cameraShakeTransform)
        .Field("_drawGizmosWhenNotSelected", &C::_drawGizmosWhenNotSelected)
        .Field("_followTargetColor", &C::_followTargetColor)
        .Field("_followTargetLineLength", &C::_followTargetLineLength)
        .Field("_followOffsetColor", &C::_followOffsetColor)
        .Field("_followRotationColor", &C::_followRotationColor)
        .Field("_followRotationLineLength", &C::_followRotationLineLength)
        .Field("_boundingAreaColor", &C::_boundingAreaColor)
        .Field("_followTargetTransform", &C::_followTargetTransform)
        .Field("_targetPositionOffset", &C::_targetPositionOffset)
        .Field("_referenceVelocity", &C::_referenceVelocity)
        .Field("_smoothingRate", &C::_smoothingRate)
        .Field("_rotationBehaviour", &C::_rotationBehaviour)
        .Field("_turnRateInDegreesPerSecond", &C::_turnRateInDegreesPerSecond)
        .Field("_cameraBoundingDistanceFromOrigin", &C::_cameraBoundingDistanceFromOrigin)
        .Field("_cameraBoundingOrigin", &C::_cameraBoundingOrigin)
        .Field("_screenGlowHorizontalSprite", &C::_screenGlowHorizontalSprite)
        .Field("_screenGlowVerticalSprite", &C::_screenGlowVerticalSprite)
        .Field("_screenGlowOrientation", &C::_screenGlowOrientation)
        .Field("_screenGlowPixelsPerUnitMultiplier", &C::_screenGlowPixelsPerUnitMultiplier)
        .Field("_screenGlowGradient", &C::_screenGlowGradient)
        .Operation("KillShake", &C::KillShake)
        .Operation("PauseShake", &C::PauseShake)
        .Operation("ResumeShake", &C::ResumeShake)
        .Operation("SetCameraZoom", &C::SetCameraZoom)
        .Operation("KillCameraZoom", &C::KillCameraZoom)
        .Operation("SnapCameraPositionToTarget", &C::SnapCameraPositionToTarget)
        .Operation("ActivateScreenGlow", &C::ActivateScreenGlow)
        .Operation("DeactivateScreenGlow", &C::DeactivateScreenGlow)
        .Operation("SetScreenGlowValue", &C::SetScreenGlowValue);
}
ENGINE_DEFINE_TYPE(CameraController)

namespace {

constexpr const char* kGamePlayingParameter = "isGamePlaying";

std::string MissingZoomTargetText(CameraController::CameraZoomTarget target) {
    return std::string(engine::EnumName(target)) + " does not exist in the Camera Zoom Target Dictionary.";
}

} // namespace

void CameraController::OnCreated() {
    // A controller that fails to claim the single instance skips all the setup below, including
    // the caching of the root transform.
    if (!ClaimSingleInstance(_instance, *this)) {
        return;
    }
    if (engine::Transform* shake = _cameraShakeTransform.Get()) {
        // This is the rest position that the end of a shake and KillShake restore, so it has to be
        // read before a shake moves the transform.
        _cameraRootPosition = shake->LocalPosition();
    }
    if (HasFlag(ConfigurationFlags::EnableZoomControls)) {
        // Without a dictionary entry for the starting target, the zoom transform keeps the
        // position it was given in the scene.
        if (const float* distance = ZoomDistance(_currentZoomTarget)) {
            SetZoomLocalPosition(*distance);
        }
    }
    if (HasFlag(ConfigurationFlags::EnableScreenGlow)) {
        _screenGlowActive = false;
        if (engine::ui::Image* glow = _screenGlowImage.Get()) {
            glow->SetEnabled(false);
        }
        // The glow starts hidden but already coloured for value 0, so ActivateScreenGlow has a
        // fitting colour to show before the first SetScreenGlowValue.
        _screenGlowValue = 0.0f;
        ApplyScreenGlowColor();
    }
    _cameraTransform = &GetTransform();
    _cameraAnimator = GetComponent<engine::Animator>();
}

void CameraController::OnFrame() {
    // With a screen other than the game or the main menu in front, neither branch runs and the
    // animator parameter keeps its last value.
    if (ActiveScreenIsGame()) {
        if (engine::Animator* animator = _cameraAnimator.Get()) {
            animator->SetBool(kGamePlayingParameter, true);
        }
    } else if (ActiveScreenIsMainMenu()) {
        if (engine::Animator* animator = _cameraAnimator.Get()) {
            animator->SetBool(kGamePlayingParameter, false);
        }
        // The menu puts the root back at (0, -5) every frame and clears the follow velocity; a
        // follow step later in the same frame starts from there.
        SetCameraPosition({0.0f, -5.0f});
    }
    // The other two callbacks test the same setting, so a single one of them drives the follow and
    // the smoothing is not advanced twice.
    if (_cameraUpdateLoop == CameraUpdateLoop::EveryFrame) {
        FollowStep(engine::Time::DeltaTime());
    }
}

void CameraController::OnAfterFrame() {
    if (_cameraUpdateLoop == CameraUpdateLoop::AfterEveryFrame) {
        FollowStep(engine::Time::DeltaTime());
    }
}

void CameraController::OnPhysicsStep() {
    if (_cameraUpdateLoop == CameraUpdateLoop::EveryPhysicsStep) {
        FollowStep(engine::Time::DeltaTime());
    }
}

engine::Vector3 CameraController::FollowGoal() const {
    // The configured target comes first, then the player. With neither, the goal is the root's own
    // position, so the follow has nowhere new to go.
    const engine::Transform* target = _followTargetTransform.Get();
    if (target == nullptr) {
        // The player's robot is what the arena camera watches unless told otherwise.
        target = WorldController::Links().PlayerTransform();
    }
    if (target == nullptr) {
        return _cameraTransform ? _cameraTransform->Position() : engine::Vector3::Zero();
    }
    const engine::Vector3 at = target->Position();
    // The offset shifts x and y only, and z is the target's own. A target at (4, 2, 0) with offset
    // (1, -1) gives (5, 1, 0).
    return {at.x + _targetPositionOffset.x, at.y + _targetPositionOffset.y, at.z};
}

// Dereferences _cameraTransform unchecked, so callers test the root first. The view axis stays
// forward and the direction to the goal serves as the up vector, which rolls the camera in the
// plane instead of tilting it.
engine::Quaternion CameraController::RotationTowards(const engine::Vector3& goal) const {
    const engine::Vector3 difference = goal - _cameraTransform->Position();
    const float length = difference.Magnitude();
    // Dividing by a length of zero would give NaN, so a goal this close yields the zero vector
    // instead.
    const engine::Vector3 direction = length > 0.00001f ? difference / length : engine::Vector3::Zero();
    return engine::Quaternion::LookRotation(engine::Vector3::Forward(), {direction.x, direction.y, 0.0f});
}

void CameraController::FollowStep(float deltaTime) {
    engine::Transform* root = _cameraTransform.Get();
    if (!HasFlag(ConfigurationFlags::FollowTarget) || root == nullptr) {
        return;
    }
    const engine::Vector3 goal = FollowGoal();
    // SmoothDamp keeps its speed in _referenceVelocity from one call to the next, so that field
    // has to persist between steps and should not be shared with another motion.
    root->SetPosition(
        engine::Mathf::SmoothDamp(root->Position(), goal, _referenceVelocity, _smoothingRate, deltaTime));
    if (_rotationBehaviour != RotationBehaviour::NoRotation) {
        // This runs after the move, so the direction is measured from the root's new position.
        const engine::Quaternion wanted = RotationTowards(goal);
        if (_rotationBehaviour == RotationBehaviour::SnapRotationToMatch) {
            root->SetLocalRotation(wanted);
        } else {
            // The product is Lerp's blend fraction: a rate of 2 with a step of 0.02 s covers 0.04
            // of the turn that remains.
            root->SetLocalRotation(engine::Quaternion::Lerp(root->LocalRotation(), wanted,
                                                            _turnRateInDegreesPerSecond * deltaTime));
        }
    }
    // Clamping comes last, so neither the smoothing nor the goal can leave the root outside the
    // bounds.
    ApplyMovementBounds();
}

void CameraController::ApplyMovementBounds() {
    engine::Transform* root = _cameraTransform.Get();
    if (!HasFlag(ConfigurationFlags::MovementBounds) || root == nullptr) {
        return;
    }
    // A negative distance would put the lower limit above the upper one, which std::clamp does not
    // allow. With abs, origin 10 and distance -4 give the range 6 to 14, and an x of 20 becomes
    // 14.
    const float halfWidth = std::abs(_cameraBoundingDistanceFromOrigin.x);
    const float halfHeight = std::abs(_cameraBoundingDistanceFromOrigin.y);
    engine::Vector3 at = root->Position();
    at.x = std::clamp(at.x, _cameraBoundingOrigin.x - halfWidth, _cameraBoundingOrigin.x + halfWidth);
    at.y = std::clamp(at.y, _cameraBoundingOrigin.y - halfHeight, _cameraBoundingOrigin.y + halfHeight);
    root->SetPosition(at);
}

// Works without the FollowTarget flag, applies no bounds and puts the root at z 0.
void CameraController::SetCameraPosition(engine::Vector2 newPosition) {
    // Speed gathered before the jump would otherwise push the root onwards in the next follow
    // step.
    _referenceVelocity = engine::Vector3::Zero();
    if (engine::Transform* root = _cameraTransform.Get()) {
        root->SetPosition({newPosition.x, newPosition.y, 0.0f});
    }
}

void CameraController::SetCameraOffset(engine::Vector2 newOffset) {
    // While following is off the new offset is dropped, not kept for later.
    if (HasFlag(ConfigurationFlags::FollowTarget)) {
        _targetPositionOffset = newOffset;
    }
}

// Reaches the follow goal in one step, without smoothing; the movement bounds still have the last
// word.
void CameraController::SnapCameraPositionToTarget() {
    engine::Transform* root = _cameraTransform.Get();
    if (!HasFlag(ConfigurationFlags::FollowTarget) || root == nullptr) {
        return;
    }
    const engine::Vector3 goal = FollowGoal();
    root->SetPosition(goal);
    if (_rotationBehaviour != RotationBehaviour::NoRotation) {
        root->SetLocalRotation(RotationTowards(goal));
    }
    ApplyMovementBounds();
}

// ---------------------------------------------------------------- shake

void CameraController::ShakeCamera(float duration, float magnitude, bool overwriteShake) {
    if (!HasFlag(ConfigurationFlags::EnableCameraShake)) {
        return;
    }
    if (overwriteShake) {
        // Killing first clears the busy flag and returns the transform to rest, so the test below
        // passes and the new shake does not start from a displaced position.
        KillShake();
    }
    if (_cameraIsShaking) {
        Debug::LogWarning("CameraController: Camera is currently shaking - to overwrite the shake please set "
                          "overwriteShake to true in your ShakeCamera call");
        return;
    }
    engine::Transform* shake = _cameraShakeTransform.Get();
    if (shake == nullptr) {
        return;
    }
    // Set only once the transform is known to exist: without a tween there would be no completion
    // to clear the flag, and later shakes would be refused.
    _cameraIsShaking = true;
    _cameraShakeDuration = duration;
    _cameraShakeMagnitude = magnitude;
    engine::ShakeSettings settings;
    settings.vibrato = 10;
    settings.randomness = 90.0f;
    settings.snapping = false;
    settings.fadeOut = true;
    // The completion callback captures this, which is why the tween is linked to this object.
    engine::Tween::ShakePosition(*shake, duration, engine::Vector3{magnitude, magnitude, magnitude}, settings)
        .SetLink(*this)
        .OnComplete([this] {
            _cameraIsShaking = false;
            // Restoring the exact rest position keeps small leftovers from adding up over many
            // shakes.
            if (engine::Transform* shaken = _cameraShakeTransform.Get()) {
                shaken->SetLocalPosition(_cameraRootPosition);
            }
        });
}

void CameraController::KillShake() {
    if (!HasFlag(ConfigurationFlags::EnableCameraShake)) {
        return;
    }
    // Repeats the cleanup of the completion callback, so the state is right whether or not killing
    // a tween runs that callback.
    _cameraIsShaking = false;
    if (engine::Transform* shake = _cameraShakeTransform.Get()) {
        engine::Tween::KillAll(shake->Object());
        shake->SetLocalPosition(_cameraRootPosition);
    }
}

void CameraController::PauseShake() {
    if (!HasFlag(ConfigurationFlags::EnableCameraShake)) {
        return;
    }
    // _cameraIsShaking stays true during a pause, so ShakeCamera without overwriteShake is still
    // refused.
    if (engine::Transform* shake = _cameraShakeTransform.Get()) {
        engine::Tween::PauseAll(shake->Object());
    }
}

void CameraController::ResumeShake() {
    if (!HasFlag(ConfigurationFlags::EnableCameraShake)) {
        return;
    }
    if (engine::Transform* shake = _cameraShakeTransform.Get()) {
        engine::Tween::PlayAll(shake->Object());
    }
}

// ---------------------------------------------------------------- zoom

const float* CameraController::ZoomDistance(CameraZoomTarget target) const {
    // Null means the dictionary has no entry for the target, so callers test the pointer before
    // reading it.
    return _cameraZoomTargetDictionary.Find(target);
}

void CameraController::SetZoomLocalPosition(float distance) {
    if (engine::Transform* zoom = _cameraZoomTransform.Get()) {
        // The distance is signed: a negative one puts the transform behind its local origin.
        zoom->SetLocalPosition(engine::Vector3::Forward() * distance);
    }
}

void CameraController::SetCameraZoom(CameraZoomTarget newZoomTarget) {
    if (!HasFlag(ConfigurationFlags::EnableZoomControls)) {
        return;
    }
    const float* distance = ZoomDistance(newZoomTarget);
    if (distance == nullptr) {
        Debug::LogError(MissingZoomTargetText(newZoomTarget));
        return;
    }
    // A tween still running would go on moving the transform after the jump. The kill follows the
    // lookup, so a request for an unknown target leaves a running zoom alone.
    KillCameraZoom();
    _currentZoomTarget = newZoomTarget;
    SetZoomLocalPosition(*distance);
}

void CameraController::StartCameraZoom(CameraZoomTarget newZoomTarget, engine::Ease zoomEase,
                                       float zoomDuration) {
    if (!HasFlag(ConfigurationFlags::EnableZoomControls)) {
        return;
    }
    const float* distance = ZoomDistance(newZoomTarget);
    if (distance == nullptr) {
        Debug::LogError("CameraController: " + MissingZoomTargetText(newZoomTarget));
        return;
    }
    // Tested before the target comparison because _currentZoomTarget still names the old target
    // while a zoom is under way.
    if (_cameraIsZooming) {
        Debug::LogWarning("CameraController: Camera is currently zooming - new zoom command ignored");
        return;
    }
    if (newZoomTarget == _currentZoomTarget) {
        Debug::LogWarning(
            "CameraController: Camera zoom target is same as current target - new zoom command ignored");
        return;
    }
    engine::Transform* zoom = _cameraZoomTransform.Get();
    if (zoom == nullptr) {
        return;
    }
    _newZoomTarget = newZoomTarget;
    _cameraZoomDuration = zoomDuration;
    // The transform has been checked by now, so a tween will follow whose completion, or
    // KillCameraZoom, clears this flag.
    _cameraIsZooming = true;
    const engine::Vector3 to = engine::Vector3::Forward() * *distance;
    // With following on, the zoom is tweened in local space, so it stays relative to its parent
    // while the root moves.
    if (HasFlag(ConfigurationFlags::FollowTarget)) {
        engine::Tween::MoveLocal(*zoom, to, zoomDuration).SetEase(zoomEase).SetLink(*this).OnComplete([this] {
            _cameraIsZooming = false;
            _currentZoomTarget = _newZoomTarget;
        });
    } else {
        // This tween runs in world space, so on arrival the transform is set to the same distance
        // in local space, as SetCameraZoom would place it.
        engine::Tween::Move(*zoom, to, zoomDuration).SetEase(zoomEase).SetLink(*this).OnComplete([this] {
            _cameraIsZooming = false;
            _currentZoomTarget = _newZoomTarget;
            if (const float* arrived = ZoomDistance(_currentZoomTarget)) {
                SetZoomLocalPosition(*arrived);
            }
        });
    }
}

void CameraController::KillCameraZoom() {
    if (!HasFlag(ConfigurationFlags::EnableZoomControls)) {
        return;
    }
    // Cleared here because a killed tween may not reach its completion callback. The current
    // target is left as it was; SetCameraZoom sets it after this call.
    _cameraIsZooming = false;
    if (engine::Transform* zoom = _cameraZoomTransform.Get()) {
        engine::Tween::KillAll(zoom->Object());
    }
}

// ---------------------------------------------------------------- glow

void CameraController::ApplyScreenGlowColor() {
    if (engine::ui::Image* glow = _screenGlowImage.Get()) {
        // The glow value is the place along the gradient, and both callers keep it between 0 and
        // 1.
        glow->SetColor(_screenGlowGradient.Evaluate(_screenGlowValue));
    }
}

void CameraController::ActivateScreenGlow() {
    if (!HasFlag(ConfigurationFlags::EnableScreenGlow)) {
        return;
    }
    // The image appears in the colour last applied, as the glow value is not changed here.
    _screenGlowActive = true;
    if (engine::ui::Image* glow = _screenGlowImage.Get()) {
        glow->SetEnabled(true);
    }
}

void CameraController::DeactivateScreenGlow() {
    if (!HasFlag(ConfigurationFlags::EnableScreenGlow)) {
        return;
    }
    // Value and colour are kept, so activating the glow again shows it as it was unless the value
    // has changed meanwhile.
    _screenGlowActive = false;
    if (engine::ui::Image* glow = _screenGlowImage.Get()) {
        glow->SetEnabled(false);
    }
}

void CameraController::SetScreenGlowValue(float screenGlowValue) {
    if (!HasFlag(ConfigurationFlags::EnableScreenGlow)) {
        return;
    }
    // Out-of-range input is pulled to the nearer end: 1.4 becomes 1 and -0.2 becomes 0. The colour
    // is updated even while the glow is hidden, so it is right when shown.
    _screenGlowValue = std::clamp(screenGlowValue, 0.0f, 1.0f);
    ApplyScreenGlowColor();
}

// ---------------------------------------------------------------- screens

// In a scene without screens nothing can cover the game, so it counts as in front.
bool CameraController::ActiveScreenIsGame() const {
    const std::optional<UIType> screen = ScreenState::ActiveScreen();
    // Testing for an empty optional first also keeps the dereference from reading a value that is
    // not there.
    return !screen || *screen == UIType::Game;
}

bool CameraController::ActiveScreenIsMainMenu() const {
    return ScreenState::ActiveScreenIs(UIType::MainMenu);
}

} // namespace game
