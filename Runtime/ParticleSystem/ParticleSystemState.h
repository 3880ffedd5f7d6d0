// The two records a particle system keeps beside its particles and
// modules: ParticleSystemConfig, its stored timing settings, and
// ParticleSystemPlayback, its runtime state, which is never stored.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/Plane.h"
#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"

struct ParticleSystemConfig
{
    static constexpr float kMinLength = 0.1f;
    static constexpr float kMaxLength = 100000.0f;

    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    // The clamps every transfer ends with; a NaN reads as the lower end.
    void Clamp();
};

// The renderer settings the simulation's bounds need, copied before the job
// so that the job never reads the renderer.
struct ParticleRenderSettings
{
    int renderMode = 0;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
};

// A fault a system reports once: found in the job, logged on the main
// thread (the message names the game object, which scripts may rename
// while the job runs).
struct ParticleFaultReport
{
    enum State : uint8_t
    {
        kNone,
        kPending,
        kLogged,
    };
    State state = kNone;
    // The figure the message gives.
    double value = 0.0;

    void Raise(double figure)
    {
        if (state == kNone)
        {
            state = kPending;
            value = figure;
        }
    }
};

// One emission batch of a closed-form run, rebuilt into particles once the
// run's steps are done.
struct RecordedEmission
{
    // System time of the emission, where the new particles' curves are read.
    float time;
    // Time since the emission; while the run goes on, minus the run's
    // time at the emission (ParticleSystemPlayback::recordedTime).
    float age;
    // The emission carry and spacing × step length the batch was emitted with.
    float carry;
    float spacingStep;
    int32_t count;
    // The part of count spread over the batch's step.
    uint64_t interpolatedCount;
};

// The matrix that brings a module's vectors into the simulation space
// (ParticleSystemSimulation.cpp).
struct ModuleSpace
{
    Matrix4x4f matrix;
    bool converted;
};
ModuleSpace ModuleSpaceTransform(bool simulationInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld);

struct ParticleSystemPlayback
{
    float accumulatedTime = 0.0f;
    float delayRemaining = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopEmitting = false;
    int64_t collisionBudget = 0;
    // Where the collision module's next fresh rays start.
    int64_t collisionRayCursor = 0;
    // The collision module's planes in the simulation space, for one update.
    Plane collisionPlanes[6];
    int32_t collisionPlaneCount = 0;
    bool inJob = false;
    bool supportsProcedural = true;
    bool proceduralBlocked = false;
    int32_t loopCount = 0;
    // Off the update list and without particles while its renderer is
    // unseen, since cullTime (the particle clock's time).
    // Emits only into what its parent systems trigger.
    bool isSubEmitter = false;
    bool culled = false;
    double cullTime = 0.0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity = Vector3f(0, 0, 0);
    Vector3f lossyScale = Vector3f(1, 1, 1);
    Vector3f boundsMin = Vector3f(0, 0, 0);
    Vector3f boundsMax = Vector3f(0, 0, 0);
    float time = 0.0f;
    // The emission module's spacing of rate-emitted particles and its carry.
    float emissionState[2] = {0.0f, 0.0f};
    // The batches of a closed-form run, emptied by Clear, with their
    // particles' total and the run's time so far (each batch's age is the
    // time the run went on after it, taken once at the end rather than
    // added to every batch at every step).
    std::vector<RecordedEmission> recordedEmissions;
    int64_t recordedCount = 0;
    float recordedTime = 0.0f;
    ParticleRenderSettings renderSettings;
    // An emission the buffer could not hold, and an update longer than the
    // longest one simulates.
    ParticleFaultReport refusedResize;
    ParticleFaultReport longSpan;

    ParticleSystemPlayback()
    {
        localToWorld.SetIdentity();
        worldToLocal.SetIdentity();
    }
};
