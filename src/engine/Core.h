#pragma once
// The engine core: what every game component needs.

#include "Application.h"
#include "Assets.h"
#include "CallArg.h"
#include "Color.h"
#include "Component.h"
#include "Curve.h"
#include "DataError.h"
#include "Engine.h"
#include "Event.h"
#include "Handle.h"
#include "Log.h"
#include "MathUtil.h"
#include "Quaternion.h"
#include "Random.h"
#include "Rect.h"
#include "RectTransform.h"
#include "Routine.h"
#include "Scene.h"
#include "SceneObject.h"
#include "Time.h"
#include "Transform.h"
#include "TypeInfo.h"
#include "Vector.h"

namespace engine {

// Makes the core's components (transforms) known to the data loader. Each
// module has its own registration; the program calls them all at start.
void RegisterCoreTypes();

} // namespace engine
