// The physics manager's vehicles: the list of the wheel colliders' kit
// vehicles with their wheel results, the tags that keep each vehicle's
// suspension rays off its own shapes, the growing wheel-ray buffer and the
// per-step suspension rays and vehicle update.
#include <algorithm>
#include <vector>

#include "Runtime/Core/Assert.h"
#include "Runtime/Memory/LabelAllocation.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
constexpr int kInitialDirtyCapacity = 256;
constexpr int kInitialWheelRayCapacity = 128;
constexpr int kSpareWheelRays = 32;
constexpr int kWheelCountAlignment = 4;
constexpr physx::PxU32 kShapesPerRead = 8;

// A vehicle's entries sit at the same index in vehicles and wheelResults, and its tag is made from
// that index, so adding and removing must change both vectors together. Removal fills the gap with
// the last vehicle, so an index may go stale at any removal. UpdateVehicles hands both vectors to
// the kit as plain arrays, which is why they stay dense and in the same order.
struct VehicleRegistry
{
    std::vector<physx::PxVehicleNoDrive*> vehicles;
    std::vector<physx::PxVehicleWheelQueryResult> wheelResults;
    // dirty marks the indices whose tag must be written again, and dirtyList says which ones to
    // visit. The bit decides: a listed index whose bit is clear is skipped, so the list may hold
    // stale or repeated indices.
    std::vector<bool> dirty;
    std::vector<int> dirtyList;
    int totalWheelCount = 0;
    physx::PxBatchQuery* batchQuery = nullptr;
    physx::PxRaycastQueryResult* rayResults = nullptr;
    int rayCapacity = 0;
    physx::PxVehicleDrivableSurfaceToTireFrictionPairs* frictionPairs = nullptr;
};

VehicleRegistry g_Registry;

// Rounds up to a whole block of four, as the kit handles wheels in such blocks: 4 stays 4, while 5
// gives (5 + 3) / 4 * 4 = 8. Adding and removing must both use it, or the running total drifts.
int AlignedWheelCount(int count)
{
    return (count + kWheelCountAlignment - 1) / kWheelCountAlignment * kWheelCountAlignment;
}

void MarkDirty(int index)
{
    // The bits double, or grow straight to the index if that is further: index 256 with 256 bits
    // gives 512, and index 0 with no bits gives 1.
    if (static_cast<size_t>(index) >= g_Registry.dirty.size())
        g_Registry.dirty.resize(std::max(g_Registry.dirty.size() * 2, static_cast<size_t>(index) + 1), false);
    if (g_Registry.dirty[index])
        return;
    g_Registry.dirty[index] = true;
    g_Registry.dirtyList.push_back(index);
}

void ReleaseWheelRays()
{
    // The query goes first because it was created with a pointer into the result buffer freed
    // below.
    if (g_Registry.batchQuery != nullptr)
        g_Registry.batchQuery->release();
    g_Registry.batchQuery = nullptr;
    if (g_Registry.rayResults != nullptr)
    {
        std::destroy_n(g_Registry.rayResults, g_Registry.rayCapacity);
        LabelFree(g_Registry.rayResults, kMemPhysicsId);
    }
    g_Registry.rayResults = nullptr;
    g_Registry.rayCapacity = 0;
}

// Replaces the query and its buffer without keeping old results, so it must not run between the
// suspension rays and the vehicle update that reads them. Without a scene it leaves no query and a
// capacity of zero, and UpdateVehicles then returns early.
void MakeWheelRays(int capacity)
{
    ReleaseWheelRays();
    if (gPhysicsScene == nullptr)
        return;
    void* memory = LabelAlloc(sizeof(physx::PxRaycastQueryResult) * static_cast<size_t>(capacity),
                              alignof(physx::PxRaycastQueryResult), kMemPhysicsId);
    g_Registry.rayResults = static_cast<physx::PxRaycastQueryResult*>(memory);
    std::uninitialized_default_construct_n(g_Registry.rayResults, capacity);
    g_Registry.rayCapacity = capacity;
    physx::PxBatchQueryDesc desc(static_cast<physx::PxU32>(capacity));
    desc.userRaycastResultBuffer = g_Registry.rayResults;
    desc.preFilterShader = &PhysicsManager::WheelRayPreFilter;
    g_Registry.batchQuery = physx::PxCreateBatchQuery(*gPhysicsScene, desc);
}

Rigidbody* BodyOf(const physx::PxVehicleNoDrive& vehicle)
{
    physx::PxRigidDynamic* actor = vehicle.getRigidDynamicActor();
    return actor != nullptr ? static_cast<Rigidbody*>(actor->userData) : nullptr;
}

// Only the tag part of word2 is replaced; the low bits carry other codes and must survive a new
// tag.
physx::PxFilterData Tagged(physx::PxFilterData data, physx::PxU32 tag)
{
    data.word2 = tag | (data.word2 & PhysicsManager::kVehicleTagLowBits);
    return data;
}

// Tag 0 is no vehicle's.
void TagBodyShapes(const physx::PxVehicleNoDrive& vehicle, physx::PxU32 tag)
{
    physx::PxRigidDynamic* actor = vehicle.getRigidDynamicActor();
    if (actor == nullptr)
        return;
    physx::PxShape* shapes[kShapesPerRead];
    // Reads in batches so that no heap memory is needed: 20 shapes are read from 0, 8 and 16,
    // giving 8, 8 and 4.
    for (physx::PxU32 start = 0; start < actor->getNbShapes(); start += kShapesPerRead)
    {
        const physx::PxU32 read = actor->getShapes(shapes, kShapesPerRead, start);
        for (physx::PxU32 i = 0; i < read; ++i)
            shapes[i]->setQueryFilterData(Tagged(shapes[i]->getQueryFilterData(), tag));
    }
}

// The body's shapes and the wheels' rays must carry the same tag, since WheelRayPreFilter drops a
// shape only when both tags are equal.
void WriteTag(int index)
{
    physx::PxVehicleNoDrive& vehicle = *g_Registry.vehicles[index];
    const physx::PxU32 tag = PhysicsManager::VehicleTag(index);
    TagBodyShapes(vehicle, tag);
    for (physx::PxU32 wheel = 0; wheel < vehicle.getNbWheels(); ++wheel)
        vehicle.mWheelsSimData.setSceneQueryFilterData(
            wheel, Tagged(vehicle.mWheelsSimData.getSceneQueryFilterData(wheel), tag));
}
}  // namespace

void PhysicsManager::CreateVehicleState()
{
    g_Registry.dirty.assign(kInitialDirtyCapacity, false);
    MakeWheelRays(kInitialWheelRayCapacity);
    g_Registry.frictionPairs = physx::PxVehicleDrivableSurfaceToTireFrictionPairs::allocate(1, 1);
}

void PhysicsManager::DestroyVehicleState()
{
    ReleaseWheelRays();
    if (g_Registry.frictionPairs != nullptr)
        g_Registry.frictionPairs->release();
    g_Registry.frictionPairs = nullptr;
    for (physx::PxVehicleNoDrive* vehicle : g_Registry.vehicles)
    {
        // A body never keeps a vehicle the scene no longer has.
        if (Rigidbody* body = BodyOf(*vehicle))
        {
            body->SetVehicle(nullptr);
            body->SetVehicleIndex(-1);
        }
        vehicle->free();
    }
    g_Registry.vehicles.clear();
    g_Registry.wheelResults.clear();
    g_Registry.dirty.clear();
    g_Registry.dirtyList.clear();
    g_Registry.totalWheelCount = 0;
}

// Stores the pointer to the wheel results, not a copy, so the array must outlive the entry. The
// tag is not written here but at the start of the next UpdateVehicles.
int PhysicsManager::AddVehicle(physx::PxVehicleNoDrive* vehicle, physx::PxWheelQueryResult* wheelResults,
                               int wheelCount)
{
    MOXEL_ASSERT(vehicle != nullptr && wheelCount > 0);
    const int index = static_cast<int>(g_Registry.vehicles.size());
    g_Registry.vehicles.push_back(vehicle);
    g_Registry.wheelResults.push_back(
        physx::PxVehicleWheelQueryResult{wheelResults, static_cast<physx::PxU32>(wheelCount)});
    g_Registry.totalWheelCount += AlignedWheelCount(wheelCount);
    MarkDirty(index);
    return index;
}

// Takes the vehicle off the lists without freeing it. With five vehicles, removing index 1 moves
// vehicle 4 into slot 1, tells its body the new index and marks slot 1, because the moved shapes
// and rays still carry the tag for 4.
void PhysicsManager::RemoveVehicle(int index)
{
    MOXEL_ASSERT(index >= 0 && static_cast<size_t>(index) < g_Registry.vehicles.size());
    // The tag goes with the vehicle: the vehicle that takes its index next
    // would otherwise pass through this body's shapes. A body that grows a
    // larger vehicle is tagged again at the next step.
    TagBodyShapes(*g_Registry.vehicles[index], 0);
    // The wheel count has to be read before the last entry overwrites this slot.
    g_Registry.totalWheelCount -=
        AlignedWheelCount(static_cast<int>(g_Registry.wheelResults[index].nbWheelQueryResults));
    const int last = static_cast<int>(g_Registry.vehicles.size()) - 1;
    if (index != last)
    {
        g_Registry.vehicles[index] = g_Registry.vehicles[last];
        g_Registry.wheelResults[index] = g_Registry.wheelResults[last];
        if (Rigidbody* body = BodyOf(*g_Registry.vehicles[index]))
            body->SetVehicleIndex(index);
        MarkDirty(index);
    }
    // Index last no longer names a vehicle, so a pending tag write for it is called off; the list
    // entry stays and is skipped later.
    if (static_cast<size_t>(last) < g_Registry.dirty.size())
        g_Registry.dirty[last] = false;
    g_Registry.vehicles.pop_back();
    g_Registry.wheelResults.pop_back();
}

int PhysicsManager::GetVehicleCount() { return static_cast<int>(g_Registry.vehicles.size()); }

physx::PxVehicleNoDrive* PhysicsManager::GetVehicle(int index)
{
    return index >= 0 && static_cast<size_t>(index) < g_Registry.vehicles.size() ? g_Registry.vehicles[index] : nullptr;
}

int PhysicsManager::GetTotalWheelCount() { return g_Registry.totalWheelCount; }

int PhysicsManager::GetWheelRayCapacity() { return g_Registry.rayCapacity; }

bool PhysicsManager::IsVehicleTagDirty(int index)
{
    return index >= 0 && static_cast<size_t>(index) < g_Registry.dirty.size() && g_Registry.dirty[index];
}

void PhysicsManager::UpdateVehicles(float fixedDelta)
{
    // Tags are written before any ray is cast, so a vehicle added or moved since the last step
    // does not hit its own body.
    for (int index : g_Registry.dirtyList)
    {
        // A removed vehicle's bit was cleared with it.
        if (!g_Registry.dirty[index])
            continue;
        g_Registry.dirty[index] = false;
        if (static_cast<size_t>(index) < g_Registry.vehicles.size())
            WriteTag(index);
    }
    g_Registry.dirtyList.clear();
    // Needs room for the block-rounded total, plus spares so that a few more wheels do not force
    // another rebuild: 132 wheels against 128 rays gives 164.
    if (g_Registry.rayCapacity < g_Registry.totalWheelCount)
        MakeWheelRays(g_Registry.totalWheelCount + kSpareWheelRays);
    if (g_Registry.vehicles.empty() || g_Registry.batchQuery == nullptr || g_Registry.frictionPairs == nullptr)
        return;
    const auto count = static_cast<physx::PxU32>(g_Registry.vehicles.size());
    // The rays come first because the update takes its ground contacts from their results.
    physx::PxVehicleSuspensionRaycasts(g_Registry.batchQuery, count, g_Registry.vehicles.data(),
                                       static_cast<physx::PxU32>(g_Registry.rayCapacity), g_Registry.rayResults);
    physx::PxVehicleUpdates(fixedDelta, gPhysicsScene->getGravity(), *g_Registry.frictionPairs, count,
                            g_Registry.vehicles.data(), g_Registry.wheelResults.data());
}

// Runs for each shape a wheel ray may meet: eNONE lets the ray pass through, eBLOCK makes the
// shape count as ground.
physx::PxQueryHitType::Enum PhysicsManager::WheelRayPreFilter(physx::PxFilterData rayData,
                                                              physx::PxFilterData shapeData, const void*, physx::PxU32,
                                                              physx::PxHitFlags&)
{
    // Tag 0 has to be ruled out, or an untagged ray would pass through every untagged shape.
    const physx::PxU32 rayVehicle = rayData.word2 >> kVehicleTagShift;
    if (rayVehicle != 0 && rayVehicle == (shapeData.word2 >> kVehicleTagShift))
        return physx::PxQueryHitType::eNONE;
    const Collider* collider = Collider::FromFilterWords(shapeData);
    if (collider != nullptr && collider->SupportsTrigger() && collider->GetIsTrigger())
        return physx::PxQueryHitType::eNONE;
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager != nullptr && manager->GetIgnoreCollision(static_cast<int>(rayData.word0 & Collider::kLayerBits),
                                                          static_cast<int>(shapeData.word0 & Collider::kLayerBits)))
        return physx::PxQueryHitType::eNONE;
    // The code on either side is enough to drop the pair, hence the OR of both words.
    if ((rayData.word2 | shapeData.word2) & Collider::kCollisionsDisabledCode)
        return physx::PxQueryHitType::eNONE;
    return physx::PxQueryHitType::eBLOCK;
}
