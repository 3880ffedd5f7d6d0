/*
 * Keeps one process-wide pair of anisotropy limits, starting at the 1 and 16 that AnisoLimits
 * defaults to; SetAnisoLimits replaces the pair and both getters copy out whatever was stored
 * last.
 */
#include "Runtime/Textures/AnisoLimits.h"

#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr int kHighestAniso = 16;
int gUserMinAniso = AnisoLimits{}.minimum;
int gUserMaxAniso = AnisoLimits{}.maximum;
}  // namespace

AnisoLimits GetAnisoLimits() { return AnisoLimits{gUserMinAniso, gUserMaxAniso}; }

void GetAnisoLimits(int& minimum, int& maximum)
{
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}

void SetAnisoLimits(int minimum, int maximum)
{
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
    if (minimum < 1)
        LogError("gUserMinAniso < 1");
    if (maximum > kHighestAniso)
        LogError("gUserMaxAniso > 16");
}
