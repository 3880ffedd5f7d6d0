// ParticleSystem: the component that owns one particle effect: its timing
// settings, its sixteen modules, its particles and its playback state. It
// plays, clears and deactivates on the main thread; once a frame its update
// runs as a job (ParticleSystemManager) and the renderer on its game object
// draws what the job left.
#pragma once

#include <cstddef>

#include "Runtime/Numerics/ColorRGBA32.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/EmitterLinkModules.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/LookModules.h"
#include "Runtime/ParticleSystem/Modules/MotionModules.h"
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"
#include "Runtime/ParticleSystem/ParticleBuffer.h"
#include "Runtime/ParticleSystem/ParticleSubEmitters.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"

class ParticleSystemRenderer;

// A system's share of the frame's collision rays (ParticleSystemManager).
struct CollisionBudgetState
{
    int32_t lastQuality = 0;
    int32_t skipPeriod = 0;
    int32_t skipCounter = 0;
    int32_t budget = 0;
    // Eligible this frame for a share of the quality level's budget.
    bool sharesRays = false;
};

class ParticleSystem : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(ParticleSystem, Moxel::Component, 198, false)
public:
    // Steps are never longer.
    static constexpr float kMaxStep = 0.03f;

    ParticleSystem(MemLabelIdentifier label, ObjectCreationMode mode);
    ~ParticleSystem() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeFromLoad(int awakeMode) override;
    // Leaves the shape mesh's users.
    void CleanupBeforeDestroy() override;
    void SmartReset() override;
    void Deactivate(int operation) override;

    void Play(bool allowPrewarm = true);
    // Empties both buffers; a stopped system also stops playing and leaves
    // the update list. With updateBounds the renderer gets the empty bounds.
    void Clear(bool updateBounds);
    bool CanUseProcedural() const;
    bool IsPlaying() const { return m_Playback.playing; }

    // Fast-forward (ParticleSystemFastForward.cpp), main thread only.
    struct SimulationWindow
    {
        bool ok;
        // The seconds to simulate, ending at the target time.
        float window;
    };
    // Brings the system t seconds forward in fixed steps (from its start
    // when restart is set) and leaves it paused and off the update list.
    void Simulate(bool restart, float t);
    // The part of t that can still reach a living particle; sets the start
    // time and the emission carry. Not ok past a non-looping system's life
    // or when a step no longer advances the time (logged).
    SimulationWindow PlanSimulationWindow(float t);
    // A looping system with prewarm set starts as if a loop had passed.
    void Prewarm();
    // The renderer's visibility: a hidden system that allows it is culled,
    // and caught up when seen again.
    void CullIfHidden();
    void Uncull();
    bool IsCulled() const { return m_Playback.culled; }

    // Simulation (ParticleSystemSimulation.cpp). Update runs on the job.
    static float GetSimulationStep(bool useFixedStep, float fixedStep, float span);
    // The wind zones' pulse runs on the time since the scene loaded.
    void PrepareUpdate(float deltaTime, double timeSinceSceneLoad);
    // Steps of at most kMaxStep, or of fixedStep when it is above 0. In
    // closed form the steps only record emissions, and the particles are
    // rebuilt from them at the end.
    void Update(float deltaTime, float fixedStep = 0.0f, bool closedForm = false);
    void MergePending();
    void UpdateBounds();
    // Main thread, after the job: the finish step and the faults the job found.
    void FinishUpdate();
    void LogPendingFaults();
    // Per-particle drawing values of [first, end); sheet positions when an
    // array is given (0 while the texture sheet module is off).
    void ComputeRenderData(ColorRGBA32* colors, float* sizes, size_t first, size_t end,
                           float* sheetPositions = nullptr) const;
    bool UsesTextureSheet() const { return m_UV->enabled; }
    void GetUVTileCounts(int& x, int& y) const;
    // Particles emitted at system time `time` in a step of `step`, with
    // `stepsRemaining` whole steps left in this update.
    void Emit(EmissionCounts counts, float time, float step, int stepsRemaining);
    void StepParticles(size_t first, float step);
    void AgeAndIntegrate(size_t first, float step);
    void UpdateModules(size_t first, size_t end, float step);

    // Sub-emission (ParticleSubEmitters.cpp): a record's particles made in
    // this target system, into its pending buffer or its live one (then aged
    // by the record's wait in fixed steps); a woken target plays without
    // emitting by itself.
    void EmitSubEmission(const SubEmission& record, bool toPending);
    void WakeAsSubEmitter();
    // An upper estimate of the particle-steps of an update of deltaTime:
    // the particles living after each step, summed, with some slack.
    uint64_t EstimateEmissions(float deltaTime);
    ParticleSubEmitters& GetSubEmitters() { return m_SubEmitters; }

    // The update list's slot, kept by ParticleSystemManager.
    int GetUpdateListIndex() const { return m_UpdateListIndex; }
    void SetUpdateListIndex(int index) { m_UpdateListIndex = index; }
    void SetJobDeltaTime(float dt) { m_JobDeltaTime = dt; }
    CollisionBudgetState& GetCollisionBudget() { return m_CollisionBudget; }
    float GetJobDeltaTime() const { return m_JobDeltaTime; }

    ParticleBuffer& GetParticles() { return m_Particles; }
    const ParticleBuffer& GetParticles() const { return m_Particles; }
    ParticleBuffer& GetPendingParticles() { return m_Pending; }
    ParticleSystemConfig& GetConfig() { return m_Config; }
    const ParticleSystemConfig& GetConfig() const { return m_Config; }
    ParticleSystemPlayback& GetPlayback() { return m_Playback; }
    const ParticleSystemPlayback& GetPlayback() const { return m_Playback; }
    InitialModule& GetInitialModule() { return m_Initial; }
    const InitialModule& GetInitialModule() const { return m_Initial; }
    SubModule& GetSubModule() { return *m_Sub; }
    const SubModule& GetSubModule() const { return *m_Sub; }
    EmissionModule& GetEmissionModule() { return m_Emission; }
    ShapeModule& GetShapeModule() { return m_Shape; }
    VelocityModule& GetVelocityModule() { return *m_Velocity; }
    ForceModule& GetForceModule() { return *m_Force; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocity; }
    RotationModule& GetRotationModule() { return *m_Rotation; }
    ColorModule& GetColorModule() { return *m_Color; }
    SizeModule& GetSizeModule() { return *m_Size; }
    UVModule& GetUVModule() { return *m_UV; }
    CollisionModule& GetCollisionModule() { return *m_Collision; }
    const CollisionModule& GetCollisionModule() const { return *m_Collision; }
    ParticleSystemRenderer* QueryRenderer() const;

    // The shape's mesh changed or is going: both finish the update first,
    // since the job reads the shape's copy of the mesh.
    void OnShapeMeshModified();
    void OnShapeMeshDeleted();

    // The manager and the mesh message handlers.
    static void InitializeClass();
    static void CleanupClass();

private:
    // The thirteen modules held by pointer, in stored order.
    template <class Visit>
    void VisitPointerModules(Visit&& visit);
    void StepLoop(float step, bool closedForm);
    // A closed-form step's emission, within the particle limit.
    void RecordEmission(uint64_t interpolatedCount, int32_t count, float time, float step);
    // The live particles rebuilt from the recorded batches.
    void FinishClosedForm();
    // Once: the list holds a system at most once.
    void AddToUpdateList();
    void SimulateNow(float t, bool closedForm);
    void Cull();
    // The initial and shape modules' generators from the stored seed.
    void ResetSeeds();
    // Where new particles come from: the emission frame, the emitter's
    // velocity (inherited, and placed back along) and the emission state.
    struct NewParticleSource
    {
        Matrix4x4f emission;
        Vector3f emitterVelocity;
        float spacing;
        float carry;
    };
    // Up to counts.total new particles in buffer, within the limit; the
    // index of the first.
    size_t CreateParticles(ParticleBuffer& buffer, const NewParticleSource& source, EmissionCounts counts, float time,
                           float step, int stepsRemaining);
    void InitializeNewParticles(ParticleBuffer& buffer, size_t first, EmissionCounts counts, float step,
                                int stepsRemaining, const NewParticleSource& source);
    void UpdateModules(ParticleBuffer& buffer, size_t first, size_t end, float step);
    // Snapshots of the sub-emitter targets and the birth accumulators, with
    // room for the frame's records.
    void PrepareSubEmitters(float deltaTime);
    void RecomputeSupportsProcedural();
    void StoreTransform();
    // Grows a buffer to n; a refusal is logged once per system.
    bool ResizeParticles(ParticleBuffer& buffer, size_t n);

    ParticleBuffer m_Particles;
    ParticleBuffer m_Pending;
    ParticleSystemConfig m_Config;
    ParticleSystemPlayback m_Playback;
    InitialModule m_Initial;
    ShapeModule m_Shape;
    EmissionModule m_Emission;
    SizeModule* m_Size = nullptr;
    RotationModule* m_Rotation = nullptr;
    ColorModule* m_Color = nullptr;
    UVModule* m_UV = nullptr;
    VelocityModule* m_Velocity = nullptr;
    ForceModule* m_Force = nullptr;
    ExternalForcesModule* m_ExternalForces = nullptr;
    ClampVelocityModule* m_ClampVelocity = nullptr;
    SizeBySpeedModule* m_SizeBySpeed = nullptr;
    RotationBySpeedModule* m_RotationBySpeed = nullptr;
    ColorBySpeedModule* m_ColorBySpeed = nullptr;
    CollisionModule* m_Collision = nullptr;
    SubModule* m_Sub = nullptr;
    ParticleSubEmitters m_SubEmitters;
    float m_JobDeltaTime = 1.0f;
    CollisionBudgetState m_CollisionBudget;
    int m_UpdateListIndex = -1;
    ListNode<Object> m_ShapeMeshUser{this};
};

// The longest chain of sub-emitter lifetimes behind t seconds: each child's
// longest start lifetime added on, a system met again on the path skipped.
float GetSubEmitterLifetime(const ParticleSystem& system, float t);
