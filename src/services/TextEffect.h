#pragma once
// A floating world-space text or icon, the object of the TextEffect default
// pool. Setup() shows the record's image, the given text or both and hands the
// animator the record's animation; the animation ends the effect with the
// event "ReturnToPool", which sends the object back to its pool.

#include "TextEffectData.h"

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/animation/Animation.h"
#include "engine/ui/UI.h"

#include <cstdint>
#include <string>

namespace game {

class TextEffect : public engine::Component {
    ENGINE_TYPE(TextEffect, engine::Component)
public:
    enum class DisplayFlags : std::uint32_t { Image = 1, Text = 2 };
    // Declared for effect options the effects do not use yet.
    enum class ConfigurationFlags : std::uint32_t {
        EnableColourShifting = 1,
        EnableMovement = 2,
        EnableRotation = 4,
        EnableScaling = 8,
    };
    enum class ColourShiftingType { BaseToAlternate = 0, Gradient = 1 };

    void Setup(const TextEffectData& textEffectData, std::string text);
    void ReturnToPool();

    engine::ui::Image* Image() const { return _image.Get(); }
    engine::ui::Text* Text() const { return _text.Get(); }
    engine::Animator* Animator() const { return _animator.Get(); }

protected:
    void OnCreated() override;

private:
    engine::Ref<engine::ui::Image> _image;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<engine::Animator> _animator;
};

} // namespace game
