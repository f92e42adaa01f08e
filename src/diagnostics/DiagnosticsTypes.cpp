/*
 * Gives the DebugFile log levels their text names, then registers the DebugFile and DebugException
 * components, so the names are already described when the types become known.
 */
#include "DiagnosticsTypes.h"

#include "DebugException.h"
#include "DebugFile.h"

#include "engine/Reflect.h"

namespace game {

void RegisterDiagnosticsTypes() {
    engine::DescribeEnum<DebugFile::LogType>({{DebugFile::LogType::Log, "Log"},
                                              {DebugFile::LogType::LogWarning, "LogWarning"},
                                              {DebugFile::LogType::LogError, "LogError"},
                                              {DebugFile::LogType::LogException, "LogException"}});
    engine::TypeRegistry::Register<DebugFile>();
    engine::TypeRegistry::Register<DebugException>();
}

} // namespace game
