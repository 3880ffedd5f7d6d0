// IParticleSystem: what the engine core asks of the particle module, which
// installs it with its create callback. Null while the module is not present.
#pragma once

class IParticleSystem
{
public:
    // Waits for the outstanding particle jobs.
    virtual void WaitForUpdateCompletion() = 0;

protected:
    ~IParticleSystem() = default;
};
