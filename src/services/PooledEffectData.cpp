/*
 * Binds the designer's settings of an effect pool record to their data names; a new setting must
 * be added to this chain to be read from data.
 */
#include "PooledEffectData.h"

#include "engine/Reflect.h"

namespace game {

void PooledEffectData::Describe(engine::FieldListBuilder<PooledEffectData>& fields) {
    fields.Field("EffectTemplate", &PooledEffectData::EffectTemplate)
        .Field("Name", &PooledEffectData::Name)
        .Field("Type", &PooledEffectData::Type)
        .Field("Amount", &PooledEffectData::Amount, engine::FieldRange(0, PoolType::kMaxPoolAmount))
        .Field("CanGrow", &PooledEffectData::CanGrow);
}

} // namespace game
