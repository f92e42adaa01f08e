#pragma once
// An audio clip synthesised from a recipe when it loads: a configuration asset
//   {"type": "SynthClip", "layers": [ … ], "tempo": 140, "bars": 4, "tracks": [ … ]}
// with the fields of SynthRecipe (see SynthRecipe.h). It loads wherever an
// AudioClip is asked for, like a sound file.

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

namespace engine {

class SynthClip : public AudioClip, public SynthRecipe {
    ENGINE_TYPE(SynthClip, AudioClip)
public:
    const SynthRecipe& Recipe() const { return *this; }

protected:
    // Synthesises the samples; throws DataError naming the file and field.
    void OnLoaded() override;
};

} // namespace engine
