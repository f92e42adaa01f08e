#pragma once
// The sequence player of a world object. Switching the object off stops it;
// switching it on again plays from the first step when it animates on start,
// from wherever the object now is, so pooled objects animate every time.

#include "SequenceAnimator.h"
#include "TransformSequence.h"

#include "engine/Handle.h"
#include "engine/Transform.h"

#include <memory>
#include <vector>

namespace game {

class TransformSequenceAnimator : public SequenceAnimator {
    ENGINE_TYPE(TransformSequenceAnimator, SequenceAnimator)
public:
    enum class AnimatorTypes {
        Position_World = 0,
        Scale_Punch = 1,
        Scale_Single = 2,
    };

    void AddAnimatorToSequence(AnimatorTypes animatorType);
    TransformSequence* AddStep(AnimatorTypes animatorType);

    engine::Transform* Transform() const { return _transform.Get(); }
    void SetTransform(engine::Transform* transform) { _transform = transform; }
    std::vector<std::unique_ptr<TransformSequence>>& AnimatorSequence() { return _animatorSequence; }

    int StepCount() const override { return static_cast<int>(_animatorSequence.size()); }
    SequenceStep* Step(int index) const override;
    engine::Transform* AnimatedTransform() const override { return _transform.Get(); }

protected:
    void CaptureSource() override;
    void RestoreSource() override;
    bool ResetWhenEnabled() const override { return false; }

private:
    std::vector<std::unique_ptr<TransformSequence>> _animatorSequence;
    engine::Ref<engine::Transform> _transform;
};

} // namespace game
