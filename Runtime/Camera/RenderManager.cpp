#include "Runtime/Camera/RenderManager.h"

RenderManager& GetRenderManager()
{
    static RenderManager s_RenderManager;
    return s_RenderManager;
}
