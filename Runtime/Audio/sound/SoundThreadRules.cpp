// The main-thread check and the loop watchdog of the sound manager.
#include "Runtime/Audio/sound/SoundThreadRules.h"

#include <cstdlib>

#include "Platform/Host/MonotonicClock.h"
#include "Runtime/Core/ConsoleOutput.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Core/ThreadId.h"

namespace
{
// Guards the sound manager's operations in two ways: a thread check that answers false so the
// caller can back out, and a watchdog that ends a process whose loop has run longer than this
// limit.
constexpr double kStuckLoopSeconds = 15.0;
}

bool SoundCheckMainThread(const char* signature)
{
    if (CurrentThreadMayBeMainThread())
        return true;
    LogError(FormatString("Function %s may only be called from main thread!", signature).c_str());
    MOXEL_ASSERT_MSG(false, "sound operations run on the main thread");
    return false;
}

SoundLoopWatchdog::SoundLoopWatchdog(const char* file, int line)
    : m_File(file), m_Line(line), m_Start(GetTimeSinceStartup())
{}

void SoundLoopWatchdog::Check() const
{
    // Time counts from the watchdog's construction, so the limit covers the whole loop and not one
    // pass; exactly 15.0 seconds still passes.
    if (GetTimeSinceStartup() - m_Start <= kStuckLoopSeconds)
        return;
    PrintConsole("Stuck in loop at %s line %d", m_File, m_Line);
    std::exit(1);
}
