#include "Runtime/Textures/AnisoLimits.h"

#include "Runtime/Core/LogMessage.h"

namespace
{
constexpr int kHighestAniso = 16;
AnisoLimits g_AnisoLimits;
}  // namespace

AnisoLimits GetAnisoLimits() { return g_AnisoLimits; }

void SetAnisoLimits(int minimum, int maximum)
{
    if (minimum < 1)
        LogError("gUserMinAniso < 1");
    if (maximum > kHighestAniso)
        LogError("gUserMaxAniso > 16");
    g_AnisoLimits = AnisoLimits{minimum, maximum};
}
