// Fuzz target: carving one navigation tile. The input is a tile blob and
// shape records. The blob is the input's bytes as they are (selector bit
// 0), a shaped tile brought into range (bit 1), or else a grid tile of the
// tile writer with detail meshes, the input XORed over its bytes. Only a
// tile that addTile accepts is carved, as carving only reads baked tiles
// addTile accepted; only finite shapes reach it, as PrepareCarving skips
// the others. CarveTile must answer a status; a tile it writes is given
// to addTile, which takes it or refuses it, and the mesh is then queried.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Fuzz/FuzzHarness.h"
#include "Fuzz/FuzzNavTileBytes.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/Carving/NavMeshCarving.h"
#include "Runtime/Navigation/NavMesh/NavMeshQuery.h"
#include "Runtime/Navigation/ObstacleShapes.h"
#include "Tools/NavTileWriter/NavTileWriter.h"

namespace
{
constexpr float kTileSize = 4.0f;
constexpr float kHeight = 2.0f;
constexpr float kRadius = 0.5f;
constexpr int kMaxShapes = 8;
constexpr int kCells = 4;

std::vector<unsigned char> g_GridTile;

// Cells of 1 m on a gentle slope, each with a detail vertex raised at its
// middle and four detail triangles.
std::vector<unsigned char> GridTile()
{
    NavTileSource source;
    source.bmax[0] = source.bmax[2] = kTileSize;
    for (int j = 0; j <= kCells; ++j)
    {
        for (int i = 0; i <= kCells; ++i)
            source.verts.insert(source.verts.end(), {float(i), 0.1f * float(i), float(j)});
    }
    const auto corner = [](int i, int j) {
        return static_cast<uint16_t>(j * (kCells + 1) + i);
    };
    for (int j = 0; j < kCells; ++j)
    {
        for (int i = 0; i < kCells; ++i)
        {
            NavTileSource::Polygon poly;
            poly.verts = {corner(i, j), corner(i, j + 1), corner(i + 1, j + 1), corner(i + 1, j)};
            const auto cell = [](int x, int z) {
                return static_cast<uint16_t>(z * kCells + x + 1);
            };
            poly.neis = {i > 0 ? cell(i - 1, j) : uint16_t{0x8004}, j + 1 < kCells ? cell(i, j + 1) : uint16_t{0x8002},
                         i + 1 < kCells ? cell(i + 1, j) : uint16_t{0x8000}, j > 0 ? cell(i, j - 1) : uint16_t{0x8006}};
            source.polys.push_back(poly);
            NavTileSource::Detail detail;
            detail.verts = {float(i) + 0.5f, 0.1f * (float(i) + 0.5f) + 0.05f, float(j) + 0.5f};
            detail.tris = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
            source.details.push_back(detail);
        }
    }
    return WriteNavTile(source);
}

float FloatOf(FuzzNavTileBytes::Reader& in)
{
    uint32_t bits = 0;
    for (int k = 0; k < 4; ++k)
        bits |= static_cast<uint32_t>(in.byte()) << (8 * k);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// A shape record: kind, center and extents as raw floats, and the axes of
// a yaw and a tilt, each one byte of a turn.
CarveShape ShapeOf(FuzzNavTileBytes::Reader& in)
{
    CarveShape shape{};
    shape.shape = in.byte() % 3;
    shape.center = Vector3f(FloatOf(in), FloatOf(in), FloatOf(in));
    shape.extents = Vector3f(FloatOf(in), FloatOf(in), FloatOf(in));
    const float yaw = static_cast<float>(in.byte()) * (6.2831853f / 256.0f);
    const float tilt = static_cast<float>(in.byte()) * (6.2831853f / 256.0f);
    const float cy = std::cos(yaw), sy = std::sin(yaw), ct = std::cos(tilt), st = std::sin(tilt);
    shape.axisX = Vector3f(cy, 0.0f, -sy);
    shape.axisY = Vector3f(sy * st, ct, cy * st);
    shape.axisZ = Vector3f(sy * ct, -st, cy * ct);
    const Vector3f half = shape.shape == 0
                              ? CapsuleWorldHalfExtents(shape.extents, shape.axisX, shape.axisY, shape.axisZ)
                              : BoxWorldHalfExtents(shape.extents, shape.axisX, shape.axisY, shape.axisZ);
    shape.bounds.min = shape.center - half;
    shape.bounds.max = shape.center + half;
    return shape;
}

void QueryAcross(MoxelNav::dtNavMesh& mesh)
{
    MoxelNav::dtNavMeshQuery* query = MoxelNav::dtNavMeshQuery::create(&mesh, 128);
    if (query == nullptr)
        return;
    const MoxelNav::dtQueryFilter filter = MoxelNav::MakeUniformQueryFilter(0xFFFFFFFFu);
    const float extent[] = {2, 4, 2};
    const float a[] = {0.5f, 0.2f, 0.5f}, b[] = {3.5f, 0.3f, 3.5f};
    MoxelNav::NavPolyRef start = 0, end = 0;
    float pa[3], pb[3];
    query->findNearestPoly(a, extent, filter, &start, pa);
    query->findNearestPoly(b, extent, filter, &end, pb);
    query->beginPathSearch(start, end, pa, pb, filter);
    query->stepPathSearch(4096, nullptr);
    int count = 0;
    query->endPathSearch(&count);
    MoxelNav::NavPolyRef path[64];
    query->copyPathSearchResult(path, &count, 64);
    if (count > 0)
    {
        float points[3 * 32];
        uint8_t flags[32];
        MoxelNav::NavPolyRef refs[32];
        int n = 0;
        query->buildStraightPath(pa, pb, path, count, points, flags, refs, &n, 32);
    }
    MoxelNav::dtNavMeshQuery::destroy(query);
}
}  // namespace

void FuzzSetUp()
{
    FuzzNavTileBytes::InstallMallocHooks();
    g_GridTile = GridTile();
    FuzzCheck(!g_GridTile.empty());
}

void FuzzOneInput(const FuzzInput& input)
{
    FuzzNavTileBytes::Reader in{input.bytes, input.size};
    std::vector<uint32_t> words;
    if ((input.selector & 1) != 0)
        words = FuzzNavTileBytes::RawTile(in, std::min<size_t>(input.size, 4u * in.byte() + 72u));
    else if ((input.selector & 2) != 0)
    {
        words = FuzzNavTileBytes::ShapedTile(in, 0);
        FuzzNavTileBytes::Repair(words);
    }
    else
    {
        words.resize(g_GridTile.size() / 4);
        std::memcpy(words.data(), g_GridTile.data(), g_GridTile.size());
        const size_t xored = std::min<size_t>(in.byte(), g_GridTile.size());
        auto* bytes = reinterpret_cast<unsigned char*>(words.data());
        for (size_t i = 0; i < xored; ++i)
            bytes[i] ^= in.byte();
    }
    std::vector<CarveShape> shapes;
    while (in.at < in.size && shapes.size() < kMaxShapes)
    {
        const CarveShape shape = ShapeOf(in);
        if (IsFiniteShape(shape))
            shapes.push_back(shape);
    }

    MoxelNav::dtNavMesh* mesh = MoxelNav::dtNavMesh::create();
    if (MoxelNav::NavStatusFailed(mesh->init({kTileSize, kHeight, kRadius, 0.4f, 0.1f})))
    {
        MoxelNav::dtNavMesh::destroy(mesh);
        return;
    }
    auto* baked = reinterpret_cast<unsigned char*>(words.data());
    const int bakedSize = static_cast<int>(words.size() * 4);
    MoxelNav::NavPolyRef bakedRef = 0;
    if (MoxelNav::NavStatusFailed(mesh->addTile(baked, bakedSize, 0, 1, &bakedRef)))
    {
        MoxelNav::dtNavMesh::destroy(mesh);
        return;
    }
    unsigned char* carved = nullptr;
    int carvedSize = 0;
    const CarveStatus status = CarveTile(carved, carvedSize, baked, bakedSize, static_cast<int>(shapes.size()),
                                         shapes.data(), kHeight, kRadius, kTileSize);
    FuzzCheck(status == kCarveWritten || status == kCarveUnchanged || status == kCarveFailed);
    FuzzCheck(carved == nullptr || (status == kCarveWritten && carvedSize > 0));
    if (status == kCarveWritten)
    {
        FuzzCheck(MoxelNav::NavStatusSucceeded(mesh->removeTile(bakedRef, nullptr, nullptr)));
        bakedRef = 0;
        MoxelNav::NavPolyRef carvedRef = 0;
        if (carved != nullptr &&
            MoxelNav::NavStatusFailed(mesh->addTile(carved, carvedSize, MoxelNav::NavTileFreeData, 1, &carvedRef)))
            MoxelNav::NavFree(carved);
    }
    QueryAcross(*mesh);
    MoxelNav::dtNavMesh::destroy(mesh);
}
