/*
 * Declares the colour variant of the pulse animators, which supplies only the tweens; timing and
 * repetition stay in the base class.
 */
#pragma once
// Pulses an image's colour to `_animationColor` (red by default) and back.

#include "UIElementAnimator.h"

#include "services/ColorExtension.h"

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

namespace game {

class UIImageColorAnimator : public UIElementAnimator {
    ENGINE_TYPE(UIImageColorAnimator, UIElementAnimator)
public:
    const engine::Color& SourceColor() const { return _sourceColor; }

protected:
    void OnCreated() override;
    void AppendPulse(engine::Sequence& sequence) override;
    void AppendRestore(engine::Sequence& sequence) override;

private:
    engine::Ref<engine::ui::Image> _image;
    // Read once at creation; a colour given to the image later is overwritten by the next pulse or
    // restore.
    engine::Color _sourceColor;
    engine::Color _animationColor = ColorExtension::Red;
};

} // namespace game
