// Debug: the scripting API's log. Messages go to the engine's log as script
// messages (modes 0x4400, 0x4200, 0x4100) with no context object.
#pragma once

namespace MoxelEngine
{
class Debug
{
public:
    static void Log(const char* message);
    static void LogWarning(const char* message);
    static void LogError(const char* message);
};
} // namespace MoxelEngine
