// NavMeshAreas: the project's table of the 32 navigation areas, their names
// and their cost per unit of distance, read by every path request at the
// moment it is made.
#pragma once

#include <string>

#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Serialize/Transfer.h"

struct NavMeshAreaData
{
    DECLARE_SERIALIZE(NavMeshAreaData)
    std::string name;
    float cost = 0.0f;
};

class NavMeshAreas : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(NavMeshAreas, GlobalGameManager, 126, false)
public:
    static constexpr int kAreaCount = MoxelNav::kNavAreaCount;

    NavMeshAreas(MemLabelIdentifier label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // "Walkable", "Not Walkable" and "Jump" (cost 2); every other cost 1.
    void Reset() override;

    // 0 with "Index out of bounds" for an index outside 0 to 31.
    float GetAreaCost(int index) const;
    const NavMeshAreaData& GetArea(int index) const { return m_Areas[index]; }
    void SetAreaCost(int index, float cost) { m_Areas[index].cost = cost; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

private:
    NavMeshAreaData m_Areas[kAreaCount];
};

// Null while the global managers do not exist.
NavMeshAreas* GetNavMeshAreas();
