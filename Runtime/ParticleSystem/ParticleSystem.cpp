// The particle system component: storage, stored form, playback.
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Memory/TempString.h"
#include "Runtime/Numerics/MatrixInversion.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/ComponentTransfer.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/CurveIntegration.h"
#include "Runtime/ParticleSystem/MinMaxCurveTransfer.h"
#include "Runtime/ParticleSystem/ParticleSystemManager.h"
#include "Runtime/ParticleSystem/ParticleSystemRenderer.h"

namespace
{
// AwakeFromLoad's mode that asks for no play on awake, and the one that
// stops before the transform is read.
constexpr int kAwakeWithoutPlay = 16;
constexpr int kAwakeNoActivation = 0;
}  // namespace

void ParticleSystemConfig::Clamp()
{
    // NaN is tested first because std::clamp would hand it back unchanged: both of its comparisons
    // are false.
    lengthInSec = std::isnan(lengthInSec) ? kMinLength : std::clamp(lengthInSec, kMinLength, kMaxLength);
    // Written as a negated comparison so that NaN becomes 0 along with the negative values; the
    // speed test works the same way.
    if (!(startDelay >= 0.0f))
        startDelay = 0.0f;
    if (!(speed >= 0.0f))
        speed = 0.0f;
}

// The one list that creation, deletion and transfer share. A module held by pointer but left out
// here would stay null and never be stored, and changing the order changes the order of the stored
// fields.
template <class Visit>
void ParticleSystem::VisitPointerModules(Visit&& visit)
{
    visit(m_Size);
    visit(m_Rotation);
    visit(m_Color);
    visit(m_UV);
    visit(m_Velocity);
    visit(m_Force);
    visit(m_ExternalForces);
    visit(m_ClampVelocity);
    visit(m_SizeBySpeed);
    visit(m_RotationBySpeed);
    visit(m_ColorBySpeed);
    visit(m_Collision);
    visit(m_Sub);
}

ParticleSystem::ParticleSystem(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode)
{
    // The visitor takes each pointer by reference, so it can write the member, and reads the
    // concrete module type from it. All later code can therefore use these pointers without null
    // checks.
    VisitPointerModules([](auto*& module) { module = new std::remove_reference_t<decltype(*module)>(); });
}

ParticleSystem::~ParticleSystem()
{
    // An index of 0 or more means the manager still lists this system, so it leaves before its
    // modules are deleted. The manager itself may already be gone.
    if (m_UpdateListIndex >= 0)
        if (ParticleSystemManager* manager = GetParticleSystemManagerPtr())
            manager->Remove(*this);
    VisitPointerModules([](auto*& module) {
        delete module;
        module = nullptr;
    });
}

template <class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Config.lengthInSec, "lengthInSec");
    transfer.Transfer(m_Config.startDelay, "startDelay");
    transfer.Transfer(m_Config.speed, "speed");
    transfer.Transfer(m_Config.randomSeed, "randomSeed");
    transfer.Transfer(m_Config.looping, "looping");
    transfer.Transfer(m_Config.prewarm, "prewarm");
    transfer.Transfer(m_Config.playOnAwake, "playOnAwake");
    transfer.Transfer(m_Config.moveWithTransform, "moveWithTransform");
    // Runs before the modules are transferred, and when writing too, so lengths, delays and speeds
    // out of range are neither kept nor stored.
    m_Config.Clamp();
    transfer.Transfer(m_Initial, "InitialModule");
    transfer.Transfer(m_Shape, "ShapeModule");
    transfer.Transfer(m_Emission, "EmissionModule");
    // Each module's field is named as its type.
    VisitPointerModules([&transfer](auto*& module) { transfer.Transfer(*module, module->GetTypeString()); });
    if constexpr (TransferFunction::kIsReading)
    {
        // Needs every module's settings, so it comes after the last of them is read. The closed
        // form then stays blocked until AwakeFromLoad on an active object, or a restarting Play,
        // lifts it.
        RecomputeSupportsProcedural();
        m_Playback.proceduralBlocked = true;
    }
}

IMPLEMENT_OBJECT_TRANSFERS(ParticleSystem)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(ParticleSystem);

namespace
{
void HandleShapeMeshModified(Object* receiver, int, MessageData&)
{
    // The cast holds because the handlers are registered for this class ID only.
    static_cast<ParticleSystem*>(receiver)->OnShapeMeshModified();
}

void HandleShapeMeshDeleted(Object* receiver, int, MessageData&)
{
    static_cast<ParticleSystem*>(receiver)->OnShapeMeshDeleted();
}
}  // namespace

void ParticleSystem::InitializeClass()
{
    CreateParticleSystemManager();
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMesh, &HandleShapeMeshModified,
                                              kMessageNoParameter);
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &HandleShapeMeshDeleted,
                                              kOnDidModifyMeshDelete.parameterType);
}

void ParticleSystem::OnShapeMeshModified()
{
    CompleteParticleUpdate();
    m_Shape.RebuildMeshCache();
}

void ParticleSystem::OnShapeMeshDeleted()
{
    CompleteParticleUpdate();
    m_Shape.ClearMesh();
}

void ParticleSystem::CleanupBeforeDestroy()
{
    // Leaves the mesh's user list while this object is still whole, before the base class takes it
    // apart.
    m_ShapeMeshUser.RemoveFromList();
    m_Shape.ClearMesh();
    Super::CleanupBeforeDestroy();
}

void ParticleSystem::CleanupClass() { DestroyParticleSystemManager(); }

void ParticleSystem::RecomputeSupportsProcedural()
{
    // The rotation, velocity and force modules fit closed form through their
    // curves' integrals; a force drawn anew every step never does.
    const int16_t lifetimeMode = m_Initial.startLifetime.minMaxState;
    // A disabled module has no effect on the particles, so its curves are not examined.
    const bool rotationFits = !m_Rotation->enabled || CanIntegrate(m_Rotation->curve);
    const bool velocityFits = !m_Velocity->enabled || (CanIntegrate(m_Velocity->x) && CanIntegrate(m_Velocity->y) &&
                                                       CanIntegrate(m_Velocity->z));
    const bool forceFits = !m_Force->enabled || (!m_Force->randomizePerFrame && CanIntegrate(m_Force->x) &&
                                                 CanIntegrate(m_Force->y) && CanIntegrate(m_Force->z));
    // One failing condition is enough: an enabled collision module rules the closed form out even
    // if all curves can be integrated. The result is cached for CanUseProcedural, so it goes stale
    // if a module changes without another call.
    m_Playback.supportsProcedural = m_Config.moveWithTransform &&
                                    (lifetimeMode == kMinMaxScalar || lifetimeMode == kMinMaxCurve) &&
                                    !m_Emission.EmitsByDistance() && !m_ExternalForces->enabled &&
                                    !m_ClampVelocity->enabled && !m_RotationBySpeed->enabled && !m_Collision->enabled &&
                                    !m_Sub->enabled && rotationFits && velocityFits && forceFits;
}

ParticleSystemRenderer* ParticleSystem::QueryRenderer() const
{
    if (GetGameObjectPtr() == nullptr)
        return nullptr;
    return static_cast<ParticleSystemRenderer*>(
        GetGameObject().QueryComponentDerivedFrom(ParticleSystemRenderer::kClassID));
}

bool ParticleSystem::CanUseProcedural() const
{
    const ParticleSystemRenderer* renderer = QueryRenderer();
    // A system without a renderer counts as not stretched and may still use the closed form.
    const bool stretched = renderer != nullptr && renderer->GetRenderMode() == kParticleRenderStretched;
    return !stretched && m_Playback.supportsProcedural && !m_Playback.proceduralBlocked;
}

void ParticleSystem::StoreTransform()
{
    // Without a transform the matrices and scale of the last call stay in force.
    const Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().QueryTransform() : nullptr;
    if (transform == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    m_Playback.localToWorld.SetTR(position, rotation);
    // Built from the same position and rotation as localToWorld, so the two stay inverses. Neither
    // contains scale, which is kept separately in lossyScale.
    m_Playback.worldToLocal.SetTRInverse(position, rotation);
    m_Playback.lossyScale = transform->GetWorldScaleLossy();
}

void ParticleSystem::ResetSeeds()
{
    m_Initial.ResetSeed(m_Config);
    m_Shape.ResetSeed(m_Config);
}

void ParticleSystem::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_Shape.LinkMesh(m_ShapeMeshUser);
    ResetSeeds();
    // The mesh link and the seeds above are set up for inactive objects as well; placement and
    // playback wait for an active one.
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive() || awakeMode == kAwakeNoActivation)
        return;
    // Must precede Play, because a prewarm can simulate at once and needs the current placement.
    StoreTransform();
    m_Playback.proceduralBlocked = false;
    if (IsWorldPlaying() && m_Config.playOnAwake && awakeMode != kAwakeWithoutPlay)
        Play(true);
    // Particles already present need updates even if nothing is playing. After a Play this second
    // call does no harm, since AddToUpdateList skips a system that has an index.
    if (m_Particles.GetCount() > 0 || m_Playback.playing)
        AddToUpdateList();
}

void ParticleSystem::AddToUpdateList()
{
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr(); manager != nullptr && m_UpdateListIndex < 0)
        manager->Add(*this);
}

void ParticleSystem::Play(bool allowPrewarm)
{
    if (GetGameObjectPtr() == nullptr || !GetGameObject().IsActive())
        return;
    if (m_Playback.isSubEmitter)
    {
        // Its parents emit into it; it never starts emitting by itself.
        if (m_Playback.playing)
            return;
        m_Playback.playing = true;
        m_Playback.needRestart = true;
        AddToUpdateList();
        return;
    }
    m_Playback.stopEmitting = false;
    m_Playback.playing = true;
    // Without this flag Play merely resumes: time, loop count and emission carry continue where
    // they were. Deactivate sets it.
    if (m_Playback.needRestart)
    {
        // A prewarmed system gets no start delay here, even when allowPrewarm is false and the
        // prewarm itself is skipped.
        if (!m_Config.prewarm)
            m_Playback.delayRemaining = m_Config.startDelay;
        else if (allowPrewarm)
            Prewarm();
        // A prewarm keeps its particles and ends at the loop's start.
        m_Playback.playing = true;
        m_Playback.needRestart = false;
        // Reset only after Prewarm, which moves the clock and the emission state while it
        // simulates.
        m_Playback.time = 0.0f;
        m_Playback.loopCount = 0;
        m_Playback.accumulatedTime = 0.0f;
        m_Playback.emissionState[0] = m_Playback.emissionState[1] = 0.0f;
        m_Playback.proceduralBlocked = false;
        // Also after Prewarm, so the random draws it used up do not shift the sequence of the run
        // that follows.
        ResetSeeds();
    }
    // A culled system in closed form can catch up later from the elapsed time, so it stays off the
    // update list.
    if (m_Playback.culled && CanUseProcedural())
    {
        // Still unseen: the cull time restarts now.
        Cull();
        return;
    }
    AddToUpdateList();
}

void ParticleSystem::Clear(bool updateBounds)
{
    m_Particles.Clear();
    m_Particles.collisionEvents.Release();
    m_Pending.Clear();
    // Recorded batches go together with the particles; otherwise the closed form would rebuild the
    // cleared ones from them.
    m_Playback.recordedEmissions.clear();
    m_Playback.recordedCount = 0;
    m_Playback.recordedTime = 0.0f;
    // With no particles left and none to come there is nothing to update. A system that still
    // emits stays listed and fills up again.
    if (m_Playback.stopEmitting)
    {
        m_Playback.playing = false;
        if (ParticleSystemManager* manager = GetParticleSystemManagerPtr(); manager != nullptr)
            manager->Remove(*this);
    }
    if (updateBounds)
    {
        UpdateBounds();
        FinishUpdate();
    }
}

void ParticleSystem::Deactivate(int operation)
{
    Super::Deactivate(operation);
    // The job may still be working on the buffers that Clear is about to empty, so it has to
    // finish first.
    CompleteParticleUpdate();
    m_Playback.needRestart = true;
    // Set before Clear, whose stopped branch then also ends the playing.
    m_Playback.stopEmitting = true;
    Clear(false);
    if (ParticleSystemManager* manager = GetParticleSystemManagerPtr(); manager != nullptr)
        manager->Remove(*this);
}

void ParticleSystem::SmartReset()
{
    Super::SmartReset();
    // A system that already has a renderer keeps it, along with its materials.
    if (GetGameObjectPtr() == nullptr || QueryRenderer() != nullptr)
        return;
    TempString error;
    auto* renderer =
        static_cast<Renderer*>(AddComponentToGameObject(GetGameObject(), ParticleSystemRenderer::kClassID, &error));
    // An error text is logged even if a renderer came back; a null renderer without a text is
    // passed over silently.
    if (!error.empty())
        LogMessage(error.c_str(), 0, "", 0, kLogModeLog);
    else if (renderer != nullptr)
        renderer->SetMaterialAt(0, 0);
}
