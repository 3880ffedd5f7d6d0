// VRDevice: the base VR device, with the default behaviour of every
// operation, and VRDeviceNull, the device this program installs: it renders
// nothing in stereo, so the engine behaves as on a plain screen.
#pragma once

#include <map>

#include "Runtime/Interfaces/IVRDevice.h"
#include "Runtime/Memory/StlAllocator.h"

class VRDevice : public IVRDevice
{
public:
    using StateMap = std::map<int32_t, int32_t, std::less<int32_t>,
                              stl_allocator<std::pair<const int32_t, int32_t>, kMemVRId>>;

    void RequestReinitialize() override { m_ReinitializePending = true; }
    void BeginStereoCamera(Camera* camera) override;
    void ResetAfterTransition() override { ClearStateAfterTransition(); }
    void ResetBeforeTransition() override { ClearStateBeforeTransition(); }
    void SetPaused(bool paused) override { OnPausedChanged(paused); }
    void BeginEye(int eye) override = 0;
    void EndStereoCamera() override { OnEndStereoCamera(); }
    void GetEyeMatrices(int eye, Matrix4x4f& view, Matrix4x4f& projection, int32_t& first,
                        int32_t& second) override = 0;
    void SetupStereoCamera(void* first, void* second, void* third) override = 0;
    bool IsStereoEnabled() override { return m_StereoEnabled; }
    void UpdateReinitialize() override;
    int32_t GetReservedIntA() override = 0;
    void ClearStateAfterTransition() override { m_State.clear(); }
    void ClearStateBeforeTransition() override { m_State.clear(); }

    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    bool IsReinitializePending() const { return m_ReinitializePending; }
    // No operation of these devices adds state; subclasses with real
    // hardware keep theirs here so transitions clear it.
    StateMap& GetState() { return m_State; }

private:
    Camera* m_CurrentCamera = nullptr;
    bool m_StereoEnabled = true;
    bool m_ReinitializePending = false;
    StateMap m_State;
};

class VRDeviceNull final : public VRDevice
{
public:
    void BeginEye(int /*eye*/) override {}
    void GetEyeMatrices(int /*eye*/, Matrix4x4f& /*view*/, Matrix4x4f& /*projection*/, int32_t& /*first*/,
                        int32_t& /*second*/) override
    {
    }
    void SetupStereoCamera(void* /*first*/, void* /*second*/, void* /*third*/) override {}
    bool IsStereoEnabled() override { return false; }
    int32_t GetReservedIntA() override { return 0; }
};
