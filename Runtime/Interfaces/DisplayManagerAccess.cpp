/*
 * Keeps the shell's installed display entry points and turns script display handles back into
 * screens.
 */
#include "Runtime/Interfaces/DisplayManagerAccess.h"

#include <algorithm>

namespace
{
const DisplayManagerAccess* g_Access = nullptr;
}  // namespace

void SetDisplayManagerAccess(const DisplayManagerAccess* access) { g_Access = access; }

const DisplayManagerAccess* GetDisplayManagerAccess() { return g_Access; }

bool ScreenForDisplayHandle(intptr_t handle, int* screen)
{
    if (g_Access == nullptr || g_Access->listedScreens == nullptr)
        return false;
    const std::span<const int> listed = g_Access->listedScreens();
    // Matching against the listed screens rejects stale handles: 3 matches only while screen 2 is
    // listed, and on failure the output stays unwritten.
    const auto found = std::find_if(listed.begin(), listed.end(),
                                    [handle](int listedScreen) { return DisplayHandleForScreen(listedScreen) == handle; });
    if (found == listed.end())
        return false;
    *screen = *found;
    return true;
}
