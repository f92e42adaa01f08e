#include "SynthClip.h"

#include "Synthesizer.h"

#include "engine/Reflect.h"

namespace engine {

void SynthClip::Describe(TypeBuilder<SynthClip>& type) {
    SynthRecipe::DescribeRecipeFields<SynthClip>(type);
}
ENGINE_DEFINE_TYPE(SynthClip)

void SynthClip::OnLoaded() {
    try {
        SetSamples(Synthesizer::Render(Recipe()), 1, SampleRate);
        // The recipe renders the same samples every time (its noise has its own seed).
        SetRemake([this] { return Synthesizer::Render(Recipe()); });
    } catch (const SynthRecipeError& e) {
        throw DataError(Path(), "", e.Field(), e.what());
    }
}

} // namespace engine
