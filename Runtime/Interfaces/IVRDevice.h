// IVRDevice: the one way the engine reaches head-mounted display support.
// Cameras ask it whether to render in stereo and drive it eye by eye, the
// graphics device forwards a few calls, the player loop gives it a hook at
// the start of each frame. Every answer here is the neutral one of a plain
// screen; the operations without a caller keep their place in the fixed order.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class Camera;
struct Matrix4x4f;
struct RenderSurfaceDesc;

class IVRDevice
{
public:
    virtual void OnDeviceRelease() {}
    virtual void OnDeviceRestore() {}
    virtual void EndEye(int /*eye*/) {}
    virtual void ReservedHookA() {}
    virtual void AfterGraphicsInitialized() {}
    virtual void BeforeGraphicsShutdown() {}
    virtual void RequestReinitialize() {}
    // Forwarded by three graphics-device operations.
    virtual void NotifyA(int /*value*/) {}
    virtual void NotifyB(int /*value*/) {}
    virtual void NotifyC(int /*value*/) {}
    virtual void BeginStereoCamera(Camera* /*camera*/) {}
    virtual void ResetAfterTransition() {}
    virtual void ResetBeforeTransition() {}
    virtual void SetPaused(bool /*paused*/) {}
    virtual void BeginEye(int /*eye*/) {}
    virtual void EndStereoCamera() {}
    // False: the graphics device creates the surface itself.
    virtual bool CreateRenderSurface(const RenderSurfaceDesc& /*desc*/) { return false; }
    virtual bool GetReservedFlagA() { return false; }
    virtual void GetEyeMatrices(int /*eye*/, Matrix4x4f& /*view*/, Matrix4x4f& /*projection*/, int32_t& /*first*/,
                                int32_t& /*second*/)
    {
    }
    virtual void SetupStereoCamera(void* /*first*/, void* /*second*/, void* /*third*/) {}
    virtual bool ShouldWaitForFrame(const void* /*frameArguments*/) { return true; }
    virtual bool IsStereoEnabled() { return false; }
    virtual void UpdateReinitialize() {}
    virtual ~IVRDevice() = default;
    virtual int32_t GetReservedIntA() { return 0; }
    virtual std::string GetReservedName() { return std::string(); }
    virtual bool GetReservedFlagB() { return true; }
    virtual void OnBeginStereoCamera() {}
    virtual void OnEndStereoCamera() {}
    virtual void ReservedHookB() {}
    virtual void ReservedHookC() {}
    virtual void ReservedHookD() {}
    virtual void ClearStateAfterTransition() {}
    virtual void ClearStateBeforeTransition() {}
    virtual void OnPausedChanged(bool /*paused*/) {}
    virtual int32_t GetReservedIntB() { return 0; }
    virtual intptr_t GetReservedPointer() { return 0; }
    virtual std::array<float, 3> GetReservedPosition() { return {0.0f, 0.0f, 0.0f}; }
    // The identity rotation.
    virtual std::array<float, 4> GetReservedRotation() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    virtual void ReservedHookE() {}
};
