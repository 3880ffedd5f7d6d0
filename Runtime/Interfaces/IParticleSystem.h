// IParticleSystem: what the engine core asks of the particle module, which
// installs it with its create callback. Null while the module is not present.
#pragma once

class IParticleSystem
{
public:
    // Waits for the frame's outstanding particle jobs and finishes every
    // listed system on the calling (main) thread; once per started update.
    virtual void CompleteUpdate() = 0;

protected:
    ~IParticleSystem() = default;
};
