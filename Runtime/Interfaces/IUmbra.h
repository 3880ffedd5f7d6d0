// IUmbra: what the engine asks of the occlusion-culling module, which
// installs itself with SetIUmbra: loading a scene's occlusion data, the
// portal states, the camera's visibility query and its merge across jobs,
// and the occlusion tests of renderers, lights and shadow casters. Callers
// check that occlusion data is loaded before any query.
#pragma once

#include <cstddef>
#include <cstdint>

struct AABB;
struct Vector3f;
struct SceneCullingParameters;
class CullResults;
struct LightOcclusionBlock;
struct ShadowCasterOcclusionBlock;
struct JobBlockRange;

namespace OcclusionKit
{
class Tome;
struct Visibility;
struct OcclusionBuffer;
}  // namespace OcclusionKit

// A shadow-caster query buffer of the module.
struct UmbraQueryBuffer;

class IUmbra
{
public:
    IUmbra() = default;
    IUmbra(const IUmbra&) = delete;
    IUmbra& operator=(const IUmbra&) = delete;

    // Null for missing or empty bytes (silently) and for data the kit
    // refuses, with the rebake warning.
    virtual OcclusionKit::Tome* LoadOcclusionData(const uint8_t* bytes, size_t size) = 0;
    // Null is ignored.
    virtual void ReleaseOcclusionData(OcclusionKit::Tome* data) = 0;
    virtual int GetOcclusionDataSize(const OcclusionKit::Tome* data) = 0;
    virtual int GetStaticObjectCount(const OcclusionKit::Tome* data) = 0;
    // The object's index in the scene's static renderer list; -1 when none.
    virtual int GetStaticObjectRendererIndex(const OcclusionKit::Tome* data, int objectIndex) = 0;
    virtual UmbraQueryBuffer* CreateQueryBuffer() = 0;
    virtual void ReleaseQueryBuffer(UmbraQueryBuffer* buffer) = 0;
    virtual OcclusionKit::OcclusionBuffer* GetOcclusionBuffer(OcclusionKit::Visibility* visibility) = 0;
    // The object list uses the array when one is given (room for the static
    // object count), else one of its own under TempJobAlloc; the rest lives
    // under the label.
    virtual OcclusionKit::Visibility* CreateVisibility(const OcclusionKit::Tome* data, int* objectArray,
                                                       int32_t memoryLabel) = 0;
    // Null is ignored; the object array goes only with the flag.
    virtual void ReleaseVisibility(OcclusionKit::Visibility* visibility, bool releaseObjectArray,
                                   int32_t memoryLabel) = 0;
    // Nothing without data; "Invalid portal index" for an index the data does not have.
    virtual void SetPortalState(const OcclusionKit::Tome* data, uint32_t* portalStates, int portalIndex, bool open) = 0;
    // The current scene's portal states, one bit per portal of its data
    // (set: open), under the Culling label; null when the data or the scene
    // lists no portals.
    virtual uint32_t* CreatePortalStates() = 0;
    // Keeps the block's visible lights in [first, first + count) that the camera can see; updates count.
    virtual void CullLightsByOcclusion(const LightOcclusionBlock& block, int first, int& count) = 0;
    // Writes the block's potential casters to the block's output; answers how many.
    virtual int CullShadowCasters(const ShadowCasterOcclusionBlock& block, const JobBlockRange& range,
                                  int32_t memoryLabel) = 0;
    // Merges the jobs' visibilities into the first.
    virtual void CombineVisibility(CullResults& results, const OcclusionKit::Tome* data,
                                   OcclusionKit::Visibility* const* visibilities, int count) = 0;
    // This job's share of the camera's query; true when the kit cannot answer.
    virtual bool QueryCameraVisibility(OcclusionKit::Visibility* visibility, const SceneCullingParameters& parameters,
                                       int queryFlags, int jobIndex, int jobCount) = 0;
    // The volume of a directional light's potential casters over the visible part of the scene.
    virtual void QueryShadowCasterVolume(UmbraQueryBuffer* buffer, const OcclusionKit::Visibility* cameraVisibility,
                                         const SceneCullingParameters& parameters, const Vector3f& lightDirection,
                                         const Vector3f* pointPairs, int pairCount) = 0;
    // Keeps the indices whose box the buffer reports visible; answers how many remain.
    virtual int FilterByOcclusionBuffer(const AABB* boxes, const OcclusionKit::OcclusionBuffer* buffer, int* list,
                                        int count) = 0;

protected:
    ~IUmbra() = default;
};
