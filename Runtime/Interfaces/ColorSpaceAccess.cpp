// The one installed colour-space query.
#include "Runtime/Interfaces/ColorSpaceAccess.h"

namespace
{
ActiveColorSpaceQuery g_ActiveColorSpaceQuery = nullptr;
}  // namespace

void SetActiveColorSpaceQuery(ActiveColorSpaceQuery query) { g_ActiveColorSpaceQuery = query; }

// The fallback -1 equals neither colour-space value, so IsActiveColorSpaceLinear is false until a
// query is installed.
int32_t QueryActiveColorSpace() { return g_ActiveColorSpaceQuery != nullptr ? g_ActiveColorSpaceQuery() : -1; }
