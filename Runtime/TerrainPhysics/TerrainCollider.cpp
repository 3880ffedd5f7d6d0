// The terrain collider's height-field shape, its tree colliders, its pose
// and its stored form.
#include "Runtime/TerrainPhysics/TerrainCollider.h"

#include <cmath>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Interfaces/ITerrainManager.h"
#include "Runtime/Interfaces/ModuleInterfaces.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/ColliderTransfer.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
constexpr physx::PxShapeFlags kTreeShapeFlags =
    physx::PxShapeFlag::eSIMULATION_SHAPE | physx::PxShapeFlag::eSCENE_QUERY_SHAPE | physx::PxShapeFlag::eVISUALIZATION;

// One box, sphere or capsule collider of a tree prototype: its pose relative
// to the prefab's root and its game object's layer.
struct TreeColliderRecord
{
    // Borrowed from the prefab; the records live only as long as one CreateTreeColliders call.
    Collider* collider;
    ShapePose relative;
    uint32_t layer;
};

// Rejects NaN, infinity, zero and negative scales.
bool IsUsableScale(float scale) { return std::isfinite(scale) && scale > 0.0f; }

// The prototype collider's geometry scaled by (w, h, w); false for a
// geometry the kit would refuse.
bool MakeTreeGeometry(const Collider& collider, const Vector3f& scale, physx::PxGeometryHolder& geometry)
{
    // Handles the same three classes as IsTreeColliderClass. A class added there but not here
    // would be collected without a warning and then skipped for each tree by the default case.
    switch (collider.GetClassIDVirtual())
    {
        case BoxCollider::kClassID: {
            const Vector3f half = static_cast<const BoxCollider&>(collider).GetScaledHalfExtents(scale);
            const physx::PxBoxGeometry box(physx::PxVec3(half.x, half.y, half.z));
            geometry.storeAny(box);
            return box.isValid();
        }
        case SphereCollider::kClassID: {
            const physx::PxSphereGeometry sphere(static_cast<const SphereCollider&>(collider).GetScaledRadius(scale));
            geometry.storeAny(sphere);
            return sphere.isValid();
        }
        case CapsuleCollider::kClassID: {
            const physx::PxCapsuleGeometry capsule =
                static_cast<const CapsuleCollider&>(collider).GetScaledRadiusAndLength(scale);
            geometry.storeAny(capsule);
            return capsule.isValid();
        }
        default:
            return false;
    }
}

bool IsTreeColliderClass(int classID)
{
    // Compares exact class IDs, because MakeTreeGeometry picks its static_cast by the same IDs.
    return classID == BoxCollider::kClassID || classID == SphereCollider::kClassID ||
           classID == CapsuleCollider::kClassID;
}

// The enabled colliders on active game objects of the prefab and all its
// descendants, with their poses relative to the prefab's root; other kinds
// of collider are warned of and left out.
void CollectTreeColliders(Moxel::GameObject& prefab, const Transform& root, Transform& transform,
                          std::vector<TreeColliderRecord>& records)
{
    Moxel::GameObject& gameObject = transform.GetGameObject();
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* collider = dynamic_cast<Collider*>(gameObject.GetComponentPtrAtIndex(i));
        // Tested before the class, so that a disabled or inactive collider of an unsupported kind
        // raises no warning.
        if (collider == nullptr || !collider->GetEnabled() || !gameObject.IsActive())
            continue;
        if (!IsTreeColliderClass(collider->GetClassIDVirtual()))
        {
            LogWarning(
                FormatString("TerrainCollider: %s is not supported on terrain at the moment.", collider->GetName())
                    .c_str(),
                0, prefab.GetInstanceID());
            continue;
        }
        // Yields a world pose, which the record below turns into one relative to the root. The
        // conjugate of a unit quaternion is its inverse, so a collider turned exactly like the
        // root gets the identity rotation.
        const ShapePose world = collider->CalculateShapeMatrix(transform);
        records.push_back(TreeColliderRecord{
            collider,
            ShapePose{root.InverseTransformPoint(world.position), Conjugate(root.GetRotation()) * world.rotation},
            gameObject.GetLayer()});
    }
    // Children are visited even when this object contributed nothing; each is judged by its own
    // active state and its own colliders.
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectTreeColliders(prefab, root, *transform.GetChild(i), records);
}

void OnTerrainChanged(Object* receiver, int, MessageData& data)
{
    // Other kinds of change are ignored here, and rebuilds of the height field arrive through
    // HeightFieldRebuilt. The shape, the tree actors and the link must go while the terrain data
    // still exists.
    if (static_cast<uint32_t>(data.value) == kTerrainChangedWillBeDestroyed)
        static_cast<TerrainCollider*>(receiver)->Cleanup();
}
}  // namespace

TerrainCollider::TerrainCollider(MemLabelIdentifier label, ObjectCreationMode mode)
    : Collider(label, mode), m_TreeActors(kMemTerrainPhysicsId)
{}

// The heightmap must never call into a destroyed collider.
TerrainCollider::~TerrainCollider() { Heightmap::UnlinkCollider(*this); }

void TerrainCollider::InitializeClass()
{
    // Binds the handler to this class's ID, which is what makes the static_cast of the receiver in
    // OnTerrainChanged valid.
    Moxel::GameObject::RegisterMessageHandler(kClassID, kOnTerrainChanged, &OnTerrainChanged,
                                              kOnTerrainChanged.parameterType);
}

template <class TransferFunction>
void TerrainCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Part of the stored layout: the reference that follows starts on an aligned offset whatever
    // the base's fields end with. Moving or dropping it changes where the later fields are read.
    transfer.Align();
    TRANSFER(m_TerrainData);
    TRANSFER(m_EnableTreeColliders);
}

IMPLEMENT_OBJECT_TRANSFERS(TerrainCollider)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(TerrainCollider);

void TerrainCollider::SetIsTrigger(bool)
{
    LogWarning("TerrainColliders can no longer act as triggers since Moxel 5.0", 0, GetInstanceID());
}

void TerrainCollider::SetTerrainData(PPtr<TerrainData> terrainData)
{
    // Assigning the same reference does not rebuild anything. A null one still reaches Create,
    // which removes the old shape and then returns.
    if (terrainData == m_TerrainData)
        return;
    m_TerrainData = terrainData;
    Create(nullptr);
}

void TerrainCollider::Create(Rigidbody* ignore)
{
    // Comes before the early returns, so that each of them leaves the collider with no shape, no
    // tree actors and no link to a heightmap.
    Cleanup();
    // The stored reference may resolve to nothing or to an object of another class; both come out
    // as null.
    auto* terrainData = DynamicObjectCast<TerrainData>(InstanceIDToObject(m_TerrainData.GetInstanceID()));
    ITerrainManager* terrains = GetITerrainManager();
    if (terrainData == nullptr || terrains == nullptr)
        return;
    Heightmap& heightmap = terrainData->GetHeightmap();
    physx::PxHeightField* field = terrains->GetPhysicsHeightField(heightmap);
    if (field == nullptr)
        return;
    const Vector3f size = terrains->GetHeightmapSize(heightmap);
    // A size of (500, 200, 500) gives (0.002, 0.005, 0.002). Cleanup does not reset it, so the
    // last value outlives the shape.
    m_InverseTerrainSize = Vector3f(1.0f / size.x, 1.0f / size.y, 1.0f / size.z);
    const Vector3f& scale = heightmap.GetScale();
    // Dividing by kMaxSample makes a sample of that value stand exactly scale.y high; half of it
    // stands half as high.
    CreateActor(physx::PxHeightFieldGeometry(field, scale.y / Heightmap::kMaxSample, scale.x, scale.z), ignore);
    if (m_Shape == nullptr)
        return;
    // Linked only once a shape exists, since the link's callbacks serve to drop or remake that
    // shape.
    heightmap.LinkCollider(*this);
    // The flag is read here alone, so SetEnableTreeColliders takes effect at the next Create. Tree
    // colliders need m_Shape, whose settings they copy.
    if (m_EnableTreeColliders && IsWorldPlaying())
        CreateTreeColliders(*terrainData);
}

// Also runs when there is nothing to undo, as on the first Create: the actor array is then empty.
// Tree actors are released here because the base class does not know of them.
void TerrainCollider::Cleanup()
{
    Collider::Cleanup();
    ReleaseTreeActors();
    Heightmap::UnlinkCollider(*this);
}

// The shape uses the shared height field, so it has to go before the field does. Cleanup also
// unlinks this collider, so the heightmap's links change during the call.
void TerrainCollider::HeightFieldReleasing() { Cleanup(); }

// Builds a new shape on the new field and links again; the trees are made anew with it.
void TerrainCollider::HeightFieldRebuilt() { Create(nullptr); }

ShapePose TerrainCollider::CalculateShapeMatrix(const Transform& transform) const
{
    // The transform's rotation and scale are left out on purpose of the pose: the terrain's extent
    // comes from the heightmap alone.
    return ShapePose{transform.GetPosition(), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)};
}

void TerrainCollider::TransformChanged(uint32_t mask)
{
    Collider::TransformChanged(mask);
    if (m_Shape != nullptr)
        UpdatePose();
}

void TerrainCollider::UpdatePose()
{
    const Transform* transform = GetTransformPtr();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    // Tree shapes hold terrain-relative local poses, so this one pose serves the height-field
    // actor and all the tree actors.
    const physx::PxTransform pose = ToKitPose(CalculateShapeMatrix(*transform));
    // A shape on a rigid body moves with the body.
    if (m_Shape->getActor()->userData == nullptr)
        m_Shape->getActor()->setGlobalPose(pose, true);
    for (physx::PxRigidStatic* actor : m_TreeActors)
        if (actor != nullptr)
            actor->setGlobalPose(pose, true);
}

void TerrainCollider::ReleaseTreeActors()
{
    // Cells that no tree fell into hold null. Releasing a PhysX actor also takes it out of its
    // scene and frees the shapes created on it, so the shapes need no list of their own.
    for (physx::PxRigidStatic* actor : m_TreeActors)
        if (actor != nullptr)
            actor->release();
    // Without this, the next Cleanup or UpdatePose would use released actors.
    m_TreeActors.clear();
}

void TerrainCollider::CreateTreeColliders(TerrainData& terrainData)
{
    MOXEL_ASSERT(m_Shape != nullptr);
    const Vector3f size = terrainData.GetHeightmap().GetSize();
    const DynamicArray<TreePrototype>& prototypes = terrainData.GetTreeDatabase().GetTreePrototypes();
    const DynamicArray<TreeInstance>& trees = terrainData.GetTreeDatabase().GetInstances();
    // Parallel to the prototypes, so a tree's index selects its records directly. A prototype
    // whose prefab or transform is missing keeps an empty entry, and its trees are skipped.
    std::vector<std::vector<TreeColliderRecord>> records(prototypes.size());
    bool anyRecords = false;
    for (size_t i = 0; i < prototypes.size(); ++i)
    {
        auto* prefab = DynamicObjectCast<Moxel::GameObject>(InstanceIDToObject(prototypes[i].prefab.GetInstanceID()));
        Transform* root = prefab != nullptr ? prefab->QueryTransform() : nullptr;
        if (root == nullptr)
            continue;
        CollectTreeColliders(*prefab, *root, *root, records[i]);
        anyRecords = anyRecords || !records[i].empty();
    }
    if (!anyRecords || trees.empty())
        return;

    // Sizes a square grid so that the average cell holds at most kTreesPerCell trees; clustered
    // trees can still fill one cell beyond that. For example, 64 trees give 1 cell, 65 give a grid
    // of 2 and so 4 cells, and 1000 give sqrt(15.625), rounded up to 4, so 16 cells.
    const int grid = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(trees.size()) / kTreesPerCell)));
    const int cells = grid * grid;
    // Slots start null and an actor is made when the first tree needs it, so empty cells cost no
    // actor.
    m_TreeActors.resize_initialized(static_cast<size_t>(cells), nullptr);
    const physx::PxTransform actorPose = ToKitPose(CalculateShapeMatrix(*GetTransformPtr()));
    physx::PxMaterial* material = ChooseKitMaterial();
    const physx::PxFilterData simulation = m_Shape->getSimulationFilterData();
    const physx::PxFilterData query = m_Shape->getQueryFilterData();
    // Limits the scale warning to one per prototype in each call, however many of its trees are
    // unusable.
    std::vector<bool> warned(prototypes.size(), false);

    for (const TreeInstance& tree : trees)
    {
        // Stored data: the consistency check that drops bad indices may not
        // have run yet, and NaN survives its clamp.
        if (tree.index < 0 || static_cast<size_t>(tree.index) >= prototypes.size() || !IsFinite(tree.position))
            continue;
        const std::vector<TreeColliderRecord>& prototypeRecords = records[static_cast<size_t>(tree.index)];
        if (prototypeRecords.empty())
            continue;
        if (!IsUsableScale(tree.widthScale) || !IsUsableScale(tree.heightScale))
        {
            if (!warned[static_cast<size_t>(tree.index)])
                LogWarning(FormatString("Tree %d of '%s' has no collider: its scale is not usable", tree.index,
                                        terrainData.GetName())
                               .c_str(),
                           0, GetInstanceID());
            warned[static_cast<size_t>(tree.index)] = true;
            continue;
        }
        // Column from x plus grid times row from z. In a grid of 4, x 0.3 and z 0.6 give 1 + 4 * 2
        // = 9. At x and z of 1 the sum is 4 + 16 = 20, which the clamp brings back to 15. The cell
        // only decides which actor holds the shapes, not where they stand.
        const int cell = std::clamp(static_cast<int>(static_cast<float>(grid) * tree.position.x) +
                                        grid * static_cast<int>(static_cast<float>(grid) * tree.position.z),
                                    0, cells - 1);
        // A reference to the slot, so that a new actor is recorded in m_TreeActors at once and
        // ReleaseTreeActors finds it if a later step fails.
        physx::PxRigidStatic*& actor = m_TreeActors[static_cast<size_t>(cell)];
        if (actor == nullptr)
        {
            actor = gPhysicsSDK->createRigidStatic(actorPose);
            if (actor == nullptr)
            {
                LogError("Could not create tree colliders. Maybe there are more trees than PhysX can handle?", 0,
                         GetInstanceID());
                // A failure gives up all the tree colliders made so far rather than keeping a part
                // of them; the height-field shape stays.
                ReleaseTreeActors();
                return;
            }
            gPhysicsScene->addActor(*actor);
        }
        // Width applies to both horizontal axes: width 2 and height 3 give (2, 3, 2).
        const Vector3f scale(tree.widthScale, tree.heightScale, tree.widthScale);
        for (const TreeColliderRecord& record : prototypeRecords)
        {
            physx::PxGeometryHolder geometry;
            // Skips just this collider; the tree's other colliders are still made.
            if (!MakeTreeGeometry(*record.collider, scale, geometry))
                continue;
            physx::PxShape* shape = actor->createShape(geometry.any(), &material, 1, kTreeShapeFlags);
            if (shape == nullptr)
            {
                LogError("Could not create tree colliders. Maybe there are more Trees than PhysX can handle?");
                ReleaseTreeActors();
                return;
            }
            const Vector3f& t = record.relative.position;
            // The normalized tree position is stretched to the terrain's size, and the collider's
            // offset from the prefab's root is scaled by the tree. With size.x 1000, tree x 0.25,
            // width 2 and t.x 0.5, x is 250 + 1 = 251.
            const Vector3f position(size.x * tree.position.x + tree.widthScale * t.x,
                                    size.y * tree.position.y + tree.heightScale * t.y,
                                    size.z * tree.position.z + tree.widthScale * t.z);
            shape->setLocalPose(ToKitPose(ShapePose{position, record.relative.rotation}));
            // Replaces the flags given to createShape, so tree shapes end with whatever flags the
            // height-field shape has; the contact and rest offsets follow it too.
            shape->setFlags(m_Shape->getFlags());
            shape->setContactOffset(m_Shape->getContactOffset());
            shape->setRestOffset(m_Shape->getRestOffset());
            // Names this terrain collider, not the prefab's collider that supplied the geometry.
            shape->userData = this;
            physx::PxFilterData treeSimulation = simulation;
            // Swaps only the layer bits for those of the prefab's object; the remaining filter
            // bits stay the terrain's. The query data gets the same treatment, so that contacts
            // and queries see one layer.
            treeSimulation.word0 = (treeSimulation.word0 & ~kLayerBits) | (record.layer & kLayerBits);
            physx::PxFilterData treeQuery = query;
            treeQuery.word0 = (treeQuery.word0 & ~kLayerBits) | (record.layer & kLayerBits);
            shape->setSimulationFilterData(treeSimulation);
            shape->setQueryFilterData(treeQuery);
        }
    }
}
