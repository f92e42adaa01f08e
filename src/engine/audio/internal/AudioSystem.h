#pragma once
// Internal to the audio module: the engine system of the audio phase. Each
// frame it returns finished voices, applies changed gains and, for a
// frame-driven loopback, mixes the frame's unscaled duration.

#include "engine/Engine.h"

namespace engine {

class AudioSystem : public System {
public:
    // Adds the system to the engine and the reset listener, once.
    static void Install();
    void Run(SystemPhase phase) override;

private:
    static void OnEngineReset();
};

} // namespace engine
