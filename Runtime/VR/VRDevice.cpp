/*
 * Carries out a requested reinitialisation between frames: the old device clears its state,
 * callbacks replace it, and the new device is told through the shared slot.
 */
#include "Runtime/VR/VRDevice.h"

#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/VR/VRModule.h"

void VRDevice::BeginStereoCamera(Camera* camera)
{
    m_CurrentCamera = camera;
    OnBeginStereoCamera();
}

void VRDevice::UpdateReinitialize()
{
    if (!m_ReinitializePending)
        return;
    // Cleared while this object still exists, since the callbacks below free it.
    m_ReinitializePending = false;
    if (IVRDevice* device = GetIVRDevice())
        device->ResetBeforeTransition();
    GetVRReinitializeCallbacks().beforeVRReinitialize.Invoke();
    // Recreates the device: this object is freed here and must not be
    // touched afterwards.
    GetGlobalCallbacks().beforeGraphicsDeviceCreated.Invoke();
    GetVRReinitializeCallbacks().afterVRReinitialize.Invoke();
    // Fetched again because the slot now holds the replacement.
    if (IVRDevice* device = GetIVRDevice())
        device->ResetAfterTransition();
}
