#include "Runtime/Textures/RenderBufferManager.h"

#include "Runtime/Memory/LabelAllocation.h"

namespace
{
RenderBufferManager* g_RenderBufferManager = nullptr;
}  // namespace

void RenderBufferManager::ReleaseUnusedTemporaryTextures(int /*frames*/) { ++m_CurrentFrame; }

void CreateRenderBufferManager()
{
    if (g_RenderBufferManager == nullptr)
        g_RenderBufferManager = LabelNewObject<RenderBufferManager>(kMemTextureId);
}

void DestroyRenderBufferManager()
{
    LabelDeleteObject(g_RenderBufferManager, kMemTextureId);
    g_RenderBufferManager = nullptr;
}

RenderBufferManager* GetRenderBufferManager() { return g_RenderBufferManager; }
