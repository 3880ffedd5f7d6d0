#include "Runtime/Textures/RenderBufferManager.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Textures/RenderTexture.h"

namespace
{
RenderBufferManager* g_RenderBufferManager = nullptr;
constexpr int kTemporaryAwakeMode = 4;
// Hide and do not save: the engine's own object, not a scene's.
constexpr uint32_t kTemporaryHideFlags = 61;

void DestroyTemporary(RenderTexture* texture)
{
    texture->Release();
    DestroySingleObject(texture);
}
}  // namespace

RenderBufferManager::~RenderBufferManager() { ReleaseAllTemporaryTextures(); }

RenderTexture* RenderBufferManager::GetTempBuffer(int width, int height, int /*depthBits*/, int format,
                                                  uint32_t /*flags*/, int /*readWrite*/, int /*antiAliasing*/)
{
    if (!IsGfxDevice())
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    if (format == kFormatDefault)
        format = device.GetDefaultRenderTextureFormat();
    else if (format == kFormatDefaultHDR)
        format = device.GetDefaultHDRRenderTextureFormat();
    RenderTexture* texture = ProduceObject<RenderTexture>(0, kMemTextureId);
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(kTemporaryAwakeMode);
    texture->SetHideFlags(kTemporaryHideFlags);
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(format);
    if (!texture->Create())
    {
        DestroySingleObject(texture);
        return nullptr;
    }
    m_Handed.push_back(texture);
    return texture;
}

void RenderBufferManager::ReleaseTempBuffer(RenderTexture* texture)
{
    for (size_t i = 0; i < m_Handed.size(); ++i)
        if (m_Handed[i] == texture)
        {
            m_Handed[i] = m_Handed.back();
            m_Handed.pop_back();
            DestroyTemporary(texture);
            return;
        }
}

void RenderBufferManager::ReleaseUnusedTemporaryTextures(int /*frames*/) { ++m_CurrentFrame; }

void RenderBufferManager::ReleaseAllTemporaryTextures()
{
    while (!m_Handed.empty())
    {
        RenderTexture* texture = m_Handed.back();
        m_Handed.pop_back();
        DestroyTemporary(texture);
    }
}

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
