#include "Runtime/Textures/ScreenManager.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Memory/LabelAllocation.h"

namespace
{
constexpr int kFirstOrientation = 1;
constexpr int kLastOrientation = 4;

ScreenManager* g_ScreenManager = nullptr;
OrientationsChangedHook g_OrientationsChanged = nullptr;
ScreenManagerFactory g_ScreenManagerFactory = nullptr;

bool IsOrientationCode(int orientation) { return orientation >= kFirstOrientation && orientation <= kLastOrientation; }
}  // namespace

void SetOrientationsChangedHook(OrientationsChangedHook hook) { g_OrientationsChanged = hook; }

void SetScreenManagerFactory(ScreenManagerFactory factory) { g_ScreenManagerFactory = factory; }

void ScreenManager::GetCurrentResolution(int* width, int* height, int* refreshRate) const
{
    *width = GetWidth();
    *height = GetHeight();
    *refreshRate = kRefreshRate;
}

void ScreenManager::UpdateBackBufferSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedRefreshRate = refreshRate;
    RequestSetFullscreen(fullscreen);
}

void ScreenManager::SetAllowedOrientation(int orientation, bool enabled)
{
    if (!IsOrientationCode(orientation))
        return;
    const uint32_t bit = 1u << (orientation - 1);
    m_AutorotationMask = enabled ? (m_AutorotationMask | bit) : (m_AutorotationMask & ~bit);
    if (g_OrientationsChanged != nullptr)
        g_OrientationsChanged();
}

bool ScreenManager::IsOrientationEnabled(int orientation) const
{
    return IsOrientationCode(orientation) && (m_AutorotationMask & (1u << (orientation - 1))) != 0;
}

LowerResBlitTexture& ScreenManager::GetLowerResBlitTexture()
{
    if (!m_HasBlitTexture)
    {
        m_BlitTexture.textureID = GfxDevice::CreateTextureID();
        m_HasBlitTexture = true;
    }
    return m_BlitTexture;
}

void CreateScreenManager()
{
    if (g_ScreenManager == nullptr)
        g_ScreenManager = g_ScreenManagerFactory != nullptr ? g_ScreenManagerFactory()
                                                            : LabelNewObject<ScreenManager>(kMemManagerId);
}

void ReleaseScreenManager()
{
    LabelDeleteObject(g_ScreenManager, kMemManagerId);
    g_ScreenManager = nullptr;
}

ScreenManager& GetScreenManager()
{
    MOXEL_ASSERT(g_ScreenManager != nullptr);
    return *g_ScreenManager;
}

ScreenManager* GetScreenManagerPtr() { return g_ScreenManager; }
