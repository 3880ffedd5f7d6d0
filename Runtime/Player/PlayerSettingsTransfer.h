// The serialized form of PlayerSettings (class version 7), in the fixed
// order that carries the options of every target platform, with the 4-byte
// alignments the stored layout places after each run of small fields.
#pragma once

#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

// Streams the settings through one templated routine per type, so the order of the statements is
// itself the stored layout. PlayerSettings::Transfer hands over the base class first and then its
// own options, reaching AspectRatios::Transfer where that member stands in the sequence. In data
// read by position, a statement added, moved or dropped shifts everything after it, and so does a
// changed Align.
template <class TransferFunction>
void AspectRatios::Transfer(TransferFunction& transfer)
{
    // The stored names contain characters that no C++ identifier can have, so they are given as
    // text apart from the field names.
    TRANSFER_AS(ratio4x3, "4:3");
    TRANSFER_AS(ratio5x4, "5:4");
    TRANSFER_AS(ratio16x10, "16:10");
    TRANSFER_AS(ratio16x9, "16:9");
    TRANSFER_AS(others, "Others");
    // Five one-byte flags end one byte past a 4-byte boundary; three bytes of padding bring the
    // block to 8.
    transfer.Align();
}

// Old data stored other resolution codes: 2 is now 0 and 1 is now 6.
inline int32_t RemapTargetResolution(int32_t value)
{
    // Neither result is itself remapped, so a second pass changes nothing: 2 becomes 0 and stays
    // 0, 1 becomes 6 and stays 6.
    if (value == 2)
        return 0;
    if (value == 1)
        return 6;
    return value;
}

template <class TransferFunction>
void PlayerSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(7);
    TRANSFER(AndroidProfiler);
    transfer.Align();
    TRANSFER(defaultScreenOrientation);
    TRANSFER(targetDevice);
    TRANSFER(targetResolution);
    // Applied to the member after each transfer, without a version test, so the rest of the engine
    // sees only the new codes.
    targetResolution = RemapTargetResolution(targetResolution);
    TRANSFER(accelerometerFrequency);
    transfer.Align();
    TRANSFER(companyName);
    TRANSFER(productName);
    TRANSFER(defaultCursor);
    TRANSFER(cursorHotspot);
    // Has no reader, but its byte must still be consumed here or the screen sizes below would be
    // read from the wrong place.
    TRANSFER_AS(m_KeptByte0, "keptByte0");
    transfer.Align();
    TRANSFER(defaultScreenWidth);
    TRANSFER(defaultScreenHeight);
    TRANSFER(defaultScreenWidthWeb);
    TRANSFER(defaultScreenHeightWeb);
    TRANSFER(m_RenderingPath);
    TRANSFER(m_MobileRenderingPath);
    TRANSFER(m_ActiveColorSpace);
    TRANSFER(m_MTRendering);
    TRANSFER(m_MobileMTRendering);
    TRANSFER(m_Stereoscopic3D);
    transfer.Align();
    TRANSFER(iosShowActivityIndicatorOnLoading);
    TRANSFER(androidShowActivityIndicatorOnLoading);
    TRANSFER(iosAppInBackgroundBehavior);
    TRANSFER(displayResolutionDialog);
    TRANSFER(allowedAutorotateToPortrait);
    TRANSFER(allowedAutorotateToPortraitUpsideDown);
    TRANSFER(allowedAutorotateToLandscapeRight);
    TRANSFER(allowedAutorotateToLandscapeLeft);
    TRANSFER(useOSAutorotation);
    TRANSFER(use32BitDisplayBuffer);
    TRANSFER(disableDepthAndStencilBuffers);
    // Seven flags since the last 32-bit value, so one byte of padding.
    transfer.Align();
    TRANSFER(defaultIsFullScreen);
    TRANSFER(defaultIsNativeResolution);
    TRANSFER(runInBackground);
    TRANSFER(captureSingleScreen);
    TRANSFER_AS(overrideIPodMusic, "Override IPod Music");
    TRANSFER_AS(prepareIOSForRecording, "Prepare IOS For Recording");
    TRANSFER(submitAnalytics);
    TRANSFER(usePlayerLog);
    TRANSFER(bakeCollisionMeshes);
    TRANSFER(forceSingleInstance);
    TRANSFER(resizableWindow);
    TRANSFER_AS(m_KeptByte1, "keptByte1");
    TRANSFER(gpuSkinning);
    TRANSFER(xboxPIXTextureCapture);
    TRANSFER(xboxEnableAvatar);
    TRANSFER(xboxEnableKinect);
    TRANSFER(xboxEnableKinectAutoTracking);
    TRANSFER(xboxEnableFitness);
    TRANSFER(visibleInBackground);
    // Nineteen flags since the last alignment, padded by one byte to 20.
    transfer.Align();
    TRANSFER(macFullscreenMode);
    TRANSFER(d3d9FullscreenMode);
    TRANSFER(d3d11FullscreenMode);
    transfer.Align();
    TRANSFER(xboxSpeechDB);
    TRANSFER(xboxEnableHeadOrientation);
    TRANSFER(xboxEnableGuest);
    transfer.Align();
    TRANSFER(xboxOneResolution);
    transfer.Align();
    TRANSFER(ps3SplashScreen);
    TRANSFER(videoMemoryForVertexBuffers);
    TRANSFER(psp2PowerMode);
    TRANSFER(psp2AcquireBGM);
    transfer.Align();
    TRANSFER(m_SupportedAspectRatios);
    TRANSFER(bundleIdentifier);
    TRANSFER(bundleVersion);
    TRANSFER(preloadedAssets);
    TRANSFER(metroEnableIndependentInputSource);
    TRANSFER(metroEnableLowLatencyPresentationAPI);
    TRANSFER(xboxOneDisableKinectGpuReservation);
    transfer.Align();
    TRANSFER(virtualRealitySupported);
    transfer.Align();
    // The position is already a multiple of 4 here, so this second call adds no bytes.
    transfer.Align();
    TRANSFER(cloudProjectId);
    TRANSFER(projectId);
    TRANSFER(projectName);
    TRANSFER(organizationId);
    TRANSFER(cloudEnabled);
}
