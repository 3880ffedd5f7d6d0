#include "Runtime/Camera/RenderLoopStencilFlag.h"

namespace
{
bool g_PerPassStencil = true;
}

bool GetRenderLoopStencilFlag() { return g_PerPassStencil; }

void SetRenderLoopStencilFlag(bool perPassStencil) { g_PerPassStencil = perPassStencil; }
