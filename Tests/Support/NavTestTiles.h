// Navigation tiles made by hand for the tests: grids of unit-free square
// cells on one tile, with holes, areas and heights chosen per cell, written
// through the tile writer; and allocation hooks over malloc that can be
// told to fail.
#pragma once

#include <functional>
#include <vector>

#include "Runtime/Navigation/NavMesh/NavMeshContainer.h"
#include "Tools/NavTileWriter/NavTileWriter.h"

// Installs malloc-based hooks for its lifetime and restores the previous
// ones after. failAllocsAfter(n) lets n more alloc calls succeed, then fails
// every one (realloc too when told) until allowAllocs().
class ScopedNavTestHooks
{
public:
    ScopedNavTestHooks();
    ~ScopedNavTestHooks();
    ScopedNavTestHooks(const ScopedNavTestHooks&) = delete;
    ScopedNavTestHooks& operator=(const ScopedNavTestHooks&) = delete;

    static void failAllocsAfter(int count, bool reallocToo = false);
    static void allowAllocs();
    // Blocks handed out and not yet freed.
    static int liveBlocks();

private:
    MoxelNav::NavAllocHooks m_Previous;
};

struct GridTileLayout
{
    int tileX = 0;
    int tileY = 0;
    float tileSize = 4.0f;
    int cells = 4;  // cells per side
    // Whether cell (i, j) (i along x, j along z, inside the tile) exists.
    std::function<bool(int i, int j)> present = [](int, int) {
        return true;
    };
    std::function<uint8_t(int i, int j)> area = [](int, int) {
        return uint8_t{0};
    };
    // Height of a grid corner at world (x, z).
    std::function<float(float x, float z)> height = [](float, float) {
        return 0.0f;
    };
    float cellSize = 0.1f;
    bool withTree = true;
};

// Cell (i, j) is polygon number k in row-major order over the present cells
// (j outer, i inner). Edges of a cell: 0 west (x-), 1 north (z+), 2 east (x+),
// 3 south (z-); on the tile's border they are portals.
NavTileSource GridTileSource(const GridTileLayout& layout);
std::vector<unsigned char> GridTile(const GridTileLayout& layout);

// A copy of a blob in memory from the alloc hook, for NavTileFreeData.
unsigned char* HookOwnedCopy(const std::vector<unsigned char>& blob);

// A blob whose memory stays put (4-byte aligned) while a container uses it.
struct HeldTile
{
    std::vector<unsigned char> bytes;
    unsigned char* data() { return bytes.data(); }
    int size() const { return static_cast<int>(bytes.size()); }
};

MoxelNav::NavMeshParams TestNavParams(float tileSize = 4.0f);
