/*
 * Connects a VR device to the engine's start-up, frame, scene-load and shutdown callbacks.
 * Registration puts the module in the built-in list, its initialisation installs the hooks, and
 * the callback before graphics device creation makes the device. The hooks look the device up in
 * the shared slot on each call, so a replaced device needs no new registration. g_Device keeps the
 * ownership, and the slot is filled and emptied together with it.
 */
#include "Runtime/VR/VRModule.h"

#include <iterator>
#include <string>

#include "Platform/Host/PlayerPrefs.h"
#include "Runtime/Camera/GlobalCallbacks.h"
#include "Runtime/GfxDevice/GfxDeviceResetHooks.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Objects/BuiltinModules.h"
#include "Runtime/Objects/RuntimeCallbackRegistry.h"
#include "Runtime/Player/PlayerLoopCallbacks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Support/CommandLine.h"
#include "Runtime/Support/StringConversion.h"
#include "Runtime/VR/VRDevice.h"

// The index is the VRDeviceType value. The assertion catches a missing or extra name but not a
// changed order, and names must be lower case because the chooser lowers its input before
// comparing.
const char* const kVRDeviceTypeNames[] = {"none", "stereo", "split", "oculus"};
static_assert(std::size(kVRDeviceTypeNames) == kVRDeviceTypeCount);

namespace
{
void NoModuleWork() {}

void DeviceBeforeGraphicsShutdown()
{
    // The slot is empty until the first CreateVRDevice and again after DestroyVRDevice, so each
    // forwarding hook checks it.
    if (IVRDevice* device = GetIVRDevice())
        device->BeforeGraphicsShutdown();
}

void DeviceAfterGraphicsInitialized()
{
    if (IVRDevice* device = GetIVRDevice())
        device->AfterGraphicsInitialized();
}

void DeviceReleaseGraphics()
{
    if (IVRDevice* device = GetIVRDevice())
        device->OnDeviceRelease();
}

void DeviceRestoreGraphics()
{
    if (IVRDevice* device = GetIVRDevice())
        device->OnDeviceRestore();
}

// The device this module made, for freeing: the slot holds an IVRDevice.
VRDevice* g_Device = nullptr;
}  // namespace

void InstallVRModules()
{
    SetBuiltinModuleRegistration(BuiltinModule::kEmpty, &RegisterEmptyModule);
    SetBuiltinModuleRegistration(BuiltinModule::kVR, &RegisterVRModule);
}

void RegisterVRModule(RuntimeCallbackRegistry& registry)
{
    // The middle callback installs hooks only; the device itself is made later, through
    // beforeGraphicsDeviceCreated.
    registry.RegisterModule(&NoModuleWork, &InitializeVRModule, &DestroyVRDevice);
}

void RegisterVRModuleClasses() {}

void RegisterEmptyModule(RuntimeCallbackRegistry& registry)
{
    registry.RegisterModule(&NoModuleWork, &NoModuleWork, &NoModuleWork);
}

void RegisterEmptyModuleClasses() {}

void InitializeVRModule()
{
    VRReinitializeCallbacks& reinitialize = GetVRReinitializeCallbacks();
    // A VR reinitialisation brackets the device's replacement with the same two functions that
    // serve graphics start-up and player shutdown below.
    reinitialize.beforeVRReinitialize.Register(&DeviceBeforeGraphicsShutdown);
    reinitialize.afterVRReinitialize.Register(&DeviceAfterGraphicsInitialized);
    GlobalCallbacks& global = GetGlobalCallbacks();
    global.beforeGraphicsDeviceCreated.Register(&CreateVRDevice);
    global.afterGraphicsInitialized.Register(&DeviceAfterGraphicsInitialized);
    global.beforePlayerShutdown.Register(&DeviceBeforeGraphicsShutdown);
    global.beforeSceneAwake.Register(&VRDeviceSceneLoaded);
    // One entry in each reset list however often the module starts: the lists are process-wide.
    UnregisterGfxDeviceResetHooks(&DeviceReleaseGraphics, &DeviceRestoreGraphics);
    RegisterGfxDeviceReleaseHook(&DeviceReleaseGraphics);
    RegisterGfxDeviceRestoreHook(&DeviceRestoreGraphics);
}

void CreateVRDevice()
{
    // Every type leads to the null device on this platform; the choice is
    // still made, as its preference reads are part of start-up.
    ChooseVRDeviceType();
    // Must come before the assignment, which would otherwise lose the only owning pointer. During
    // a reinitialisation this frees the device whose UpdateReinitialize is still running.
    DestroyVRDevice();
    g_Device = LabelNewObject<VRDeviceNull>(kMemVRId);
    GetPlayerLoopCallbacks().VRBeforeFrame = &VRDeviceBeforeFrameHook;
    SetIVRDevice(g_Device);
}

void DestroyVRDevice()
{
    // The check and the reset to null make repeated calls harmless, such as a release with no
    // device made.
    if (g_Device != nullptr)
    {
        GetPlayerLoopCallbacks().VRBeforeFrame = nullptr;
        LabelDeleteObject(g_Device, kMemVRId);
        g_Device = nullptr;
    }
    SetIVRDevice(nullptr);
}

void VRDeviceSceneLoaded(const char* /*scenePath*/, AwakeQueue& /*queue*/, int loadMode)
{
    IVRDevice* device = GetIVRDevice();
    if (device == nullptr)
        return;
    if (loadMode == 2 || loadMode == 4)
        device->ResetAfterTransition();
    else if (loadMode == 3)
        device->ResetBeforeTransition();
}

void VRDeviceBeforeFrameHook()
{
    if (IVRDevice* device = GetIVRDevice())
        device->UpdateReinitialize();
}

int32_t ChooseVRDeviceType()
{
    if (IsUnitTestRun())
        return kVRDeviceNone;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    std::string name = kVRDeviceTypeNames[kVRDeviceNone];
    // The preference is read only when VR is supported, with "oculus" as its default; otherwise
    // the name stays "none".
    if (settings != nullptr && settings->virtualRealitySupported)
        name = PlayerPrefs::GetString(kVRModePreference, kVRDeviceTypeNames[kVRDeviceOculus]);
    name = ToLowerCopy(name);
    // Stereo 3D overrides the mode: a stored "split" still gives kVRDeviceStereo when the setting
    // is on and the preference is absent or nonzero.
    if (settings != nullptr && settings->m_Stereoscopic3D && PlayerPrefs::GetInt(kStereo3DPreference, 1) != 0)
        name = kVRDeviceTypeNames[kVRDeviceStereo];
    for (int32_t type = 0; type < kVRDeviceTypeCount; ++type)
        if (name == kVRDeviceTypeNames[type])
            return type;
    // A preference that matches no table name counts as no device.
    return kVRDeviceNone;
}
