#pragma once
// The sequence player of a UI element. Switching the element off and on puts
// it back as it was made and, when it animates on start, plays from the first
// step again.

#include "RectTransformSequence.h"
#include "SequenceAnimator.h"

#include "engine/Handle.h"
#include "engine/RectTransform.h"

#include <memory>
#include <vector>

namespace game {

class RectTransformSequenceAnimator : public SequenceAnimator {
    ENGINE_TYPE(RectTransformSequenceAnimator, SequenceAnimator)
public:
    enum class AnimatorTypes {
        Position_Anchored = 0,
        Rotation_Pulse = 1,
        Rotation_Full = 2,
        Scale_Single = 3,
        Scale_Double = 4,
        Scale_Punch = 5,
        Size_Delta = 6,
    };

    // Appends a step of that kind with its starting settings.
    void AddAnimatorToSequence(AnimatorTypes animatorType);
    // The same, handing the new step back (null for a kind that does not exist).
    RectTransformSequence* AddStep(AnimatorTypes animatorType);

    engine::RectTransform* RectTransform() const { return _rectTransform.Get(); }
    void SetRectTransform(engine::RectTransform* rect) { _rectTransform = rect; }
    std::vector<std::unique_ptr<RectTransformSequence>>& AnimatorSequence() { return _animatorSequence; }

    int StepCount() const override { return static_cast<int>(_animatorSequence.size()); }
    SequenceStep* Step(int index) const override;
    engine::Transform* AnimatedTransform() const override { return _rectTransform.Get(); }

protected:
    void CaptureSource() override;
    void RestoreSource() override;
    bool ResetWhenEnabled() const override { return true; }

private:
    std::vector<std::unique_ptr<RectTransformSequence>> _animatorSequence;
    engine::Ref<engine::RectTransform> _rectTransform;
};

} // namespace game
