#include "GameTypes.h"

#include "diagnostics/DiagnosticsTypes.h"
#include "engine/EngineTypes.h"
#include "flow/FlowTypes.h"
#include "services/ServicesTypes.h"

namespace app {

void RegisterAllTypes() {
    engine::RegisterEngineTypes();
    game::RegisterDiagnosticsTypes();
    game::RegisterFlowTypes();
    game::RegisterServicesTypes();
}

} // namespace app
