#include "ServicesTypes.h"

#include "PoolCollection.h"
#include "PoolController.h"
#include "PoolType.h"
#include "PooledObjectData.h"

#include "engine/Reflect.h"

namespace game {

void RegisterServicesTypes() {
    PoolType::DescribeEnums();
    engine::DescribeEnum<PooledObjectData::PooledObjectFlags>(
        {{PooledObjectData::PooledObjectFlags::ExcludeFromReturnAllObjects, "ExcludeFromReturnAllObjects"},
         {PooledObjectData::PooledObjectFlags::CanGrow, "CanGrow"}},
        true);
    engine::TypeRegistry::Register<PoolCollection>();
    engine::TypeRegistry::Register<PoolController>();
}

} // namespace game
