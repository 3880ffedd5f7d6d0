// ParticleSubEmitters: one system's triggers into its sub-emitter systems.
// Before the job the targets' emission settings are copied (the job never
// reads another system); during the job each trigger only counts what the
// target is to emit and records it; after the jobs the records are applied
// to the targets on the main thread. Outside a job a trigger is applied at
// once into the target's pending buffer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Numerics/Vector3.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/EmitterLinkModules.h"

class ParticleBuffer;
class ParticleSystem;
struct ParticleSystemConfig;
struct ParticleSystemPlayback;

struct SubEmitterSnapshot
{
    EmissionModule emission;
    float startDelay = 0.0f;
    // The largest float for a looping target.
    float duration = 0.0f;
    ParticleSystem* target = nullptr;
};

// One trigger: what the target emits, where, and how long it has waited.
struct SubEmission
{
    float spacing;
    float carry;
    Vector3f position;
    Vector3f velocity;
    int32_t kind;
    int32_t slot;
    uint32_t count;
    uint32_t interpolatedCount;
    float step;
    float time;
    float age;
};

class ParticleSubEmitters
{
public:
    // Records one frame holds at most; later triggers of the frame are lost.
    static constexpr size_t kMaxRecords = 1024;

    // Main thread, before the update: copies the targets' settings and marks
    // them as sub-emitters (they never emit by themselves); the number of
    // targets. The frame holds min(kMaxRecords, emissions × targets)
    // records, emissions being the owner's estimate of its particle-steps.
    int Snapshot(const ParticleSystem& owner, const SubModule& module, uint64_t emissions);
    size_t GetRecordCapacity() const { return m_Capacity; }
    int GetCount(int kind) const { return m_Counts[kind]; }
    const SubEmitterSnapshot& Get(int kind, int slot) const { return m_Snapshots[kind][slot]; }

    // One trigger of snapshot (kind, slot) at particle i, counting the
    // target's emission over [t0, min(t0 + span, tEnd)] with state (spacing,
    // carry); recorded while the owner's job runs, else applied at once.
    void Trigger(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                 const ParticleBuffer& particles, int kind, int slot, size_t i, float state[2], float t0, float span,
                 float tEnd);
    // Every snapshot of the kind once at particle i, with fresh state: the
    // target's bursts at 0 and its rate over a moment.
    void TriggerAll(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                    const ParticleBuffer& particles, int kind, size_t i);
    // The death triggers of particle i, then its removal.
    void KillParticle(const ParticleSystemConfig& config, const ParticleSystemPlayback& playback,
                      ParticleBuffer& particles, size_t i);
    // Every step of the owner ages the waiting records.
    void AgeRecords(float step);
    size_t GetRecordCount() const { return m_Records.size(); }

    // Main thread, after the jobs: the records into their targets, if the
    // module still names them; then the snapshots are dropped.
    void Apply(const ParticleSystem& owner, const SubModule& module);
    // Drops the snapshots and records without applying them.
    void Reset();

private:
    SubEmitterSnapshot m_Snapshots[SubModule::kKindCount][SubModule::kSlotsPerKind];
    size_t m_Capacity = 0;
    int m_Counts[SubModule::kKindCount] = {0, 0, 0};
    DynamicArray<SubEmission> m_Records{kMemParticlesId};
};
