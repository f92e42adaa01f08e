#pragma once
// The ears of the game. Sounds are not positional (the game is 2D), so where
// the listener stands does not change what is heard; its volume scales every
// source that does not ignore it.

#include "engine/Component.h"

namespace engine {

class AudioListener : public Component {
    ENGINE_TYPE(AudioListener, Component)
public:
    // Overall volume, 0..1 (1 by default and after an engine reset).
    static float Volume();
    static void SetVolume(float volume);
};

} // namespace engine
