// The terrain data asset's users set, its change notification, its life-cycle
// hooks and its stored form.
#include "Runtime/Terrain/TerrainData.h"

#include <algorithm>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Maps null to ID 0, so the set functions below need no null test of their own.
int32_t UserID(Moxel::GameObject* user) { return user != nullptr ? user->GetInstanceID() : 0; }
}  // namespace

// The databases and the heightmap receive this asset's address while it is still being
// constructed. The detail database also receives the tree database, which is declared before it
// and so is already constructed.
TerrainData::TerrainData(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SplatDatabase(this), m_TreeDatabase(this), m_DetailDatabase(this, &m_TreeDatabase),
      m_Heightmap(this), m_Users(kMemTerrainId)
{}

TerrainData::~TerrainData() { m_Users.clear(); }

IMPLEMENT_OBJECT_TRANSFERS(TerrainData)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(TerrainData);

// Keeps m_Users sorted by inserting at the lower bound; the binary searches in RemoveUser and
// HasUser depend on that order. An ID already present leaves the set unchanged and answers its
// existing place with false.
std::pair<size_t, bool> TerrainData::AddUser(Moxel::GameObject* user)
{
    const int32_t id = UserID(user);
    int32_t* place = std::lower_bound(m_Users.begin(), m_Users.end(), id);
    // Kept as an index because push_back may reallocate and leave the pointer dangling.
    const size_t index = static_cast<size_t>(place - m_Users.begin());
    if (place != m_Users.end() && *place == id)
        return {index, false};
    m_Users.push_back(id);
    // Moves the appended ID from the end to its sorted place. Adding 5 to {3, 7} gives index 1,
    // then {3, 7, 5}, then {3, 5, 7}.
    std::rotate(m_Users.begin() + index, m_Users.end() - 1, m_Users.end());
    return {index, true};
}

bool TerrainData::RemoveUser(Moxel::GameObject* user)
{
    const int32_t id = UserID(user);
    int32_t* place = std::lower_bound(m_Users.begin(), m_Users.end(), id);
    // The lower bound may be the next larger ID, so equality has to be tested before erasing.
    if (place == m_Users.end() || *place != id)
        return false;
    m_Users.erase(place);
    return true;
}

bool TerrainData::HasUser(Moxel::GameObject* user) const
{
    return std::binary_search(m_Users.begin(), m_Users.end(), UserID(user));
}

void TerrainData::NotifyUsers(uint32_t flags)
{
    const DynamicArray<int32_t> users(m_Users);
    for (const int32_t id : users)
    {
        // An ID whose object is gone, or is no game object, is skipped but stays in the set.
        auto* user = DynamicObjectCast<Moxel::GameObject>(InstanceIDToObject(id));
        if (user == nullptr)
            continue;
        MessageData data = MessageData::ForInt(static_cast<int32_t>(flags));
        user->SendMessageAny(kOnTerrainChanged, data);
    }
}

void TerrainData::CleanupBeforeDestroy()
{
    // Has to come before the cleanups, so that handlers still find the databases filled.
    NotifyUsers(kTerrainChangedWillBeDestroyed);
    m_SplatDatabase.Cleanup();
    m_TreeDatabase.Cleanup();
    m_DetailDatabase.Cleanup();
    m_Heightmap.ReleasePhysics();
    Super::CleanupBeforeDestroy();
}

void TerrainData::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    m_SplatDatabase.AwakeFromLoad();
    m_DetailDatabase.AwakeFromLoad();
    m_TreeDatabase.AwakeFromLoad();
    NotifyUsers(kTerrainChangedLoaded);
    m_Heightmap.AwakeFromLoad();
}

void TerrainData::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    m_SplatDatabase.AwakeFromLoadThreaded();
    m_DetailDatabase.AwakeFromLoadThreaded();
}

void TerrainData::CheckConsistency()
{
    Super::CheckConsistency();
    m_TreeDatabase.CheckConsistency();
    m_DetailDatabase.CheckConsistency();
}
