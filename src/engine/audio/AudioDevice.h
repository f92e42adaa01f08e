#pragma once
// The sound output. The first sound the game plays opens the default output
// (the silent device in headless runs) unless one was opened explicitly. When
// no output can be opened the game runs silent with a single warning; every
// audio call stays safe and simply plays nothing.
//
// The silent device mixes nothing but keeps time: a sound plays for as long
// as it would be heard (its length over its pitch, real time), so the game
// behaves as with a sound card while headless runs and benchmarks spend no
// time mixing.
//
// A loopback device renders into memory instead of a sound card: exactly, and
// as fast as the machine allows. Tests open one with LoopbackClock::Manual and
// call Render(); headless runs use LoopbackClock::EngineFrames, where each
// engine frame renders (and drops) its own unscaled duration so that playback
// keeps pace with the game's clocks.

#include <string_view>
#include <vector>

namespace engine {

enum class AudioDeviceKind { None, Output, Loopback, Silent };
enum class LoopbackClock { Manual, EngineFrames };

class AudioDevice {
public:
    // Opens a system output by name (empty: the default). Closes the current
    // device first. On failure the game runs silent, warns once and returns false.
    static bool OpenOutput(std::string_view deviceName = {});
    // Opens a loopback device rendering stereo floats at `frequency`.
    static bool OpenLoopback(LoopbackClock clock = LoopbackClock::Manual, int frequency = 44100);
    // Opens the silent device (closing the current one). Never fails.
    static bool OpenSilent();
    // Stops every voice and closes the device. The next sound opens the
    // default output again.
    static void Close();

    static AudioDeviceKind Kind();
    // True when nothing can be heard: no device, the silent one, or one that
    // failed to open.
    static bool IsSilent();
    // Mixing frequency in Hz (0 when silent).
    static int Frequency();
    // Sample frames the device mixes per update, as the device reports it
    // (0 when silent or unknown).
    static int UpdateSize();

    // Loopback only: mixes the next `frames` sample frames and returns them as
    // interleaved stereo floats. Empty for other devices.
    static std::vector<float> Render(int frames);

    // Asks the open output (opening the default one first if needed) to
    // reconfigure for low latency: the same format with an update size of
    // about `updateFrames` sample frames. Voices and clips survive. True when
    // the device accepted the request; a loopback has no buffer and always
    // accepts. OpenAL Soft 1.19 keeps the period of its own configuration for
    // system outputs, so UpdateSize() tells what the device really uses.
    static bool ResetOutput(int updateFrames = 64);
};

} // namespace engine
