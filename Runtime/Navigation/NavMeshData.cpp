// The navigation data asset's stored form and the byte-order conversion of
// its tiles.
#include "Runtime/Navigation/NavMeshData.h"

#include <type_traits>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"
#include "Runtime/Navigation/NavigationManager.h"
#include "Runtime/Objects/NamedObjectTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// The five build parameters under their stored type name.
struct StoredNavMeshParams
{
    DECLARE_SERIALIZE(NavMeshParams)
    MoxelNav::NavMeshParams params;
};

// One reader type settles the answer at compile time, while the converting reader has to look at
// its flags at run time. Every other transfer, writers included, gets false, so saving never
// alters a tile.
template <class TransferFunction> constexpr bool ReadsOtherByteOrder(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, StreamedBinaryRead<true>>)
        return true;
    else if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        return (transfer.GetFlags() & kTransferSwapByteOrder) != 0;
    else
        return false;
}
}  // namespace

template <class TransferFunction> void StoredNavMeshParams::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(params.tileSize, "tileSize");
    transfer.Transfer(params.walkableHeight, "walkableHeight");
    transfer.Transfer(params.walkableRadius, "walkableRadius");
    transfer.Transfer(params.walkableClimb, "walkableClimb");
    transfer.Transfer(params.cellSize, "cellSize");
}

// A tile is stored as plain bytes, so the transfer cannot know where its multi-byte values lie and
// cannot swap them itself. The conversion therefore runs here, once the whole blob has been read.
template <class TransferFunction> void NavMeshTileData::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_MeshData);
    // A byte array can end at any offset, so the stream is aligned again before whatever follows
    // it.
    transfer.Align();
    if (ReadsOtherByteOrder(transfer))
        ConvertNavMeshTileToNative(m_MeshData);
}

template <class TransferFunction> void HeightmapData::Transfer(TransferFunction& transfer)
{
    TRANSFER(position);
    TRANSFER(terrainData);
}

template <class TransferFunction> void HeightMeshBVNode::Transfer(TransferFunction& transfer)
{
    TRANSFER(min);
    TRANSFER(max);
    TRANSFER(i);
    TRANSFER(n);
}

template <class TransferFunction> void HeightMeshData::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Vertices);
    TRANSFER(m_Indices);
    TRANSFER(m_Bounds);
    TRANSFER(m_Nodes);
}

// The two points take 24 bytes, the radius 4, the link type 2, and the area and direction 1 each:
// 32 in all, the size the header asserts.
template <class TransferFunction> void AutoOffMeshLinkData::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Start);
    TRANSFER(m_End);
    TRANSFER(m_Radius);
    TRANSFER(m_LinkType);
    TRANSFER(m_Area);
    TRANSFER(m_LinkDirection);
}

template <class TransferFunction> void NavMeshData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_NavMeshTiles);
    // The wrapper is a local copy: a write sends the current parameters through it, and a read
    // starts from them.
    StoredNavMeshParams params{m_NavMeshParams};
    transfer.Transfer(params, "m_NavMeshParams");
    // Without this copy back, the values just read would be lost with the local. Writers skip it
    // because nothing has changed.
    if constexpr (TransferFunction::kIsReading)
        m_NavMeshParams = params.params;
    TRANSFER(m_Heightmaps);
    TRANSFER(m_HeightMeshes);
    TRANSFER(m_OffMeshLinks);
}

// The manager must let go of the tiles while they still exist, since the live mesh uses them in
// place; the base class cleanup therefore comes last. With no manager there is nothing to unload.
void NavMeshData::CleanupBeforeDestroy()
{
    if (NavigationManager* manager = GetNavigationManager())
        manager->UnloadAllDataOf(*this);
    Super::CleanupBeforeDestroy();
}

void ConvertNavMeshTileToNative(DynamicArray<uint8_t>& data)
{
    if (data.empty())
        return;
    const int size = static_cast<int>(data.size());
    // The header goes first because the section swap relies on its counts being in native order
    // already. If this step fails, the sections are not touched.
    if (!MoxelNav::dtNavMeshHeaderSwapEndian(data.data(), size))
    {
        LogError("!dtNavMeshHeaderSwapEndian (&data[0])");
        return;
    }
    if (!MoxelNav::dtNavMeshDataSwapEndian(data.data(), size))
    {
        // The header goes back, so the blob stays as it was read.
        MoxelNav::dtNavMeshHeaderSwapEndian(data.data(), size);
        LogError("!dtNavMeshDataSwapEndian (&data[0], data.size ())");
    }
}

IMPLEMENT_OBJECT_TRANSFERS(NavMeshData)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(NavMeshData);
