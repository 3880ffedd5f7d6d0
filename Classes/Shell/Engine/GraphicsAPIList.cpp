#include "Classes/Shell/Engine/GraphicsAPIList.h"

#include "Platform/EGLContext/EGLContextGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

int RenderingAPIForRendererCode(int renderer)
{
    switch (renderer)
    {
        case kGfxRendererMetal: return kRenderingAPIMetal;
        case kGfxRendererOpenGLES3: return kRenderingAPIOpenGLES3;
        case kGfxRendererOpenGLES2: return kRenderingAPIOpenGLES2;
        default: return kRenderingAPINone;
    }
}

int TranslateGraphicsAPIList(const std::vector<int>& renderers, int limit, int* apis)
{
    int written = 0;
    for (int index = 0; index < limit && index < static_cast<int>(renderers.size()); ++index)
        if (const int api = RenderingAPIForRendererCode(renderers[index]))
            apis[written++] = api;
    if (written == 0)
    {
        apis[0] = kRenderingAPIOpenGLES2;
        written = 1;
    }
    return written;
}
