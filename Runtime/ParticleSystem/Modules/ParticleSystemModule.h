// ParticleSystemModule: the base of the sixteen modules of a particle
// system. A module is switched by its "enabled" flag, which every call site
// of the core tests; its operations are each class's own plain functions.
#pragma once

#include "Runtime/Serialize/Transfer.h"

class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() = default;

    template <class TransferFunction>
    void TransferBase(TransferFunction& transfer)
    {
        TRANSFER(enabled);
        transfer.Align();
    }

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool on) { enabled = on; }

    bool enabled;
};
