/*
 * Tells the engine's reflection about the sequence animators, their enumerations and the step
 * kinds their lists can hold. The four scale kinds also get their Describe bodies and type
 * definitions here, because their fields live in templates shared between the UI and world kinds.
 * RegisterAnimationTypes names the enumeration values first, then registers the animators, then
 * the step kinds.
 */
#include "AnimationTypes.h"

#include "RectTransformAnchoredPositionSequence.h"
#include "RectTransformDoubleScaleSequence.h"
#include "RectTransformFullRotationSequence.h"
#include "RectTransformPulseRotationSequence.h"
#include "RectTransformPunchScaleSequence.h"
#include "RectTransformSequenceAnimator.h"
#include "RectTransformSingleScaleSequence.h"
#include "RectTransformSizeDeltaSequence.h"
#include "SequenceAnimator.h"
#include "TransformPunchScaleSequence.h"
#include "TransformSequenceAnimator.h"
#include "TransformSingleScaleSequence.h"
#include "TransformWorldPositionSequence.h"

#include "engine/Reflect.h"

namespace game {

// The scale kinds share their settings between UI elements and world objects.
void RectTransformSingleScaleSequence::Describe(engine::TypeBuilder<RectTransformSingleScaleSequence>& type) {
    DescribeFields(type);
}
void RectTransformPunchScaleSequence::Describe(engine::TypeBuilder<RectTransformPunchScaleSequence>& type) {
    // The builder's type argument sets Kind to this class, so member pointers such as
    // &Kind::_duration go through the UI kind although the fields are declared in
    // PunchScaleSequence. The vibrato range of 5 to 20 and the elasticity range of 0 to 1 come
    // along with them.
    DescribeFields(type);
}
void TransformSingleScaleSequence::Describe(engine::TypeBuilder<TransformSingleScaleSequence>& type) {
    DescribeFields(type);
}
void TransformPunchScaleSequence::Describe(engine::TypeBuilder<TransformPunchScaleSequence>& type) {
    // Uses the same field list as the UI punch, so a field added to
    // PunchScaleSequence::DescribeFields appears in both kinds.
    DescribeFields(type);
}
ENGINE_DEFINE_TYPE(RectTransformSingleScaleSequence)
ENGINE_DEFINE_TYPE(RectTransformPunchScaleSequence)
ENGINE_DEFINE_TYPE(TransformSingleScaleSequence)
ENGINE_DEFINE_TYPE(TransformPunchScaleSequence)

void RegisterAnimationTypes() {
    using F = SequenceAnimator::AnimationFlags;
    engine::DescribeEnum<F>({{F::RepeatAnimation, "RepeatAnimation"},
                             {F::AnimateOnStart, "AnimateOnStart"},
                             {F::AnimateWhilePaused, "AnimateWhilePaused"}},
                            true);
    using R = RectTransformSequenceAnimator::AnimatorTypes;
    // A new UI kind needs a name here, a case in MakeStep and a RegisterKind call below. At
    // present the seven values match the seven RectTransform kinds registered.
    engine::DescribeEnum<R>({{R::Position_Anchored, "Position_Anchored"},
                             {R::Rotation_Pulse, "Rotation_Pulse"},
                             {R::Rotation_Full, "Rotation_Full"},
                             {R::Scale_Single, "Scale_Single"},
                             {R::Scale_Double, "Scale_Double"},
                             {R::Scale_Punch, "Scale_Punch"},
                             {R::Size_Delta, "Size_Delta"}});
    using W = TransformSequenceAnimator::AnimatorTypes;
    // A separate enumeration from the UI one, though both have Scale_Punch and Scale_Single, so
    // the two lists are kept up separately.
    engine::DescribeEnum<W>(
        {{W::Position_World, "Position_World"}, {W::Scale_Punch, "Scale_Punch"}, {W::Scale_Single, "Scale_Single"}});
    using Full = RectTransformFullRotationSequence;
    // These two enumerations are the types of the _rotateDirectionType and _rotateAxisType fields
    // that the full rotation step describes.
    engine::DescribeEnum<Full::RotateDirectionType>(
        {{Full::RotateDirectionType::Forwards, "Forwards"}, {Full::RotateDirectionType::Backwards, "Backwards"}});
    engine::DescribeEnum<Full::RotateAxisType>(
        {{Full::RotateAxisType::X, "X"}, {Full::RotateAxisType::Y, "Y"}, {Full::RotateAxisType::Z, "Z"}});
    engine::TypeRegistry::Register<SequenceAnimator>();
    engine::TypeRegistry::Register<RectTransformSequenceAnimator>();
    engine::TypeRegistry::Register<TransformSequenceAnimator>();
    // The steps a list may hold, each entry naming its kind.
    engine::TypeRegistry::RegisterKind<RectTransformAnchoredPositionSequence>();
    engine::TypeRegistry::RegisterKind<RectTransformPulseRotationSequence>();
    engine::TypeRegistry::RegisterKind<RectTransformFullRotationSequence>();
    engine::TypeRegistry::RegisterKind<RectTransformSingleScaleSequence>();
    engine::TypeRegistry::RegisterKind<RectTransformDoubleScaleSequence>();
    engine::TypeRegistry::RegisterKind<RectTransformPunchScaleSequence>();
    engine::TypeRegistry::RegisterKind<RectTransformSizeDeltaSequence>();
    // The three world kinds, matching the three values of
    // TransformSequenceAnimator::AnimatorTypes.
    engine::TypeRegistry::RegisterKind<TransformWorldPositionSequence>();
    engine::TypeRegistry::RegisterKind<TransformPunchScaleSequence>();
    engine::TypeRegistry::RegisterKind<TransformSingleScaleSequence>();
}

} // namespace game
