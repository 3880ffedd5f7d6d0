/*
 * Holds the screen's size, pending resolution requests, the mask of allowed orientations and the
 * one process-wide screen manager. Resolution changes take two steps: RequestResolution checks and
 * stores a wish, and ApplyPendingResolution later fills the gaps from the current state, passes it
 * to SetResolutionImmediate and clears it. Orientation codes 1 to 4 map to mask bits 0 to 3, and a
 * hook hears of mask updates. A factory, if set before CreateScreenManager, supplies the manager
 * in place of the plain one.
 */
#include "Runtime/Textures/ScreenManager.h"

#include <string>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/LogMessage.h"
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

// All three numbers are checked before the first is stored, so a refused request leaves an earlier
// pending one whole. kKeepCurrent passes the checks and means no change.
void ScreenManager::RequestResolution(int width, int height, bool fullscreen, int refreshRate)
{
    // The device variant hands these to the window: nothing unusable is kept.
    const auto refuse = [](const char* what, int value) {
        LogError(("Screen resolution request refused: " + std::string(what) + " " + std::to_string(value)).c_str());
    };
    if (width < 1 && width != kKeepCurrent)
        return refuse("width", width);
    if (height < 1 && height != kKeepCurrent)
        return refuse("height", height);
    if (refreshRate < kKeepCurrent)
        return refuse("refresh rate", refreshRate);
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_RequestedRefreshRate = refreshRate;
    RequestSetFullscreen(fullscreen);
}

// Returns whether a request was pending, not whether the change worked: the result of
// SetResolutionImmediate is not looked at and the request is cleared either way.
bool ScreenManager::ApplyPendingResolution()
{
    if (m_RequestedWidth == kKeepCurrent && m_RequestedHeight == kKeepCurrent &&
        m_FullscreenRequest == kNoFullscreenRequest && m_RequestedRefreshRate == kKeepCurrent)
        return false;
    const int width = m_RequestedWidth != kKeepCurrent ? m_RequestedWidth : GetWidth();
    const int height = m_RequestedHeight != kKeepCurrent ? m_RequestedHeight : GetHeight();
    const bool fullscreen = m_FullscreenRequest != kNoFullscreenRequest ? m_FullscreenRequest == 1 : IsFullscreen();
    const int refreshRate =
        m_RequestedRefreshRate != kKeepCurrent ? m_RequestedRefreshRate : QueryCurrentResolution().refreshRate;
    SetResolutionImmediate(width, height, fullscreen, refreshRate);
    m_RequestedWidth = m_RequestedHeight = m_RequestedRefreshRate = kKeepCurrent;
    m_FullscreenRequest = kNoFullscreenRequest;
    return true;
}

// The base version changes nothing and reports false.
bool ScreenManager::SetResolutionImmediate(int, int, bool, int) { return false; }

ScreenResolution ScreenManager::QueryCurrentResolution() const
{
    ScreenResolution resolution;
    GetCurrentResolution(&resolution.width, &resolution.height, &resolution.refreshRate);
    return resolution;
}

void ScreenManager::SetScreenSize(float width, float height)
{
    // Adding a half before the cast rounds to the nearest pixel: 1079.6 becomes 1080, where the
    // cast alone would give 1079.
    m_Width = static_cast<int>(width + 0.5f);
    m_Height = static_cast<int>(height + 0.5f);
}

void ScreenManager::SetAllowedOrientation(int orientation, bool enabled)
{
    // Code 3 becomes 1 << 2, the value 4. Codes outside 1 to 4 are ignored, which also keeps the
    // shift valid.
    if (IsOrientationCode(orientation))
        SetAllowedAutorotateOrientation(1u << (orientation - 1), enabled);
}

void ScreenManager::SetAllowedAutorotateOrientation(uint32_t bit, bool enabled)
{
    m_AutorotationMask = enabled ? (m_AutorotationMask | bit) : (m_AutorotationMask & ~bit);
    // Called even when the mask did not change, so the hook must tolerate repeats.
    if (g_OrientationsChanged != nullptr)
        g_OrientationsChanged();
}

void ScreenManager::InitAutorotationFromPlayerSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight,
                                                       bool landscapeLeft)
{
    // Each call runs the hook, so it sees three partly updated masks before the final one.
    SetAllowedAutorotateOrientation(kAutorotatePortrait, portrait);
    SetAllowedAutorotateOrientation(kAutorotatePortraitUpsideDown, portraitUpsideDown);
    SetAllowedAutorotateOrientation(kAutorotateLandscapeRight, landscapeRight);
    SetAllowedAutorotateOrientation(kAutorotateLandscapeLeft, landscapeLeft);
}

void ScreenManager::SetDefaultOrientation(int setting)
{
    // Settings 0-3: portrait, upside down, landscape right, landscape left.
    constexpr int kOrientations[] = {1, 2, 4, 3};
    // The last two entries are swapped against the settings' order: setting 2 requests code 4 and
    // setting 3 requests code 3. Other settings request nothing.
    if (setting >= 0 && setting < 4)
        RequestOrientation(kOrientations[setting]);
}

void ScreenManager::SetAllowCursorLock(bool allowed)
{
    m_AllowCursorLock = allowed;
    // Withdrawing permission also ends a lock in force; granting it does not take one.
    if (!allowed)
        SetCursorLock(false);
}

bool ScreenManager::IsOrientationEnabled(int orientation) const
{
    // The range test must come first, since code 0 would shift by -1, which is undefined.
    return IsOrientationCode(orientation) && (m_AutorotationMask & (1u << (orientation - 1))) != 0;
}

LowerResBlitTexture& ScreenManager::GetLowerResBlitTexture()
{
    // The ID is made on first use and kept, so later calls return the same texture.
    if (!m_HasBlitTexture)
    {
        m_BlitTexture.textureID = GfxDevice::CreateTextureID();
        m_HasBlitTexture = true;
    }
    return m_BlitTexture;
}

void CreateScreenManager()
{
    // A second call keeps the existing manager, so a factory set after the first has no effect
    // until a release.
    if (g_ScreenManager == nullptr)
        g_ScreenManager = g_ScreenManagerFactory != nullptr ? g_ScreenManagerFactory()
                                                            : LabelNewObject<ScreenManager>(kMemManagerId);
}

void ReleaseScreenManager()
{
    LabelDeleteObject(g_ScreenManager, kMemManagerId);
    // Cleared so that GetScreenManagerPtr reports null and a new manager can be created.
    g_ScreenManager = nullptr;
}

ScreenManager& GetScreenManager()
{
    MOXEL_ASSERT(g_ScreenManager != nullptr);
    return *g_ScreenManager;
}

ScreenManager* GetScreenManagerPtr() { return g_ScreenManager; }
