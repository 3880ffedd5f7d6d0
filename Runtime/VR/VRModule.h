// The VR module: its registration with the engine's optional modules, the
// hooks it installs at engine start, the device's creation and release, and
// the choice of device type from the player settings and preferences.
#pragma once

#include <cstdint>

class AwakeQueue;
struct RuntimeCallbackRegistry;

// Device-type indices, in the order of kVRDeviceTypeNames.
enum VRDeviceType : int32_t
{
    kVRDeviceNone = 0,
    kVRDeviceStereo = 1,
    kVRDeviceSplit = 2,
    kVRDeviceOculus = 3,
    kVRDeviceTypeCount
};
extern const char* const kVRDeviceTypeNames[kVRDeviceTypeCount];

// The preferences that choose the device type.
inline constexpr char kVRModePreference[] = "vrmode";
inline constexpr char kStereo3DPreference[] = "Screenmanager Stereo 3D";

// Puts the VR module and the module without content into their places in
// the built-in module list; before the object model starts.
void InstallVRModules();

void RegisterVRModule(RuntimeCallbackRegistry& registry);
void RegisterVRModuleClasses();
void RegisterEmptyModule(RuntimeCallbackRegistry& registry);
void RegisterEmptyModuleClasses();

// Create callback: installs the hooks in the global callback lists, and one
// in each graphics-device reset list that forwards to the device in use.
void InitializeVRModule();
// Releases any device, then registers a new null device and the frame hook.
void CreateVRDevice();
// Release callback: clears the frame hook, frees the device, empties the slot.
void DestroyVRDevice();
// Before a loaded scene wakes: load modes 2 and 4 reset after the
// transition, 3 before it; the others do nothing.
void VRDeviceSceneLoaded(const char* scenePath, AwakeQueue& queue, int loadMode);
void VRDeviceBeforeFrameHook();
int32_t ChooseVRDeviceType();
