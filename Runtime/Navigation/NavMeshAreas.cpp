// The area table's defaults, its stored form (class version 2) and the
// costs the path requests read.
#include "Runtime/Navigation/NavMeshAreas.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectTransfers.h"

namespace
{
constexpr int kNavMeshAreasSlot = 15;
}  // namespace

template <class TransferFunction> void NavMeshAreaData::Transfer(TransferFunction& transfer)
{
    TRANSFER(name);
    TRANSFER(cost);
}

// The loop touches costs only, so areas 3 to 31 keep whatever names they had before the reset.
void NavMeshAreas::Reset()
{
    Super::Reset();
    for (NavMeshAreaData& area : m_Areas)
        area.cost = 1.0f;
    m_Areas[0].name = "Walkable";
    m_Areas[1].name = "Not Walkable";
    m_Areas[2].name = "Jump";
    // Has to come after the loop, which would otherwise put this cost back to 1.
    m_Areas[2].cost = 2.0f;
}

float NavMeshAreas::GetAreaCost(int index) const
{
    // The unsigned casts cover both ends in one test: -1 becomes 4294967295, which is not below
    // 32, so it is rejected just like 32.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(kAreaCount))
    {
        LogError("Index out of bounds");
        return 0.0f;
    }
    return m_Areas[index].cost;
}

template <class TransferFunction> void NavMeshAreas::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // The fixed table travels as a vector, so stored data may hold fewer or more entries than the
    // table; a write puts out all 32.
    std::vector<NavMeshAreaData> areas(std::begin(m_Areas), std::end(m_Areas));
    transfer.Transfer(areas, "areas", kMetaScriptVisible);
    if constexpr (TransferFunction::kIsReading)
    {
        // Only the converting reader can report the field as absent, and then the table is left as
        // it was. The question concerns the last field read, so no other transfer may come
        // between.
        bool found = true;
        if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
            found = transfer.DidReadLastField();
        // The smaller count wins: 3 stored entries replace areas 0 to 2 and leave 3 to 31 alone,
        // while of 40 entries the last 8 are dropped.
        if (found)
            std::copy_n(areas.begin(), std::min<size_t>(areas.size(), kAreaCount), std::begin(m_Areas));
    }
    // Area 0 was called "Default" by older data.
    if (m_Areas[0].name == "Default")
        m_Areas[0].name = "Walkable";
}

// The cast is unchecked, so this slot must hold a NavMeshAreas; a null manager comes back as null.
NavMeshAreas* GetNavMeshAreas() { return static_cast<NavMeshAreas*>(GetManagerFromContext(kNavMeshAreasSlot)); }

IMPLEMENT_OBJECT_TRANSFERS(NavMeshAreas)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(NavMeshAreas);
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(NavMeshAreaData);
