// The installed source of the player's clock and colour space.
#include "Runtime/GfxDevice/ShaderProperties/ShaderPlayerValues.h"

namespace
{
ShaderPlayerValuesSource g_Source = nullptr;
}  // namespace

void SetShaderPlayerValuesSource(ShaderPlayerValuesSource source) { g_Source = source; }

ShaderPlayerValues GetShaderPlayerValues() { return g_Source != nullptr ? g_Source() : ShaderPlayerValues(); }
