#pragma once
// The engine's audio module: clips (sound files and synthesised recipes),
// sources and the listener, mixers with exposed decibel parameters, and the
// output device. Playback follows real time, not the game's time scale.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClip.h"

namespace engine {

// Makes the audio types known to the data loader, registers the loader for
// sound files and adds the audio system to the frame. Safe to call twice.
void RegisterAudioTypes();

} // namespace engine
