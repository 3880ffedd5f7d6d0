// Fuzz target: the wind zone's stored form, read from a serialized file by
// the plain and byte-swapped readers, its values given to a zone on an
// active game object, then gathered by the particle module and blown over a few particles. The
// seeds are files the tools' writer makes of a spherical zone in both byte
// orders; the selector picks the seed and the rest is laid over it.
// Whatever was read, what the particles read of the zone is finite, and
// so are their velocities.
#include <cmath>
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/ParticleSystem/Modules/MotionModules.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
constexpr int kWindZoneFileVersion = 15;
constexpr double kTimeSinceSceneLoad = 12.5;
constexpr size_t kWindZoneParticles = 4;
constexpr float kWindZoneStep = 0.03f;

std::vector<DynamicArray<uint8_t>>* g_WindZoneSeeds = nullptr;
WindZone* g_Zone = nullptr;

// The live zone takes the read zone's six values: a read names its own
// game object, which a file of one zone does not hold.
void Blow(const WindZone& read)
{
    g_Zone->m_Mode = read.m_Mode;
    g_Zone->m_Radius = read.m_Radius;
    g_Zone->m_WindMain = read.m_WindMain;
    g_Zone->m_WindTurbulence = read.m_WindTurbulence;
    g_Zone->m_WindPulseMagnitude = read.m_WindPulseMagnitude;
    g_Zone->m_WindPulseFrequency = read.m_WindPulseFrequency;
    ExternalForcesModule forces;
    forces.enabled = true;
    forces.GatherWindZones(kTimeSinceSceneLoad);
    FuzzCheck(forces.GetWindZones().size() == 1);
    for (const ExternalForcesModule::WindZoneRecord& record : forces.GetWindZones())
        FuzzCheck(std::isfinite(record.radius) && std::isfinite(record.strength) && IsFinite(record.direction));
    ParticleBuffer particles;
    if (!particles.Resize(kWindZoneParticles))
        return;
    for (size_t i = 0; i < kWindZoneParticles; ++i)
    {
        particles.position[i] = Vector3f(static_cast<float>(i), 0, 0);
        particles.velocity[i] = particles.moduleVelocity[i] = Vector3f(0, 0, 0);
    }
    ParticleSystemConfig config;
    config.moveWithTransform = false;
    ParticleSystemPlayback playback;
    playback.boundsMin = Vector3f(-1, -1, -1);
    playback.boundsMax = Vector3f(4, 1, 1);
    forces.Update(config, playback, particles, 0, kWindZoneParticles, kWindZoneStep);
    for (size_t i = 0; i < kWindZoneParticles; ++i)
        FuzzCheck(IsFinite(particles.velocity[i]));
    forces.ReleaseWindZones();
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<WindZone>();
    Object::RunClassRegistration();
    Moxel::GameObject& breeze = CreateGameObject("Breeze", "Transform", "WindZone", nullptr);
    g_Zone = breeze.QueryComponent<WindZone>();
    g_WindZoneSeeds = new std::vector<DynamicArray<uint8_t>>();
    g_Zone->m_Mode = WindZone::kSpherical;
    g_Zone->m_Radius = 3.0f;
    g_Zone->m_WindPulseFrequency = 0.25f;
    for (bool bigEndian : {false, true})
    {
        SerializedFileWriter writer(kWindZoneFileVersion, bigEndian);
        writer.AddObject(*g_Zone, static_cast<uint16_t>(WindZone::kClassID));
        g_WindZoneSeeds->push_back(DynamicArray<uint8_t>());
        writer.Write(g_WindZoneSeeds->back());
    }
}

void FuzzOneInput(const FuzzInput& input)
{
    DynamicArray<uint8_t> bytes = (*g_WindZoneSeeds)[input.selector % g_WindZoneSeeds->size()];
    XorInputInto(bytes, input);
    ReadStoredFileIntoNew<WindZone>(bytes, Blow);
}
