// The tree database's awake, which tells the terrain data's users that the
// trees were loaded.
#include "Runtime/Terrain/TreeDatabase.h"

#include "Runtime/Terrain/TerrainData.h"

void TreeDatabase::AwakeFromLoad()
{
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(kTerrainChangedLoaded);
}
