// The render loop's per-pass-stencil flag, on until a loop turns it off.
#include "Runtime/Camera/RenderLoopStencilFlag.h"

namespace
{
bool g_PerPassStencil = true;
}

bool GetRenderLoopStencilFlag() { return g_PerPassStencil; }

void SetRenderLoopStencilFlag(bool perPassStencil) { g_PerPassStencil = perPassStencil; }
