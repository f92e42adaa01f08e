/*
 * Owns the list of steps for a UI element, creates them by kind and hands them out by index
 * through Step. It also records the element's anchored position, rotation and scale in
 * CaptureSource and writes them back in RestoreSource. AnimatedTransform supplies the rect that
 * the steps take up in their Setup, so the rect has to be set before that.
 */
#include "RectTransformSequenceAnimator.h"

#include "RectTransformAnchoredPositionSequence.h"
#include "RectTransformDoubleScaleSequence.h"
#include "RectTransformFullRotationSequence.h"
#include "RectTransformPulseRotationSequence.h"
#include "RectTransformPunchScaleSequence.h"
#include "RectTransformSingleScaleSequence.h"
#include "RectTransformSizeDeltaSequence.h"

#include "diagnostics/Debug.h"

#include "engine/Quaternion.h"
#include "engine/Reflect.h"

#include <string>

namespace game {

void RectTransformSequenceAnimator::Describe(engine::TypeBuilder<RectTransformSequenceAnimator>& type) {
    type.Field("_animatorSequence", &RectTransformSequenceAnimator::_animatorSequence)
        .Operation("AddAnimatorToSequence", &RectTransformSequenceAnimator::AddAnimatorToSequence);
}
ENGINE_DEFINE_TYPE(RectTransformSequenceAnimator)

namespace {

// Builds a step with its default settings. The switch has no default case, so a number outside the
// enumeration falls through to the null at the end.
std::unique_ptr<RectTransformSequence> MakeStep(RectTransformSequenceAnimator::AnimatorTypes type) {
    using T = RectTransformSequenceAnimator::AnimatorTypes;
    switch (type) {
    case T::Position_Anchored:
        return std::make_unique<RectTransformAnchoredPositionSequence>();
    case T::Rotation_Pulse:
        return std::make_unique<RectTransformPulseRotationSequence>();
    case T::Rotation_Full:
        return std::make_unique<RectTransformFullRotationSequence>();
    case T::Scale_Single:
        return std::make_unique<RectTransformSingleScaleSequence>();
    case T::Scale_Double:
        return std::make_unique<RectTransformDoubleScaleSequence>();
    case T::Scale_Punch:
        return std::make_unique<RectTransformPunchScaleSequence>();
    case T::Size_Delta:
        return std::make_unique<RectTransformSizeDeltaSequence>();
    }
    return nullptr;
}

} // namespace

// The form offered as a described operation; it drops the pointer that AddStep returns.
void RectTransformSequenceAnimator::AddAnimatorToSequence(AnimatorTypes animatorType) {
    AddStep(animatorType);
}

RectTransformSequence* RectTransformSequenceAnimator::AddStep(AnimatorTypes animatorType) {
    std::unique_ptr<RectTransformSequence> step = MakeStep(animatorType);
    // Nothing is appended for an unknown kind, so the list gains no null entry from here. The kind
    // is logged as its number, since it has no name.
    if (step == nullptr) {
        Debug::LogError("RectTransformSequenceAnimator: AddAnimatorToSequence - unassigned reference: no sequence of type " +
                        std::to_string(static_cast<int>(animatorType)));
        return nullptr;
    }
    _animatorSequence.push_back(std::move(step));
    // The list owns the step. The pointer stays good when the list grows, because only the
    // unique_ptr moves, but it ends when the step is removed.
    return _animatorSequence.back().get();
}

// An index outside the list gives null rather than an error: with three steps, 0 to 2 are valid,
// while -1 and 3 return null.
SequenceStep* RectTransformSequenceAnimator::Step(int index) const {
    if (index < 0 || index >= StepCount()) {
        return nullptr;
    }
    return _animatorSequence[static_cast<std::size_t>(index)].get();
}

void RectTransformSequenceAnimator::CaptureSource() {
    // A rect given through SetRectTransform is kept; the object's own is looked up only when none
    // is set.
    if (_rectTransform.Get() == nullptr) {
        _rectTransform = Object().GetRectTransform();
    }
    if (const engine::RectTransform* rect = _rectTransform.Get()) {
        const engine::Vector2 anchored = rect->AnchoredPosition();
        // The anchored position has two parts but is stored in a three-part vector, so z is filled
        // with 0 and RestoreSource reads back just x and y.
        _sourcePosition = {anchored.x, anchored.y, 0.0f};
        _sourceRotation = rect->EulerAngles();
        _sourceScale = rect->LocalScale();
    }
}

void RectTransformSequenceAnimator::RestoreSource() {
    if (engine::RectTransform* rect = _rectTransform.Get()) {
        rect->SetAnchoredPosition({_sourcePosition.x, _sourcePosition.y});
        rect->SetLocalScale(_sourceScale);
        // The rotation was recorded as Euler angles, so it is turned back into a quaternion here.
        rect->SetRotation(engine::Quaternion::Euler(_sourceRotation));
    }
}

} // namespace game
