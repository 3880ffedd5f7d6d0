// The script log writes through the core's log entry, which sits below the
// script runtime.
#include "Managed/Engine/Debug.h"

#include "Runtime/Core/LogMessage.h"

namespace MoxelEngine
{
namespace
{
void Write(const char* message, int mode) { LogMessage(message != nullptr ? message : "Null", 0, "", 0, mode); }
} // namespace

void Debug::Log(const char* message) { Write(message, kLogModeScriptLog); }
void Debug::LogWarning(const char* message) { Write(message, kLogModeScriptWarning); }
void Debug::LogError(const char* message) { Write(message, kLogModeScriptError); }
} // namespace MoxelEngine
