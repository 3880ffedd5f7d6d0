// HLRTManager: the engine's kit update manager, taken from the kit's
// allocator so the kit can release it.
#pragma once

#include "Platform/GIKit/UpdateManager.h"

class HLRTManager : public Enlighten::MultithreadCpuUpdateManager
{
public:
    using Enlighten::MultithreadCpuUpdateManager::MultithreadCpuUpdateManager;
};

// Null when the kit's allocator has no memory for it; the properties' thread
// group is then released, as the manager would have.
HLRTManager* CreateHLRTManager(
    const Enlighten::UpdateManagerProperties& properties,
    Enlighten::UpdateManagerThreading threading = Enlighten::UpdateManagerThreading::kThreadedWorker);
