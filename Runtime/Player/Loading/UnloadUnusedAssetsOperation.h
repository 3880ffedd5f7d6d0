// UnloadUnusedAssetsOperation: closes the serialized files no object needs
// on the preload thread, then unloads unused assets on the main thread. The
// preload thread waits for the main-thread part before taking more work.
#pragma once

#include "Runtime/Player/Loading/PreloadManagerOperation.h"

class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    explicit UnloadUnusedAssetsOperation(int32_t mode) : m_Mode(mode) {}

    void Perform() override;
    void IntegrateMainThread() override;
    bool AllowThreadToContinue() override { return false; }

private:
    int32_t m_Mode;
};

// Queued on the preload manager; the caller owns the returned reference.
UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(int32_t mode);
