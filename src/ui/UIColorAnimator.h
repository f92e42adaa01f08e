#pragma once
// Pulses the colour (to `_animationColor`, red by default) or the alpha (to
// `_animationAlpha`, 0.5 by default) of the image or text on its object, and
// back. One type for every graphic: images and texts share their colour.

#include "UIElementAnimator.h"

#include "common/ColorExtension.h"

#include "engine/Color.h"
#include "engine/Handle.h"

namespace engine::ui {
class Graphic;
}

namespace game {

class UIColorAnimator : public UIElementAnimator {
    ENGINE_TYPE(UIColorAnimator, UIElementAnimator)
public:
    enum class AnimatedPropertyType { Color = 0, Alpha = 1 };

    const engine::Color& SourceColor() const { return _sourceColor; }
    float SourceAlpha() const { return _sourceColor.a; }
    AnimatedPropertyType AnimatedProperty() const { return _animatedProperty; }

protected:
    void OnCreated() override;
    void AppendPulse(engine::Sequence& sequence) override;
    void AppendRestore(engine::Sequence& sequence) override;

private:
    engine::Tween TweenTo(engine::ui::Graphic& graphic, bool pulse, float duration) const;

    engine::Ref<engine::ui::Graphic> _graphic;
    AnimatedPropertyType _animatedProperty = AnimatedPropertyType::Color;
    engine::Color _sourceColor;
    engine::Color _animationColor = ColorExtension::Red;
    // 0 to 1.
    float _animationAlpha = 0.5f;
};

} // namespace game
