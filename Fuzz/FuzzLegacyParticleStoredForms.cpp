// Fuzz target: the stored forms of the legacy ellipsoid and mesh emitters,
// the particle animator, the world collider and the particle renderer, in
// both byte orders with and without type trees, each read into its component
// on a game object that holds an emitter and the other three, then ten
// legacy updates over a real floor collider and a draw into the recording
// device. Whatever was read, no emitter holds more than the particle limit
// and the draw writes four vertices per particle.
#include <cstdint>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzStoredObject.h"
#include "Runtime/GfxDevice/ShaderChannel.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/ObjectOperations/DestroyObject.h"
#include "Runtime/ObjectOperations/GameObjectUtility.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ComponentCreation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelStartup.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleUpdate.h"
#include "Runtime/ParticleSystem/Legacy/MeshParticleEmitter.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/ParticleSystem/Legacy/ParticleRenderer.h"
#include "Runtime/ParticleSystem/Legacy/WorldParticleCollider.h"
#include "Runtime/Physics/PhysXRaycast.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialize/TypeConversions.h"
#include "Runtime/Serialize/Writer/SerializedFileWriter.h"
#include "Runtime/Startup/RuntimeStartup.h"
#include "Tests/Runtime/GfxDevice/RecordingDevice.h"
#include "Tests/Support/PhysicsClassCallbacks.h"

namespace
{
// The replay build includes the targets' files in batches, where their unnamed namespaces merge
// into one, so a name declared here must not repeat one from another target of the same batch.
constexpr int kLegacyFileVersion = 15;
// With the step below, each input covers 10 * 0.02 = 0.2 of simulated time.
constexpr int kLegacyUpdates = 10;
constexpr float kLegacyStep = 0.02f;

// One well-formed stored file that inputs are XORed over, holding a single object.
struct LegacySeed
{
    DynamicArray<uint8_t> bytes;
    // Class of the stored object; FuzzOneInput picks the component type to read into by it, since
    // mutated bytes cannot be relied on to tell.
    int classID;
};
// Filled once by FuzzSetUp and only read after that. The selector indexes it, so changing the
// order in which seeds are added changes what an already saved input means.
std::vector<LegacySeed>* g_LegacySeeds = nullptr;
RecordingDevice* g_LegacyDevice = nullptr;
VertexChannelMap* g_LegacyChannels = nullptr;

// Appends four seeds of the value's current state, in a fixed order: little-endian without and
// with type trees, then big-endian without and with. The seeds hold bytes only, so the caller may
// change or destroy the value afterwards.
template <class T>
void AddLegacySeedsOf(T& value)
{
    for (bool bigEndian : {false, true})
        for (bool typeTrees : {false, true})
        {
            SerializedFileWriter writer(kLegacyFileVersion, bigEndian);
            writer.SetTypeTreesEnabled(typeTrees);
            writer.AddObject(value, static_cast<uint16_t>(T::kClassID));
            // The entry is added empty and then filled in place, so nothing may be added between
            // this line and the Write that uses back().
            g_LegacySeeds->push_back({DynamicArray<uint8_t>(), T::kClassID});
            writer.Write(g_LegacySeeds->back().bytes);
        }
}

// A game object with a transform, an emitter of the given class, an animator,
// a collider and a renderer, above the floor.
Moxel::GameObject& MakeLegacyHolder(int emitterClassID)
{
    auto* holder = static_cast<Moxel::GameObject*>(
        Object::Produce(Moxel::GameObject::kClassID, 0, kMemBaseObjectId, kCreateAndRegister));
    holder->Reset();
    holder->AwakeFromLoad(4);
    // The holder stands 0.1 above the top of the floor, close enough for particles to meet it
    // within the few updates.
    static_cast<Transform*>(AddComponentToGameObject(*holder, Transform::kClassID, nullptr))
        ->SetPosition(Vector3f(0.0f, 0.1f, 0.0f));
    holder->Activate();
    AddComponentToGameObject(*holder, emitterClassID, nullptr);
    AddComponentToGameObject(*holder, ParticleAnimator::kClassID, nullptr);
    AddComponentToGameObject(*holder, WorldParticleCollider::kClassID, nullptr);
    AddComponentToGameObject(*holder, ParticleRenderer::kClassID, nullptr);
    return *holder;
}

// Draws once and checks the total vertex count, however the renderer splits its work: 3 particles
// must give 12 vertices, whether in one range or several. With no particles the total must be 0,
// which an empty list of draws also meets.
void DrawLegacyInto(ParticleRenderer& renderer, size_t particles)
{
    // The device's list may still hold earlier draws, which would be added to this total.
    g_LegacyDevice->draws.clear();
    renderer.Render(0, *g_LegacyChannels);
    uint64_t vertices = 0;
    for (const RecordingDevice::Draw& draw : g_LegacyDevice->draws)
        for (const DrawBuffersRange& range : draw.ranges)
            vertices += range.vertexCount;
    FuzzCheck(vertices == 4 * static_cast<uint64_t>(particles));
}

// Reads the seed into the holder's component of class T, which the stored
// game object reference would otherwise take off the holder, then updates
// and draws.
template <class T>
void ReadLegacyAndUpdate(const DynamicArray<uint8_t>& bytes, int emitterClassID)
{
    Moxel::GameObject& holder = MakeLegacyHolder(emitterClassID);
    // The result is used without a null check, so T must be a component MakeLegacyHolder adds.
    // When T is an emitter, emitterClassID has to be T's own class.
    T& component = *holder.QueryComponent<T>();
    ReadStoredFileInto(bytes, component, [&] {
        // The owner is put back before the component awakes and before the updates, because the
        // lookups below go through the holder.
        component.SetGameObjectInternal(&holder);
        component.AwakeFromLoad(4);
        for (int update = 0; update < kLegacyUpdates; ++update)
            UpdateLegacyParticles(kLegacyStep);
        // Looked up by the base class, as the emitter may be of either kind and need not be the
        // component that was read.
        const auto* emitter =
            static_cast<ParticleEmitter*>(holder.QueryComponentDerivedFrom(ParticleEmitter::kClassID));
        // The null test comes first, so the size is read, here and in the draw below, only from an
        // existing emitter.
        FuzzCheck(emitter != nullptr && emitter->GetParticles().size() <= kMaxLegacyParticles);
        ParticleRenderer& renderer = *holder.QueryComponent<ParticleRenderer>();
        renderer.UpdateTransformInfo();
        DrawLegacyInto(renderer, emitter->GetParticles().size());
    });
    // The updates take only a time step, not a holder, so one left alive would still be present
    // during the next input's updates.
    DestroyObjectWithChecks(&holder, false);
}
}  // namespace

// Runs in dependent steps: classes are registered before the object model starts, objects are
// produced after that, and physics is in place before the floor gets its collider. The seeds come
// last and are made from configured objects that are destroyed once stored.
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
    RegisterClassCallbacksOf<Renderer>(&Renderer::InitializeClass, &Renderer::PostInitializeClass,
                                       &Renderer::CleanupClass);
    RegisterClassCallbacksOf<ParticleRenderer>();
    RegisterPhysicsClassCallbacks();
    StartObjectModel();
    SetIPhysics(new PhysicsModule());
    auto* physics = ProduceObject<PhysicsManager>();
    SetManagerPtrInContext(PhysicsManager::kManagerContextSlot, physics);
    physics->AwakeFromLoad(0);
    InstallPhysXRaycast();
    // The floor the particles fall onto: a box whose top is at height 0.
    Moxel::GameObject& floor = CreateGameObject("Floor", "Transform", "BoxCollider", nullptr);
    // Centre -0.5 plus half the scaled height of 1 gives the top at 0; the floor reaches 10 to
    // each side of the origin.
    floor.QueryTransform()->SetPosition(Vector3f(0.0f, -0.5f, 0.0f));
    floor.QueryTransform()->SetLocalScale(Vector3f(20.0f, 1.0f, 20.0f));
    g_LegacyDevice = new RecordingDevice;
    SetGfxDevice(g_LegacyDevice);
    g_LegacyChannels = new VertexChannelMap;
    g_LegacyChannels->Bind(kShaderChannelVertex, 0);
    g_LegacyChannels->Bind(kShaderChannelColor, 1);
    g_LegacyChannels->Bind(kShaderChannelTexCoord0, 2);
    // Must exist before the first AddLegacySeedsOf call. The six calls below give 24 seeds: 0 to 3
    // ellipsoid emitter, 4 to 7 mesh emitter, 8 to 11 animator, 12 to 15 collider, 16 to 23
    // renderer.
    g_LegacySeeds = new std::vector<LegacySeed>();
    auto* ellipsoid = ProduceObject<EllipsoidParticleEmitter>();
    ellipsoid->SetEllipsoid(Vector3f(2.4f, 0.05f, 0.05f), 0.5f);
    ellipsoid->SetEmission(12.0f, 12.0f);
    AddLegacySeedsOf(*ellipsoid);
    DestroySingleObject(ellipsoid);
    auto* mesh = ProduceObject<MeshParticleEmitter>();
    mesh->SetSources(true, false);
    mesh->SetNormalVelocity(0.5f, 1.0f);
    AddLegacySeedsOf(*mesh);
    DestroySingleObject(mesh);
    auto* animator = ProduceObject<ParticleAnimator>();
    animator->SetForce(Vector3f(0, -9.81f, 0));
    animator->SetDamping(0.5f);
    animator->SetSizeGrow(0.2f);
    animator->SetAutodestruct(true);
    AddLegacySeedsOf(*animator);
    DestroySingleObject(animator);
    auto* collider = ProduceObject<WorldParticleCollider>();
    collider->SetBounce(0.1f, 1.0f, 0.5f);
    collider->SetSendCollisionMessage(true);
    AddLegacySeedsOf(*collider);
    DestroySingleObject(collider);
    auto* renderer = ProduceObject<ParticleRenderer>();
    renderer->SetRenderMode(kLegacyStretchedBehind);
    renderer->SetUVAnimation(UVAnimation{4, 2, 2.0f});
    AddLegacySeedsOf(*renderer);
    // The same renderer is stored again in a second mode, so seeds 16 to 19 are stretched and 20
    // to 23 sorted billboards.
    renderer->SetRenderMode(kLegacySortedBillboard);
    AddLegacySeedsOf(*renderer);
    DestroySingleObject(renderer);
}

void FuzzOneInput(const FuzzInput& input)
{
    // The modulo keeps any selector in range: 30 % 24 = 6 is the mesh emitter's big-endian seed
    // without type trees.
    const LegacySeed& seed = (*g_LegacySeeds)[input.selector % g_LegacySeeds->size()];
    // A copy, so that one input's changes do not carry over to the next.
    DynamicArray<uint8_t> bytes = seed.bytes;
    // Zero bytes and an empty input leave the seed as it was, and input beyond the seed's length
    // is ignored.
    XorInputInto(bytes, input);
    // A seed of a new class needs its own branch here, or it falls through to the last one and is
    // read into a ParticleRenderer.
    if (seed.classID == EllipsoidParticleEmitter::kClassID)
        ReadLegacyAndUpdate<EllipsoidParticleEmitter>(bytes, EllipsoidParticleEmitter::kClassID);
    else if (seed.classID == MeshParticleEmitter::kClassID)
        ReadLegacyAndUpdate<MeshParticleEmitter>(bytes, MeshParticleEmitter::kClassID);
    else
    {
        // These components need an emitter beside them, and the selector's low bit picks its kind:
        // selector 9 reads an animator seed next to a mesh emitter.
        const int emitterClassID =
            (input.selector & 1) != 0 ? MeshParticleEmitter::kClassID : EllipsoidParticleEmitter::kClassID;
        if (seed.classID == ParticleAnimator::kClassID)
            ReadLegacyAndUpdate<ParticleAnimator>(bytes, emitterClassID);
        else if (seed.classID == WorldParticleCollider::kClassID)
            ReadLegacyAndUpdate<WorldParticleCollider>(bytes, emitterClassID);
        else
            ReadLegacyAndUpdate<ParticleRenderer>(bytes, emitterClassID);
    }
}
