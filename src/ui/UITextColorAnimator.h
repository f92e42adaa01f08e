/*
 * Declares an animator that adds its own tint steps to a sequence handed to it, working on the
 * text found on its own object.
 */
#pragma once
// Pulses a text's colour to `_animationColor` (red by default) and back.

#include "UIElementAnimator.h"

#include "services/ColorExtension.h"

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"

namespace game {

class UITextColorAnimator : public UIElementAnimator {
    ENGINE_TYPE(UITextColorAnimator, UIElementAnimator)
public:
    const engine::Color& SourceColor() const { return _sourceColor; }

protected:
    void OnCreated() override;
    void AppendPulse(engine::Sequence& sequence) override;
    void AppendRestore(engine::Sequence& sequence) override;

private:
    engine::Ref<engine::ui::Text> _text;
    // The colour the text had at creation; a later change to the text is not picked up.
    engine::Color _sourceColor;
    engine::Color _animationColor = ColorExtension::Red;
};

} // namespace game
