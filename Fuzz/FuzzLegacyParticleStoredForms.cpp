// Fuzz target: the stored forms of the legacy ellipsoid and mesh emitters,
// the particle animator and the world collider, in both byte orders with and
// without type trees, each read into its component on a game object that
// holds an emitter, an animator and a collider, then ten legacy updates. Whatever was read, no emitter holds
// more than the particle limit.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/LegacyParticles/EllipsoidParticleEmitter.h"
#include "Runtime/LegacyParticles/LegacyParticleUpdate.h"
#include "Runtime/LegacyParticles/MeshParticleEmitter.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"

namespace
{
constexpr int kLegacyFileVersion = 15;
constexpr int kLegacyUpdates = 10;
constexpr float kLegacyStep = 0.02f;

struct LegacySeed
{
    DynamicArray<uint8_t> bytes;
    int classID;
};
std::vector<LegacySeed>* g_LegacySeeds = nullptr;

template <class T>
void AddSeedsOf(T& value)
{
    for (bool bigEndian : {false, true})
        for (bool typeTrees : {false, true})
        {
            SerializedFileWriter writer(kLegacyFileVersion, bigEndian);
            writer.SetTypeTreesEnabled(typeTrees);
            writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
            g_LegacySeeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
            writer.Write(g_LegacySeeds->back().bytes);
        }
}

// A game object with a transform, an emitter of the given class, an animator
// and a collider.
Moxel::GameObject& MakeHolder(int emitterClassID)
{
    auto* holder = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    holder->Reset();
    holder->AwakeFromLoad(4);
    AddComponentToGameObject(*holder, Transform::kClassID, nullptr);
    holder->Activate();
    AddComponentToGameObject(*holder, emitterClassID, nullptr);
    AddComponentToGameObject(*holder, ParticleAnimator::kClassID, nullptr);
    AddComponentToGameObject(*holder, WorldParticleCollider::kClassID, nullptr);
    return *holder;
}

// Reads the seed into the holder's component of class T, which the stored
// game object reference would otherwise take off the holder, then updates.
template <class T>
void ReadAndUpdate(const DynamicArray<uint8_t>& bytes, int emitterClassID)
{
    Moxel::GameObject& holder = MakeHolder(emitterClassID);
    T& component = *holder.QueryComponent<T>();
    ReadStoredFileInto(bytes, component, [&] {
        component.SetGameObjectInternal(&holder);
        component.AwakeFromLoad(4);
        for (int update = 0; update < kLegacyUpdates; ++update)
            UpdateLegacyParticles(kLegacyStep);
        const auto* emitter =
            static_cast<ParticleEmitter*>(holder.QueryComponentDerivedFrom(ParticleEmitter::kClassID));
        FuzzCheck(emitter != nullptr && emitter->GetParticles().size() <= kMaxLegacyParticles);
    });
    DestroyObjectWithChecks(&holder, false);
}
}  // namespace

void FuzzSetUp()
{
    StartRuntime();
    RegisterAllConverters();
    RegisterObjectModelClasses();
    RegisterClassCallbacksOf<ParticleEmitter>(&ParticleEmitter::InitializeClass, nullptr,
                                              &ParticleEmitter::CleanupClass);
    RegisterClassCallbacksOf<EllipsoidParticleEmitter>(&EllipsoidParticleEmitter::InitializeClass, nullptr,
                                                       &EllipsoidParticleEmitter::CleanupClass);
    RegisterClassCallbacksOf<MeshParticleEmitter>(&MeshParticleEmitter::InitializeClass, nullptr,
                                                  &MeshParticleEmitter::CleanupClass);
    RegisterClassCallbacksOf<ParticleAnimator>(&ParticleAnimator::InitializeClass, nullptr,
                                               &ParticleAnimator::CleanupClass);
    RegisterClassCallbacksOf<WorldParticleCollider>();
    StartObjectModel();
    g_LegacySeeds = new std::vector<LegacySeed>();
    auto* ellipsoid = ProduceObject<EllipsoidParticleEmitter>();
    ellipsoid->SetEllipsoid(Vector3f(2.4f, 0.05f, 0.05f), 0.5f);
    ellipsoid->SetEmission(12.0f, 12.0f);
    AddSeedsOf(*ellipsoid);
    DestroySingleObject(ellipsoid);
    auto* mesh = ProduceObject<MeshParticleEmitter>();
    mesh->SetSources(true, false);
    mesh->SetNormalVelocity(0.5f, 1.0f);
    AddSeedsOf(*mesh);
    DestroySingleObject(mesh);
    auto* animator = ProduceObject<ParticleAnimator>();
    animator->SetForce(Vector3f(0, -9.81f, 0));
    animator->SetDamping(0.5f);
    animator->SetSizeGrow(0.2f);
    animator->SetAutodestruct(true);
    AddSeedsOf(*animator);
    DestroySingleObject(animator);
    auto* collider = ProduceObject<WorldParticleCollider>();
    collider->SetBounce(0.1f, 1.0f, 0.5f);
    collider->SetSendCollisionMessage(true);
    AddSeedsOf(*collider);
    DestroySingleObject(collider);
}

void FuzzOneInput(const FuzzInput& input)
{
    const LegacySeed& seed = (*g_LegacySeeds)[input.selector % g_LegacySeeds->size()];
    DynamicArray<uint8_t> bytes = seed.bytes;
    XorInputInto(bytes, input);
    if (seed.classID == EllipsoidParticleEmitter::kClassID)
        ReadAndUpdate<EllipsoidParticleEmitter>(bytes, EllipsoidParticleEmitter::kClassID);
    else if (seed.classID == MeshParticleEmitter::kClassID)
        ReadAndUpdate<MeshParticleEmitter>(bytes, MeshParticleEmitter::kClassID);
    else
        ReadAndUpdate<ParticleAnimator>(bytes, (input.selector & 1) != 0 ? MeshParticleEmitter::kClassID
                                                                         : EllipsoidParticleEmitter::kClassID);
}
