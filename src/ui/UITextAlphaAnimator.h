#pragma once
// Pulses a text's transparency to `_animationAlpha` (0.5 by default) and back.

#include "UIElementAnimator.h"

#include "engine/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class UITextAlphaAnimator : public UIElementAnimator {
    ENGINE_TYPE(UITextAlphaAnimator, UIElementAnimator)
public:
    float SourceAlpha() const { return _sourceAlpha; }

protected:
    void OnCreated() override;
    void AppendPulse(engine::Sequence& sequence) override;
    void AppendRestore(engine::Sequence& sequence) override;

private:
    engine::Ref<engine::ui::Text> _text;
    float _sourceAlpha = 1.0f;
    // 0 to 1.
    float _animationAlpha = 0.5f;
};

} // namespace game
