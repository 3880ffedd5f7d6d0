// PlayerSettings: the global manager of the project's player options:
// identity, default screen size and orientation, allowed orientations,
// rendering path and colour space, the default cursor, the assets kept
// loaded, and the options of other target platforms, which this player only
// stores so that the whole stored layout is honoured. Read once at start-up,
// then read-only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Vector2.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/TexturePPtr.h"
#include "Runtime/Support/CoreString.h"

// Which screen aspect ratios the build supports.
struct AspectRatios
{
    static const char* GetTypeString() { return "AspectRatios"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool ratio4x3 = true;
    bool ratio5x4 = true;
    bool ratio16x10 = true;
    bool ratio16x9 = true;
    bool others = true;
};

class PlayerSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(PlayerSettings, GlobalGameManager, 129, false)
public:
    PlayerSettings(MemLabelIdentifier label, ObjectCreationMode mode);

    // Rendering path into 0..3, colour space into 0..1.
    void CheckConsistency() override;

    // Orientations 0..3: portrait, portrait upside down, landscape right, landscape left.
    bool GetAutoRotationAllowed(int orientation) const;
    // The stored colour space when the device renders in sRGB, else gamma (0).
    int32_t GetDesiredColorSpace(bool deviceSupportsSRGB) const;
    int32_t GetMobileRenderingPath() const { return m_MobileRenderingPath; }
    bool GetSubmitAnalytics() const { return submitAnalytics; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    bool AndroidProfiler = false;
    int32_t defaultScreenOrientation = 4;
    int32_t targetDevice = 2;
    int32_t targetResolution = 0;
    int32_t accelerometerFrequency = 60;
    CoreString companyName;
    CoreString productName;
    PPtr<Texture2D> defaultCursor;
    Vector2f cursorHotspot{0, 0};
    int32_t defaultScreenWidth = 1024;
    int32_t defaultScreenHeight = 768;
    int32_t defaultScreenWidthWeb = 960;
    int32_t defaultScreenHeightWeb = 600;
    int32_t m_RenderingPath = 1;
    int32_t m_MobileRenderingPath = 1;
    int32_t m_ActiveColorSpace = 0;
    bool m_MTRendering = true;
    bool m_MobileMTRendering = false;
    bool m_Stereoscopic3D = false;
    int32_t iosShowActivityIndicatorOnLoading = -1;
    int32_t androidShowActivityIndicatorOnLoading = -1;
    int32_t iosAppInBackgroundBehavior = 0;
    int32_t displayResolutionDialog = 1;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    bool useOSAutorotation = true;
    bool use32BitDisplayBuffer = true;
    bool disableDepthAndStencilBuffers = false;
    bool defaultIsFullScreen = true;
    bool defaultIsNativeResolution = true;
    bool runInBackground = false;
    bool captureSingleScreen = false;
    bool overrideIPodMusic = false;
    bool prepareIOSForRecording = false;
    bool submitAnalytics = true;
    bool usePlayerLog = true;
    bool bakeCollisionMeshes = false;
    bool forceSingleInstance = false;
    bool resizableWindow = false;
    bool gpuSkinning = false;
    bool xboxPIXTextureCapture = false;
    bool xboxEnableAvatar = false;
    bool xboxEnableKinect = false;
    bool xboxEnableKinectAutoTracking = false;
    bool xboxEnableFitness = false;
    bool visibleInBackground = false;
    int32_t macFullscreenMode = 2;
    int32_t d3d9FullscreenMode = 1;
    int32_t d3d11FullscreenMode = 1;
    uint32_t xboxSpeechDB = 0;
    bool xboxEnableHeadOrientation = false;
    bool xboxEnableGuest = false;
    int32_t xboxOneResolution = 0;
    PPtr<Texture2D> ps3SplashScreen;
    int32_t videoMemoryForVertexBuffers = 0;
    int32_t psp2PowerMode = 0;
    bool psp2AcquireBGM = true;
    AspectRatios m_SupportedAspectRatios;
    CoreString bundleIdentifier;
    CoreString bundleVersion;
    std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemManagerId>> preloadedAssets;
    bool metroEnableIndependentInputSource = false;
    bool metroEnableLowLatencyPresentationAPI = false;
    bool xboxOneDisableKinectGpuReservation = false;
    bool virtualRealitySupported = false;
    CoreString cloudProjectId;
    CoreString projectId;
    CoreString projectName;
    CoreString organizationId;
    bool cloudEnabled = false;

private:
    // Two stored bytes that nothing reads, kept for writing back.
    bool m_KeptByte0 = false;
    bool m_KeptByte1 = false;
};

// The manager in global-manager slot 0; only once the global managers exist.
PlayerSettings& GetPlayerSettings();
// The same, null before the global managers are loaded.
PlayerSettings* GetPlayerSettingsPtr();
