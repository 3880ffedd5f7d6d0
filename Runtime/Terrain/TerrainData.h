// TerrainData: the asset a terrain is made of (its heightmap, texture
// layers, detail layers and trees), shared by every terrain that shows it.
// It keeps the set of game objects that use it and tells them, by the
// "OnTerrainChanged" message, when its content changes or it goes away.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

// The change flags of "OnTerrainChanged" this asset sends itself; every
// other value passes through unchanged.
enum TerrainChangedFlags : uint32_t
{
    kTerrainChangedLoaded = 8,
    kTerrainChangedWillBeDestroyed = 256,
};

class TerrainData : public NamedObject
{
    DECLARE_OBJECT_CLASS(TerrainData, NamedObject, 156, false)
public:
    TerrainData(MemLabelIdentifier label, ObjectCreationMode mode);
    ~TerrainData() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Tells the users first, then cleans up the databases.
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int awakeMode) override;
    void AwakeFromLoadThreaded() override;
    void CheckConsistency() override;

    // A null game object counts as ID 0. AddUser answers the ID's place in
    // the set and whether it was inserted.
    std::pair<size_t, bool> AddUser(Moxel::GameObject* user);
    bool RemoveUser(Moxel::GameObject* user);
    bool HasUser(Moxel::GameObject* user) const;
    const DynamicArray<int32_t>& GetUsers() const { return m_Users; }
    // Sends "OnTerrainChanged" with the flags to each user that still
    // resolves, in ascending ID order; the IDs are read once before the first
    // call, so a handler may add or remove users.
    void NotifyUsers(uint32_t flags);

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    const TreeDatabase& GetTreeDatabase() const { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }

private:
    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    // Ascending, each ID at most once.
    DynamicArray<int32_t> m_Users;
};

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER_WITH_FLAGS(m_SplatDatabase, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_DetailDatabase, kMetaHidden);
    TRANSFER_WITH_FLAGS(m_Heightmap, kMetaHidden);
}
