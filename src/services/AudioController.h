#pragma once
// Plays the game's looping background music and its short sound effects, and
// sets the music and effect volumes. Single instance, kept across scene loads;
// a later copy destroys its object.
//
// Effects are named by SoundEffectType and looked up in the AudioAsset of
// AssetController. Each is played by a SoundEffect player taken from the
// AudioSource default pool, which goes back by itself once its clip is over
// (timed on real time, so effects finish while the game is paused).
//
// Volumes are set on the mixer's exposed parameters "BGMControllerVolume" and
// "SFXControllerVolume" after a perceptual curve: volume^e in decibels, so
// 1 is 0 dB, 0.5 about -16.4 dB and 0 the mixer's silence, -80 dB.
//
// The music starts when the controller is created, or on its first frame when
// the AssetController comes later in the scene and is not created yet.
//
// Without a sound device everything runs and nothing is heard.

#include "SoundEffectData.h"

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class AudioAsset;
class SoundEffect;

class AudioController : public engine::Component {
    ENGINE_TYPE(AudioController, engine::Component)
public:
    enum class SoundEffectType {
        ButtonClick = 0,
        MissionComplete = 1,
        MissionClaim = 2,
        CoinCollected = 3,
        PlayerHitByWeapon = 4,
        PlayerHitByHazard = 5,
        PlayerDying = 6,
        CollectWeapon = 7,
        EnemyHitByPlayer = 8,
        EnemyDying = 9,
        EnemyDeath = 10,
        GameOver = 11,
        StartingLightBlip = 12,
        StartingLightGo = 13,
        BotSpawn = 14,
    };
    enum class ConfigurationFlags : std::uint32_t {
        // The listener's object follows _followTargetTransform.
        FollowTarget = 1,
        // Declared for positional sound; the game is heard alike everywhere.
        UsePositionalAudio = 2,
    };

    static constexpr const char* kBackgroundMusicVolumeParameter = "BGMControllerVolume";
    static constexpr const char* kSoundEffectsVolumeParameter = "SFXControllerVolume";

    static AudioController* Instance() { return _instance.Get(); }

    // The perceptual curve: 20 log10(volume^e), with anything not above 0
    // taken as 0.0001, which is -80 dB.
    static float VolumeToDecibels(float volume);

    // Nothing while the privacy screen is on top; otherwise the effect's
    // record from the audio asset. Null when nothing plays.
    SoundEffect* PlaySoundEffect(SoundEffectType soundEffectType);
    // Null within _waitTimeSinceSceneLoad of a scene load, for an
    // AllowOnlyOneSource effect while any other effect plays, when the same
    // clip has started _sameSoundLimit times within the last _sameSoundWindow
    // seconds, and when no player can be had; otherwise the player, parented
    // to this object.
    SoundEffect* PlayOneShotSoundEffect(const SoundEffectData& soundEffectData);

    void PlayBackgroundMusic();
    void StopBackgroundMusic();
    bool IsBackgroundMusicPlaying() const;

    // 0 to 1.
    void SetBackgroundMusicVolume(float volume);
    void SetSoundEffectsVolume(float volume);
    // Both volumes to 0 (while an ad shows, and for the privacy screen).
    void StopAudio();
    // Both volumes from the save data: the on/off switches when the options
    // screen has them, else the two volume settings.
    void SetAudioToNormalValue();
    // With FollowTarget, puts the listener exactly on the target.
    void SnapAudioListenerToTarget();

    const std::string& BackgroundMusicAudioMixerGroup() const { return _backgroundMusicAudioMixerGroup; }
    const std::string& SoundEffectsAudioMixerGroup() const { return _soundEffectsAudioMixerGroup; }
    engine::AudioMixer* AudioMixer() const { return _audioMixer.Get(); }
    engine::AudioSource* BackgroundMusicAudioSource() const { return _backgroundMusicAudioSource.Get(); }
    float WaitTimeSinceSceneLoad() const { return _waitTimeSinceSceneLoad; }
    int SameSoundLimit() const { return _sameSoundLimit; }
    float SameSoundWindow() const { return _sameSoundWindow; }

protected:
    void OnCreated() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool HasFlag(ConfigurationFlags flag) const {
        return (static_cast<std::uint32_t>(_configurationFlags) & static_cast<std::uint32_t>(flag)) != 0;
    }
    void SetMixerVolume(const char* parameter, float volume);
    void SetupBackgroundMusic();
    bool AnySoundEffectPlaying() const;
    // Forgets starts older than the window; true when `clip` has used up its starts in it.
    bool SameSoundLimitReached(const engine::AudioClip* clip);
    static AudioAsset* CurrentAudioAsset();

    // Connection points to the screen controller, built elsewhere; each gives
    // the answer of a game without screens until it exists (see the definitions).
    bool ActiveScreenIsPrivacy() const;
    bool OptionsScreenUsesSwitches() const;

    static inline engine::Ref<AudioController> _instance;

    float _waitTimeSinceSceneLoad = 0.01f;
    engine::Ref<engine::AudioListener> _audioListener;
    engine::AssetRef<engine::AudioMixer> _audioMixer;
    engine::Ref<engine::AudioSource> _backgroundMusicAudioSource;
    std::string _backgroundMusicAudioMixerGroup;
    std::string _soundEffectsAudioMixerGroup;
    ConfigurationFlags _configurationFlags{};
    engine::Ref<engine::Transform> _followTargetTransform;
    engine::Vector3 referenceVelocity;
    // Smoothing time of the follow movement in seconds, 0 to 1.
    float _smoothingRate = 0.125f;
    // Ten bots hit in one frame sound like one loud hit, not ten stacked:
    // at most this many starts of one clip within the window (real seconds).
    int _sameSoundLimit = 2;
    float _sameSoundWindow = 0.05f;

    struct RecentStart {
        const engine::AudioClip* clip = nullptr;
        double realTime = 0.0;
    };
    std::vector<RecentStart> _recentStarts;
};

} // namespace game
