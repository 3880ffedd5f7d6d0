// A component that writes down every "OnTerrainChanged" its game object gets,
// as "name:flags", and runs the test's hook (when set) from inside the
// handler, where a change handler would change the users set.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Objects/Component.h"

class TerrainChangeRecorder : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(TerrainChangeRecorder, Moxel::Component, 291, false)
public:
    TerrainChangeRecorder(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }
};

// Every recorder's messages since the last clear, in order.
std::vector<std::string>& TerrainChanges();
// Run by each recorder as it receives the message, with its own game object.
std::function<void(Moxel::GameObject&, uint32_t flags)>& TerrainChangeHook();
