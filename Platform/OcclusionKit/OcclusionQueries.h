// OcclusionQueries: what the kit answers over loaded occlusion data. The
// camera query floods from the cells that hold the camera through the open
// portals that the view frustum reaches, and reports the visible cells, the
// static objects of those cells inside the frustum, and an occlusion buffer
// that answers any box. A camera in no cell sees every cell the frustum
// reaches. The light and shadow-caster queries test against the visible
// cells. Callers provide the memory of every result.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Platform/OcclusionKit/OcclusionData.h"

namespace OcclusionKit
{
// A plane keeps the side where dot(normal, point) + distance >= 0.
struct ClipPlane
{
    float normal[3];
    float distance;
};

constexpr int kFrustumPlaneCount = 6;
constexpr int kMaxExtraClipPlanes = 6;
constexpr int kMaxClipPlanes = kFrustumPlaneCount + kMaxExtraClipPlanes;

struct QueryCamera
{
    // Column-major, clip z from -w to w.
    float worldToClip[16];
    float position[3];
    ClipPlane extraPlanes[kMaxExtraClipPlanes];
    int extraPlaneCount = 0;
};

struct IndexList
{
    int* indices = nullptr;
    int capacity = 0;
    int count = 0;
};

// The visible cells of one camera query, with the planes that bound the view.
struct OcclusionBuffer
{
    const Tome* tome = nullptr;
    // One bit per cell of the data.
    uint32_t* visibleCells = nullptr;
    ClipPlane planes[kMaxClipPlanes];
    int planeCount = 0;
};

struct Visibility
{
    IndexList* objects = nullptr;
    IndexList* cells = nullptr;
    OcclusionBuffer* buffer = nullptr;
};

// Words of one bit per cell (or portal).
inline int BitWordCount(int bits) { return (bits + 31) / 32; }
inline bool TestBit(const uint32_t* words, int bit) { return (words[bit / 32] >> (bit % 32) & 1u) != 0; }
inline void SetBit(uint32_t* words, int bit) { words[bit / 32] |= 1u << (bit % 32); }
inline void ClearBit(uint32_t* words, int bit) { words[bit / 32] &= ~(1u << (bit % 32)); }

// The camera query writes the object list only with this flag.
constexpr int kQueryFlagObjects = 2;
// The only outcome the queries report.
constexpr int kQueryOutcomeOk = 0;

// The working memory every query needs.
constexpr size_t kQueryWorkMemorySize = 102400;

class Query
{
public:
    // Portal states: one bit per portal, set for open; none opens every portal.
    Query(const Tome& tome, const uint32_t* portalStates, void* workMemory, size_t workMemorySize);

    // The visible cells into the visibility's cell list and buffer; with
    // kQueryFlagObjects also this job's share of the visible static objects
    // (job i of n takes objects [i * count / n, (i + 1) * count / n)).
    int QueryCameraVisibility(const QueryCamera& camera, int flags, Visibility& visibility, int jobIndex,
                              int jobCount) const;

private:
    const Tome& m_Tome;
    const uint32_t* m_PortalStates;
    int* m_Stack;
};

// The box meets a visible cell, and the part inside that cell is inside the view.
bool IsBoxVisible(const OcclusionBuffer& buffer, const Box& box);
// ORs the other buffer's visible cells into the buffer.
void CombineOcclusionBuffers(OcclusionBuffer& into, const OcclusionBuffer& other);

// Spheres as (x, y, z, radius). Keeps, in order, the listed spheres that meet
// a listed cell; answers how many remain.
int QueryLocalLights(const Tome& tome, const float* spheres, int* list, int count, const IndexList& visibleCells);

// A shadow caster query buffer: the visible cells and the light's direction.
constexpr size_t kQueryBufferSize = 40960;
// Makes a buffer in which nothing casts shadows.
void InitQueryBuffer(void* buffer, size_t size);
// The volume of a directional light shining along `direction` over the visible cells.
void BuildShadowCasterVolume(void* buffer, const Tome& tome, const IndexList& visibleCells, const float direction[3]);
// The static objects whose box, swept along the light, meets a visible cell;
// their indices into `out` (room for the object count); answers how many.
int QueryShadowCasters(const void* buffer, const Tome& tome, int* out);
// The same test for any box.
bool IsShadowCasterVisible(const void* buffer, const Tome& tome, const Box& box);
}  // namespace OcclusionKit
