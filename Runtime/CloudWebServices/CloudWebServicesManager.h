// CloudWebServicesManager: the global manager (slot 18) of the engine's
// usage-event web service. It stores nothing of its own: its stored form is
// the global manager base alone.
#pragma once

#include "Runtime/Objects/GameManager.h"

class CloudWebServicesManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(CloudWebServicesManager, GlobalGameManager, 301, false)
public:
    CloudWebServicesManager(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// The manager in global-manager slot 18; null before the global managers are loaded.
CloudWebServicesManager* GetCloudWebServicesManager();
