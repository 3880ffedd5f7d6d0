/*
 * Creates and destroys the cache's declarations under one memory label; the destroy call casts
 * back to the concrete type the create call made.
 */
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"

#include "Runtime/Memory/LabelAllocation.h"

VertexDeclaration* VertexDeclarationCacheGLES::CreateVertexDeclaration(const VertexChannelsLayout& layout)
{
    return LabelNewObject<VertexDeclarationGLES>(kMemGfxDeviceId, layout);
}

void VertexDeclarationCacheGLES::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    LabelDeleteObject(static_cast<VertexDeclarationGLES*>(declaration), kMemGfxDeviceId);
}
