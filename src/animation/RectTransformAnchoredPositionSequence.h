#pragma once
// A path for a UI element: it moves to each waypoint's anchored position in
// turn, after the waypoint's delay, and may change an image as it sets off.
// A waypoint without its reference element is left out of the path.

#include "RectTransformSequence.h"

#include "engine/Assets.h"
#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/render/Render.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

#include <vector>

namespace engine {
template <class T> class FieldListBuilder;
}

namespace game {

struct AnchoredPositionData {
    engine::Ref<engine::RectTransform> Position;
    float DelayUntilStart = 0.0f;
    float Duration = 1.0f;
    engine::Ease EaseType = engine::Ease::Linear;
    bool ChangeImageOnStart = false;
    engine::Ref<engine::ui::Image> Image;
    engine::AssetRef<engine::Sprite> SpriteOnStart;
    engine::Color ColorOnStart{1.0f, 1.0f, 1.0f, 1.0f};

    static void Describe(engine::FieldListBuilder<AnchoredPositionData>& type);
};

class RectTransformAnchoredPositionSequence : public RectTransformSequence {
    ENGINE_TYPE(RectTransformAnchoredPositionSequence, RectTransformSequence)
public:
    engine::Routine Animation() override;
    static void AnimationOnComplete(engine::ui::Image* image, engine::Sprite* sprite, const engine::Color& color);

    std::vector<AnchoredPositionData>& AnchoredPositions() { return _anchoredPositionData; }
    // What the routine waits: every kept waypoint's delay and duration.
    float Length() const;

private:
    std::vector<AnchoredPositionData> _anchoredPositionData;
};

} // namespace game
