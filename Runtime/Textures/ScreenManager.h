// ScreenManager: the screen the player draws to. Its size follows the main
// display's back buffer; resolution, full-screen and orientation requests are
// recorded for the shell, which applies them; cursor state is kept for the
// queries.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The texture the shell draws a lower-resolution frame through onto the
// system buffers; made on first use.
struct LowerResBlitTexture
{
    static constexpr uint32_t kHideFlags = 61;

    TextureID textureID = 0;
    uint32_t hideFlags = kHideFlags;
    int width = 0;
    int height = 0;
    float texelSize[2] = {0.0f, 0.0f};
};

// Asks the system to re-evaluate the supported orientations.
using OrientationsChangedHook = void (*)();
void SetOrientationsChangedHook(OrientationsChangedHook hook);

// One screen resolution.
struct ScreenResolution
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

class ScreenManager
{
public:
    ScreenManager() = default;
    virtual ~ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;

    // The size the shell gives its main view when nothing sets one; the
    // manager's own size starts at 0 until the shell reports the view's.
    static constexpr int kDefaultWidth = 1136;
    static constexpr int kDefaultHeight = 640;
    // Orientation codes 1-4 (portrait, upside down, landscape left, right).
    static constexpr int kPortrait = 1;
    static constexpr int kRefreshRate = 60;

    static constexpr int kNoFullscreenRequest = -1;
    // A pending value of -1 keeps the current one.
    static constexpr int kKeepCurrent = -1;
    static constexpr int kAutoRotation = 5;
    // Bits of the automatic-rotation mask.
    static constexpr uint32_t kAutorotatePortrait = 1;
    static constexpr uint32_t kAutorotatePortraitUpsideDown = 2;
    static constexpr uint32_t kAutorotateLandscapeLeft = 4;
    static constexpr uint32_t kAutorotateLandscapeRight = 8;

    virtual int GetWidth() const { return m_Width; }
    virtual int GetHeight() const { return m_Height; }
    int GetCurrentRefreshRate() const { return kRefreshRate; }
    virtual void GetCurrentResolution(int* width, int* height, int* refreshRate) const;
    // The engine's screen size follows the back buffer.
    virtual void UpdateBackBufferSize(int width, int height);
    // Stereo screens render every frame once per eye.
    virtual bool IsStereoscopic() const { return false; }
    // Dots per inch; 0 when unknown.
    virtual float GetDPI() const { return 0.0f; }
    // Seconds without input before the screen may sleep; -1 never.
    virtual int GetSleepTimeout() const { return m_SleepTimeout; }
    virtual void SetSleepTimeout(int timeout) { m_SleepTimeout = timeout; }

    // Resolution requests, pending until ApplyPendingResolution: the last
    // one per value is kept. A width or height below 1 (other than -1) or a
    // refresh rate below -1 is refused with an error naming the value.
    virtual void RequestResolution(int width, int height, bool fullscreen, int refreshRate);
    // Applies what is pending (-1 values taken from the current state)
    // through SetResolutionImmediate and clears it; false with nothing pending.
    virtual bool ApplyPendingResolution();
    // The platform's change of resolution; the base changes nothing.
    virtual bool SetResolutionImmediate(int width, int height, bool fullscreen, int refreshRate);
    // The resolutions the platform offers; none in the base.
    virtual std::vector<ScreenResolution> GetResolutions() const { return {}; }
    ScreenResolution QueryCurrentResolution() const;
    // The screen size from fractional pixels, rounded half up.
    virtual void SetScreenSize(float width, float height);
    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    int GetRequestedRefreshRate() const { return m_RequestedRefreshRate; }

    bool IsFullscreen() const { return m_Fullscreen; }
    void SetFullscreen(bool fullscreen) { m_Fullscreen = fullscreen; }
    void RequestSetFullscreen(bool fullscreen) { m_FullscreenRequest = fullscreen ? 1 : 0; }
    // Any pending value other than 1 (and -1) is windowed.
    void SetPendingFullscreen(int value) { m_FullscreenRequest = value; }
    // kNoFullscreenRequest, 0 or 1.
    int GetFullscreenRequest() const { return m_FullscreenRequest; }

    // Orientation codes 1-4, 5 automatic rotation; 0 none requested.
    virtual void RequestOrientation(int orientation) { m_RequestedOrientation = orientation; }
    int GetRequestedOrientation() const { return m_RequestedOrientation; }
    // The orientation the screen shows; 0 unknown.
    virtual int GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int orientation) { m_ScreenOrientation = orientation; }
    // Bit orientation-1 of the automatic-rotation mask; each change asks the
    // system to re-evaluate the supported orientations.
    void SetAllowedOrientation(int orientation, bool enabled);
    bool IsOrientationEnabled(int orientation) const;
    // The mask's bits: 1 portrait, 2 upside down, 4 landscape left, 8 landscape right.
    virtual void SetAllowedAutorotateOrientation(uint32_t bit, bool enabled);
    bool IsOrientationAllowed(int orientation) const { return IsOrientationEnabled(orientation); }
    // The player settings' "allowedAutorotateTo..." flags (the shell reads
    // them, the player lying above) set bits 1, 2, 8 and 4 in that order.
    void InitAutorotationFromPlayerSettings(bool portrait, bool portraitUpsideDown, bool landscapeRight,
                                            bool landscapeLeft);
    // The player setting's default orientation (0-3) as an orientation request.
    void SetDefaultOrientation(int setting);
    uint32_t GetAutorotationMask() const { return m_AutorotationMask; }

    // Made on first use with a fresh texture ID.
    LowerResBlitTexture& GetLowerResBlitTexture();

    void SetCursorInsideWindow(bool inside) { m_CursorInside = inside; }
    bool GetCursorInsideWindow() const { return m_CursorInside; }
    void SetCursorLock(bool locked) { m_CursorLocked = locked; }
    bool GetCursorLock() const { return m_CursorLocked; }
    void SetShowCursor(bool show) { m_ShowCursor = show; }
    bool GetShowCursor() const { return m_ShowCursor; }
    // Refusing the lock also unlocks the cursor.
    void SetAllowCursorLock(bool allowed);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }

private:
    int m_Width = 0;
    int m_Height = 0;
    int m_RequestedWidth = kKeepCurrent;
    int m_RequestedHeight = kKeepCurrent;
    int m_RequestedRefreshRate = kKeepCurrent;
    bool m_Fullscreen = false;
    int m_FullscreenRequest = kNoFullscreenRequest;
    int m_RequestedOrientation = 0;
    int m_ScreenOrientation = kPortrait;
    int m_SleepTimeout = -1;
    uint32_t m_AutorotationMask = 0;
    bool m_HasBlitTexture = false;
    LowerResBlitTexture m_BlitTexture;
    bool m_CursorInside = false;
    bool m_CursorLocked = false;
    bool m_ShowCursor = true;
    bool m_AllowCursorLock = true;
};

// The platform's screen manager, made with the engine's allocator; null
// goes back to the base class.
using ScreenManagerFactory = ScreenManager* (*)();
void SetScreenManagerFactory(ScreenManagerFactory factory);

void CreateScreenManager();
void ReleaseScreenManager();
// Only between CreateScreenManager and ReleaseScreenManager.
ScreenManager& GetScreenManager();
ScreenManager* GetScreenManagerPtr();
