// The modules that move particles: velocity and force over lifetime, the
// wind of the scene's wind zones and the speed limit, each run by the
// simulation step on the particles of the step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Vector3.h"
#include "Runtime/Objects/AABB.h"

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/ParticleRandom.h"

class Matrix4x4f;
class ParticleBuffer;
struct ParticleSystemConfig;
struct ParticleSystemPlayback;

constexpr uint32_t kVelocityRandomOffset = 0xE0FBD834u;
constexpr uint32_t kForceRandomOffset = 0x12460F3Bu;
constexpr uint32_t kClampVelocityRandomOffset = 0x13371337u;

class VelocityModule : public ParticleSystemModule
{
public:
    VelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "VelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Adds the module velocity of [first, end) to moduleVelocity, which the
    // step clears, so it never accumulates.
    void Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback, ParticleBuffer& particles,
                size_t first, size_t end);
    // For a system rebuilt in closed form: moves every particle by what the
    // module velocity carried it over its age, and adds the module velocity
    // of its age.
    void ApplyClosedForm(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                         ParticleBuffer& particles);
    // The box of every displacement the module causes over a life of
    // `lifetime` seconds, in the system's local space.
    MinMaxAABB GetDisplacementBounds(const Matrix4x4f& worldToLocal, float lifetime) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};

class ForceModule : public ParticleSystemModule
{
public:
    ForceModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ForceModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Adds force × dt to velocity of [first, end); with randomizePerFrame
    // each particle draws three new values from the module's generator.
    void Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback, ParticleBuffer& particles,
                size_t first, size_t end, float dt);
    // For a system rebuilt in closed form: adds the displacement and the
    // velocity the force caused over every particle's age.
    void ApplyClosedForm(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                         ParticleBuffer& particles) const;
    // As for the velocity module, through the double integrals.
    MinMaxAABB GetDisplacementBounds(const Matrix4x4f& worldToLocal, float lifetime) const;

    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    ParticleRandomState random;
};

class ExternalForcesModule : public ParticleSystemModule
{
public:
    ExternalForcesModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ExternalForcesModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // One active zone as the step reads it, copied on the main thread.
    struct WindZoneRecord
    {
        Vector3f position;
        Vector3f direction;
        int32_t mode;
        float radius;
        // The main wind with its pulse at the gathering time.
        float strength;
    };

    // Main thread, before the job: copies every active zone in list order,
    // with values that are not finite read as the zone's defaults.
    void GatherWindZones(double timeSinceSceneLoad);
    // Main thread, after the job.
    void ReleaseWindZones() { m_Zones.clear(); }
    // Pushes [first, end) by the gathered zones; a spherical zone only when
    // it reaches the system's bounds, and only one with a positive radius.
    void Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback, ParticleBuffer& particles,
                size_t first, size_t end, float dt) const;
    const std::vector<WindZoneRecord>& GetWindZones() const { return m_Zones; }

    float multiplier = 1.0f;

private:
    std::vector<WindZoneRecord> m_Zones;
};

class ClampVelocityModule : public ParticleSystemModule
{
public:
    ClampVelocityModule() : ParticleSystemModule(false) {}
    static const char* GetTypeString() { return "ClampVelocityModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void CheckConsistency();
    // Removes the share `dampen` of the speed above the limit, of the whole
    // velocity or per axis in the limits' space.
    void Update(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback, ParticleBuffer& particles,
                size_t first, size_t end);

    MinMaxCurve x, y, z;
    MinMaxCurve magnitude;
    bool inWorldSpace = false;
    bool separateAxis = false;
    float dampen = 1.0f;
};
