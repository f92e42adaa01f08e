/*
 * Binds the designer's settings of an object pool record to their data names. Growth has no field
 * of its own here: it is a bit of ConfigurationFlags, whose names RegisterServicesTypes describes.
 */
#include "PooledObjectData.h"

#include "engine/Reflect.h"

namespace game {

void PooledObjectData::Describe(engine::FieldListBuilder<PooledObjectData>& fields) {
    fields.Field("ObjectTemplate", &PooledObjectData::ObjectTemplate)
        .Field("Name", &PooledObjectData::Name)
        .Field("Type", &PooledObjectData::Type)
        .Field("HasPooledObjectScript", &PooledObjectData::HasPooledObjectScript)
        .Field("ConfigurationFlags", &PooledObjectData::ConfigurationFlags)
        .Field("Amount", &PooledObjectData::Amount, engine::FieldRange(0, PoolType::kMaxPoolAmount));
}

} // namespace game
