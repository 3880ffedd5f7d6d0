// Hand-made navigation tiles and counting allocation hooks for the tests.
#include "Tests/Support/NavTestTiles.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "Runtime/Navigation/NavMesh/NavMeshTileFormat.h"

using namespace MoxelNav;

namespace
{
// Negative means no limit, 0 means the next alloc fails, and a positive value is how many more may
// succeed.
int g_AllocsLeft = -1;
bool g_FailRealloc = false;
int g_LiveBlocks = 0;

void* TestAlloc(size_t size)
{
    // After failAllocsAfter(2) the count goes 2, 1, 0 over two good calls. The third gets null,
    // and the count stays at 0 until it is set again.
    if (g_AllocsLeft == 0)
        return nullptr;
    if (g_AllocsLeft > 0)
        --g_AllocsLeft;
    ++g_LiveBlocks;
    // malloc(0) may return null, which a caller would take for a failed allocation, so at least
    // one byte is asked for.
    return std::malloc(size > 0 ? size : 1);
}

void TestFree(void* pointer)
{
    --g_LiveBlocks;
    std::free(pointer);
}

void* TestRealloc(void* pointer, size_t size)
{
    // A realloc is tested against the spent budget but never draws on it. When it is refused, the
    // old block is still valid and still counted, as with the standard realloc.
    if (g_FailRealloc && g_AllocsLeft == 0)
        return nullptr;
    // Growing from null hands out a new block; resizing an existing one leaves the live count
    // alone.
    if (pointer == nullptr)
        ++g_LiveBlocks;
    return std::realloc(pointer, size);
}
}  // namespace

// The previous hooks are read in the initializer, before the body replaces them. The counters are
// globals shared by every scope, so a new scope clears the budget and the live count that an
// earlier one left.
ScopedNavTestHooks::ScopedNavTestHooks() : m_Previous(GetNavAllocHooks())
{
    allowAllocs();
    g_LiveBlocks = 0;
    SetNavAllocHooks({&TestAlloc, &TestFree, &TestAlloc, &TestFree, &TestRealloc});
}

ScopedNavTestHooks::~ScopedNavTestHooks()
{
    allowAllocs();
    SetNavAllocHooks(m_Previous);
}

void ScopedNavTestHooks::failAllocsAfter(int count, bool reallocToo)
{
    g_AllocsLeft = count;
    g_FailRealloc = reallocToo;
}

void ScopedNavTestHooks::allowAllocs()
{
    g_AllocsLeft = -1;
    g_FailRealloc = false;
}

int ScopedNavTestHooks::liveBlocks() { return g_LiveBlocks; }

NavTileSource GridTileSource(const GridTileLayout& layout)
{
    NavTileSource source;
    source.tileX = layout.tileX;
    source.tileY = layout.tileY;
    source.cellSize = layout.cellSize;
    source.withTree = layout.withTree;
    const float step = layout.tileSize / static_cast<float>(layout.cells);
    const float x0 = layout.tileX * layout.tileSize, z0 = layout.tileY * layout.tileSize;
    source.bmin[0] = x0;
    source.bmin[2] = z0;
    source.bmax[0] = x0 + layout.tileSize;
    source.bmax[2] = z0 + layout.tileSize;
    const int n = layout.cells;
    // Vertices are numbered row by row, n + 1 to a row, in the order the loop below adds them.
    // With 4 cells a side, corner (1, 2) is 2 * 5 + 1 = 11.
    auto corner = [&](int i, int j) {
        return static_cast<uint16_t>(j * (n + 1) + i);
    };
    for (int j = 0; j <= n; ++j)
    {
        for (int i = 0; i <= n; ++i)
        {
            const float x = x0 + i * step, z = z0 + j * step;
            source.verts.insert(source.verts.end(), {x, layout.height(x, z), z});
        }
    }
    // Present cells get their numbers before any polygon is built, since a cell's north and east
    // neighbours come later in the walk. The right side of the assignment is evaluated first, so
    // size() is read before the new entry exists and numbering starts at 0.
    std::map<std::pair<int, int>, int> index;
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            if (layout.present(i, j))
                index[{i, j}] = static_cast<int>(index.size());
        }
    }
    // Gives a portal with its side code beyond the tile's border, 0 for a hole, and otherwise the
    // polygon number plus one, so that polygon 0 can be told from no neighbour.
    auto neighbour = [&](int i, int j, uint16_t borderSide) -> uint16_t {
        if (i < 0 || j < 0 || i >= n || j >= n)
            return static_cast<uint16_t>(kNavPortalFlag | borderSide);
        const auto found = index.find({i, j});
        return found == index.end() ? 0 : static_cast<uint16_t>(found->second + 1);
    };
    for (int j = 0; j < n; ++j)
    {
        for (int i = 0; i < n; ++i)
        {
            if (!layout.present(i, j))
                continue;
            NavTileSource::Polygon poly;
            // The corners run so that edge k, from corner k to the next, is west, north, east,
            // south. The neighbours below must keep that same order.
            poly.verts = {corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)};
            poly.neis = {neighbour(i - 1, j, 4), neighbour(i, j + 1, 2), neighbour(i + 1, j, 0),
                         neighbour(i, j - 1, 6)};
            poly.area = layout.area(i, j);
            // Added in the same walk that filled the index, so each polygon's position equals the
            // number its neighbours refer to.
            source.polys.push_back(poly);
        }
    }
    return source;
}

std::vector<unsigned char> GridTile(const GridTileLayout& layout) { return WriteNavTile(GridTileSource(layout)); }

unsigned char* HookOwnedCopy(const std::vector<unsigned char>& blob)
{
    auto* copy = static_cast<unsigned char*>(NavAlloc(blob.size()));
    std::memcpy(copy, blob.data(), blob.size());
    return copy;
}

NavMeshParams TestNavParams(float tileSize) { return NavMeshParams{tileSize, 2.0f, 0.5f, 0.4f, 0.1f}; }
