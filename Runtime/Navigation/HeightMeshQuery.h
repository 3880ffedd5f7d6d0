// HeightMeshQuery: the exact ground under a point, from the height meshes
// and terrain heightmaps of every loaded navigation data set. A point is
// lifted by the agents' climb and moved down onto the highest ground in a
// square column of one cell around it.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Navigation/NavMeshData.h"

class HeightMeshQuery
{
public:
    HeightMeshQuery() = default;
    virtual ~HeightMeshQuery() = default;
    HeightMeshQuery(const HeightMeshQuery&) = delete;
    HeightMeshQuery& operator=(const HeightMeshQuery&) = delete;

    // The manager passes walkableClimb * 1.05; the radius is at least 0.001.
    void Init(float lift, float cellSize);
    float GetLift() const { return m_Lift; }
    float GetSampleRadius() const { return m_SampleRadius; }

    // Keeps references to the lists (the data set outlives its entry) when
    // either is not empty. A height mesh whose indices, leaf ranges, skips
    // or numbers the query could not follow safely is left out, with an
    // error naming the asset.
    void SetSurface(uint32_t surfaceId, const std::vector<HeightMeshData>& heightMeshes,
                    const std::vector<HeightmapData>& heightmaps, const char* assetName = "");
    void RemoveSurface(uint32_t surfaceId);
    bool HasSurface(uint32_t surfaceId) const { return m_Surfaces.count(surfaceId) != 0; }
    // Height meshes kept for the surface (0 without the surface).
    int HeightMeshCount(uint32_t surfaceId) const;

    // True when ground was found; its height is then written into y.
    bool AdjustHeight(Vector3f& position) const;

private:
    struct Surface
    {
        std::vector<const HeightMeshData*> heightMeshes;
        const std::vector<HeightmapData>* heightmaps;
    };

    bool SampleHeightMeshes(const Vector3f& probe, float& height) const;
    bool SampleTerrains(const Vector3f& probe, float& height) const;

    std::map<uint32_t, Surface> m_Surfaces;
    float m_Lift = 0.0f;
    float m_SampleRadius = 0.0f;
};

// Empty for a height mesh the query can walk safely, else what is wrong.
const char* HeightMeshDataFault(const HeightMeshData& mesh);
