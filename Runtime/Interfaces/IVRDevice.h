// IVRDevice: what the graphics device and the player loop ask of a VR device.
// This build has only the null device, whose hooks do nothing.
#pragma once

class IVRDevice
{
public:
    virtual ~IVRDevice() = default;
    virtual void NotifyA(int /*value*/) {}
    virtual void NotifyB(int /*value*/) {}
    virtual void NotifyC(int /*value*/) {}
    virtual void OnDeviceRelease() {}
    virtual void OnDeviceRestore() {}
};
