#pragma once
// Internal to the audio module: turns a sound recipe into mono samples.

#include "SynthRecipe.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A recipe that cannot be rendered; `Field()` names the offending field
// ("tracks[1].notes").
class SynthRecipeError : public std::runtime_error {
public:
    SynthRecipeError(std::string field, const std::string& problem)
        : std::runtime_error(problem), _field(std::move(field)) {}
    const std::string& Field() const { return _field; }

private:
    std::string _field;
};

class Synthesizer {
public:
    // Mono samples at the recipe's sample rate. Throws SynthRecipeError.
    static std::vector<float> Render(const SynthRecipe& recipe);

    // One note or hit of a track, in steps and semitones from A4 (NaN
    // semitones: the voice's own frequency; a rest is not listed).
    struct Note {
        float startStep = 0.0f;
        float steps = 1.0f;
        float semitonesFromA4 = 0.0f;
        bool hit = false;
    };
    // Parses a line of notes and returns its notes and its length in steps.
    // Throws std::invalid_argument on a token it cannot read.
    static std::vector<Note> ParseNotes(const std::string& text, float& lengthInSteps);
};

} // namespace engine
