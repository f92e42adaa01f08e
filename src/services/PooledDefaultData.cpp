/*
 * Binds the designer's settings of a default pool record to their data names, with Amount declared
 * in the range 0 to 1000; run-time members are not listed.
 */
#include "PooledDefaultData.h"

#include "engine/Reflect.h"

namespace game {

void PooledDefaultData::Describe(engine::FieldListBuilder<PooledDefaultData>& fields) {
    fields.Field("ObjectTemplate", &PooledDefaultData::ObjectTemplate)
        .Field("Name", &PooledDefaultData::Name)
        .Field("Type", &PooledDefaultData::Type)
        .Field("Amount", &PooledDefaultData::Amount, engine::FieldRange(0, PoolType::kMaxPoolAmount))
        .Field("CanGrow", &PooledDefaultData::CanGrow);
}

} // namespace game
