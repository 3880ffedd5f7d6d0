// Cooking a cloth fabric: the triangle and quad edges become the vertical
// and horizontal distance phases (by their angle to gravity), the diagonals
// of each quad the shearing phase, the far corners of each pair of
// triangles sharing an edge (and, across an edge two quads share, the
// corners one step beyond it on either side) the bending phase, and every
// free particle gets a tether to its nearest fixed particle, measured along
// the edges when geodesic tethers are asked for.
#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>

#include "Platform/PhysicsKit/ClothInternals.h"

namespace physx
{
namespace
{
// Corner `corner` of primitive `primitive` (a triangle or a quad) of the
// description's index array `primitives`.
PxU32 IndexAt(const PxClothMeshDesc& desc, const PxBoundedData& primitives, PxU32 primitive, PxU32 corner)
{
    // The stride steps between primitives and may exceed the size of their corners; the flag sets
    // the width of each index.
    const auto* bytes = static_cast<const uint8_t*>(primitives.data) + primitive * primitives.stride;
    if ((desc.flags & PxMeshFlag::e16_BIT_INDICES) != 0)
        return reinterpret_cast<const uint16_t*>(bytes)[corner];
    return reinterpret_cast<const PxU32*>(bytes)[corner];
}

btVector3 PointAt(const PxClothMeshDesc& desc, PxU32 i)
{
    const auto* bytes = static_cast<const uint8_t*>(desc.points.data) + i * desc.points.stride;
    return kit::ToBullet(*reinterpret_cast<const PxVec3*>(bytes));
}

// Without an inverse mass array every particle counts as free, so AddTethers finds no fixed
// particle and adds no tethers.
PxReal InvMassAt(const PxClothMeshDesc& desc, PxU32 i)
{
    if (desc.invMasses.data == nullptr)
        return 1.0f;
    return *reinterpret_cast<const PxReal*>(static_cast<const uint8_t*>(desc.invMasses.data) +
                                            i * desc.invMasses.stride);
}

using Edge = std::pair<PxU32, PxU32>;

// Puts the smaller index first, so primitives that walk a shared edge in opposite directions find
// the same key: (7, 3) and (3, 7) both become (3, 7).
Edge MakeEdge(PxU32 a, PxU32 b) { return a < b ? Edge(a, b) : Edge(b, a); }

// What one edge's primitives hold beside it: each triangle's far corner,
// and for each quad the corners next to the edge's first and second end.
struct EdgeNeighbours
{
    std::vector<PxU32> farCorners;
    std::vector<Edge> quadSides;
};

// The range check here is what lets later code pass corners to PointAt unchecked. After false,
// `corners` may be only partly filled.
bool ReadCorners(const PxClothMeshDesc& desc, const PxBoundedData& primitives, PxU32 primitive, PxU32 count,
                 PxU32* corners)
{
    for (PxU32 c = 0; c < count; ++c)
    {
        corners[c] = IndexAt(desc, primitives, primitive, c);
        if (corners[c] >= desc.points.count)
            return false;
    }
    return true;
}

// Slot i of the tethers belongs to particle i, and a particle that is its own anchor has no
// tether; getNbTethers relies on this. With no fixed particle the array stays empty.
void AddTethers(kit::FabricImpl& fabric, const PxClothMeshDesc& desc, const std::map<Edge, EdgeNeighbours>& edges,
                bool geodesic)
{
    const PxU32 count = desc.points.count;
    std::vector<PxU32> fixed;
    for (PxU32 i = 0; i < count; ++i)
        if (InvMassAt(desc, i) <= 0.0f)
            fixed.push_back(i);
    if (fixed.empty())
        return;
    fabric.m_Tethers.resize(count);
    if (!geodesic)
    {
        for (PxU32 i = 0; i < count; ++i)
        {
            kit::FabricImpl::Tether best{i, 0.0f};
            PxReal bestDistance = PX_MAX_F32;
            for (PxU32 anchor : fixed)
            {
                const PxReal distance = PointAt(desc, i).distance(PointAt(desc, anchor));
                // The strict comparison gives a tie to the fixed particle with the lower index.
                // This search measures straight lines and compares every particle with every fixed
                // one.
                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    best = {anchor, distance};
                }
            }
            fabric.m_Tethers[i] = best;
        }
        return;
    }
    // Dijkstra from every fixed particle at once over the edge graph.
    std::vector<std::vector<std::pair<PxU32, PxReal>>> neighbours(count);
    // The graph holds only the sides of triangles and quads, not the quad diagonals: across a lone
    // unit quad the opposite corner is 2 away, not 1.41.
    for (const auto& [edge, unused] : edges)
    {
        const PxReal length = PointAt(desc, edge.first).distance(PointAt(desc, edge.second));
        neighbours[edge.first].emplace_back(edge.second, length);
        neighbours[edge.second].emplace_back(edge.first, length);
    }
    std::vector<PxReal> distance(count, PX_MAX_F32);
    // Each particle starts as its own anchor; one that a path reaches takes over the anchor of the
    // particle before it.
    std::vector<PxU32> anchor(count);
    for (PxU32 i = 0; i < count; ++i)
        anchor[i] = i;
    using Entry = std::pair<PxReal, PxU32>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    for (PxU32 i : fixed)
    {
        distance[i] = 0.0f;
        open.emplace(0.0f, i);
    }
    // std::greater puts the smallest distance on top, so paths grow outwards from all fixed
    // particles together and each particle ends with the nearest one along the edges.
    while (!open.empty())
    {
        const auto [d, i] = open.top();
        open.pop();
        // A shorter path adds a new entry and leaves the old one queued. If a particle was queued
        // at 5 and then at 3, the entry with 5 comes up later and is skipped here.
        if (d > distance[i])
            continue;
        for (const auto& [j, length] : neighbours[i])
        {
            if (d + length < distance[j])
            {
                distance[j] = d + length;
                anchor[j] = anchor[i];
                open.emplace(distance[j], j);
            }
        }
    }
    // A piece of cloth with no path to a fixed particle keeps the maximum distance, and its
    // particles get themselves as anchor, meaning no tether.
    for (PxU32 i = 0; i < count; ++i)
        fabric.m_Tethers[i] = distance[i] < PX_MAX_F32 ? kit::FabricImpl::Tether{anchor[i], distance[i]}
                                                       : kit::FabricImpl::Tether{i, 0.0f};
}
}  // namespace

// Checks counts, pointers and strides only; the index values are checked while PxClothFabricCreate
// reads the corners.
bool PxClothMeshDesc::isValid() const
{
    if (points.count == 0 || points.data == nullptr || points.stride < sizeof(PxVec3))
        return false;
    if (invMasses.data != nullptr && invMasses.stride < sizeof(PxReal))
        return false;
    if (triangles.count == 0 && quads.count == 0)
        return false;
    // A stride must cover one whole primitive: at least 6 bytes per triangle and 8 per quad with
    // 16-bit indices, 12 and 16 with 32-bit ones.
    const PxU32 indexBytes = (flags & PxMeshFlag::e16_BIT_INDICES) != 0 ? 2 : 4;
    if (triangles.count != 0 && (triangles.data == nullptr || triangles.stride < 3 * indexBytes))
        return false;
    return quads.count == 0 || (quads.data != nullptr && quads.stride >= 4 * indexBytes);
}

// First gathers every edge with its neighbours, then fills the phases from that map, and the
// tethers last. Invalid input, or a fabric that can't be allocated, gives null.
PxClothFabric* PxClothFabricCreate(PxPhysics&, const PxClothMeshDesc& desc, const PxVec3& gravityDir,
                                   bool useGeodesicTether)
{
    if (!desc.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxClothFabricCreate: invalid cloth mesh description");
        return nullptr;
    }
    std::map<Edge, EdgeNeighbours> edges;
    std::vector<Edge> diagonals;
    for (PxU32 t = 0; t < desc.triangles.count; ++t)
    {
        PxU32 corners[3];
        if (!ReadCorners(desc, desc.triangles, t, 3, corners))
        {
            PX_KIT_INVALID_PARAMETER("PxClothFabricCreate: triangle index out of range");
            return nullptr;
        }
        // Side e runs from corner e to the next, so the remaining corner is e + 2. Triangle (4, 2,
        // 9) files 9 under edge (2, 4) for e = 0.
        for (int e = 0; e < 3; ++e)
            edges[MakeEdge(corners[e], corners[(e + 1) % 3])].farCorners.push_back(corners[(e + 2) % 3]);
    }
    for (PxU32 q = 0; q < desc.quads.count; ++q)
    {
        PxU32 corners[4];
        if (!ReadCorners(desc, desc.quads, q, 4, corners))
        {
            PX_KIT_INVALID_PARAMETER("PxClothFabricCreate: quad index out of range");
            return nullptr;
        }
        for (int e = 0; e < 4; ++e)
        {
            const PxU32 from = corners[e];
            const PxU32 to = corners[(e + 1) % 4];
            // The corner beyond `from` away from `to`, and beyond `to` away from `from`.
            const PxU32 besideFrom = corners[(e + 3) % 4];
            const PxU32 besideTo = corners[(e + 2) % 4];
            // The pair is swapped together with the key, so its first corner is always beside the
            // smaller index. Quad (5, 1, 2, 6) at e = 0 has key (1, 5) and stores (2, 6): 2 is
            // next to 1, and 6 next to 5.
            edges[MakeEdge(from, to)].quadSides.push_back(from < to ? Edge(besideFrom, besideTo)
                                                                    : Edge(besideTo, besideFrom));
        }
        diagonals.push_back(MakeEdge(corners[0], corners[2]));
        diagonals.push_back(MakeEdge(corners[1], corners[3]));
    }
    // Created only after all primitives were read, so the error returns above have no fabric to
    // release.
    auto* fabric = kit::New<kit::FabricImpl>(desc.points.count);
    if (fabric == nullptr)
        return nullptr;
    std::set<Edge> constrained;
    // A pair of particles gets one constraint over all phases, and the first phase to add it wins,
    // so the order of the loops below matters: a diagonal that is also a triangle's side stays
    // vertical or horizontal. The rest length is the distance between the points as described.
    auto add = [&](PxClothFabricPhaseType::Enum type, PxU32 a, PxU32 b) {
        if (a != b && constrained.insert(MakeEdge(a, b)).second)
            fabric->m_Phases[type].push_back({a, b, PointAt(desc, a).distance(PointAt(desc, b))});
    };
    btVector3 down = kit::ToBullet(gravityDir);
    // Without a gravity direction `down` is zero, the comparison below is never true, and all
    // edges become horizontal.
    down = down.length2() > 0.0f ? down.normalized() : btVector3(0.0f, 0.0f, 0.0f);
    for (const auto& [edge, neighbours] : edges)
    {
        const btVector3 along = PointAt(desc, edge.second) - PointAt(desc, edge.first);
        // Vertical when the edge runs more along gravity than across it.
        const PxReal downward = std::fabs(along.dot(down));
        // The right side is the edge's length across gravity. With down (0, -1, 0), an edge of (3,
        // 4, 0) has 4 along and 3 across, so it is vertical.
        const bool vertical = downward > (along - down * along.dot(down)).length();
        add(vertical ? PxClothFabricPhaseType::eVERTICAL : PxClothFabricPhaseType::eHORIZONTAL, edge.first,
            edge.second);
    }
    for (const Edge& diagonal : diagonals)
        add(PxClothFabricPhaseType::eSHEARING, diagonal.first, diagonal.second);
    for (const auto& [edge, neighbours] : edges)
    {
        const std::vector<PxU32>& far = neighbours.farCorners;
        // A border edge has one far corner and adds nothing; three triangles on one edge give
        // three pairs.
        for (size_t i = 0; i < far.size(); ++i)
            for (size_t j = i + 1; j < far.size(); ++j)
                add(PxClothFabricPhaseType::eBENDING, far[i], far[j]);
        const std::vector<Edge>& sides = neighbours.quadSides;
        // Joins corners on the same end of the edge, so each constraint runs straight across it.
        // An edge shared by a triangle and a quad gets no bending pair, as the two lists are kept
        // apart.
        for (size_t i = 0; i < sides.size(); ++i)
            for (size_t j = i + 1; j < sides.size(); ++j)
            {
                add(PxClothFabricPhaseType::eBENDING, sides[i].first, sides[j].first);
                add(PxClothFabricPhaseType::eBENDING, sides[i].second, sides[j].second);
            }
    }
    AddTethers(*fabric, desc, edges, useGeodesicTether);
    return fabric;
}

namespace kit
{
// The range check guards the array index: eINVALID, eCOUNT and anything beyond them answer 0.
PxU32 FabricImpl::getNbConstraints(PxClothFabricPhaseType::Enum type) const
{
    return type > PxClothFabricPhaseType::eINVALID && type < PxClothFabricPhaseType::eCOUNT
               ? static_cast<PxU32>(m_Phases[type].size())
               : 0;
}

PxU32 FabricImpl::getNbTethers() const
{
    // The tether's address gives its particle index, so the lambda must take it by reference; a
    // copy would have an unrelated address.
    return static_cast<PxU32>(std::count_if(m_Tethers.begin(), m_Tethers.end(), [this](const Tether& tether) {
        return tether.anchor != static_cast<PxU32>(&tether - m_Tethers.data());
    }));
}
}  // namespace kit
}  // namespace physx
