#include "AnimationTypes.h"

#include "RectTransformFullRotationSequence.h"
#include "RectTransformSequenceAnimator.h"
#include "SequenceAnimator.h"
#include "TransformSequenceAnimator.h"

#include "engine/Reflect.h"

namespace game {

void RegisterAnimationTypes() {
    using F = SequenceAnimator::AnimationFlags;
    engine::DescribeEnum<F>({{F::RepeatAnimation, "RepeatAnimation"},
                             {F::AnimateOnStart, "AnimateOnStart"},
                             {F::AnimateWhilePaused, "AnimateWhilePaused"}},
                            true);
    using R = RectTransformSequenceAnimator::AnimatorTypes;
    engine::DescribeEnum<R>({{R::Position_Anchored, "Position_Anchored"},
                             {R::Rotation_Pulse, "Rotation_Pulse"},
                             {R::Rotation_Full, "Rotation_Full"},
                             {R::Scale_Single, "Scale_Single"},
                             {R::Scale_Double, "Scale_Double"},
                             {R::Scale_Punch, "Scale_Punch"},
                             {R::Size_Delta, "Size_Delta"}});
    using W = TransformSequenceAnimator::AnimatorTypes;
    engine::DescribeEnum<W>(
        {{W::Position_World, "Position_World"}, {W::Scale_Punch, "Scale_Punch"}, {W::Scale_Single, "Scale_Single"}});
    using Full = RectTransformFullRotationSequence;
    engine::DescribeEnum<Full::RotateDirectionType>(
        {{Full::RotateDirectionType::Forwards, "Forwards"}, {Full::RotateDirectionType::Backwards, "Backwards"}});
    engine::DescribeEnum<Full::RotateAxisType>(
        {{Full::RotateAxisType::X, "X"}, {Full::RotateAxisType::Y, "Y"}, {Full::RotateAxisType::Z, "Z"}});
    engine::TypeRegistry::Register<SequenceAnimator>();
    engine::TypeRegistry::Register<RectTransformSequenceAnimator>();
    engine::TypeRegistry::Register<TransformSequenceAnimator>();
}

} // namespace game
