// Cooking a cloth fabric: the triangle edges become the vertical and
// horizontal distance phases (by their angle to gravity), the far corners of
// each pair of triangles sharing an edge the bending phase, and every free
// particle gets a tether to its nearest fixed particle, measured along the
// edges when geodesic tethers are asked for.
#include <algorithm>
#include <cmath>
#include <map>
#include <queue>

#include "Platform/PhysicsKit/ClothInternals.h"

namespace physx
{
namespace
{
PxU32 IndexAt(const PxClothMeshDesc& desc, PxU32 i)
{
    const auto* bytes = static_cast<const uint8_t*>(desc.triangles.data);
    const PxU32 triangle = i / 3;
    const PxU32 corner = i % 3;
    if ((desc.flags & PxMeshFlag::e16_BIT_INDICES) != 0)
        return reinterpret_cast<const uint16_t*>(bytes + triangle * desc.triangles.stride)[corner];
    return reinterpret_cast<const PxU32*>(bytes + triangle * desc.triangles.stride)[corner];
}

btVector3 PointAt(const PxClothMeshDesc& desc, PxU32 i)
{
    const auto* bytes = static_cast<const uint8_t*>(desc.points.data) + i * desc.points.stride;
    return kit::ToBullet(*reinterpret_cast<const PxVec3*>(bytes));
}

PxReal InvMassAt(const PxClothMeshDesc& desc, PxU32 i)
{
    if (desc.invMasses.data == nullptr)
        return 1.0f;
    return *reinterpret_cast<const PxReal*>(static_cast<const uint8_t*>(desc.invMasses.data) +
                                            i * desc.invMasses.stride);
}

using Edge = std::pair<PxU32, PxU32>;

Edge MakeEdge(PxU32 a, PxU32 b) { return a < b ? Edge(a, b) : Edge(b, a); }

void AddTethers(kit::FabricImpl& fabric, const PxClothMeshDesc& desc, const std::map<Edge, std::vector<PxU32>>& edges,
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
    for (const auto& [edge, unused] : edges)
    {
        const PxReal length = PointAt(desc, edge.first).distance(PointAt(desc, edge.second));
        neighbours[edge.first].emplace_back(edge.second, length);
        neighbours[edge.second].emplace_back(edge.first, length);
    }
    std::vector<PxReal> distance(count, PX_MAX_F32);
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
    while (!open.empty())
    {
        const auto [d, i] = open.top();
        open.pop();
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
    for (PxU32 i = 0; i < count; ++i)
        fabric.m_Tethers[i] = distance[i] < PX_MAX_F32 ? kit::FabricImpl::Tether{anchor[i], distance[i]}
                                                       : kit::FabricImpl::Tether{i, 0.0f};
}
}  // namespace

bool PxClothMeshDesc::isValid() const
{
    if (points.count == 0 || points.data == nullptr || points.stride < sizeof(PxVec3))
        return false;
    if (invMasses.data != nullptr && invMasses.stride < sizeof(PxReal))
        return false;
    if (quads.count != 0)
        return false;
    if (triangles.count == 0 || triangles.data == nullptr)
        return false;
    const PxU32 indexBytes = (flags & PxMeshFlag::e16_BIT_INDICES) != 0 ? 2 : 4;
    return triangles.stride >= 3 * indexBytes;
}

PxClothFabric* PxClothFabricCreate(PxPhysics&, const PxClothMeshDesc& desc, const PxVec3& gravityDir,
                                   bool useGeodesicTether)
{
    if (!desc.isValid())
    {
        PX_KIT_INVALID_PARAMETER("PxClothFabricCreate: invalid cloth mesh description");
        return nullptr;
    }
    std::map<Edge, std::vector<PxU32>> edges;  // edge -> far corners of its triangles
    for (PxU32 t = 0; t < desc.triangles.count; ++t)
    {
        const PxU32 corners[3] = {IndexAt(desc, 3 * t), IndexAt(desc, 3 * t + 1), IndexAt(desc, 3 * t + 2)};
        for (PxU32 c : corners)
        {
            if (c >= desc.points.count)
            {
                PX_KIT_INVALID_PARAMETER("PxClothFabricCreate: triangle index out of range");
                return nullptr;
            }
        }
        for (int e = 0; e < 3; ++e)
            edges[MakeEdge(corners[e], corners[(e + 1) % 3])].push_back(corners[(e + 2) % 3]);
    }
    auto* fabric = kit::New<kit::FabricImpl>(desc.points.count);
    if (fabric == nullptr)
        return nullptr;
    btVector3 down = kit::ToBullet(gravityDir);
    down = down.length2() > 0.0f ? down.normalized() : btVector3(0.0f, 0.0f, 0.0f);
    for (const auto& [edge, far] : edges)
    {
        const btVector3 a = PointAt(desc, edge.first);
        const btVector3 b = PointAt(desc, edge.second);
        const PxReal rest = a.distance(b);
        // Vertical when the edge runs more along gravity than across it.
        const PxReal along = std::fabs((b - a).dot(down));
        const bool vertical = along > ((b - a) - down * (b - a).dot(down)).length();
        fabric->m_Phases[vertical ? PxClothFabricPhaseType::eVERTICAL : PxClothFabricPhaseType::eHORIZONTAL].push_back(
            {edge.first, edge.second, rest});
        for (size_t i = 0; i < far.size(); ++i)
            for (size_t j = i + 1; j < far.size(); ++j)
                if (far[i] != far[j])
                    fabric->m_Phases[PxClothFabricPhaseType::eBENDING].push_back(
                        {far[i], far[j], PointAt(desc, far[i]).distance(PointAt(desc, far[j]))});
    }
    AddTethers(*fabric, desc, edges, useGeodesicTether);
    return fabric;
}

namespace kit
{
PxU32 FabricImpl::getNbConstraints(PxClothFabricPhaseType::Enum type) const
{
    return type > PxClothFabricPhaseType::eINVALID && type < PxClothFabricPhaseType::eCOUNT
               ? static_cast<PxU32>(m_Phases[type].size())
               : 0;
}

PxU32 FabricImpl::getNbTethers() const
{
    return static_cast<PxU32>(std::count_if(m_Tethers.begin(), m_Tethers.end(), [this](const Tether& tether) {
        return tether.anchor != static_cast<PxU32>(&tether - m_Tethers.data());
    }));
}
}  // namespace kit
}  // namespace physx
