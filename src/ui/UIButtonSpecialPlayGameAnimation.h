#pragma once
// A gentle repeating scale pulse of a button (the play button), to
// `_animationScale` and back. With `_animateOnEnable` it starts over each time
// the button is switched on.

#include "UIElementAnimator.h"

#include "engine/Handle.h"
#include "engine/RectTransform.h"
#include "engine/Vector.h"

namespace game {

class UIButtonSpecialPlayGameAnimation : public UIElementAnimator {
    ENGINE_TYPE(UIButtonSpecialPlayGameAnimation, UIElementAnimator)
public:
    const engine::Vector3& SourceScale() const { return _sourceScale; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void AppendPulse(engine::Sequence& sequence) override;
    void AppendRestore(engine::Sequence& sequence) override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
    engine::Vector3 _sourceScale{1.0f, 1.0f, 1.0f};
    engine::Vector2 _animationScale{1.04f, 1.04f};
    bool _animateOnEnable = false;
};

} // namespace game
