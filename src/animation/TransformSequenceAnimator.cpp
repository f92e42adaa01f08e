/*
 * Makes the steps of a world object's animator, keeps them in playing order and supplies the
 * values a reset puts back. New steps go to the end of the list, which the base class reads
 * through StepCount and Step.
 */
#include "TransformSequenceAnimator.h"

#include "TransformPunchScaleSequence.h"
#include "TransformSingleScaleSequence.h"
#include "TransformWorldPositionSequence.h"

#include "diagnostics/Debug.h"

#include "engine/Quaternion.h"
#include "engine/Reflect.h"

#include <string>

namespace game {

void TransformSequenceAnimator::Describe(engine::TypeBuilder<TransformSequenceAnimator>& type) {
    type.Field("_animatorSequence", &TransformSequenceAnimator::_animatorSequence)
        .Operation("AddAnimatorToSequence", &TransformSequenceAnimator::AddAnimatorToSequence);
}
ENGINE_DEFINE_TYPE(TransformSequenceAnimator)

namespace {

std::unique_ptr<TransformSequence> MakeStep(TransformSequenceAnimator::AnimatorTypes type) {
    using T = TransformSequenceAnimator::AnimatorTypes;
    switch (type) {
    case T::Position_World:
        return std::make_unique<TransformWorldPositionSequence>();
    case T::Scale_Punch:
        return std::make_unique<TransformPunchScaleSequence>();
    case T::Scale_Single:
        return std::make_unique<TransformSingleScaleSequence>();
    }
    // Reached by a number cast to the enum that matches no case; AddStep logs it and leaves the
    // list as it was.
    return nullptr;
}

} // namespace

void TransformSequenceAnimator::AddAnimatorToSequence(AnimatorTypes animatorType) {
    AddStep(animatorType);
}

TransformSequence* TransformSequenceAnimator::AddStep(AnimatorTypes animatorType) {
    std::unique_ptr<TransformSequence> step = MakeStep(animatorType);
    if (step == nullptr) {
        Debug::LogError("TransformSequenceAnimator: AddAnimatorToSequence - unassigned reference: no sequence of type " +
                        std::to_string(static_cast<int>(animatorType)));
        return nullptr;
    }
    _animatorSequence.push_back(std::move(step));
    // The list owns the step. The pointer stays good when the list grows, since only the owning
    // pointers move, and ends with its entry.
    return _animatorSequence.back().get();
}

SequenceStep* TransformSequenceAnimator::Step(int index) const {
    // The base asks for the step at its current index, which may lie past the end if the list was
    // shortened through AnimatorSequence.
    if (index < 0 || index >= StepCount()) {
        return nullptr;
    }
    return _animatorSequence[static_cast<std::size_t>(index)].get();
}

void TransformSequenceAnimator::CaptureSource() {
    // A transform assigned beforehand is kept; the animator's own is only the default.
    if (_transform.Get() == nullptr) {
        _transform = &GetTransform();
    }
    if (const engine::Transform* transform = _transform.Get()) {
        _sourcePosition = transform->Position();
        _sourceRotation = transform->EulerAngles();
        _sourceScale = transform->LocalScale();
    }
}

void TransformSequenceAnimator::RestoreSource() {
    if (engine::Transform* transform = _transform.Get()) {
        transform->SetPosition(_sourcePosition);
        transform->SetLocalScale(_sourceScale);
        transform->SetRotation(engine::Quaternion::Euler(_sourceRotation));
    }
}

} // namespace game
