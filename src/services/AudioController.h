#pragma once
// Music and sound effects for the whole game. Effects play from pooled
// players that time themselves on real time, so a sound started just before
// the pause still finishes. Volumes go through a perceptual curve onto the
// mixer's two exposed parameters, so a slider at half sounds like half.
// Without a sound device everything still runs, silently.

#include "SoundEffectData.h"

#include "common/Connection.h"

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "engine/Vector.h"
#include "engine/audio/Audio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class AudioAsset;
class SoundEffect;

// What the audio asks of the folders above it: the sound table (the asset
// controller's AudioAsset; null while there is no asset controller yet) and
// whether the options screen shows on/off switches rather than volume
// sliders. Connected at start-up by flow and by the screens.
struct AudioLinks {
    Connection<game::AudioAsset*()> AudioAsset{nullptr};
    Connection<bool()> OptionsScreenUsesSwitches{false};
};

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
        SpawnWarning = 15,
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
    static AudioLinks& Links() { return _links; }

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

    bool ActiveScreenIsPrivacy() const;
    bool OptionsScreenUsesSwitches() const;

    static inline engine::Ref<AudioController> _instance;
    static inline AudioLinks _links;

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
