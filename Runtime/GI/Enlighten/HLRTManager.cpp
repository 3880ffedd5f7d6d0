// The engine's update manager in the kit's memory.
#include "Runtime/GI/Enlighten/HLRTManager.h"

#include <new>

#include "Platform/GIKit/GeoMemory.h"

// Builds the manager by placement new in the kit's own memory; the caller hands over the thread
// group with the call, so a failed allocation has to release it here.
HLRTManager* CreateHLRTManager(const Enlighten::UpdateManagerProperties& properties,
                               Enlighten::UpdateManagerThreading threading)
{
    void* memory = Geo::GeoAlignedMalloc(sizeof(HLRTManager), alignof(HLRTManager), "HLRTManager (properties)");
    if (memory == nullptr)
    {
        if (properties.m_ThreadGroup != nullptr)
            properties.m_ThreadGroup->Release();
        return nullptr;
    }
    return new (memory) HLRTManager(properties, threading);
}
