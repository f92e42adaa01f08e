/*
 * Registers the names and types of the pool, audio and text effect services with the engine's
 * reflection in one call. It works group by group: the enumerations of a group are described
 * first, then its assets and components are registered. Keep to that order when adding to a group,
 * so that names are in place before the types that may refer to them.
 */
#include "ServicesTypes.h"

#include "AudioAsset.h"
#include "AudioController.h"
#include "EntityAsset.h"
#include "EntityKinds.h"
#include "PoolCollection.h"
#include "PoolController.h"
#include "PoolType.h"
#include "PooledObjectData.h"
#include "SoundEffect.h"
#include "SoundEffectData.h"
#include "SpawnEnums.h"
#include "TextEffect.h"
#include "TextEffectAsset.h"
#include "TextEffectData.h"

#include "engine/Reflect.h"

namespace game {

void RegisterServicesTypes() {
    // The object pool names come straight from the kind tables, so this call does not depend on
    // DescribeKindEnums having run.
    PoolType::DescribeEnums();
    DescribeKindEnums();
    DescribeSpawnEnums();
    engine::TypeRegistry::Register<EntityAsset>();
    // The trailing true is passed for the flag enumerations and left out for the plain ones. These
    // values are single bits, 1 and 2, so a pool with both settings holds 3 and HasFlag still
    // finds each one.
    engine::DescribeEnum<PooledObjectData::PooledObjectFlags>(
        {{PooledObjectData::PooledObjectFlags::ExcludeFromReturnAllObjects, "ExcludeFromReturnAllObjects"},
         {PooledObjectData::PooledObjectFlags::CanGrow, "CanGrow"}},
        true);
    engine::TypeRegistry::Register<PoolCollection>();
    engine::TypeRegistry::Register<PoolController>();

    using Audio = AudioController;
    // C++ does not derive these strings from the enumerators or check that the list is complete,
    // so a new sound type needs its own row here. Changing a string changes the name by which the
    // value is known to reflection, even though the enumerator stays the same.
    engine::DescribeEnum<Audio::SoundEffectType>(
        {{Audio::SoundEffectType::ButtonClick, "ButtonClick"},
         {Audio::SoundEffectType::MissionComplete, "MissionComplete"},
         {Audio::SoundEffectType::MissionClaim, "MissionClaim"},
         {Audio::SoundEffectType::CoinCollected, "CoinCollected"},
         {Audio::SoundEffectType::PlayerHitByWeapon, "PlayerHitByWeapon"},
         {Audio::SoundEffectType::PlayerHitByHazard, "PlayerHitByHazard"},
         {Audio::SoundEffectType::PlayerDying, "PlayerDying"},
         {Audio::SoundEffectType::CollectWeapon, "CollectWeapon"},
         {Audio::SoundEffectType::EnemyHitByPlayer, "EnemyHitByPlayer"},
         {Audio::SoundEffectType::EnemyDying, "EnemyDying"},
         {Audio::SoundEffectType::EnemyDeath, "EnemyDeath"},
         {Audio::SoundEffectType::GameOver, "GameOver"},
         {Audio::SoundEffectType::StartingLightBlip, "StartingLightBlip"},
         {Audio::SoundEffectType::StartingLightGo, "StartingLightGo"},
         {Audio::SoundEffectType::BotSpawn, "BotSpawn"},
         {Audio::SoundEffectType::SpawnWarning, "SpawnWarning"}});
    engine::DescribeEnum<Audio::ConfigurationFlags>(
        {{Audio::ConfigurationFlags::FollowTarget, "FollowTarget"},
         {Audio::ConfigurationFlags::UsePositionalAudio, "UsePositionalAudio"}},
        true);
    // A different type from AudioController's ConfigurationFlags despite the shared name, with its
    // own set of values, so describing one does not cover the other.
    engine::DescribeEnum<SoundEffectData::ConfigurationFlags>(
        {{SoundEffectData::ConfigurationFlags::AllowOnlyOneSource, "AllowOnlyOneSource"},
         {SoundEffectData::ConfigurationFlags::AllowRepeating, "AllowRepeating"}},
        true);
    engine::TypeRegistry::Register<AudioAsset>();
    engine::TypeRegistry::Register<AudioController>();
    engine::TypeRegistry::Register<SoundEffect>();

    engine::DescribeEnum<TextEffectData::DisplayFlags>(
        {{TextEffectData::DisplayFlags::Image, "Image"}, {TextEffectData::DisplayFlags::Text, "Text"}}, true);
    // TextEffectData and TextEffect each declare a DisplayFlags of their own. The names match, but
    // C++ treats them as unrelated types, so each is described; a display option added to both
    // needs a row in both lists.
    engine::DescribeEnum<TextEffect::DisplayFlags>(
        {{TextEffect::DisplayFlags::Image, "Image"}, {TextEffect::DisplayFlags::Text, "Text"}}, true);
    engine::DescribeEnum<TextEffect::ConfigurationFlags>(
        {{TextEffect::ConfigurationFlags::EnableColourShifting, "EnableColourShifting"},
         {TextEffect::ConfigurationFlags::EnableMovement, "EnableMovement"},
         {TextEffect::ConfigurationFlags::EnableRotation, "EnableRotation"},
         {TextEffect::ConfigurationFlags::EnableScaling, "EnableScaling"}},
        true);
    // Described without the trailing true, since a colour shift is one choice between two modes
    // and not a combination of bits.
    engine::DescribeEnum<TextEffect::ColourShiftingType>(
        {{TextEffect::ColourShiftingType::BaseToAlternate, "BaseToAlternate"},
         {TextEffect::ColourShiftingType::Gradient, "Gradient"}});
    engine::TypeRegistry::Register<TextEffectAsset>();
    engine::TypeRegistry::Register<TextEffect>();
}

} // namespace game
